#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One act of issuing as the ledger keeps it: a slip printed or written as PDF, a reissue or a
// void. Rows are only ever added; a reissue and a void point to the row they concern.

namespace LedgerAction {
inline const QString Issue = QStringLiteral("issue");
inline const QString Reissue = QStringLiteral("reissue");
inline const QString Void = QStringLiteral("void");
}  // namespace LedgerAction

// "発行", "再発行", "取消" for an action's code.
QString ActionCaption(const QString& action);

// Which fields a row's hash covers. Each row keeps the version it was hashed by and is checked
// by it, so that a field added later neither breaks the rows before it nor stays outside the
// hash of the rows after it. 1: the first rows; 2: also the order number and the version; 3:
// also the issuer's telephone and fax and whether the registration line was printed.
constexpr int kLedgerHashVersion = 3;

struct LedgerEntry {
    qint64 number = 0;     // the issue number, given by the ledger when the row is added
    QString issuedAt;      // ISO 8601 with the offset: 2026-12-17T10:15:00+09:00
    QString user;
    QString host;
    QString action = LedgerAction::Issue;
    std::optional<qint64> refersTo;  // the original row of a reissue or a void
    QString kind;          // PaperKind::Receipt or PaperKind::Delivery
    QString paper;         // the paper's name in the paper list
    QString layoutFile;
    QString layoutSha256;
    QString output;        // the printer's name, or "PDF"
    QString slipNumber;    // as printed
    QString documentDate;  // yyyy-MM-dd: the receipt's date, the slip's shipping date
    QString counterpart;   // the receipt's addressee; the slip's addressee
    QString shipper;       // the slip's shipper as printed
    std::optional<qint64> amount;  // the receipt's amount; the slip's cash on delivery
    std::optional<qint64> standardNet, standardTax, reducedNet, reducedTax;
    QString standardRate, reducedRate;  // as printed, "10" and "8"
    QString proviso;
    QString issuerName, issuerAddress, issuerRegistration;  // as printed; empty when not printed
    QString issuerPhone, issuerFax;                         // as printed; empty when not printed
    // Whether the receipt printed its registration line (its caption even with no number); none
    // on slips and on rows of the versions before 3, which did not keep it.
    std::optional<bool> registrationShown;
    QString documentLines;  // the saved document's lines joined by "\n"
    QString pdfFile;        // the kept PDF, relative to the ledger's folder
    QString pdfSha256;
    int pdfPage = 0;        // the slip's page in the kept PDF; 0 when none
    QString reason;         // a void's reason
    QString operatorName;   // who voided
    std::optional<bool> receiptComplete;  // whether the receipt held every item the invoice rules ask
    QString orderNumber;    // the order's own number in a shop's order list; empty for other slips
    int hashVersion = kLedgerHashVersion;
    QString previousHash;
    QString hash;
};

// The SHA-256 (hex) of the row's content joined to the previous row's hash: what the chain
// checks. Every field of the row's hash version but the hash itself takes part; empty for a
// version this program does not know, which then matches no hash.
QString ChainHash(const LedgerEntry& entry);

// Hex SHA-256 of bytes and of a file's content (empty when it cannot be read).
QString FileSha256(const QString& path);
