#include "render/Units.h"

#include "base/AppError.h"

#include <cmath>

namespace {

constexpr long double kMmPerInchExact = 25.4L;

// A layout value far outside the paper must not wrap around into some other position. The
// bound leaves room to add offsets and text widths to a position without leaving the int.
constexpr long double kFarthestDots = 1e9L;

int TruncToDots(long double value) {
    const long double truncated = std::trunc(value);
    if (!(truncated >= -kFarthestDots && truncated <= kFarthestDots))
        throw AppError(QStringLiteral("位置または大きさの値が範囲を超えています"));
    return static_cast<int>(truncated);
}

long double DotsToMmHundredths(int dots, int dpi) {
    if (dpi <= 0) throw AppError(QStringLiteral("プリンタの解像度を取得できません"));
    return std::trunc(static_cast<long double>(dots) * kMmPerInchExact / dpi * 100 + 0.5L) / 100;
}

}  // namespace

int MmToPreviewDots(double mm) {
    return TruncToDots(static_cast<long double>(mm) * kPreviewDpi / kMmPerInchExact + 0.5L);
}

int PreviewDotsToMm(int dots) {
    return TruncToDots(static_cast<long double>(dots) * kMmPerInchExact / kPreviewDpi + 0.5L);
}

int MmToPrinterDots(const PrinterDevice& printer, double mm) {
    return TruncToDots(static_cast<long double>(mm) * printer.logPixelsX / kMmPerInchExact + 0.5L);
}

double PrinterDotsToMmX(const PrinterDevice& printer, int dots) {
    return static_cast<double>(DotsToMmHundredths(dots, printer.logPixelsX));
}

double PrinterDotsToMmY(const PrinterDevice& printer, int dots) {
    return static_cast<double>(DotsToMmHundredths(dots, printer.logPixelsY));
}

double CorrectedMm(double mm, double scalePercent, double offsetMm) {
    if (scalePercent == 0 && offsetMm == 0) return mm;
    return static_cast<double>(static_cast<long double>(mm) * (1 + static_cast<long double>(scalePercent) / 100) +
                               offsetMm);
}

int MmToNearestDots(double mm, double dotsPerInch) { return int(std::lround(mm * dotsPerInch / kMmPerInch)); }

QSizeF ScanSizeMm(const QSize& scanDots) {
    return QSizeF(DotsToMm(scanDots.width(), kPreviewDpi), DotsToMm(scanDots.height(), kPreviewDpi));
}
