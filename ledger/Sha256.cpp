#include "ledger/Sha256.h"

#include <openssl/evp.h>

#include <new>

namespace {

// The algorithm fetched once: a fetch at every digest costs more than hashing a row.
EVP_MD* Algorithm() {
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!sha256) throw std::bad_alloc();
    return sha256;
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_) throw std::bad_alloc();
    Reset();
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::Reset() { EVP_DigestInit_ex(context_, Algorithm(), nullptr); }

void Sha256::Add(QByteArrayView bytes) { EVP_DigestUpdate(context_, bytes.data(), std::size_t(bytes.size())); }

QByteArray Sha256::HexResult() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_, digest, &size);
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
}
