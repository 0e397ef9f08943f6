// A list read by a mapping the user made ("項目の対応付け…"): each slip field from the column picked
// for it. Rows that follow each other with the same order number are one order with an item a
// row, as shops' exports give them; the time slot is taken as written ("14-16時").

#include "orders/ListMapping.h"
#include "orders/ListReaders.h"

#include "base/TextHelpers.h"

namespace {

class Mapped : public ListReader {
public:
    Mapped(OpenedList list, ListMapping mapping) : ListReader(OrderFormat::Mapped, std::move(list)), mapping_(std::move(mapping)) {
        formatName_ = QStringLiteral("対応付け「%1」").arg(mapping_.name);
    }

    std::optional<OrderRow> Next() override {
        std::optional<std::vector<CsvRecord>> records = NextOrder(records_, header_, mapping_.Column(kMappedOrderNumber));
        if (!records) return std::nullopt;
        const CsvRecord& first = records->front();
        const auto cell = [&](const CsvRecord& r, const QString& field) {
            QStringList cells;
            for (const QString& column : mapping_.Columns(field)) cells << header_.Cell(r.fields, column);
            cells.removeAll(QString());
            return cells.join(field == kMappedName ? QStringLiteral(" ") : QString());
        };
        OrderRow row;
        row.line = first.line;
        row.reference = cell(first, kMappedOrderNumber);
        ListedOrder order;
        for (const CsvRecord& record : *records) {
            if (row.error.isEmpty()) row.error = Malformed(record);
            const QString item = cell(record, kMappedItem);
            const int quantity = ToHalfWidth(cell(record, kMappedQuantity)).toInt();
            if (!item.isEmpty()) order.items << (quantity > 1 ? QStringLiteral("%1 ×%2").arg(item).arg(quantity) : item);
        }
        order.postcode = cell(first, kMappedPostcode);
        order.phone = cell(first, kMappedPhone);
        order.name = cell(first, kMappedName);
        order.givenLines = {cell(first, kMappedAddress1), cell(first, kMappedAddress2), cell(first, kMappedAddress3)};
        order.cashOnDelivery = cell(first, kMappedCash);
        order.cashColumn = mapping_.Column(kMappedCash);
        order.deliveryDay = cell(first, kMappedDate);
        order.deliveryDayColumn = mapping_.Column(kMappedDate);
        order.timeSlotCode = cell(first, kMappedTimeSlot);
        order.timeSlotColumn = mapping_.Column(kMappedTimeSlot);
        Fill(std::move(order), row);
        return row;
    }

private:
    ListMapping mapping_;
};

}  // namespace

QStringList MappedRequired(const ListMapping& mapping) {
    QStringList columns;
    for (const QString& field : MappedFields()) columns << mapping.Columns(field);
    return columns;
}

std::unique_ptr<OrderReader> MappedOrders(OpenedList list, ListMapping mapping) {
    return std::make_unique<Mapped>(std::move(list), std::move(mapping));
}
