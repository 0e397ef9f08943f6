#include "ledger/LedgerEntry.h"

#include "ledger/LedgerColumns.h"

#include <QCryptographicHash>
#include <QFile>

QString ActionCaption(const QString& action) {
    if (action == LedgerAction::Reissue) return QStringLiteral("再発行");
    if (action == LedgerAction::Void) return QStringLiteral("取消");
    return QStringLiteral("発行");
}

QString ChainHash(const LedgerEntry& e) {
    std::vector<QByteArray> texts;
    for (const LedgerColumn& column : LedgerColumns()) texts.push_back(HashText(e, column));
    QCryptographicHash hasher(QCryptographicHash::Sha256);
    return QString::fromLatin1(RowHash([&](int column) { return QByteArrayView(texts[column]); }, hasher));
}

QString Sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString FileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}
