// Japan Post's ゆうパックプリントR standard import layout (発送予定データ, with its header row): a
// slip per row, お客様側管理番号, the recipient in お届け先 郵便番号, お届け先 住所1 to 3, お届け先 名称1/2
// and お届け先 電話番号, 品名, 代引金額, 配達希望日 (yyyymmdd) and 配達希望時間帯 with its codes: 00 none,
// 51 to 57 the slots below.

#include "orders/ListReaders.h"

namespace {

const std::vector<SlotCode>& YupackSlots() {
    static const std::vector<SlotCode> codes{
        {"00", ""},        {"51", "午前中"},  {"52", "12-14時"}, {"53", "14-16時"},
        {"54", "16-18時"}, {"55", "18-20時"}, {"56", "20-21時"}, {"57", "19-21時"},
    };
    return codes;
}

class Yupack : public ListReader {
public:
    explicit Yupack(OpenedList list) : ListReader(OrderFormat::Yupack, std::move(list)) {}

    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> record = records_.Next();
        if (!record) return std::nullopt;
        const auto cell = [&](std::initializer_list<const char*> names) { return header_.Cell(record->fields, names); };
        OrderRow row;
        row.line = record->line;
        row.error = Malformed(*record);
        row.reference = cell({"お客様側管理番号"});

        ListedOrder order;
        order.postcode = cell({"お届け先 郵便番号"});
        order.phone = cell({"お届け先 電話番号"});
        order.name = (cell({"お届け先 名称1", "お届け先 氏名"}) + u' ' + cell({"お届け先 名称2"})).trimmed();
        order.givenLines = {cell({"お届け先 住所1"}), cell({"お届け先 住所2"}), cell({"お届け先 住所3"})};
        for (const QString& item : {cell({"品名"}), cell({"記事"})})
            if (!item.isEmpty()) order.items << item;
        order.cashOnDelivery = cell({"代引金額", "代金引換額"});
        order.cashColumn = QStringLiteral("代引金額");
        order.deliveryDay = cell({"配達希望日"});
        order.deliveryDayColumn = QStringLiteral("配達希望日");
        order.timeSlotCode = cell({"配達希望時間帯", "配達希望時間帯区分"});
        order.timeSlotColumn = QStringLiteral("配達希望時間帯");
        order.slotCodes = &YupackSlots();
        order.shippingDay = cell({"発送予定日"});
        order.shipperName = (cell({"ご依頼主 名称1"}) + u' ' + cell({"ご依頼主 名称2"})).trimmed();
        order.shipperPostcode = cell({"ご依頼主 郵便番号"});
        order.shipperPhone = cell({"ご依頼主 電話番号"});
        order.shipperStreet = cell({"ご依頼主 住所1"}) + cell({"ご依頼主 住所2"});
        order.shipperBuilding = cell({"ご依頼主 住所3"});
        Fill(std::move(order), row);
        return row;
    }
};

}  // namespace

QStringList YupackRequired() {
    return {QStringLiteral("お届け先 郵便番号"), QStringLiteral("お届け先 住所1"), QStringLiteral("お届け先 名称1")};
}

std::unique_ptr<OrderReader> YupackOrders(OpenedList list) { return std::make_unique<Yupack>(std::move(list)); }
