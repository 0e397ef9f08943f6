// Shopify's orders export: a row per line item, the order's columns on its first row, the further
// items on the rows after it with the same name.

#include "orders/ListReaders.h"
#include "orders/OrderFixUps.h"

#include "base/TextHelpers.h"

#include <QRegularExpression>

namespace {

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
    static const QRegularExpression suffix(QStringLiteral("[- ](to|do|fu|ken)$"));
    key.remove(suffix);
    for (const auto& names : kNames)
        if (key == QLatin1String(names[1]) || province.trimmed() == QString::fromUtf8(names[0]))
            return QString::fromUtf8(names[0]);
    return province.trimmed();
}

class Shopify : public ListReader {
public:
    explicit Shopify(OpenedList list) : ListReader(OrderFormat::Shopify, std::move(list)) {}
    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> first = records_.Next();
        if (!first) return std::nullopt;
        OrderRow row;
        row.line = first->line;
        const auto cell = [&](const CsvRecord& r, const char* name) {
            return header_.Cell(r.fields, name);
        };
        row.reference = cell(*first, "Name");
        // The order's further line items follow on rows of the same name.
        QStringList items;
        CsvRecord record = *first;
        for (;;) {
            if (row.error.isEmpty()) row.error = Malformed(record);
            const QString item = cell(record, "Lineitem name");
            const int quantity = ToHalfWidth(cell(record, "Lineitem quantity")).toInt();
            if (!item.isEmpty()) items << (quantity > 1 ? QStringLiteral("%1 ×%2").arg(item).arg(quantity) : item);
            std::optional<CsvRecord> next = records_.Next();
            if (!next) break;
            if (row.reference.isEmpty() || cell(*next, "Name") != row.reference || !record.refusal.isEmpty()) {
                records_.PutBack(std::move(*next));
                break;
            }
            record = std::move(*next);
        }

        SlipValues slip(paper_);
        const CsvRecord& order = *first;
        slip.Set(QStringLiteral("お届け先 郵便番号"), Unquoted(cell(order, "Shipping Zip")));
        slip.Set(QStringLiteral("お届け先 電話番号"), Unquoted(cell(order, "Shipping Phone")));
        slip.Set(QStringLiteral("お届け先 氏名"), cell(order, "Shipping Name"));
        QString province = cell(order, "Shipping Province Name");
        if (province.isEmpty()) province = cell(order, "Shipping Province");
        const QString prefecture = PrefectureOf(province);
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
        if (payment.contains(QStringLiteral("代金引換")) || payment.contains(QStringLiteral("Cash on Delivery"), Qt::CaseInsensitive)) {
            if (const std::optional<QString> yen = Yen(cell(order, "Total"))) slip.Set(QStringLiteral("代引金額"), *yen);
            else if (row.error.isEmpty()) row.error = QStringLiteral("代金引換の合計「%1」は円の金額ではありません").arg(cell(order, "Total"));
        }
        if (row.error.isEmpty() && !tooLong.isEmpty()) row.error = tooLong;
        if (row.error.isEmpty() && (cell(order, "Shipping Name").isEmpty() || street.isEmpty() || street == prefecture))
            row.error = QStringLiteral("注文 %1 に配送先がありません").arg(row.reference);
        row.values = slip.Values();
        MendRow(*columns_, row, true);
        return row;
    }
};


}  // namespace

QStringList ShopifyRequired() {
        return {QStringLiteral("Name"), QStringLiteral("Shipping Zip"), QStringLiteral("Lineitem name")};
}

std::unique_ptr<OrderReader> ShopifyOrders(OpenedList list) { return std::make_unique<Shopify>(std::move(list)); }
