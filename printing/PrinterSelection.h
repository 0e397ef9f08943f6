#pragma once

#include <QString>

class PrinterPort;
struct Session;

// The printer list box ComboBox1: its text names the printer every print uses.

// "現在のプリンタ": the list box shows the current printer and lists every printer of the system.
void ListPrinters(Session& session);

// Makes the printer named in the list box current, with its own default settings. Nothing to do
// while the list box names none (a system without printers).
void SelectPrinter(Session& session);

// The port of a print run, after selecting the listed printer; throws AppError when the system
// has no printer to print on.
PrinterPort& PrinterForRun(Session& session);

// Shown when there is no printer at all.
QString NoPrinterMessage();

// Shown when a printer is selected that the system does not know.
QString PrinterNotFoundMessage(const QString& printer);
