/*
 * Turns ledger rows and monthly totals into CSV text and writes it to a file. Each ledger row
 * passes through the fixed column table, whose header and text function give one field per column.
 * CsvText quotes every field and ends each line with CR LF. WriteCsvFile encodes the text and
 * replaces the file only when the whole write commits. A field that a spreadsheet would read as a
 * formula gets an apostrophe in front before quoting.
 */
#include "ledger/LedgerExport.h"

#include "base/AppError.h"
#include "base/TextFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// An absent value becomes an empty field, not 0, so a missing amount stays distinct from zero.
QString Number(const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); }

// A text that a spreadsheet would take for a formula (or a command, after a tab or carriage
// return) gets a leading "'", so that opening the export never runs what a customer typed into a
// name; numbers stay numbers.
QString Defused(const QString& field) {
    // Plain decimal numbers such as -500 or +1.5 keep their leading sign with no prefix; '-5a' or
    // '=SUM(A1)' gets the apostrophe.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (field.isEmpty() || !QStringLiteral("=+-@\t\r").contains(field.front()) || number.match(field).hasMatch())
        return field;
    return u'\'' + field;
}

QString Quoted(const QString& text) {
    const QString field = Defused(text);
    // Only fields with a comma, quote or line break are quoted; the check runs on the defused
    // text, so an added apostrophe ends up inside the quotes.
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r')) return field;
    QString quoted = field;
    // Each quote is doubled: a"b becomes "a""b".
    return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

// The shown value tells the ledger window how to show a column; Not columns are still exported.
const std::vector<LedgerCsvColumn>& LedgerCsvColumns() {
    using E = const LedgerEntry&;
    using Shown = LedgerCsvColumn::Shown;
    // Built once, on the first call. LedgerCsvHeader and LedgerCsvFields both walk this vector, so
    // a column added here appears in both at the same place.
    static const std::vector<LedgerCsvColumn> columns{
        {"発行番号", [](E e) { return QString::number(e.number); }, Shown::Text},
        {"日時", [](E e) { return e.issuedAt; }, Shown::Time},
        {"区分", [](E e) { return ActionCaption(e.action); }, Shown::Text},
        {"元の発行番号", [](E e) { return Number(e.refersTo); }, Shown::Text},
        {"種類", [](E e) { return e.kind; }, Shown::Text},
        {"伝票番号", [](E e) { return e.slipNumber; }, Shown::Text},
        {"日付", [](E e) { return e.documentDate; }, Shown::Text},
        {"宛名", [](E e) { return e.counterpart; }, Shown::Text},
        {"発送元", [](E e) { return e.shipper; }, Shown::Text},
        {"金額", [](E e) { return Number(e.amount); }, Shown::Amount},
        {"一般税率 税率", [](E e) { return e.standardRate; }, Shown::Not},
        {"一般税率 税抜金額", [](E e) { return Number(e.standardNet); }, Shown::Amount},
        {"一般税率 消費税額", [](E e) { return Number(e.standardTax); }, Shown::Amount},
        {"軽減税率 税率", [](E e) { return e.reducedRate; }, Shown::Not},
        {"軽減税率 税抜金額", [](E e) { return Number(e.reducedNet); }, Shown::Amount},
        {"軽減税率 消費税額", [](E e) { return Number(e.reducedTax); }, Shown::Amount},
        {"但し", [](E e) { return e.proviso; }, Shown::Not},
        {"発行者", [](E e) { return e.issuerName; }, Shown::Not},
        {"発行者 住所", [](E e) { return e.issuerAddress; }, Shown::Not},
        {"登録番号", [](E e) { return e.issuerRegistration; }, Shown::Not},
        {"出力先", [](E e) { return e.output; }, Shown::Text},
        {"用紙", [](E e) { return e.paper; }, Shown::Not},
        {"レイアウト", [](E e) { return e.layoutFile; }, Shown::Not},
        {"レイアウト SHA-256", [](E e) { return e.layoutSha256; }, Shown::Not},
        {"PDF", [](E e) { return e.pdfFile; }, Shown::Not},
        {"PDF SHA-256", [](E e) { return e.pdfSha256; }, Shown::Not},
        {"PDF ページ", [](E e) { return e.pdfPage > 0 ? QString::number(e.pdfPage) : QString(); }, Shown::Not},
        {"取消理由", [](E e) { return e.reason; }, Shown::Text},
        {"操作者", [](E e) { return e.operatorName; }, Shown::Text},
        {"利用者", [](E e) { return e.user; }, Shown::Text},
        {"端末", [](E e) { return e.host; }, Shown::Not},
        {"ハッシュ", [](E e) { return e.hash; }, Shown::Not},
    };
    return columns;
}

QStringList LedgerCsvHeader() {
    QStringList header;
    // Headers are UTF-8 literals and are decoded as UTF-8.
    for (const LedgerCsvColumn& column : LedgerCsvColumns()) header << QString::fromUtf8(column.header);
    return header;
}

QStringList LedgerCsvFields(const LedgerEntry& e) {
    QStringList fields;
    for (const LedgerCsvColumn& column : LedgerCsvColumns()) fields << column.text(e);
    return fields;
}

QStringList SummaryCsvHeader() {
    // These seven columns follow the order of SummaryCsvFields.
    return {QStringLiteral("月"), QStringLiteral("件数"), QStringLiteral("金額"), QStringLiteral("一般税率 税抜金額"),
            QStringLiteral("一般税率 消費税額"), QStringLiteral("軽減税率 税抜金額"), QStringLiteral("軽減税率 消費税額")};
}

QStringList SummaryCsvFields(const MonthTotals& m) {
    return {m.month,
            QString::number(m.slips),
            QString::number(m.amount),
            QString::number(m.standardNet),
            QString::number(m.standardTax),
            QString::number(m.reducedNet),
            QString::number(m.reducedTax)};
}

QString CsvText(const QStringList& header, const QVector<QStringList>& rows) {
    QString text;
    const auto line = [&](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields) quoted << Quoted(f);
        // Every line ends in CR LF, the last one included.
        text += quoted.join(u',') + QStringLiteral("\r\n");
    };
    line(header);
    for (const QStringList& row : rows) line(row);
    return text;
}

void WriteCsvFile(const QString& path, const QString& text, CsvEncoding encoding) {
    QSaveFile file(path);
    // UTF-8 is written with a leading byte order mark; CP932 is written with none.
    const QByteArray bytes = encoding == CsvEncoding::Cp932 ? EncodeCp932(text) : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // QSaveFile replaces the file only on commit, so a short write or a failed commit leaves the
    // old file in place. The error then names the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("ファイル %1 に書き込めません\n(%2)").arg(QDir::toNativeSeparators(path), file.errorString()));
}

void ExportLedgerCsv(const QString& path, const QVector<LedgerEntry>& rows, CsvEncoding encoding) {
    QVector<QStringList> lines;
    // One field list per row, reserved ahead because the count is known.
    lines.reserve(rows.size());
    for (const LedgerEntry& e : rows) lines << LedgerCsvFields(e);
    WriteCsvFile(path, CsvText(LedgerCsvHeader(), lines), encoding);
}

void ExportSummaryCsv(const QString& path, const QVector<MonthTotals>& months, CsvEncoding encoding) {
    QVector<QStringList> lines;
    // Months are written in the order given.
    for (const MonthTotals& m : months) lines << SummaryCsvFields(m);
    WriteCsvFile(path, CsvText(SummaryCsvHeader(), lines), encoding);
}
