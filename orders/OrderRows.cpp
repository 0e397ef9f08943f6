/*
 * Holds the readers for the caption CSV, the B2 exchange layout and Shopify's export, alongside
 * the functions that name, recognize and open formats. B2Orders reads one record per slip;
 * ShopifyOrders gathers consecutive records sharing a Name into one slip and puts back the first
 * record of the next order. Both fill a SlipValues for paper_, lay out the address with
 * SplitAddress and the items with FitItems, keep only the first error found in a row, and finish
 * with MendRow. ReadOrders builds the ShopList they share from the header row and moves the
 * remaining records into the chosen reader.
 */
#include "orders/OrderRows.h"

#include "orders/ListMapping.h"
#include "orders/OrderFixUps.h"
#include "orders/ShopOrders.h"
#include "base/TextHelpers.h"
#include "postcode/PostcodeIndex.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace {

// The B2 exchange layout's time slot codes: the set in use and the one before it (12-14時 and
// 20-21時 until 2017). Printed forms carry the slots in use.
struct B2Slot {
    const char* code;
    const char* name;
    // Whether the slot is in use; it is passed on as SlotEra::Current or SlotEra::Old.
    bool current;
};
// Matched by exact code after the cell is made half-width, so "１２１４" finds "12-14時" as an old
// slot.
const B2Slot kB2Slots[] = {
    {"0812", "午前中", true},       {"1416", "14-16時", true},      {"1618", "16-18時", true},
    {"1820", "18-20時", true},      {"1921", "19-21時", true},      {"0010", "午前10時まで", true},
    {"0017", "午後5時まで", true}, {"1214", "12-14時", false}, {"2021", "20-21時", false},
};

// One record per slip, with the cells kept in the caption CSV's own column order.
class CaptionOrders : public OrderReader {
public:
    CaptionOrders(std::unique_ptr<CsvRecordReader> records, CsvColumns columns) : records_(std::move(records)) {
        format_ = OrderFormat::Captions;
        columns_ = std::make_shared<const CsvColumns>(std::move(columns));
    }
    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> record = records_->Next();
        if (!record) return std::nullopt;
        // The record's refusal becomes the row's error; reference, time slot and notes start
        // empty.
        OrderRow row{record->line, record->fields, {}, {}, {}, record->refusal};
        // Only when no refusal came first; surplus cells are not an error.
        if (row.error.isEmpty() && record->fields.size() < columns_->fields.size()) row.error = kTooFewCells;
        MendRow(*columns_, row, false);
        return row;
    }

private:
    std::unique_ptr<CsvRecordReader> records_;
};

// Null with ColumnsOf's reason in *error when the header cannot be read as captions.
std::unique_ptr<OrderReader> CaptionReader(std::unique_ptr<CsvRecordReader> records, const QStringList& header,
                                           QString* error) {
    CsvColumns columns = ColumnsOf(header);
    if (!columns.error.isEmpty()) {
        *error = columns.error;
        return nullptr;
    }
    return std::make_unique<CaptionOrders>(std::move(records), std::move(columns));
}

// Reads the B2 exchange layout: each record is one slip, and cells are looked up by column name
// through header_.
class B2Orders : public ShopOrders {
public:
    // ReadOrders checks these names before building the reader, and any missing one stops the
    // whole file.
    static QStringList Required() {
        return {QStringLiteral("お届け先郵便番号"), QStringLiteral("お届け先住所"), QStringLiteral("お届け先名")};
    }
    explicit B2Orders(ShopList list) : ShopOrders(OrderFormat::B2, std::move(list)) {}
    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> record = records_.Next();
        if (!record) return std::nullopt;
        OrderRow row;
        row.line = record->line;
        // The record's own fault comes first; every later Refuse keeps it.
        row.error = Malformed(*record);
        const auto cell = [&](const char* name) { return header_.Cell(record->fields, QString::fromUtf8(name)); };
        row.reference = cell("お客様管理番号");

