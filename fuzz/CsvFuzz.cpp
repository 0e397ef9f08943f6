// Random bytes as a CSV batch: reading it and making sense of its header must neither crash nor
// read out of bounds, and the rows keep the order of the lines they start on.

#include "documents/CsvSlips.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = InputFile(QStringLiteral("batch.csv"), data, size);
    if (path.isEmpty()) return 0;
    const CsvTable table = ReadCsvFile(path);
    if (!table.error.isEmpty()) return 0;
    const CsvColumns columns = ColumnsOf(table.header);
    int line = 1;
    for (const CsvRecord& row : table.rows) {
        if (row.line <= line || row.fields.isEmpty()) std::abort();
        line = row.line;
        if (columns.error.isEmpty()) (void)PaperOfRow(columns, row.fields);
    }
    return 0;
}
