/*
 * Turns a CSV file of orders into an OrderReader. ReadOrders reads the header record first, picks
 * a saved mapping or a format (the one given, else the one the header's names show), checks that
 * the chosen layout's required columns are present, and hands the remaining records to that
 * layout's reader. Caption CSVs, and any header no other layout claims, go to CaptionOrders, which
 * keeps each record's cells as the row's values and lets MendRow mend them. OrderFormatNamed and
 * OrderFormatName map formats to command words and window names, and CellOf reads one caption's
 * cell from a row built against CsvColumns.
 */
#include "orders/OrderLists.h"

#include "orders/ListMapping.h"
#include "orders/ListReaders.h"
#include "orders/OrderFixUps.h"
#include "base/TextHelpers.h"
#include "postcode/PostcodeIndex.h"

namespace {

// Reads the program's own caption CSV: one record is one slip, its cells kept in file order, and
// the columns are fixed from the header when the reader is built.
class CaptionOrders : public OrderReader {
public:
    CaptionOrders(std::unique_ptr<CsvRecordReader> records, CsvColumns columns) : records_(std::move(records)) {
        format_ = OrderFormat::Captions;
        // Held as shared const, so every row's Columns() hands out the same column layout without
        // copying it.
        columns_ = std::make_shared<const CsvColumns>(std::move(columns));
    }
    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> record = records_->Next();
        if (!record) return std::nullopt;
        // Fills line, values, reference, timeSlot, notes and error in that order: reference, time
        // slot and notes start empty, and a refusal from the record reader becomes the row's
        // error.
        OrderRow row{record->line, record->fields, {}, {}, {}, record->refusal};
        // A short record is marked only when no refusal came first, and a record with extra cells
        // passes; for example, a 10-column header and an 8-cell record give kTooFewCells.
        if (row.error.isEmpty() && record->fields.size() < columns_->fields.size()) row.error = kTooFewCells;
        // Runs for every row, errors included, with false where the shop readers pass true.
        MendRow(*columns_, row, false);
        return row;
    }

private:
    std::unique_ptr<CsvRecordReader> records_;
};

// Null when ColumnsOf rejects the header, with its reason copied into *error; otherwise the
// records, already past the header, move into the reader.
std::unique_ptr<OrderReader> CaptionReader(std::unique_ptr<CsvRecordReader> records, const QStringList& header,
                                           QString* error) {
    CsvColumns columns = ColumnsOf(header);
    if (!columns.error.isEmpty()) {
        *error = columns.error;
        return nullptr;
    }
    return std::make_unique<CaptionOrders>(std::move(records), std::move(columns));
}

}  // namespace

// An exact, case-sensitive match, so "B2" gives nothing; no word leads to Mapped.
std::optional<OrderFormat> OrderFormatNamed(const QString& word) {
    if (word == QLatin1String("b2")) return OrderFormat::B2;
    if (word == QLatin1String("shopify")) return OrderFormat::Shopify;
    if (word == QLatin1String("captions")) return OrderFormat::Captions;
    if (word == QLatin1String("amazon")) return OrderFormat::Amazon;
    if (word == QLatin1String("sagawa")) return OrderFormat::Sagawa;
    if (word == QLatin1String("yupack")) return OrderFormat::Yupack;
    if (word == QLatin1String("nextengine")) return OrderFormat::NextEngine;
    return std::nullopt;
}

QString OrderFormatName(OrderFormat format) {
    switch (format) {
    case OrderFormat::B2: return QStringLiteral("B2形式 (送り状発行データ)");
    case OrderFormat::Shopify: return QStringLiteral("Shopify 注文CSV");
    case OrderFormat::Amazon: return QStringLiteral("Amazon 注文レポート");
    case OrderFormat::Sagawa: return QStringLiteral("佐川 e飛伝Ⅲ 標準CSV");
    case OrderFormat::Yupack: return QStringLiteral("ゆうパックプリントR 取込データ");
    case OrderFormat::NextEngine: return QStringLiteral("ネクストエンジン 汎用受注CSV");
    case OrderFormat::Mapped: return QStringLiteral("保存した対応付け");
    // Captions breaks out of the switch to share the final return with any value the cases do not
    // cover.
    case OrderFormat::Captions: break;
    }
    return QStringLiteral("Tobaro_RH の伝票CSV");
}

OrderFormat RecognizeOrderFormat(const QStringList& header) { return RecognizeOrderFormat(ListHeader(header)); }

