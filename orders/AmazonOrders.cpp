// Amazon's order report for sellers who ship themselves (Seller Central, Japan): tab separated,
// UTF-8, one line per item of an order, the order's columns repeated on each. The columns, as the
// report's field list names them: order-id, product-name, quantity-purchased, recipient-name,
// ship-address-1 to -3, ship-city, ship-state (the prefecture), ship-postal-code,
// ship-phone-number, and with cash on delivery cod-collectible-amount.

#include "orders/ListReaders.h"

#include "base/TextHelpers.h"

namespace {

// "東京都" + "千代田区" + "千代田1-1", each only when the one after it does not start with it.
QString Street(const QString& state, const QString& city, const QString& address) {
    QString street = address;
    if (!street.startsWith(city)) street.prepend(city);
    if (!street.startsWith(state)) street.prepend(state);
    return street;
}

class Amazon : public ListReader {
public:
    explicit Amazon(OpenedList list) : ListReader(OrderFormat::Amazon, std::move(list)) {}

    std::optional<OrderRow> Next() override {
        std::optional<std::vector<CsvRecord>> records = NextOrder(records_, header_, "order-id");
        if (!records) return std::nullopt;
        const CsvRecord& first = records->front();
        const auto cell = [&](const CsvRecord& r, const char* name) { return header_.Cell(r.fields, name); };
        OrderRow row;
        row.line = first.line;
        row.reference = cell(first, "order-id");
        ListedOrder order;
        for (const CsvRecord& record : *records) {
            if (row.error.isEmpty()) row.error = Malformed(record);
            const QString item = cell(record, "product-name");
            const int quantity = ToHalfWidth(cell(record, "quantity-purchased")).toInt();
            if (!item.isEmpty()) order.items << (quantity > 1 ? QStringLiteral("%1 ×%2").arg(item).arg(quantity) : item);
        }
        order.postcode = cell(first, "ship-postal-code");
        order.phone = cell(first, "ship-phone-number");
        order.name = cell(first, "recipient-name");
        order.street = Street(cell(first, "ship-state"), cell(first, "ship-city"), cell(first, "ship-address-1"));
        order.building = cell(first, "ship-address-2");
        order.company = cell(first, "ship-address-3");
        order.cashOnDelivery = cell(first, "cod-collectible-amount");
        order.cashColumn = QStringLiteral("cod-collectible-amount");
        Fill(std::move(order), row);
        return row;
    }
};

}  // namespace

QStringList AmazonRequired() {
    return {QStringLiteral("order-id"), QStringLiteral("recipient-name"), QStringLiteral("ship-postal-code"),
            QStringLiteral("ship-address-1")};
}

std::unique_ptr<OrderReader> AmazonOrders(OpenedList list) { return std::make_unique<Amazon>(std::move(list)); }
