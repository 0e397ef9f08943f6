/*
 * Gives the list readers their common machinery. ListHeader finds columns by their HeaderKey and
 * remembers each name it has looked up. SlipValues fills a row of the fixed SlipCaptions, and
 * FillSlip turns one ListedOrder into such a row: it checks the address, the amount, the dates and
 * the time slot, and keeps only the first reason for refusing the row in row.error. MendRow then
 * mends the postcodes and telephone numbers and the line breaks. NextOrder groups consecutive
 * records that share an order number, using RecordSource to put back the record that starts the
 * next order.
 */
#include "orders/ListReaders.h"

#include "orders/OrderFixUps.h"
#include "postcode/PostcodeIndex.h"
#include "base/TextHelpers.h"
#include "layout/TimeSlots.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The address lines of the order within `width`: the list's own lines when each fits, else its
// address split anew after the prefecture and city and before the building.
QStringList AddressLines(const ListedOrder& order, int width, QString* error) {
    // Keeps the trimmed lines that are not blank, so a blank line between two filled ones closes
    // up.
    QStringList given;
    for (const QString& line : order.givenLines)
        if (!line.trimmed().isEmpty()) given << line.trimmed();
    QString street = order.street;
    QString building = order.building;
    if (!given.isEmpty()) {
        // The list's own lines are kept only when there are at most three, no company has to be
        // added, and each fits the width.
        bool fits = given.size() <= 3 && order.company.isEmpty();
        for (const QString& line : given) fits = fits && TextWidth(line) <= width;
        if (fits) {
            while (given.size() < 3) given << QString();
            return given;
        }
        // Otherwise the first two given lines become the street and the rest the building,
        // replacing the order's own street and building, and SplitAddress divides them again.
        street = given.value(0) + given.value(1);
        building = given.mid(2).join(u' ');
    }
    return SplitAddress(street, building, order.company, width, error);
}

}  // namespace

const QString kTooManyCells = QStringLiteral("列の数が見出しより多くなっています");
const QString kTooFewCells = QStringLiteral("列の数が見出しより少なくなっています（行が途中で切れています）");

QString ListReader::Malformed(const CsvRecord& record) const {
    // A syntax refusal comes first, then extra cells, then missing ones.
    if (!record.refusal.isEmpty()) return record.refusal;
    if (header_.Overflows(record.fields)) return kTooManyCells;
    if (header_.Short(record.fields)) return kTooFewCells;
    return {};
}

QString ListReader::FilledAddress(const QString& postcode, OrderRow& row) const {
    // Without a postcode index, no address is filled.
    if (!postcodes_) return {};
    QStringList ignored;
    QString note;
    // The notes RestorePostcode writes are thrown away here; only the note from FillingAddress
    // reaches the row.
    const QString address = FillingAddress(*postcodes_, RestorePostcode(Unquoted(postcode), &ignored, {}), &note);
    if (!note.isEmpty()) row.notes << note;
    return address;
}

void ListReader::Fill(ListedOrder order, OrderRow& row) const {
    // Fills only when both the street and every given line are blank; the order is taken by value
    // so that its street can be set.
    if (order.street.trimmed().isEmpty() && order.givenLines.join(QString()).trimmed().isEmpty())
        order.street = FilledAddress(order.postcode, row);
    FillSlip(order, paper_, widths_, row);
}

ListHeader::ListHeader(const QStringList& names) {
    keys_.reserve(names.size());
    for (const QString& name : names) keys_ << HeaderKey(name);
    size_ = static_cast<int>(names.size());
}

QString ListHeader::Cell(const QStringList& fields, std::initializer_list<const char*> names) const {
    // The first name the header has wins, even when its cell is empty; with none of them present,
    // the result is empty.
    for (const char* name : names)
        if (Has(name)) return Cell(fields, name);
    return {};
}

QStringList ListHeader::Missing(const QStringList& names) const {
    QStringList missing;
    for (const QString& name : names)
        if (!Has(name)) missing << name;
    return missing;
}

