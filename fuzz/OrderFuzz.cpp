// Random bytes as an order list in one of the ways the program reads one: the first byte chooses
// the way, the rest is the list. Way 0 reads it as a file, as its header shows (a header a saved
// mapping was made for by that mapping); the others read it from memory as B2, Shopify, Amazon,
// e飛伝Ⅲ, ゆうパックプリントR, ネクストエンジン, the caption CSV and by a saved mapping (one made for the
// Shopify seed's header, a field taking two columns). Reading must neither crash nor read out of
// bounds, every row fills the reader's columns, the rows keep the order of the lines they start
// on, and every address of a slip that prints stays within the paper's three lines.
// scripts/fuzz.sh seeds the corpus with every seed list behind each way's byte.

#include "orders/OrderFixUps.h"
#include "orders/OrderLists.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

const std::vector<ListMapping>& Mappings() {
    static const std::vector<ListMapping> mappings = [] {
        ListMapping mapping;
        mapping.name = QStringLiteral("fuzz");
        mapping.header = QStringLiteral("Name,Email,Financial Status,Lineitem quantity,Lineitem name,Lineitem price,"
                                        "Payment Method,Total,Shipping Name,Shipping Street,Shipping Address1,"
                                        "Shipping Address2,Shipping Company,Shipping City,Shipping Zip,"
                                        "Shipping Province,Shipping Country,Shipping Phone")
                             .split(u',');
        mapping.columns = {{kMappedPostcode, {QStringLiteral("Shipping Zip")}},
                           {kMappedAddress1, {QStringLiteral("Shipping City"), QStringLiteral("Shipping Address1")}},
                           {kMappedAddress2, {QStringLiteral("Shipping Address2")}},
                           {kMappedName, {QStringLiteral("Shipping Name")}},
                           {kMappedPhone, {QStringLiteral("Shipping Phone")}},
                           {kMappedItem, {QStringLiteral("Lineitem name")}},
                           {kMappedQuantity, {QStringLiteral("Lineitem quantity")}},
                           {kMappedCash, {QStringLiteral("Total")}},
                           {kMappedOrderNumber, {QStringLiteral("Name")}}};
        return std::vector<ListMapping>{mapping};
    }();
    return mappings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The ways in the order of their selector byte (taken modulo their number).
    static const std::optional<OrderFormat> ways[] = {std::nullopt,          OrderFormat::B2,     OrderFormat::Shopify,
                                                      OrderFormat::Amazon,   OrderFormat::Sagawa, OrderFormat::Yupack,
                                                      OrderFormat::NextEngine, OrderFormat::Captions, OrderFormat::Mapped};
    if (size == 0) return 0;
    const std::optional<OrderFormat> format = ways[data[0] % std::size(ways)];
    const std::uint8_t* const list = data + 1;
    const std::size_t listSize = size - 1;
    const QString paper = QStringLiteral("配送伝票");
    QString error;
    std::unique_ptr<OrderReader> reader;
    if (format) {
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(list), qsizetype(listSize));
        reader = ReadOrders(CsvRecordReader::FromBytes(bytes), format, paper, SlipWidths{8, 4}, &error, Mappings());
    } else {
        const QString path = InputFile(QStringLiteral("orders.csv"), list, listSize);
        if (path.isEmpty()) return 0;
        reader = OpenOrders(path, format, paper, SlipWidths{8, 4}, &error, Mappings());
    }
    if (!reader) return 0;
    int line = 1;
    while (const std::optional<OrderRow> row = reader->Next()) {
        if (row->line <= line) std::abort();
        line = row->line;
        if (reader->Format() != OrderFormat::Captions && row->values.size() != reader->Columns()->fields.size())
            std::abort();
        // A slip that prints keeps its address within the paper's lines.
        if (reader->Format() == OrderFormat::Captions || !row->error.isEmpty()) continue;
        for (const char* caption : {"お届け先 住所 １", "お届け先 住所 ２", "お届け先 住所 ３"})
            if (TextWidth(CellOf(*reader->Columns(), row->values, QString::fromUtf8(caption))) > 8) std::abort();
    }
    return 0;
}
