#include "ui/cli/SystemPrinter.h"

#include "ui/CupsPrinterPort.h"

std::unique_ptr<PrinterPort> MakeSystemPrinterPort(const QString& settingsFile) {
    return RoutedCupsPrinters([settingsFile] { return settingsFile; });
}