// The checks run in a fixed order: the paper column, then each layout's own names, then B2, then
// Shopify. A header holding none of these names falls back to Captions, and ColumnsOf then decides
// whether it can be read.
OrderFormat RecognizeOrderFormat(const ListHeader& names) {
    // The program's own CSV names its paper; else a name only that layout has, so that a file
    // lacking others is told what it lacks.
    if (names.Has(kCsvPaperColumn)) return OrderFormat::Captions;
    // The carriers' lists share names with B2 ("お届け先郵便番号"): their own are looked for first.
    const struct {
        OrderFormat format;
        const char* names[3];
    } own[] = {{OrderFormat::Amazon, {"order-id", "recipient-name", "ship-postal-code"}},
               {OrderFormat::Yupack, {"お客様側管理番号", "配達希望時間帯", "発送予定日"}},
               {OrderFormat::Sagawa, {"配達指定時間帯", "お届け先名称１", "お届け先コード取得区分"}},
               {OrderFormat::NextEngine, {"店舗伝票番号", "発送先住所１", "発送先名"}}};
    // The first list in array order with any one of its three names wins; for example, a header
    // with both "お届け先郵便番号" and "配達指定時間帯" is Sagawa, never B2.
    for (const auto& list : own)
        for (const char* name : list.names)
            if (names.Has(name)) return list.format;
    for (const char* name : {"お届け先郵便番号", "お客様管理番号", "送り状種類"})
        if (names.Has(name)) return OrderFormat::B2;
    for (const char* name : {"Shipping Zip", "Lineitem name"})
        if (names.Has(name)) return OrderFormat::Shopify;
    return OrderFormat::Captions;
}

std::unique_ptr<OrderReader> OpenOrders(const QString& path, std::optional<OrderFormat> format, const QString& paper,
                                        const SlipWidths& widths, QString* error,
                                        const std::vector<ListMapping>& mappings) {
    std::unique_ptr<CsvRecordReader> records = CsvRecordReader::Open(path, error);
    if (!records) return nullptr;
    return ReadOrders(std::move(records), format, paper, widths, error, mappings);
}

std::unique_ptr<OrderReader> ReadOrders(std::unique_ptr<CsvRecordReader> records, std::optional<OrderFormat> format,
                                        const QString& paper, const SlipWidths& widths, QString* error,
                                        const std::vector<ListMapping>& mappings) {
    // Consumes the header record, so the reader built below starts at the first order row.
    const std::optional<CsvRecord> header = records->Next();
    if (!header) {
        *error = QStringLiteral("CSVファイルに見出しの行がありません");
        return nullptr;
    }
    // A header the record reader refused stops the file, reported with its line number.
    if (!header->refusal.isEmpty()) {
        *error = QStringLiteral("%1行目: %2").arg(header->line).arg(header->refusal);
        return nullptr;
    }
    std::optional<ListMapping> mapping;
    // Mapped with no saved mappings leaves the mapping empty, which the Mapped case turns into an
    // error; a given format other than Mapped never consults the mappings.
    if (format == OrderFormat::Mapped && !mappings.empty()) mapping = mappings.front();
    else if (!format) mapping = MappingForHeader(mappings, header->fields);
    // The columns by name, worked out once for the file.
    ListHeader names(header->fields);
    // The header is looked at only when no format is given (value_or would look at it always).
    const OrderFormat chosen = mapping ? OrderFormat::Mapped : format ? *format : RecognizeOrderFormat(names);
    // The list takes ownership of the records and the parsed names; header->fields stays readable
    // for CaptionReader because the header is held separately.
    OpenedList list{std::move(records), std::move(names), paper, widths};
    // Writes *error only when something is missing, naming a mapping by its own name rather than
    // by the format's name.
    const auto lacking = [&](const QStringList& required) {
        const QStringList missing = list.header.Missing(required);
        const QString name = mapping ? QStringLiteral("対応付け「%1」").arg(mapping->name) : OrderFormatName(chosen);
        if (!missing.isEmpty())
            *error = QStringLiteral("%1の見出しに「%2」がありません").arg(name, missing.join(QStringLiteral("」「")));
        return !missing.isEmpty();
    };
    // Every case returns except Captions, which breaks to the caption reader below.
    switch (chosen) {
    case OrderFormat::Mapped:
        if (!mapping) {
            *error = QStringLiteral("対応付けが選ばれていません");
            return nullptr;
        }
        if (lacking(MappedRequired(*mapping))) return nullptr;
        return MappedOrders(std::move(list), std::move(*mapping));
    case OrderFormat::B2:
        if (lacking(B2Required())) return nullptr;
        return B2Orders(std::move(list));
    case OrderFormat::Shopify:
        if (lacking(ShopifyRequired())) return nullptr;
        return ShopifyOrders(std::move(list));
    case OrderFormat::Amazon:
        if (lacking(AmazonRequired())) return nullptr;
        return AmazonOrders(std::move(list));
    case OrderFormat::Sagawa:
        if (lacking(SagawaRequired())) return nullptr;
        return SagawaOrders(std::move(list));
    case OrderFormat::Yupack:
        if (lacking(YupackRequired())) return nullptr;
        return YupackOrders(std::move(list));
    case OrderFormat::NextEngine:
        if (lacking(NextEngineRequired())) return nullptr;
        return NextEngineOrders(std::move(list));
    case OrderFormat::Captions: break;
    }
    return CaptionReader(std::move(list.records), header->fields, error);
}

// The paper column is found through columns.paper; any other caption is the first column whose
// field index names it, and a negative index marks a column with no field. An index past the row's
// end yields an empty string through QList::value.
QString CellOf(const CsvColumns& columns, const QStringList& values, const QString& caption) {
    if (caption == kCsvPaperColumn) return values.value(columns.paper);
    for (int column = 0; column < columns.fields.size(); ++column) {
        const int field = columns.fields[column];
        if (field >= 0 && CsvFields()[field].caption == caption) return values.value(column);
    }
    return {};
}
