#pragma once

#include <memory>

class PrinterPort;

// The system's printers for a program without widgets.
std::unique_ptr<PrinterPort> MakeSystemPrinterPort();
