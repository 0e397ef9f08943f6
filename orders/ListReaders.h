#pragma once

#include "orders/OrderLists.h"
#include "base/WrittenDate.h"
#include "documents/CsvRecords.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What the readers of shops' and carriers' lists share: columns found by their names, the
// delivery slip's fields they fill, the mending every row gets. Each list's reader is a file of
// its own.

// The columns of a header row by name; names compare by their HeaderKey ("お届け先 住所1" is
// "お届け先住所１"). Built once per file: copies share it.
class ListHeader {
public:
    explicit ListHeader(const QStringList& names);
    bool Has(const QString& name) const { return Index(name) >= 0; }
    bool Has(const char* name) const { return Index(name) >= 0; }  // UTF-8, mostly a literal
    QString Cell(const QStringList& fields, const QString& name) const { return CellAt(fields, Index(name)); }
    QString Cell(const QStringList& fields, const char* name) const { return CellAt(fields, Index(name)); }
    // The cell of the first of `names` the header has: lists that name a column in more than one way.
    QString Cell(const QStringList& fields, std::initializer_list<const char*> names) const;
    // The names of `names` the header lacks.
    QStringList Missing(const QStringList& names) const;
    // Cells beyond the header's columns that hold something.
    bool Overflows(const QStringList& fields) const;
    // Fewer cells than the header has columns: the row was cut short.
    bool Short(const QStringList& fields) const { return fields.size() < size_; }

private:
    // The readers ask by the same few names on every row: each is compared once, and a name
    // given in UTF-8 is not made a text again.
    int Index(const QString& name) const;
    int Index(const char* name) const;
    static QString CellAt(const QStringList& fields, int i) { return i < 0 ? QString() : fields.value(i).trimmed(); }

    // A name asked in UTF-8: where it was given, its text, its column.
    struct AskedUtf8 {
        const char* at;
        QByteArray name;
        int column;
    };

    QStringList keys_;
    mutable std::vector<std::pair<QString, int>> asked_;
    mutable std::vector<AskedUtf8> askedUtf8_;
    int size_ = 0;
};

// Why a row with more, or fewer, cells than the header has is refused.
extern const QString kTooManyCells;
extern const QString kTooFewCells;

// The delivery slip's fields that the shops' rows fill, "用紙" first.
const QStringList& SlipCaptions();
std::shared_ptr<const CsvColumns> SlipColumns();

// A slip of the fixed captions being filled.
class SlipValues {
public:
    explicit SlipValues(const QString& paper) : values_(SlipCaptions().size()) { values_[0] = paper; }
    void Set(const QString& caption, const QString& value) { values_[SlipCaptions().indexOf(caption)] = value; }
    void SetLines(const QString& first, const QStringList& lines) {
        const qsizetype at = SlipCaptions().indexOf(first);
        for (qsizetype i = 0; i < lines.size(); ++i) values_[at + i] = lines[i];
    }
    const QStringList& Values() const { return values_; }

private:
    QStringList values_;
};

// A slot a carrier has given up still comes in old lists; forms printed since have no box for it.
enum class SlotEra { Current, Old };
// The row's time slot as the list names it (empty: none) on the slip: "時間帯指定", and the page's
// slot when it is one of the list. A slot the paper has no box for is written by hand, and the
// row says so.
void SetSlipTimeSlot(SlipValues& slip, OrderRow& row, const QString& slot, const SlipWidths& paper,
                     SlotEra era = SlotEra::Current);

// A cell without the leading apostrophe a spreadsheet keeps to mark it as text.
QString Unquoted(const QString& text);

// An amount of yen: digits with thousands commas, a yen mark, a zero fraction; nothing otherwise.
std::optional<QString> Yen(const QString& cell);

// What every row gets: the postcodes and telephone numbers of delivery slips mended (receipts are
// the program's own and are left as they are), the characters the code page lacks named.
void MendRow(const CsvColumns& columns, OrderRow& row, bool joinLines);

// The records of a file, one of which can be put back after looking at it.
class RecordSource {
public:
    explicit RecordSource(std::unique_ptr<CsvRecordReader> records) : records_(std::move(records)) {}
    std::optional<CsvRecord> Next() {
        if (pending_) return std::exchange(pending_, std::nullopt);
        return records_->Next();
    }
    void PutBack(CsvRecord record) { pending_ = std::move(record); }

private:
    std::unique_ptr<CsvRecordReader> records_;
    std::optional<CsvRecord> pending_;
};