        SlipValues slip(paper_);
        const QString kind = ToHalfWidth(cell("送り状種類"));
        // Compared after half-width conversion, so "２" counts as cash on delivery; any other kind
        // sets no amount.
        if (kind == u'2' || kind == u'9') {  // コレクト, 宅急便コンパクトコレクト: cash on delivery
            const QString amount = cell("ｺﾚｸﾄ代金引換額（税込)");
            // A non-amount refuses the row, but the slip values are still filled so the row can be
            // shown.
            if (const std::optional<QString> yen = Yen(amount)) slip.Set(QStringLiteral("代引金額"), *yen);
            else Refuse(row, QStringLiteral("コレクトの代金引換額「%1」は金額ではありません").arg(amount));
        }
        slip.Set(QStringLiteral("出荷日"), cell("出荷予定日"));
        SetDeliveryDay(slip, row, cell("お届け予定日"));
        SetTimeSlot(slip, row, ToHalfWidth(cell("配達時間帯")));

        slip.Set(QStringLiteral("お届け先 郵便番号"), cell("お届け先郵便番号"));
        slip.Set(QStringLiteral("お届け先 電話番号"), cell("お届け先電話番号"));
        slip.Set(QStringLiteral("お届け先 氏名"), cell("お届け先名"));
        QString company = cell("お届け先会社・部門１");
        // The second department follows a blank; the trim in the SplitAddress call drops the blank
        // when the first is empty.
        if (!cell("お届け先会社・部門２").isEmpty()) company += u' ' + cell("お届け先会社・部門２");
        QString street = cell("お届け先住所");
        // An empty street is filled from the postcode; if that also yields nothing, the check
        // further down refuses the row.
        if (street.isEmpty()) street = FilledAddress(cell("お届け先郵便番号"), row);
        QString tooLong;
        slip.SetLines(QStringLiteral("お届け先 住所 １"),
                      SplitAddress(street, cell("お届け先アパートマンション名"), company.trimmed(),
                                   widths_.address, &tooLong));
        // An empty tooLong leaves the error as it was.
        Refuse(row, tooLong);
        QStringList items;
        // At most three items come from these cells, so FitItems with four lines returns them
        // unchanged, one per line.
        for (const char* name : {"品名１", "品名２", "記事"})
            if (!cell(name).isEmpty()) items << cell(name);
        slip.SetLines(QStringLiteral("品名 １"), FitItems(items, 4, widths_.item, &row.notes));
        const QString copies = ToHalfWidth(cell("発行枚数"));
        // Only a positive whole count is written; "３" becomes "3", while "0" and text that is not
        // a number (toInt gives 0) are skipped.
        if (!copies.isEmpty() && copies.toInt() > 0) slip.Set(QStringLiteral("数量"), QString::number(copies.toInt()));

        // The sender block is written, and marked for printing, only when the sender's name is
        // given.
        if (!cell("ご依頼主名").isEmpty()) {
            slip.Set(QStringLiteral("発送元 印字する"), QStringLiteral("1"));
            slip.Set(QStringLiteral("発送元 氏名"), cell("ご依頼主名"));
            slip.Set(QStringLiteral("発送元 郵便番号"), cell("ご依頼主郵便番号"));
            slip.Set(QStringLiteral("発送元 電話番号"), cell("ご依頼主電話番号"));
            slip.Set(QStringLiteral("発送元 住所１"), cell("ご依頼主住所"));
            // The published layout names it without "名"; some shop systems add it.
            const QString building = cell("ご依頼主アパートマンション");
            slip.Set(QStringLiteral("発送元 住所２"), building.isEmpty() ? cell("ご依頼主アパートマンション名") : building);
        }
        // Checked after every other step, so an earlier fault such as a malformed record or a bad
        // amount stays as the reported error.
        if (cell("お届け先名").isEmpty()) Refuse(row, QStringLiteral("お届け先名がありません"));
        if (street.isEmpty()) Refuse(row, QStringLiteral("お届け先住所がありません"));
        row.values = slip.Values();
        MendRow(*columns_, row, true);
        return row;
    }

