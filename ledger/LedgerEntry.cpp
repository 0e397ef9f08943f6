#include "ledger/LedgerEntry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

QString ActionCaption(const QString& action) {
    if (action == LedgerAction::Reissue) return QStringLiteral("再発行");
    if (action == LedgerAction::Void) return QStringLiteral("取消");
    return QStringLiteral("発行");
}

namespace {

QString Optional(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("-"); }

}  // namespace

QString ChainHash(const LedgerEntry& e) {
    // Fields separated by a unit separator, which no field holds, so that no two rows of
    // different content give the same text.
    QStringList fields{
        QString::number(e.number), e.issuedAt, e.user, e.host, e.action, Optional(e.refersTo), e.kind, e.paper,
        e.layoutFile, e.layoutSha256, e.output, e.slipNumber, e.documentDate, e.counterpart, e.shipper,
        Optional(e.amount), e.standardRate, Optional(e.standardNet), Optional(e.standardTax), e.reducedRate,
        Optional(e.reducedNet), Optional(e.reducedTax), e.proviso, e.issuerName, e.issuerAddress,
        e.issuerRegistration, e.documentLines, e.pdfFile, e.pdfSha256, QString::number(e.pdfPage), e.reason,
        e.operatorName, e.receiptComplete ? QString::number(*e.receiptComplete) : QStringLiteral("-")};
    // A field a version did not have must be empty on its rows.
    const bool issuerExtras = !e.issuerPhone.isEmpty() || !e.issuerFax.isEmpty() || e.registrationShown;
    switch (e.hashVersion) {
    case 1:
        if (!e.orderNumber.isEmpty() || issuerExtras) return {};
        break;
    case 2:
        if (issuerExtras) return {};
        fields << QString::number(e.hashVersion) << e.orderNumber;
        break;
    case 3:
        fields << QString::number(e.hashVersion) << e.orderNumber << e.issuerPhone << e.issuerFax
               << (e.registrationShown ? QString::number(*e.registrationShown) : QStringLiteral("-"));
        break;
    default:
        return {};
    }
    fields << e.previousHash;
    return Sha256Hex(fields.join(QChar(0x1f)).toUtf8());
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
