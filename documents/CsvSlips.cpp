#include "documents/CsvSlips.h"

#include "base/TextFile.h"
#include "base/TextHelpers.h"
#include "base/WrittenDate.h"
#include "layout/PaperList.h"
#include "layout/TimeSlots.h"
#include "receipt/AmountText.h"
#include "receipt/Tax.h"
#include "session/Session.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace {

bool IsBlank(const QStringList& fields) {
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty()) return false;
    return true;
}

// The fields' captions as a header's are compared, worked out once.
const QStringList& FieldKeys() {
    static const QStringList keys = [] {
        QStringList keys;
        for (const CsvField& field : CsvFields()) keys << HeaderKey(field.caption);
        return keys;
    }();
    return keys;
}

const CsvField* FieldOf(const CsvColumns& columns, int column) {
    const int index = columns.fields.value(column, -1);
    return index < 0 ? nullptr : &CsvFields()[index];
}


// A cell as the saved document holds its field; nothing when it cannot be one.
std::optional<QString> DocumentValue(const CsvField& field, const QString& cell) {
    const QString half = ToHalfWidth(cell);
    switch (field.cell) {
    case CsvCell::Text:
        // A document's field is one line.
        if (cell.contains(u'\n') || cell.contains(u'\r')) return std::nullopt;
        return cell.trimmed();
    case CsvCell::Number:
    case CsvCell::HalfWidthNumber: {
        static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
        if (!number.match(QString(half).remove(u',')).hasMatch()) return std::nullopt;
        // The digits as written; the thousands commas, of either width, are no digits.
        QString digits = field.cell == CsvCell::Number ? cell.trimmed() : half;
        return digits.remove(u',').remove(QChar(0xFF0C));
    }
    case CsvCell::Date: {
        const std::optional<WrittenDate> written = ReadWrittenDate(cell);
        if (!written) return std::nullopt;
        const QDate& date = written->date;
        return QStringLiteral("%1%2年%3月%4日")
            .arg(written->reiwa ? QStringLiteral("令和") : QString())
            .arg(written->Year())
            .arg(date.month())
            .arg(date.day());
    }
    case CsvCell::MonthDay: {
        static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})(?:月|/|-|\\.)(\\d{1,2})日?$"));
        const auto m = monthDay.match(half);
        if (!m.hasMatch()) return std::nullopt;
        const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
        if (!QDate(2024, month, day).isValid()) return std::nullopt;  // a leap year: 2月29日 is a date
        return QStringLiteral("%1月%2日").arg(month).arg(day);
    }
    case CsvCell::Flag: {
        static const QStringList on{QStringLiteral("1"), QStringLiteral("○"), QStringLiteral("はい")};
        static const QStringList off{QStringLiteral("0"), QStringLiteral("×"), QStringLiteral("いいえ")};
        if (on.contains(cell.trimmed())) return QStringLiteral("1");
        if (off.contains(cell.trimmed())) return QStringLiteral("0");
        return std::nullopt;
    }
    case CsvCell::TimeSlot: {
        if (cell.trimmed() == kNoTimeSlot) return kNoTimeSlot;
        const std::optional<::TimeSlot> slot = TimeSlotNamed(cell);
        if (!slot) return std::nullopt;
        return QString::fromUtf8(slot->name);
    }
    }
    return std::nullopt;
}

QString Refusal(const CsvField& field, const QString& cell) {
    const auto notA = [&](const char* what) {
        return QStringLiteral("「%1」の「%2」は%3ではありません").arg(field.caption, cell.trimmed(), QString::fromUtf8(what));
    };
    switch (field.cell) {
    case CsvCell::Number:
    case CsvCell::HalfWidthNumber: return notA("数字");
    case CsvCell::Date: return notA("日付");
    case CsvCell::MonthDay: return notA("月日");
    case CsvCell::Flag:
        return QStringLiteral("「%1」の「%2」は 1 でも 0 でもありません").arg(field.caption, cell.trimmed());
    case CsvCell::TimeSlot:
        return QStringLiteral("「%1」の「%2」は選べる時間帯 (%3) のどれでもありません")
            .arg(field.caption, cell.trimmed(), TimeSlotChoices().join(QStringLiteral("、")));
    case CsvCell::Text: break;
    }
    return QStringLiteral("「%1」に改行は入れられません").arg(field.caption);
}

// Without tax amounts the document reader would keep both rates with nothing in them; the window
// splits a typed amount at the standard rate when it previews, and its document then holds that.
void SplitAmountAsThePreviewDoes(const Session& s, QStringList& lines) {
    if (lines.size() < 15 || !s.controls.Enabled(QStringLiteral("Edit17"))) return;
    for (int line : {11, 12, 14, 15})
        if (!lines[line - 1].isEmpty()) return;
    const std::optional<int> amount = TryReadAmountDigits(lines[6]);
    const WholeNumber rate = ReadWholeNumber(lines[9]);
    if (!amount || !rate.ok || rate.value == -100) return;  // the preview reports these
    const std::optional<TaxSplit> split = SplitTax(*amount, rate.value, RoundingFromLayout(s.receipt.GTAXROUND));
    if (!split) return;
    lines[10] = FormatGrouped(split->withoutTax);
    lines[11] = FormatGrouped(split->tax);
}

}  // namespace

