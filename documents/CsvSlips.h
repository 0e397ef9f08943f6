#pragma once

#include "documents/CsvRecords.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct Session;

// Batches of receipts or delivery slips kept as a CSV file: a header row of captions, then one
// slip per row.

// A CSV file as RFC 4180 reads it: fields separated by commas, in double quotes when they hold
// commas, quotes (doubled) or line breaks. UTF-8 with or without a byte-order mark, else code page
// 932 as the common text reader takes it.
struct CsvTable {
    QStringList header;
    QVector<CsvRecord> rows;  // blank lines are left out
    QString error;            // the file cannot be used at all
};
CsvTable ParseCsv(const QString& text);
CsvTable ReadCsvFile(const QString& path);

// What a column holds. A number's digits go into the slip as written, in half or full width, as
// if typed; only the thousands commas, which the fields do not keep, are taken out. The tax
// rates and amounts, which the window reads in half width only, take their digits in half width.
// A time slot is one of the page's list, in any wording the list understands ("14時～16時").
enum class CsvCell { Text, Number, HalfWidthNumber, Date, MonthDay, Flag, TimeSlot };

// A field of the saved document that a column fills, named by the window's captions.
struct CsvField {
    QString caption;   // "宛名", "お届け先 郵便番号", ...
    QString kind;      // PaperKind::Receipt or PaperKind::Delivery
    int line = 0;      // its line in the saved document
    CsvCell cell = CsvCell::Text;
};
// The column naming the paper, by its name in the paper list.
inline const QString kCsvPaperColumn = QStringLiteral("用紙");
// Every field a batch may fill, receipt fields first, in the order of the saved documents.
const QVector<CsvField>& CsvFields();

// The header's meaning: a caption matches whatever its spaces and the width of its letters and
// digits ("お届け先住所1" is "お届け先 住所 １").
struct CsvColumns {
    int paper = -1;
    QVector<int> fields;  // per column, its index in CsvFields(); -1 for the paper column
    QString error;        // a caption that names no field, a caption twice, or no paper column
};
CsvColumns ColumnsOf(const QStringList& header);

QString PaperOfRow(const CsvColumns& columns, const QStringList& row);

// The lines of the saved document a row stands for, on the paper selected in `session`:
// `pageDocument` (the page's own document of that kind, as the start-up left it, so that rows do
// not inherit from each other) with each non-empty cell of the row's paper kind put in its place.
// A receipt row that gives none of the tax amounts has the amount split at the standard rate, as
// the window's preview splits a typed amount. A cell that cannot go in (an amount that is not a
// number, a date that is none) empties the list and says why in `refusal`.
QStringList DocumentLinesOfRow(const Session& session, const QStringList& pageDocument, const CsvColumns& columns,
                               const QStringList& row, QString* refusal);