private:
    // The first error wins, and an empty one is ignored.
    static void Refuse(OrderRow& row, const QString& error) {
        if (row.error.isEmpty()) row.error = error;
    }
    // A date becomes month and day without leading zeros, so month 3, day 5 gives "3/5"; anything
    // ListDate rejects refuses the row.
    static void SetDeliveryDay(SlipValues& slip, OrderRow& row, const QString& day) {
        if (day.isEmpty()) return;
        if (const std::optional<QDate> date = ListDate(day))
            slip.Set(QStringLiteral("お届け 希望日"), QStringLiteral("%1/%2").arg(date->month()).arg(date->day()));
        else
            Refuse(row, QStringLiteral("お届け予定日「%1」は日付ではありません").arg(day));
    }
    void SetTimeSlot(SlipValues& slip, OrderRow& row, const QString& code) const {
        // An empty code still goes to SetSlipTimeSlot, with no slot name.
        if (code.isEmpty()) return SetSlipTimeSlot(slip, row, {}, widths_);
        for (const B2Slot& slot : kB2Slots) {
            if (code != QLatin1String(slot.code)) continue;
            return SetSlipTimeSlot(slip, row, QString::fromUtf8(slot.name), widths_,
                                   slot.current ? SlotEra::Current : SlotEra::Old);
        }
        // Reached only when no code in kB2Slots matched.
        Refuse(row, QStringLiteral("配達時間帯「%1」は分かりません").arg(code));
    }
};

// JP-13, 13, Tokyo, Tokyo-to and 東京都 are all 東京都.
QString PrefectureOf(const QString& province) {
    static const char* const kNames[47][2] = {
        {"北海道", "hokkaido"}, {"青森県", "aomori"},   {"岩手県", "iwate"},     {"宮城県", "miyagi"},
        {"秋田県", "akita"},    {"山形県", "yamagata"}, {"福島県", "fukushima"}, {"茨城県", "ibaraki"},
        {"栃木県", "tochigi"},  {"群馬県", "gunma"},    {"埼玉県", "saitama"},   {"千葉県", "chiba"},
        {"東京都", "tokyo"},    {"神奈川県", "kanagawa"}, {"新潟県", "niigata"}, {"富山県", "toyama"},
        {"石川県", "ishikawa"}, {"福井県", "fukui"},    {"山梨県", "yamanashi"}, {"長野県", "nagano"},
        {"岐阜県", "gifu"},     {"静岡県", "shizuoka"}, {"愛知県", "aichi"},     {"三重県", "mie"},
        {"滋賀県", "shiga"},    {"京都府", "kyoto"},    {"大阪府", "osaka"},     {"兵庫県", "hyogo"},
        {"奈良県", "nara"},     {"和歌山県", "wakayama"}, {"鳥取県", "tottori"}, {"島根県", "shimane"},
        {"岡山県", "okayama"},  {"広島県", "hiroshima"}, {"山口県", "yamaguchi"}, {"徳島県", "tokushima"},
        {"香川県", "kagawa"},   {"愛媛県", "ehime"},    {"高知県", "kochi"},     {"福岡県", "fukuoka"},
        {"佐賀県", "saga"},     {"長崎県", "nagasaki"}, {"熊本県", "kumamoto"},  {"大分県", "oita"},
        {"宮崎県", "miyazaki"}, {"鹿児島県", "kagoshima"}, {"沖縄県", "okinawa"}};
    QString key = ToHalfWidth(province).trimmed().toLower();
    static const QRegularExpression code(QStringLiteral("^(?:jp-?)?(\\d{1,2})$"));
    if (const auto m = code.match(key); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return n >= 1 && n <= 47 ? QString::fromUtf8(kNames[n - 1][0]) : province;
    }
    // The suffix needs a hyphen or a blank before it: "tokyo-to" becomes "tokyo", while "tokyoto"
    // stays as it is and finds nothing.
    static const QRegularExpression suffix(QStringLiteral("[- ](to|do|fu|ken)$"));
    key.remove(suffix);
    // Kanji names are compared against the trimmed original, not the half-width lowercased key.
    for (const auto& names : kNames)
        if (key == QLatin1String(names[1]) || province.trimmed() == QString::fromUtf8(names[0]))
            return QString::fromUtf8(names[0]);
    return province.trimmed();
}

