#include "ui/cli/SystemPrinter.h"

#include "base/AppError.h"

// A build without the printer over libcups: PDF and JPEG output only.
std::unique_ptr<PrinterPort> MakeSystemPrinterPort() {
    throw AppError(QStringLiteral("このビルドではプリンタに印刷できません (--pdf か --jpeg を使用してください)"));
}
