// Sagawa's e飛伝Ⅲ standard CSV (飛脚宅配便, with its header row): a slip per row, the recipient in
// お届け先電話番号, お届け先郵便番号, お届け先住所１ to ３ and お届け先名称１/２, the items in 品名１ to
// ５, 代引金額, the day in 配達日 (yyyymmdd) and the slot in 配達指定時間帯 (its codes below); the
// shipper in ご依頼主… when the row names one.

#include "orders/ListReaders.h"

namespace {

const std::vector<SlotCode>& SagawaSlots() {
    static const std::vector<SlotCode> codes{
        {"01", "午前中"}, {"12", "12-14時"}, {"14", "14-16時"}, {"16", "16-18時"},
        {"18", "18-20時"}, {"19", "19-21時"}, {"04", "18-21時"},
    };
    return codes;
}

class Sagawa : public ListReader {
public:
    explicit Sagawa(OpenedList list) : ListReader(OrderFormat::Sagawa, std::move(list)) {}

    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> record = records_.Next();
        if (!record) return std::nullopt;
        const auto cell = [&](const char* name) { return header_.Cell(record->fields, name); };
        OrderRow row;
        row.line = record->line;
        row.error = Malformed(*record);
        row.reference = cell("お客様管理番号");

        ListedOrder order;
        order.postcode = cell("お届け先郵便番号");
        order.phone = cell("お届け先電話番号");
        order.name = (cell("お届け先名称１") + u' ' + cell("お届け先名称２")).trimmed();
        order.givenLines = {cell("お届け先住所１"), cell("お届け先住所２"), cell("お届け先住所３")};
        for (const char* name : {"品名１", "品名２", "品名３", "品名４", "品名５"})
            if (!cell(name).isEmpty()) order.items << cell(name);
        order.cashOnDelivery = cell("代引金額");
        order.cashColumn = QStringLiteral("代引金額");
        order.deliveryDay = cell("配達日");
        order.deliveryDayColumn = QStringLiteral("配達日");
        order.timeSlotCode = cell("配達指定時間帯");
        order.timeSlotColumn = QStringLiteral("配達指定時間帯");
        order.slotCodes = &SagawaSlots();
        order.shippingDay = cell("出荷日");
        order.shipperName = (cell("ご依頼主名称１") + u' ' + cell("ご依頼主名称２")).trimmed();
        order.shipperPostcode = cell("ご依頼主郵便番号");
        order.shipperPhone = cell("ご依頼主電話番号");
        order.shipperStreet = cell("ご依頼主住所１");
        order.shipperBuilding = cell("ご依頼主住所２");
        Fill(std::move(order), row);
        return row;
    }
};

}  // namespace

QStringList SagawaRequired() {
    return {QStringLiteral("お届け先郵便番号"), QStringLiteral("お届け先住所１"), QStringLiteral("お届け先名称１")};
}

std::unique_ptr<OrderReader> SagawaOrders(OpenedList list) { return std::make_unique<Sagawa>(std::move(list)); }