// Reads Shopify's order export, where each line item is a record and the order's columns repeat on
// each record of the order.
class ShopifyOrders : public ShopOrders {
public:
    static QStringList Required() {
        return {QStringLiteral("Name"), QStringLiteral("Shipping Zip"), QStringLiteral("Lineitem name")};
    }
    explicit ShopifyOrders(ShopList list) : ShopOrders(OrderFormat::Shopify, std::move(list)) {}
    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> first = records_.Next();
        if (!first) return std::nullopt;
        OrderRow row;
        row.line = first->line;
        const auto cell = [&](const CsvRecord& r, const char* name) {
            return header_.Cell(r.fields, QString::fromUtf8(name));
        };
        row.reference = cell(*first, "Name");
        // The order's further line items follow on rows of the same name.
        QStringList items;
        // A copy, so that the loop can move each following record into it.
        CsvRecord record = *first;
        for (;;) {
            // Every record of the order is checked, and the first fault kept.
            if (row.error.isEmpty()) row.error = Malformed(record);
            const QString item = cell(record, "Lineitem name");
            const int quantity = ToHalfWidth(cell(record, "Lineitem quantity")).toInt();
            if (!item.isEmpty()) items << (quantity > 1 ? QStringLiteral("%1 ×%2").arg(item).arg(quantity) : item);
            std::optional<CsvRecord> next = records_.Next();
            if (!next) break;
            // Grouping stops when the order has no name (each record is then its own slip), the
            // next name differs, or the current record was refused; the record read ahead goes
            // back for the next call.
            if (row.reference.isEmpty() || cell(*next, "Name") != row.reference || !record.refusal.isEmpty()) {
                records_.PutBack(std::move(*next));
                break;
            }
            record = std::move(*next);
        }

        SlipValues slip(paper_);
        // Address, payment and totals come from the first record only.
        const CsvRecord& order = *first;
        slip.Set(QStringLiteral("お届け先 郵便番号"), Unquoted(cell(order, "Shipping Zip")));
        slip.Set(QStringLiteral("お届け先 電話番号"), Unquoted(cell(order, "Shipping Phone")));
        slip.Set(QStringLiteral("お届け先 氏名"), cell(order, "Shipping Name"));
        QString province = cell(order, "Shipping Province Name");
        if (province.isEmpty()) province = cell(order, "Shipping Province");
        // The full province name is preferred and the code is the fallback, both normalized by
        // PrefectureOf.
        const QString prefecture = PrefectureOf(province);
        // City and Address1 are joined with no blank, and the prefecture goes in front unless
        // already there: "JP-13", "渋谷区" and "神南1-2-3" give "東京都渋谷区神南1-2-3". A street filled from
        // the postcode gets no prefecture added.
        QString street = cell(order, "Shipping City") + cell(order, "Shipping Address1");
        if (street.isEmpty()) street = FilledAddress(cell(order, "Shipping Zip"), row);
        else if (!street.startsWith(prefecture)) street.prepend(prefecture);
        QString tooLong;
        slip.SetLines(QStringLiteral("お届け先 住所 １"),
                      SplitAddress(street, cell(order, "Shipping Address2"), cell(order, "Shipping Company"),
                                   widths_.address, &tooLong));
        slip.SetLines(QStringLiteral("品名 １"), FitItems(items, 4, widths_.item, &row.notes));
        slip.Set(QStringLiteral("時間帯指定"), QStringLiteral("0"));
        const QString payment = cell(order, "Payment Method");
        // Either the Japanese words or the English phrase in any case marks cash on delivery.
        if (payment.contains(QStringLiteral("代金引換")) || payment.contains(QStringLiteral("Cash on Delivery"), Qt::CaseInsensitive)) {
            if (const std::optional<QString> yen = Yen(cell(order, "Total"))) slip.Set(QStringLiteral("代引金額"), *yen);
            else if (row.error.isEmpty()) row.error = QStringLiteral("代金引換の合計「%1」は円の金額ではありません").arg(cell(order, "Total"));
        }
        // Error order: a malformed record, then a bad cash amount, then an address too long for
        // three lines, then a missing destination.
        if (row.error.isEmpty() && !tooLong.isEmpty()) row.error = tooLong;
        // A street that is only the prefecture counts as no street.
        if (row.error.isEmpty() && (cell(order, "Shipping Name").isEmpty() || street.isEmpty() || street == prefecture))
            row.error = QStringLiteral("注文 %1 に配送先がありません").arg(row.reference);
        row.values = slip.Values();
        MendRow(*columns_, row, true);
        return row;
    }
};

}  // namespace

