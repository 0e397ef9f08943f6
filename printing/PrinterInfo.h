#pragma once

#include "render/RenderContext.h"

#include <QString>

struct Session;

// The printer-information report: the printer's name, then its resolution, margins, sheet and
// printable area, lines joined by CR LF.
QString PrinterInfoText(const QString& printerName, const PrinterDevice& device);

// "印刷情報": shows the report of the current printer in a box captioned "印刷情報", on the sheet
// the selected paper is printed on, followed by what falls off it when the printer has no sheet
// that holds the paper.
void ShowPrinterInfo(Session& session);
