#include "ui/cli/SystemPrinter.h"

#include "ui/CupsPrinterPort.h"

std::unique_ptr<PrinterPort> MakeSystemPrinterPort() { return std::make_unique<CupsPrinterPort>(); }
