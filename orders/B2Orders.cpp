// The carriers' exchange layout ("B2形式", code page 932): a slip per row, the columns by their
// published names.

#include "orders/ListReaders.h"
#include "orders/OrderFixUps.h"

#include "base/TextHelpers.h"

namespace {

// The B2 exchange layout's time slot codes: the set in use and the one before it (12-14時 and
// 20-21時 until 2017). Printed forms carry the slots in use.
struct B2Slot {
    // Compared with the file's half-width code.
    const char* code;
    // The text handed to SetSlipTimeSlot.
    const char* name;
    // Chooses SlotEra::Current or SlotEra::Old.
    bool current;
};
const B2Slot kB2Slots[] = {
    {"0812", "午前中", true},       {"1416", "14-16時", true},      {"1618", "16-18時", true},
    {"1820", "18-20時", true},      {"1921", "19-21時", true},      {"0010", "午前10時まで", true},
    {"0017", "午後5時まで", true}, {"1214", "12-14時", false}, {"2021", "20-21時", false},
};


// Reads one slip from each record, with cells looked up by their header names.
class B2 : public ListReader {
public:
    explicit B2(OpenedList list) : ListReader(OrderFormat::B2, std::move(list)) {}
    std::optional<OrderRow> Next() override {
        std::optional<CsvRecord> record = records_.Next();
        if (!record) return std::nullopt;
        OrderRow row;
        row.line = record->line;
        // The record's own fault comes first; Refuse keeps only the first error, so later checks
        // do not replace it.
        row.error = Malformed(*record);
        const auto cell = [&](const char* name) { return header_.Cell(record->fields, name); };
        row.reference = cell("お客様管理番号");

        SlipValues slip(paper_);
        // Made half-width, so full-width digits match the codes.
        const QString kind = ToHalfWidth(cell("送り状種類"));
        if (kind == u'2' || kind == u'9') {  // コレクト, 宅急便コンパクトコレクト: cash on delivery
            const QString amount = cell("ｺﾚｸﾄ代金引換額（税込)");
            // An amount that Yen does not accept refuses the row and sets no collect amount.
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
        // The second department is joined with a space; the trim below drops the space when the
        // first is empty.
        if (!cell("お届け先会社・部門２").isEmpty()) company += u' ' + cell("お届け先会社・部門２");
        QString street = cell("お届け先住所");
        // A blank address is filled from the postcode.
        if (street.isEmpty()) street = FilledAddress(cell("お届け先郵便番号"), row);
        QString tooLong;
        slip.SetLines(QStringLiteral("お届け先 住所 １"),
                      SplitAddress(street, cell("お届け先アパートマンション名"), company.trimmed(),
                                   widths_.address, &tooLong));
        // An empty `tooLong` leaves the row's error as it was.
        Refuse(row, tooLong);
        QStringList items;
        for (const char* name : {"品名１", "品名２", "記事"})
            if (!cell(name).isEmpty()) items << cell(name);
        slip.SetLines(QStringLiteral("品名 １"), FitItems(items, 4, widths_.item, &row.notes));
        const QString copies = ToHalfWidth(cell("発行枚数"));
        // Only a positive number is set, so blank, zero or non-numeric copies leave the quantity
        // unset.
        if (!copies.isEmpty() && copies.toInt() > 0) slip.Set(QStringLiteral("数量"), QString::number(copies.toInt()));

        // The sender block is printed only when a sender name is given.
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
        // Checked after the slip is built, so an earlier error still wins.
        if (cell("お届け先名").isEmpty()) Refuse(row, QStringLiteral("お届け先名がありません"));
        if (street.isEmpty()) Refuse(row, QStringLiteral("お届け先住所がありません"));
        row.values = slip.Values();
        MendRow(*columns_, row, true);
        return row;
    }

private:
    // The first error wins, and later ones are dropped.
    static void Refuse(OrderRow& row, const QString& error) {
        if (row.error.isEmpty()) row.error = error;
    }
    static void SetDeliveryDay(SlipValues& slip, OrderRow& row, const QString& day) {
        if (day.isEmpty()) return;
        if (const std::optional<QDate> date = ListDate(day))
            slip.Set(QStringLiteral("お届け 希望日"), QStringLiteral("%1/%2").arg(date->month()).arg(date->day()));
        else
            Refuse(row, QStringLiteral("お届け予定日「%1」は日付ではありません").arg(day));
    }
    void SetTimeSlot(SlipValues& slip, OrderRow& row, const QString& code) const {
        // An empty code still goes through SetSlipTimeSlot, with no slot name.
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


}  // namespace

// The columns a B2 list must have before its rows are read.
QStringList B2Required() {
        return {QStringLiteral("お届け先郵便番号"), QStringLiteral("お届け先住所"), QStringLiteral("お届け先名")};
}

std::unique_ptr<OrderReader> B2Orders(OpenedList list) { return std::make_unique<B2>(std::move(list)); }
