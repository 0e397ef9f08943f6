#pragma once

#include "render/RenderContext.h"

#include <QSize>
#include <QSizeF>

// Millimetres on the paper form to device dots and back. Every rule computes in long double and
// truncates toward zero, so Trunc(v + 0.5) rounds halves up for v >= 0 and toward zero below 0.

inline constexpr int kPreviewDpi = 180;  // one paper-image pixel is one preview dot
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMmPerPreviewDot = kMmPerInch / kPreviewDpi;

// `dots` at `dotsPerInch` in millimetres, unrounded, and millimetres to the nearest dot.
constexpr double DotsToMm(double dots, double dotsPerInch) { return dots * kMmPerInch / dotsPerInch; }
int MmToNearestDots(double mm, double dotsPerInch);
// The paper's size: its scan is the paper at 180 dots per inch.
QSizeF ScanSizeMm(const QSize& scanDots);

int MmToPreviewDots(double mm);
int PreviewDotsToMm(int dots);
// The vertical axis uses the horizontal resolution as well.
int MmToPrinterDots(const PrinterDevice& printer, double mm);
// Two decimals, for the printer-information report.
double PrinterDotsToMmX(const PrinterDevice& printer, int dots);
double PrinterDotsToMmY(const PrinterDevice& printer, int dots);
// A position on the sheet, in mm from its corner, stretched by `scalePercent` from the corner
// and moved by `offsetMm`; returned unchanged when both are 0. Converting the result once keeps
// the correction within half a dot of its exact amount.
double CorrectedMm(double mm, double scalePercent, double offsetMm);
