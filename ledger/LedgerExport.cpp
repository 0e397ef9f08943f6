#include "ledger/LedgerExport.h"

#include "base/AppError.h"
#include "base/TextFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString Number(const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); }

// A text that a spreadsheet would take for a formula (or a command, after a tab or carriage
// return) gets a leading "'", so that opening the export never runs what a customer typed into a
// name; numbers stay numbers.
QString Defused(const QString& field) {
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (field.isEmpty() || !QStringLiteral("=+-@\t\r").contains(field.front()) || number.match(field).hasMatch())
        return field;
    return u'\'' + field;
}

QString Quoted(const QString& text) {
    const QString field = Defused(text);
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r')) return field;
    QString quoted = field;
    return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

QStringList LedgerCsvHeader() {
    return {QStringLiteral("発行番号"), QStringLiteral("日時"), QStringLiteral("区分"), QStringLiteral("元の発行番号"),
            QStringLiteral("種類"), QStringLiteral("伝票番号"), QStringLiteral("日付"), QStringLiteral("宛名"),
            QStringLiteral("発送元"), QStringLiteral("金額"), QStringLiteral("一般税率 税率"),
            QStringLiteral("一般税率 税抜金額"), QStringLiteral("一般税率 消費税額"), QStringLiteral("軽減税率 税率"),
            QStringLiteral("軽減税率 税抜金額"), QStringLiteral("軽減税率 消費税額"), QStringLiteral("但し"),
            QStringLiteral("発行者"), QStringLiteral("発行者 住所"), QStringLiteral("登録番号"),
            QStringLiteral("出力先"), QStringLiteral("用紙"), QStringLiteral("レイアウト"),
            QStringLiteral("レイアウト SHA-256"), QStringLiteral("PDF"), QStringLiteral("PDF SHA-256"),
            QStringLiteral("PDF ページ"), QStringLiteral("取消理由"), QStringLiteral("操作者"),
            QStringLiteral("利用者"), QStringLiteral("端末"), QStringLiteral("ハッシュ")};
}

QStringList LedgerCsvFields(const LedgerEntry& e) {
    return {QString::number(e.number), e.issuedAt, ActionCaption(e.action),
            e.refersTo ? QString::number(*e.refersTo) : QString(), e.kind, e.slipNumber, e.documentDate,
            e.counterpart, e.shipper, Number(e.amount), e.standardRate, Number(e.standardNet),
            Number(e.standardTax), e.reducedRate, Number(e.reducedNet), Number(e.reducedTax), e.proviso,
            e.issuerName, e.issuerAddress, e.issuerRegistration, e.output, e.paper, e.layoutFile,
            e.layoutSha256, e.pdfFile, e.pdfSha256, e.pdfPage > 0 ? QString::number(e.pdfPage) : QString(),
            e.reason, e.operatorName, e.user, e.host, e.hash};
}

QStringList SummaryCsvHeader() {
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
        text += quoted.join(u',') + QStringLiteral("\r\n");
    };
    line(header);
    for (const QStringList& row : rows) line(row);
    return text;
}

void WriteCsvFile(const QString& path, const QString& text, CsvEncoding encoding) {
    QSaveFile file(path);
    const QByteArray bytes = encoding == CsvEncoding::Cp932 ? EncodeCp932(text) : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("ファイル %1 に書き込めません\n(%2)").arg(QDir::toNativeSeparators(path), file.errorString()));
}

void ExportLedgerCsv(const QString& path, const QVector<LedgerEntry>& rows, CsvEncoding encoding) {
    QVector<QStringList> lines;
    lines.reserve(rows.size());
    for (const LedgerEntry& e : rows) lines << LedgerCsvFields(e);
    WriteCsvFile(path, CsvText(LedgerCsvHeader(), lines), encoding);
}

void ExportSummaryCsv(const QString& path, const QVector<MonthTotals>& months, CsvEncoding encoding) {
    QVector<QStringList> lines;
    for (const MonthTotals& m : months) lines << SummaryCsvFields(m);
    WriteCsvFile(path, CsvText(SummaryCsvHeader(), lines), encoding);
}
