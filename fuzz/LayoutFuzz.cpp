// Random bytes as a layout definition file and as a paper list: the readers must neither crash
// nor read out of bounds, whatever the file holds.

#include "base/NumberText.h"
#include "base/TextFile.h"
#include "layout/DeliveryKeys.h"
#include "layout/LayoutSyntax.h"
#include "layout/PaperList.h"
#include "layout/ReceiptKeys.h"
#include "FuzzInput.h"

#include <QFileInfo>

#include <cstddef>
#include <cstdint>

namespace {

void ReadAsLayout(const QStringList& lines) {
    ReceiptElement receipt;
    DeliveryElement delivery;
    LayoutCounters counters;
    CoverOffsets cover;
    for (const QString& line : lines) {
        const LayoutLine split = SplitLayoutLine(line);
        // A load stops at the first problem; going on here reaches more states per input.
        (void)ApplyReceiptKey(receipt, counters, cover, split.key, split.value);
        (void)ApplyDeliveryKey(delivery, cover, split.key, split.value);
        if (const std::optional<double> number = ParseLayoutNumber(split.value)) (void)FormatNumber(*number);
    }
}

void ReadAsPaperList(const std::uint8_t* data, std::size_t size) {
    const QString listPath = InputFile(QStringLiteral("DirList.txt"), data, size);
    if (!listPath.isEmpty()) (void)ReadPaperList(listPath, QFileInfo(listPath).path() + QLatin1Char('/'));
}

}  // namespace

// Qt warns about every path with a NUL character in it; the reader already treats such a path as
// missing, and the warnings would bury libFuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadAsLayout(SplitLines(DecodeText(bytes)));
    ReadAsPaperList(data, size);
    return 0;
}
