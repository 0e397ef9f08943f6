// Random bytes as Japan Post's published files (zipped or not) and as a postcode index: reading
// them must neither crash nor read out of bounds; a file that is not one gives AppError, an index
// that is not one opens as none.

#include "base/AppError.h"
#include "postcode/PostcodeData.h"
#include "postcode/PostcodeIndex.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = InputFile(QStringLiteral("postcodes.zip"), data, size);
    if (path.isEmpty()) return 0;
    try {
        (void)ReadPostcodeFile(path);
    } catch (const AppError&) {
    }
    if (const auto index = PostcodeIndex::Open(path)) {
        (void)index->Find(QStringLiteral("6048001"));
        (void)index->FindAddress(QStringLiteral("京都府京都市中京区"));
    }
    return 0;
}