// A list read after its header row, as the format's reader gets it.
struct OpenedList {
    std::unique_ptr<CsvRecordReader> records;
    ListHeader header;
    QString paper;
    SlipWidths widths;
};

// A carrier's time slot code and the slot it stands for.
struct SlotCode {
    const char* code;
    const char* name;
};

// One order of a list as its reader understood it, before it is fitted to the paper.
struct ListedOrder {
    QString postcode;
    QString phone;
    QString name;
    // Either the address lines as the list gives them (kept when each fits the paper's line), or a
    // street with its building and company to be split over the lines.
    QStringList givenLines;
    QString street;
    QString building;
    QString company;
    QStringList items;
    QString cashOnDelivery;        // the cell; empty: none
    QString cashColumn;            // its column's name, for the message
    QString deliveryDay;           // the cell
    QString deliveryDayColumn;
    QString timeSlotCode;          // the cell, looked up in `slotCodes`
    QString timeSlotColumn;
    const std::vector<SlotCode>* slotCodes = nullptr;  // none: the cell is the slot's own name
    QString shippingDay;           // the cell
    QString shipperName;           // the shipper printed from the list when it names one
    QString shipperPostcode;
    QString shipperPhone;
    QString shipperStreet;
    QString shipperBuilding;
};

// The order as a slip on `paper`: address lines within the widths, items on their lines, amounts,
// dates and the time slot checked; whatever cannot go in refuses the row (the first reason stays).
void FillSlip(const ListedOrder& order, const QString& paper, const SlipWidths& widths, OrderRow& row);

// A shop's or a carrier's list, read by its column names into the delivery slip's fields on one paper.
class ListReader : public OrderReader {
protected:
    ListReader(OrderFormat format, std::unique_ptr<CsvRecordReader> records, ListHeader header,
               const QString& paper, const SlipWidths& widths)
        : records_(std::move(records)), header_(std::move(header)), paper_(paper), widths_(widths) {
        format_ = format;
        columns_ = SlipColumns();
    }
    ListReader(OrderFormat format, OpenedList list)
        : ListReader(format, std::move(list.records), std::move(list.header), list.paper, list.widths) {}
    // Why the record cannot be read as a row of the header, if it cannot.
    QString Malformed(const CsvRecord& record) const;
    // The address of the postcode for an empty one, when addresses are filled; a postcode that
    // gives none is noted.
    QString FilledAddress(const QString& postcode, OrderRow& row) const;
    // The order as a slip on the list's paper, its empty address filled first when addresses are.
    void Fill(ListedOrder order, OrderRow& row) const;

    RecordSource records_;
    ListHeader header_;
    QString paper_;
    SlipWidths widths_;
};

// A date of a list, in any form ReadWrittenDate reads.
inline std::optional<QDate> ListDate(const QString& cell) {
    const std::optional<WrittenDate> written = ReadWrittenDate(cell);
    return written ? std::optional<QDate>(written->date) : std::nullopt;
}

// The records of one order: the first, and the rows after it that carry the same value under
// `key` (a list with a row per item). Nothing at the end of the file.
// An empty key: each record is an order.
std::optional<std::vector<CsvRecord>> NextOrder(RecordSource& records, const ListHeader& header, const QString& key);
inline std::optional<std::vector<CsvRecord>> NextOrder(RecordSource& records, const ListHeader& header, const char* key) {
    return NextOrder(records, header, QString::fromUtf8(key));
}

// The readers of each layout, each in its file: the columns it cannot do without, and the reader
// over a list whose header has them.
QStringList B2Required();
std::unique_ptr<OrderReader> B2Orders(OpenedList list);
QStringList ShopifyRequired();
std::unique_ptr<OrderReader> ShopifyOrders(OpenedList list);
QStringList AmazonRequired();
std::unique_ptr<OrderReader> AmazonOrders(OpenedList list);
QStringList SagawaRequired();
std::unique_ptr<OrderReader> SagawaOrders(OpenedList list);
QStringList YupackRequired();
std::unique_ptr<OrderReader> YupackOrders(OpenedList list);
QStringList NextEngineRequired();
std::unique_ptr<OrderReader> NextEngineOrders(OpenedList list);
// A list read by a saved mapping: its columns are those picked.
QStringList MappedRequired(const ListMapping& mapping);
std::unique_ptr<OrderReader> MappedOrders(OpenedList list, ListMapping mapping);
