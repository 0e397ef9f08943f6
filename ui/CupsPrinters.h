#pragma once

#include "printing/PrinterSheets.h"
#include "render/RenderContext.h"

#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The system's printers read through libcups the way Qt's own CUPS backend reads them, so that a
// page laid out from these values has the same dots as one laid out through Qt Print Support.

// The system's printers, from one request to CUPS.
struct CupsPrinterList {
    QStringList names;  // every printer and printer instance ("name/instance"), in the system's order
    QString standard;   // the system's default printer; empty when none is set
};
CupsPrinterList ListCupsPrinters();

// A printer's own default settings.
struct CupsPrinterDefaults {
    // The default paper with the printable area's margins as both the margins and their least,
    // in points.
    QPageLayout layout;
    QString paperKey;  // the paper as the job names it: the PPD's page size or the media name
    int dpi = 0;
    bool colour = false;
};

// Empty when the system does not know the printer, or tells no paper for it. With `sheet` (one
// of CupsPrinterSheets) the paper is that sheet, with the printable area the PPD gives it.
std::optional<CupsPrinterDefaults> CupsPrinterDefaultsOf(const QString& printer, const PrinterSheet* sheet = nullptr);

// The sheets of the printer's PPD: its page sizes, the default among them, and its custom sizes
// where it takes them. A printer without a PPD has only its default paper, laid out as `standard`.
PrinterSheets CupsPrinterSheets(const QString& printer, const QPageLayout& standard);

// Device values of a sheet `paper` with its printable area `page`, both in dots at `dpiX` x `dpiY`.
PrinterDevice PrinterDeviceOf(const QRect& paper, const QRect& page, int dpiX, int dpiY, bool colour);
