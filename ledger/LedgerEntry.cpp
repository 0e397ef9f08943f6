/*
 * Captions action codes, hashes a ledger row for the chain from its columns' hash texts, and
 * hashes a file in 64 KiB pieces.
 */
#include "ledger/LedgerEntry.h"

#include "ledger/LedgerColumns.h"
#include "ledger/Sha256.h"

#include <QFile>

QString ActionCaption(const QString& action) {
    if (action == LedgerAction::Reissue) return QStringLiteral("再発行");
    if (action == LedgerAction::Void) return QStringLiteral("取消");
    return QStringLiteral("発行");
}

QString ChainHash(const LedgerEntry& e) {
    std::vector<QByteArray> texts;
    for (const LedgerColumn& column : LedgerColumns()) texts.push_back(HashText(e, column));
    Sha256 hasher;
    // The lambda's column index picks from texts, which is filled in LedgerColumns' order.
    return QString::fromLatin1(RowHash([&](int column) { return QByteArrayView(texts[column]); }, hasher));
}

QString FileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    Sha256 hasher;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        // A failed read gives empty, as an unopened file does, never a partial file's hash.
        if (read < 0) return {};
        if (read == 0) break;
        hasher.Add(QByteArrayView(chunk.constData(), read));
    }
    return QString::fromLatin1(hasher.HexResult());
}
