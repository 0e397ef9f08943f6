#pragma once

#include "ledger/LedgerStore.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// The ledger's rows and its monthly summary as CSV (RFC 4180, CR LF), for the tax office and
// for spreadsheets. The columns are fixed (see LedgerCsvHeader and SummaryCsvHeader) and
// described in the README.

enum class CsvEncoding { Utf8WithBom, Cp932 };

// A fixed column of the ledger's CSV, and how the ledger window shows it.
struct LedgerCsvColumn {
    enum class Shown { Not, Text, Amount, Time };
    const char* header;
    QString (*text)(const LedgerEntry& entry);
    Shown shown;
};
const std::vector<LedgerCsvColumn>& LedgerCsvColumns();

QStringList LedgerCsvHeader();
QStringList LedgerCsvFields(const LedgerEntry& entry);
QStringList SummaryCsvHeader();
QStringList SummaryCsvFields(const MonthTotals& month);

// The table as CSV text, a header first.
QString CsvText(const QStringList& header, const QVector<QStringList>& rows);

// Writes the text in the encoding, the file replaced only by a complete write; AppError naming
// the file when it cannot be written.
void WriteCsvFile(const QString& path, const QString& text, CsvEncoding encoding);

void ExportLedgerCsv(const QString& path, const QVector<LedgerEntry>& rows, CsvEncoding encoding);
void ExportSummaryCsv(const QString& path, const QVector<MonthTotals>& months, CsvEncoding encoding);