bool ListHeader::Overflows(const QStringList& fields) const {
    // Only cells past the header that hold something count, so trailing empty cells, as a trailing
    // comma gives, are accepted.
    for (qsizetype i = size_; i < fields.size(); ++i)
        if (!fields[i].trimmed().isEmpty()) return true;
    return false;
}

int ListHeader::Index(const QString& name) const {
    // The cache is keyed by the name as asked, not by its HeaderKey.
    for (const auto& [asked, column] : asked_)
        if (asked == name) return column;
    // Of columns of the same name, the last counts.
    const int column = static_cast<int>(keys_.lastIndexOf(HeaderKey(name)));
    // A missing column is cached as -1 too, so it is not searched for again.
    asked_.emplace_back(name, column);
    return column;
}

int ListHeader::Index(const char* name) const {
    // A literal comes back at the same address: only a name asked there is compared, and its
    // text still is, as other text may come to lie there.
    for (const AskedUtf8& asked : askedUtf8_)
        if (asked.at == name && qstrcmp(asked.name.constData(), name) == 0) return asked.column;
    // The text form is cached separately as well, keyed by its text.
    const int column = Index(QString::fromUtf8(name));
    askedUtf8_.push_back({name, QByteArray(name), column});
    return column;
}

const QStringList& SlipCaptions() {
    // Positions here are the slip's column positions. The paper sits at 0, where SlipValues puts
    // it, and SetLines depends on 住所 １–３ and 品名 １–４ following each other.
    static const QStringList captions{
        kCsvPaperColumn, QStringLiteral("出荷日"), QStringLiteral("お届け 希望日"), QStringLiteral("時間帯指定"),
        QStringLiteral("お届け先 郵便番号"), QStringLiteral("お届け先 住所 １"), QStringLiteral("お届け先 住所 ２"),
        QStringLiteral("お届け先 住所 ３"), QStringLiteral("お届け先 氏名"), QStringLiteral("お届け先 電話番号"),
        QStringLiteral("品名 １"), QStringLiteral("品名 ２"), QStringLiteral("品名 ３"), QStringLiteral("品名 ４"),
        QStringLiteral("数量"), QStringLiteral("代引金額"), QStringLiteral("発送元 印字する"),
        QStringLiteral("発送元 郵便番号"), QStringLiteral("発送元 住所１"), QStringLiteral("発送元 住所２"),
        QStringLiteral("発送元 氏名"), QStringLiteral("発送元 電話番号"), QStringLiteral("時間帯")};
    return captions;
}

std::shared_ptr<const CsvColumns> SlipColumns() {
    // One shared instance, created on the first call.
    static const auto columns = std::make_shared<const CsvColumns>(ColumnsOf(SlipCaptions()));
    return columns;
}

