/*
 * Tests FitToHeight and FitToWidth, which size the main window around the scan preview and share a
 * saved width through the int passed by reference, so either button puts back the width the other
 * replaced and clears it.
 */
#include "render/FitWindow.h"

#include <gtest/gtest.h>

namespace {

WindowSizes Window() {
    WindowSizes w;
    w.width = 1284;
    w.left = 100;
    w.screenWidth = 1920;
    w.panel7Width = 865;
    w.panel7Height = 787;
    w.panel11Height = 125;
    w.image2Height = 662;
    w.statusBarHeight = 24;
    return w;
}

TEST(FitWindowTest, EitherButtonPutsBackTheWidthTheOtherSaved) {
    int saved = 0;
    const WindowChange high = FitToHeight(saved, Window(), 1035, 730);
    // Preview height 787 − 125 = 662 times the scan's 1035/730 shape gives 938, plus the 865 panel
    // and 25 more: 1828.
    EXPECT_EQ(high.width, (787 - 125) * 1035 / 730 + 865 + 25);
    EXPECT_EQ(saved, 1284);
    WindowSizes wide = Window();
    wide.width = high.width;
    EXPECT_EQ(FitToHeight(saved, wide, 1035, 730).width, 1284);
    EXPECT_EQ(saved, 0);

    FitToHeight(saved, Window(), 1035, 730);
    const WindowChange back = FitToWidth(saved, wide);
    EXPECT_EQ(back.width, 1284);
    EXPECT_FALSE(back.outerHeight);
    EXPECT_EQ(saved, 0);
}

TEST(FitWindowTest, WidthFillsTheScreenAndLowersATallPreview) {
    int saved = 0;
    WindowChange change = FitToWidth(saved, Window());
    // Fitting to width fills the screen from the window's left edge, 1920 − 100 = 1820.
    EXPECT_EQ(change.width, 1920 - 100);
    EXPECT_FALSE(change.outerHeight);  // 662 is not above 787 - 125

    saved = 0;
    WindowSizes tall = Window();
    tall.image2Height = 700;
    change = FitToWidth(saved, tall);
    // A preview taller than 662 sets an outer height of 662 less the 24-dot status bar, 638.
    EXPECT_EQ(change.outerHeight, 787 - 125 - 24);
}

}  // namespace
