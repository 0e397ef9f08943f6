#pragma once

#include <QString>

#include <memory>

class PrinterPort;

// The system's printers for a program without widgets, each reached by the print method that
// the settings file keeps for it (through its driver, or in ESC/P).
std::unique_ptr<PrinterPort> MakeSystemPrinterPort(const QString& settingsFile);
