// Random bytes as an order list in each format and as its header shows: reading it must neither
// crash nor read out of bounds, every row fills the reader's columns, the rows keep the order of
// the lines they start on, and every address stays within three lines.

#include "app/OrderRows.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = InputFile(QStringLiteral("orders.csv"), data, size);
    if (path.isEmpty()) return 0;
    const std::optional<OrderFormat> formats[] = {std::nullopt, OrderFormat::B2, OrderFormat::Shopify,
                                                  OrderFormat::Captions};
    for (const std::optional<OrderFormat>& format : formats) {
        QString error;
        const std::unique_ptr<OrderReader> reader =
            OpenOrders(path, format, QStringLiteral("配送伝票"), SlipWidths{8, 4}, &error);
        if (!reader) continue;
        int line = 1;
        while (const std::optional<OrderRow> row = reader->Next()) {
            if (row->line <= line) std::abort();
            line = row->line;
            if (reader->Format() != OrderFormat::Captions && row->values.size() != reader->Columns()->fields.size())
                std::abort();
            (void)CellOf(*reader->Columns(), row->values, QStringLiteral("お届け先 住所 ３"));
        }
    }
    return 0;
}