void SetSlipTimeSlot(SlipValues& slip, OrderRow& row, const QString& slot, const SlipWidths& paper,
                     SlotEra era) {
    slip.Set(QStringLiteral("時間帯指定"), slot.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    if (slot.isEmpty()) return;
    row.timeSlot = slot;
    const std::optional<TimeSlot> listed = TimeSlotNamed(slot);
    // A slot TimeSlotNamed does not know leaves 時間帯 empty, but row.timeSlot still keeps it.
    if (listed) slip.Set(QStringLiteral("時間帯"), QString::fromUtf8(listed->name));
    // A slot the paper has a box for needs no note.
    if (listed && paper.timeSlotBoxes.contains(QString::fromUtf8(listed->name))) return;
    row.notes << (era == SlotEra::Current
                      ? QStringLiteral("時間帯「%1」は印字されません (手で記入してください)").arg(slot)
                      : QStringLiteral("時間帯「%1」は今はない区分で、用紙にありません").arg(slot));
}

QString Unquoted(const QString& text) { return text.startsWith(u'\'') ? text.mid(1) : text; }

std::optional<QString> Yen(const QString& cell) {
    // Converts to half width, then removes commas, yen marks, backslashes and 円: "１，２００円" becomes
    // "1200", and "1200.00" also matches with "1200" captured.
    QString half = ToHalfWidth(cell).trimmed().remove(u',').remove(u'¥').remove(u'\\').remove(u'円');
    static const QRegularExpression amount(QStringLiteral("^([0-9]+)(?:\\.0+)?$"));
    const auto m = amount.match(half);
    if (!m.hasMatch()) return std::nullopt;
    // Passing the number through toLongLong and back drops leading zeros, so "007" gives "7".
    return QString::number(m.captured(1).toLongLong());
}

void MendRow(const CsvColumns& columns, OrderRow& row, bool joinLines) {
    // Maps each slip caption to the wording that messages use.
    static const QHash<QString, QString> postcodes{{QStringLiteral("お届け先 郵便番号"), QStringLiteral("お届け先の郵便番号")},
                                                   {QStringLiteral("発送元 郵便番号"), QStringLiteral("発送元の郵便番号")}};
    static const QHash<QString, QString> phones{{QStringLiteral("お届け先 電話番号"), QStringLiteral("お届け先の電話番号")},
                                                {QStringLiteral("発送元 電話番号"), QStringLiteral("発送元の電話番号")}};
    // Stops at whichever is shorter; a negative field index marks a column that is no known field.
    for (int column = 0; column < columns.fields.size() && column < row.values.size(); ++column) {
        if (columns.fields[column] < 0) continue;
        const QString& caption = CsvFields()[columns.fields[column]].caption;
        const bool postcode = postcodes.contains(caption);
        if (!postcode && !phones.contains(caption)) continue;
        const QString what = postcode ? postcodes[caption] : phones[caption];
        // "9.01E+09": the digits a spreadsheet rounded away cannot be told.
        bool lost = false;
        // Only the lost flag is used here; the value is mended below.
        DigitsFromExponent(row.values[column], &lost);
        // Keeps an earlier error; the value is still mended.
        if (lost && row.error.isEmpty())
            row.error = QStringLiteral("%1「%2」は表計算ソフトで指数の形にされ、桁が失われています").arg(what, row.values[column]);
        row.values[column] = postcode ? RestorePostcode(row.values[column], &row.notes, what)
                                      : RestorePhone(row.values[column], &row.notes, what);
    }
    // An order list's cell may hold line breaks; a slip's field is one line.
    for (QString& value : row.values) {
        // With joinLines false, line breaks are kept.
        if (!joinLines || (!value.contains(u'\n') && !value.contains(u'\r'))) continue;
        row.notes << QStringLiteral("「%1」の改行を空白にしました").arg(value.simplified());
        // simplified also trims the value and collapses runs of white space to one space.
        value = value.simplified();
    }
    NoteCharactersOutsideCp932(row.values, &row.notes);
}

std::optional<std::vector<CsvRecord>> NextOrder(RecordSource& records, const ListHeader& header, const QString& name) {
    std::optional<CsvRecord> first = records.Next();
    if (!first) return std::nullopt;
    // An empty key leaves number empty, so the loop does not run and each record is an order; a
    // first record whose key cell is empty is an order of one record too.
    const QString number = name.isEmpty() ? QString() : header.Cell(first->fields, name);
    std::vector<CsvRecord> order;
    order.push_back(std::move(*first));
    // A record the file's syntax breaks ends its order: what follows it cannot be trusted to belong.
    while (!number.isEmpty() && order.back().refusal.isEmpty()) {
        std::optional<CsvRecord> next = records.Next();
        if (!next) break;
        if (header.Cell(next->fields, name) != number) {
            // The record that differs is kept for the next call; at most one is put back per call,
            // as RecordSource holds only one.
            records.PutBack(std::move(*next));
            break;
        }
        order.push_back(std::move(*next));
    }
    return order;
}

void FillSlip(const ListedOrder& order, const QString& paper, const SlipWidths& widths, OrderRow& row) {
    // Only the first reason is kept, so checks made earlier take precedence.
    const auto refuse = [&row](const QString& error) {
        if (row.error.isEmpty()) row.error = error;
    };
    SlipValues slip(paper);
    slip.Set(QStringLiteral("お届け先 郵便番号"), Unquoted(order.postcode));
    slip.Set(QStringLiteral("お届け先 電話番号"), Unquoted(order.phone));
    slip.Set(QStringLiteral("お届け先 氏名"), order.name);
    QString tooLong;
    const QStringList lines = AddressLines(order, widths.address, &tooLong);
    slip.SetLines(QStringLiteral("お届け先 住所 １"), lines);
    refuse(tooLong);
    // Items get four lines; FitItems writes its notes straight into the row.
    slip.SetLines(QStringLiteral("品名 １"), FitItems(order.items, 4, widths.item, &row.notes));

    if (!order.cashOnDelivery.isEmpty()) {
        const std::optional<QString> yen = Yen(order.cashOnDelivery);
        if (!yen) refuse(QStringLiteral("%1「%2」は金額ではありません").arg(order.cashColumn, order.cashOnDelivery));
        else if (*yen != QLatin1String("0")) slip.Set(QStringLiteral("代引金額"), *yen);
    }
    if (!order.deliveryDay.isEmpty()) {
        if (const std::optional<QDate> day = ListDate(order.deliveryDay))
            slip.Set(QStringLiteral("お届け 希望日"), QStringLiteral("%1/%2").arg(day->month()).arg(day->day()));
        else
            refuse(QStringLiteral("%1「%2」は日付ではありません").arg(order.deliveryDayColumn, order.deliveryDay));
    }
    // A shipping day that is empty or cannot be read is left blank without a refusal.
    if (const std::optional<QDate> day = ListDate(order.shippingDay))
        slip.Set(QStringLiteral("出荷日"), day->toString(QStringLiteral("yyyy/MM/dd")));

    QString slot = order.timeSlotCode.trimmed();
    if (order.slotCodes && !slot.isEmpty()) {
        slot = ToHalfWidth(slot);
        // A spreadsheet takes the code "01" for the number 1.
        if (slot.size() == 1 && slot[0].isDigit()) slot.prepend(u'0');
        const auto known = std::find_if(order.slotCodes->begin(), order.slotCodes->end(),
                                        [&](const SlotCode& c) { return slot == QLatin1String(c.code); });
        if (known == order.slotCodes->end()) refuse(QStringLiteral("%1「%2」は分かりません").arg(order.timeSlotColumn, order.timeSlotCode));
        // An unknown code refuses the row and leaves the slip with no slot.
        slot = known == order.slotCodes->end() ? QString() : QString::fromUtf8(known->name);
    } else if (slot == QStringLiteral("指定なし") || slot == QStringLiteral("なし")) {
        slot.clear();
    }
    // The era defaults to Current here.
    SetSlipTimeSlot(slip, row, slot, widths);

    // The shipper's fields are written only when the list names a shipper.
    if (!order.shipperName.isEmpty()) {
        slip.Set(QStringLiteral("発送元 印字する"), QStringLiteral("1"));
        slip.Set(QStringLiteral("発送元 氏名"), order.shipperName);
        slip.Set(QStringLiteral("発送元 郵便番号"), Unquoted(order.shipperPostcode));
        slip.Set(QStringLiteral("発送元 電話番号"), Unquoted(order.shipperPhone));
        slip.Set(QStringLiteral("発送元 住所１"), order.shipperStreet);
        slip.Set(QStringLiteral("発送元 住所２"), order.shipperBuilding);
    }
    // These checks come last, so a reason found earlier stays in row.error.
    if (order.name.isEmpty()) refuse(QStringLiteral("お届け先の名前がありません"));
    if (lines.join(QString()).trimmed().isEmpty()) refuse(QStringLiteral("お届け先の住所がありません"));
    row.values = slip.Values();
    // Line breaks are always joined for slips.
    MendRow(*SlipColumns(), row, true);
}
