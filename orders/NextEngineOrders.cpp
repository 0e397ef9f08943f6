// ネクストエンジン's 汎用受注CSV: one line per item of an order, the order's columns repeated on each:
// 店舗伝票番号, the delivery in 発送郵便番号, 発送先住所１/２, 発送先名, 発送電話番号, the item in 商品名 and
// 受注数量, 支払方法 and 合計金額 (cash on delivery), 日付指定 and 時間帯指定 (the slot in words).

#include "orders/ListReaders.h"

#include "base/TextHelpers.h"

namespace {

class NextEngine : public ListReader {
public:
    explicit NextEngine(OpenedList list) : ListReader(OrderFormat::NextEngine, std::move(list)) {}

    std::optional<OrderRow> Next() override {
        std::optional<std::vector<CsvRecord>> records = NextOrder(records_, header_, "店舗伝票番号");
        if (!records) return std::nullopt;
        const CsvRecord& first = records->front();
        const auto cell = [&](const CsvRecord& r, std::initializer_list<const char*> names) {
            return header_.Cell(r.fields, names);
        };
        OrderRow row;
        row.line = first.line;
        row.reference = cell(first, {"店舗伝票番号"});
        ListedOrder order;
        for (const CsvRecord& record : *records) {
            if (row.error.isEmpty()) row.error = Malformed(record);
            const QString item = cell(record, {"商品名"});
            const int quantity = ToHalfWidth(cell(record, {"受注数量"})).toInt();
            if (!item.isEmpty()) order.items << (quantity > 1 ? QStringLiteral("%1 ×%2").arg(item).arg(quantity) : item);
        }
        order.postcode = cell(first, {"発送郵便番号", "発送先郵便番号"});
        order.phone = cell(first, {"発送電話番号", "発送先電話番号"});
        order.name = cell(first, {"発送先名"});
        order.street = cell(first, {"発送先住所１"});
        order.building = cell(first, {"発送先住所２"});
        if (cell(first, {"支払方法"}).contains(QStringLiteral("代金引換"))) {
            order.cashOnDelivery = cell(first, {"合計金額"});
            order.cashColumn = QStringLiteral("合計金額");
        }
        order.deliveryDay = cell(first, {"日付指定"});
        order.deliveryDayColumn = QStringLiteral("日付指定");
        order.timeSlotCode = cell(first, {"時間帯指定"});
        Fill(std::move(order), row);
        return row;
    }
};

}  // namespace

QStringList NextEngineRequired() {
    return {QStringLiteral("店舗伝票番号"), QStringLiteral("発送先住所１"), QStringLiteral("発送先名")};
}

std::unique_ptr<OrderReader> NextEngineOrders(OpenedList list) { return std::make_unique<NextEngine>(std::move(list)); }