// Exact, case-sensitive words; Mapped has none.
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
    // Captions falls through to the final return.
    case OrderFormat::Captions: break;
    }
    return QStringLiteral("Tobaro_RH の伝票CSV");
}

// Parses the names once, then checks them as the Header overload does.
OrderFormat RecognizeOrderFormat(const QStringList& header) { return RecognizeOrderFormat(Header(header)); }

// The paper column first, then each layout's own names, then B2, then Shopify, else Captions.
OrderFormat RecognizeOrderFormat(const Header& names) {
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
    for (const auto& list : own)
        for (const char* name : list.names)
            if (names.Has(QString::fromUtf8(name))) return list.format;
    for (const char* name : {"お届け先郵便番号", "お客様管理番号", "送り状種類"})
        if (names.Has(QString::fromUtf8(name))) return OrderFormat::B2;
    for (const char* name : {"Shipping Zip", "Lineitem name"})
        if (names.Has(QString::fromUtf8(name))) return OrderFormat::Shopify;
    return OrderFormat::Captions;
}

// On null, *error holds CsvRecordReader::Open's reason.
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
    // The header record is taken here, so readers see only order rows.
    const std::optional<CsvRecord> header = records->Next();
    if (!header) {
        *error = QStringLiteral("CSVファイルに見出しの行がありません");
        return nullptr;
    }
    if (!header->refusal.isEmpty()) {
        *error = QStringLiteral("%1行目: %2").arg(header->line).arg(header->refusal);
        return nullptr;
    }
    std::optional<ListMapping> mapping;
    // With Mapped and no mappings, the mapping stays empty and the Mapped case refuses.
    if (format == OrderFormat::Mapped && !mappings.empty()) mapping = mappings.front();
    else if (!format) mapping = MappingForHeader(mappings, header->fields);
    // The columns by name, worked out once for the file.
    Header names(header->fields);
    // The header is looked at only when no format is given (value_or would look at it always).
    const OrderFormat chosen = mapping ? OrderFormat::Mapped : format ? *format : RecognizeOrderFormat(names);
    // Owns the records and the names from here on; header->fields remains for CaptionReader.
    ShopList list{std::move(records), std::move(names), paper, widths};
    // Sets *error only when columns are missing and returns whether any are.
    const auto lacking = [&](const QStringList& required) {
        const QStringList missing = list.header.Missing(required);
        const QString name = mapping ? QStringLiteral("対応付け「%1」").arg(mapping->name) : OrderFormatName(chosen);
        if (!missing.isEmpty())
            *error = QStringLiteral("%1の見出しに「%2」がありません").arg(name, missing.join(QStringLiteral("」「")));
        return !missing.isEmpty();
    };
    switch (chosen) {
    case OrderFormat::Mapped:
        if (!mapping) {
            *error = QStringLiteral("対応付けが選ばれていません");
            return nullptr;
        }
        if (lacking(MappedRequired(*mapping))) return nullptr;
        return MappedOrders(std::move(list), std::move(*mapping));
    case OrderFormat::B2:
        // B2 and Shopify are built here directly; the other layouts come from their own factory
        // functions.
        if (lacking(B2Orders::Required())) return nullptr;
        return std::make_unique<B2Orders>(std::move(list));
    case OrderFormat::Shopify:
        if (lacking(ShopifyOrders::Required())) return nullptr;
        return std::make_unique<ShopifyOrders>(std::move(list));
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
    // Also reached by a header that RecognizeOrderFormat found no layout for.
    return CaptionReader(std::move(list.records), header->fields, error);
}

// The paper by its own index; any other caption by the first column mapped to it, empty when none
// is.
QString CellOf(const CsvColumns& columns, const QStringList& values, const QString& caption) {
    if (caption == kCsvPaperColumn) return values.value(columns.paper);
    for (int column = 0; column < columns.fields.size(); ++column) {
        const int field = columns.fields[column];
        if (field >= 0 && CsvFields()[field].caption == caption) return values.value(column);
    }
    return {};
}
