#include "render/Units.h"

#include "base/AppError.h"

#include <gtest/gtest.h>

namespace {

PrinterDevice PrinterAt(int dpiX, int dpiY = 0) {
    PrinterDevice p;
    p.logPixelsX = dpiX;
    p.logPixelsY = dpiY ? dpiY : dpiX;
    return p;
}

TEST(UnitsTest, MillimetresToPreviewDotsRoundHalfUpAndTowardZeroBelowZero) {
    const struct { double mm; int dots; } cases[] = {
        {0, 0}, {0.5, 4}, {1, 7}, {3, 21}, {5, 35}, {10, 71}, {25.4, 180}, {103, 730}, {146, 1035},
        {-1, -6}, {-0.05, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MmToPreviewDots(c.mm), c.dots) << c.mm;
}

TEST(UnitsTest, PreviewDotsToMillimetres) {
    const struct { int dots; int mm; } cases[] = {{3, 0}, {4, 1}, {71, 10}, {1035, 146}, {0, 0}, {-6, 0}, {-7, 0}, {-14, -1}};
    for (const auto& c : cases) EXPECT_EQ(PreviewDotsToMm(c.dots), c.mm) << c.dots;
}

TEST(UnitsTest, PrinterConversionsUseTheResolutionOfEachAxis) {
    EXPECT_EQ(MmToPrinterDots(PrinterAt(360), 10), 142);
    EXPECT_EQ(MmToPrinterDots(PrinterAt(600), 10), 236);
    EXPECT_EQ(MmToPrinterDots(PrinterAt(600), 146), 3449);
    EXPECT_EQ(MmToPrinterDots(PrinterAt(180), 12), 85);
    EXPECT_DOUBLE_EQ(PrinterDotsToMmX(PrinterAt(180), 30), 4.23);
    EXPECT_DOUBLE_EQ(PrinterDotsToMmY(PrinterAt(180, 360), 30), 2.12);
    EXPECT_DOUBLE_EQ(PrinterDotsToMmX(PrinterAt(360, 180), 30), 2.12);
}

TEST(UnitsTest, ValuesNoPositionCanHoldAreRefusedInsteadOfWrapping) {
    for (double mm : {1e12, -1e12, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(MmToPreviewDots(mm), AppError) << mm;
        EXPECT_THROW(MmToPrinterDots(PrinterAt(600), mm), AppError) << mm;
    }
    EXPECT_THROW(PrinterDotsToMmX(PrinterAt(0), 30), AppError);
}

}  // namespace
