#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

// Japan Post's published postcode files, read as they come: utf_ken_all.zip (UTF-8, one row per
// code and town, 15 columns; the older ken_all.zip in Shift_JIS reads the same) and
// jigyosyo.zip (business codes, Shift_JIS, 13 columns), zipped or unpacked.

struct PostcodeRow {
    QString code;  // seven ASCII digits
    QString prefecture;
    QString city;
    QString town;      // notes left out: empty when the row stands for the whole city
    QString business;  // the business's name for a business code, else empty
};

struct PostcodeFile {
    QVector<PostcodeRow> rows;
    bool business = false;  // the rows are business codes (jigyosyo)
    QDate date;             // the data's date: the zip entry's, else the file's
};

// The town field without what is no part of an address: "以下に掲載がない場合", "...の次に番地が
// くる場合" and "...一円" stand for the whole city and give ""; parenthesised notes and ranges
// ("（次のビルを除く）", "（１～１９丁目）") are dropped.
QString CleanTownField(const QString& town);

// One published table (the CSV's bytes). Rows that Japan Post splits over several lines (a long
// town in parentheses) are joined. Throws AppError naming `shownName` when the bytes are neither
// layout, or naming the line of a broken row.
PostcodeFile ParsePostcodeCsv(const QByteArray& bytes, const QString& shownName, const QDate& date);

// A published file, zipped or not; throws AppError as above, and when the file cannot be read.
PostcodeFile ReadPostcodeFile(const QString& path);
