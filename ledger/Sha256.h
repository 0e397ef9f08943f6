#pragma once

#include <QByteArray>
#include <QByteArrayView>

// SHA-256 by libcrypto, which uses the processor's SHA instructions; one object serves many
// digests in turn.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    // Starts a new digest.
    void Reset();
    void Add(QByteArrayView bytes);
    // The digest of what was added since the reset, in lower-case hex.
    QByteArray HexResult();

private:
    struct evp_md_ctx_st* context_;
};
