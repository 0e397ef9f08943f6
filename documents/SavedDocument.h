#pragma once

#include <QString>
#include <QStringList>

struct Session;

// Saved documents: a filled-in receipt (15 lines) or delivery slip (23 lines) as a text file of
// one field per line, code page 932 with CR LF. Line 1 names the paper, line 2 gives its kind.
// A receipt paid otherwise than "現金" has its "支払方法" on a 16th line.

inline const QString kDocumentFilter = QStringLiteral("テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*");

// "<data folder>SaveText": the documents and the issuer and shipper records.
QString DocumentFolder(const Session& session);

// The lines the writers write, from the page's fields as they stand.
QStringList ReceiptDocumentLines(const Session& session);
QStringList DeliveryDocumentLines(const Session& session);

// Write the page's document, replacing a file of that name only by a complete write, then set
// ReceiptDocumentPath (DeliveryDocumentPath) := path. A file that cannot be written throws
// AppError with the system's reason; the path then stays as it was.
void WriteReceiptDocument(Session& session, const QString& path);
void WriteDeliveryDocument(Session& session, const QString& path);

// Fill the page's fields from a document's lines, in the order whose field handlers rebuild the
// date, slip number and tax state as the document had them. A document that ends early stops at
// the missing line with a message; the fields set before stay.
void ReadReceiptDocument(Session& session, const QStringList& lines);
void ReadDeliveryDocument(Session& session, const QStringList& lines);

// A file chosen to be opened: its lines, or the message that refuses it (unreadable, not text,
// fewer than the two lines that name the paper and its kind).
struct DocumentFile {
    QStringList lines;
    QString refusal;  // empty when the lines can be looked at
};
DocumentFile ReadDocumentFile(const QString& path);
