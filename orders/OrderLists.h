#pragma once

#include "orders/ListMapping.h"
#include "documents/CsvSlips.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ListHeader;
class PostcodeIndex;

// Order lists turned into delivery slips, one row at a time: the carriers' exchange layout
// ("B2形式", code page 932), shops' orders exports (Shopify, Amazon, ネクストエンジン), the carriers'
// own import layouts (佐川 e飛伝Ⅲ, ゆうパックプリントR) and the program's own caption CSV.

// Mapped: a list read by a mapping the user made and saved (see ListMapping).
enum class OrderFormat { Captions, B2, Shopify, Amazon, Sagawa, Yupack, NextEngine, Mapped };

// "b2", "shopify", "amazon", "sagawa", "yupack", "nextengine", "captions"; nothing for any other word.
std::optional<OrderFormat> OrderFormatNamed(const QString& word);
QString OrderFormatName(OrderFormat format);  // as the window lists it

// What the chosen paper holds: a line, in full-width characters (a half-width one is half), and
// the time slots it has boxes for.
struct SlipWidths {
    int address = 25;  // each of "お届け先 住所 １" to "３"
    int item = 12;     // each of "品名 １" to "４"
    QStringList timeSlotBoxes;  // the slots' names as the page lists them
};

// One slip of an order list.
struct OrderRow {
    int line = 0;         // the file's line where the order starts
    QStringList values;   // per column of the reader's Columns()
    QString reference;    // the shop's number of the order, when the file gives one
    QString timeSlot;     // the delivery time slot as the carrier names it; empty: none
    QStringList notes;    // what was mended or cannot be shown; the slip still prints
    QString error;        // why the row cannot become a slip
};

class OrderReader {
public:
    virtual ~OrderReader() = default;
    OrderFormat Format() const { return format_; }
    // The format as the window names it (a mapping by its own name).
    QString FormatName() const { return formatName_.isEmpty() ? OrderFormatName(format_) : formatName_; }
    // The captions the rows fill (a caption CSV's own header; "用紙" and the delivery fields
    // otherwise), shared with every slip of the file.
    const std::shared_ptr<const CsvColumns>& Columns() const { return columns_; }
    // The next slip; nothing at the end of the file.
    virtual std::optional<OrderRow> Next() = 0;
    // The recipient's empty address of the rows filled from their postcode before the rows are
    // checked (the shop's lists; a caption CSV's rows are filled on their page).
    void FillAddressesFrom(std::shared_ptr<const PostcodeIndex> postcodes) { postcodes_ = std::move(postcodes); }

protected:
    OrderFormat format_ = OrderFormat::Captions;
    QString formatName_;
    std::shared_ptr<const CsvColumns> columns_;
    std::shared_ptr<const PostcodeIndex> postcodes_;
};

// The file as `format` reads it, or as its header row shows when none is given: a header one of
// the saved `mappings` was made for is read by that mapping, any other by the layout it shows.
// OrderFormat::Mapped reads by the first of `mappings`, whatever the header. Rows of every layout
// but the caption CSV are slips on `paper` (its name in the paper list), fitted to `widths`.
// Null, with the reason in *error, when the file cannot be read at all.
std::unique_ptr<OrderReader> OpenOrders(const QString& path, std::optional<OrderFormat> format, const QString& paper,
                                        const SlipWidths& widths, QString* error,
                                        const std::vector<ListMapping>& mappings = {});

// The same over a file's records (see CsvRecordReader::FromBytes), the header row not yet read.
std::unique_ptr<OrderReader> ReadOrders(std::unique_ptr<CsvRecordReader> records, std::optional<OrderFormat> format,
                                        const QString& paper, const SlipWidths& widths, QString* error,
                                        const std::vector<ListMapping>& mappings = {});

// The format a header row shows.
OrderFormat RecognizeOrderFormat(const QStringList& header);
OrderFormat RecognizeOrderFormat(const ListHeader& header);

// The cell of the row under the caption, empty when the reader's columns lack it.
QString CellOf(const CsvColumns& columns, const QStringList& values, const QString& caption);