namespace {

CsvTable ReadTable(CsvRecordReader& reader) {
    CsvTable table;
    std::optional<CsvRecord> header = reader.Next();
    if (!header) {
        table.error = QStringLiteral("CSVファイルに見出しの行がありません");
        return table;
    }
    if (!header->refusal.isEmpty()) {
        table.error = QStringLiteral("%1行目: %2").arg(header->line).arg(header->refusal);
        return table;
    }
    table.header = header->fields;
    while (std::optional<CsvRecord> record = reader.Next()) table.rows << *record;
    return table;
}

}  // namespace

CsvTable ParseCsv(const QString& text) {
    CsvRecordReader reader(text);
    return ReadTable(reader);
}

CsvTable ReadCsvFile(const QString& path) {
    CsvTable table;
    const std::unique_ptr<CsvRecordReader> reader = CsvRecordReader::Open(path, &table.error);
    return reader ? ReadTable(*reader) : table;
}

const QVector<CsvField>& CsvFields() {
    using enum CsvCell;
    const QString& r = PaperKind::Receipt;
    const QString& d = PaperKind::Delivery;
    static const QVector<CsvField> fields{
        {QStringLiteral("日付"), r, 3, Date},
        {QStringLiteral("伝票番号"), r, 4, Text},
        {QStringLiteral("肩書"), r, 5, Text},
        {QStringLiteral("宛名"), r, 6, Text},
        {QStringLiteral("金額"), r, 7, Number},
        {QStringLiteral("但し"), r, 8, Text},
        {QStringLiteral("追加欄"), r, 9, Text},
        {QStringLiteral("一般税率 税率"), r, 10, HalfWidthNumber},
        {QStringLiteral("一般税率 税抜金額"), r, 11, HalfWidthNumber},
        {QStringLiteral("一般税率 消費税額"), r, 12, HalfWidthNumber},
        {QStringLiteral("軽減税率 税率"), r, 13, HalfWidthNumber},
        {QStringLiteral("軽減税率 税抜金額"), r, 14, HalfWidthNumber},
        {QStringLiteral("軽減税率 消費税額"), r, 15, HalfWidthNumber},
        {QStringLiteral("出荷日"), d, 3, Date},
        {QStringLiteral("お届け 希望日"), d, 4, MonthDay},
        {QStringLiteral("時間帯指定"), d, 5, Flag},
        {QStringLiteral("お届け先 郵便番号"), d, 6, Text},
        {QStringLiteral("お届け先 住所 １"), d, 7, Text},
        {QStringLiteral("お届け先 住所 ２"), d, 8, Text},
        {QStringLiteral("お届け先 住所 ３"), d, 9, Text},
        {QStringLiteral("お届け先 氏名"), d, 10, Text},
        {QStringLiteral("お届け先 電話番号"), d, 11, Text},
        {QStringLiteral("品名 １"), d, 12, Text},
        {QStringLiteral("品名 ２"), d, 13, Text},
        {QStringLiteral("品名 ３"), d, 14, Text},
        {QStringLiteral("品名 ４"), d, 15, Text},
        {QStringLiteral("数量"), d, 16, Number},
        {QStringLiteral("代引金額"), d, 17, Number},
        {QStringLiteral("発送元 印字する"), d, 18, Flag},
        {QStringLiteral("発送元 郵便番号"), d, 19, Text},
        {QStringLiteral("発送元 住所１"), d, 20, Text},
        {QStringLiteral("発送元 住所２"), d, 21, Text},
        {QStringLiteral("発送元 氏名"), d, 22, Text},
        {QStringLiteral("発送元 電話番号"), d, 23, Text},
        {QStringLiteral("時間帯"), d, 24, TimeSlot},
    };
    return fields;
}

CsvColumns ColumnsOf(const QStringList& header) {
    CsvColumns columns;
    QStringList seen;
    for (const QString& caption : header) {
        const QString key = HeaderKey(caption);
        if (seen.contains(key)) {
            columns.error = QStringLiteral("見出し「%1」が2回あります").arg(caption);
            return columns;
        }
        seen << key;
        int index = -1;
        if (key == HeaderKey(kCsvPaperColumn)) {
            columns.paper = columns.fields.size();
        } else {
            index = static_cast<int>(FieldKeys().indexOf(key));
            if (index < 0) {
                columns.error = QStringLiteral("見出し「%1」はどの入力欄の名前でもありません").arg(caption);
                return columns;
            }
        }
        columns.fields << index;
    }
    if (columns.paper < 0) columns.error = QStringLiteral("見出しに「%1」の列がありません").arg(kCsvPaperColumn);
    return columns;
}

QString PaperOfRow(const CsvColumns& columns, const QStringList& row) { return row.value(columns.paper).trimmed(); }

QStringList DocumentLinesOfRow(const Session& session, const QStringList& pageDocument, const CsvColumns& columns,
                               const QStringList& row, QString* refusal) {
    QStringList lines = pageDocument;
    if (row.size() > columns.fields.size() && !IsBlank(row.mid(columns.fields.size()))) {
        *refusal = QStringLiteral("列の数が見出しより多くなっています");
        return {};
    }
    for (int column = 0; column < row.size(); ++column) {
        const CsvField* field = FieldOf(columns, column);
        if (!field || field->kind != session.CurrentPaperKind || row[column].trimmed().isEmpty()) continue;
        const std::optional<QString> value = DocumentValue(*field, row[column]);
        if (!value) {
            *refusal = Refusal(*field, row[column]);
            return {};
        }
        // A line the page's document writes only when it holds something (the time slot).
        while (lines.size() < field->line) lines << QString();
        lines[field->line - 1] = *value;
    }
    if (session.CurrentPaperKind == PaperKind::Receipt) SplitAmountAsThePreviewDoes(session, lines);
    return lines;
}
