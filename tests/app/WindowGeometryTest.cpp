#include "app/ShellHandlers.h"
#include "app/SizeReport.h"
#include "app/StartUp.h"
#include "app/WindowGeometry.h"
#include "session/PaperListLoad.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowGeometryTest, CentredPosition) {
    const struct {
        QSize screen, window;
        QPoint expected;
    } cases[] = {
        {{1920, 1080}, {1284, 818}, {318, 131}},
        {{1920, 1080}, {1285, 819}, {317, 130}},   // halves are dropped
        {{1920, 1080}, {2000, 1200}, {-40, -60}},  // wider than the screen
        {{1000, 700}, {1285, 703}, {-142, -1}},    // rounded toward zero, not down
        {{1280, 1024}, {1280, 1024}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredPosition(c.screen, c.window), c.expected) << c.window.width() << "x" << c.window.height();
}

TEST(WindowGeometryTest, CentredWithinTheAvailableArea) {
    const struct {
        ScreenRects screen;
        QSize window;
        QPoint expected;
    } cases[] = {
        {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {1284, 818}, {318, 131}},  // room enough: centred on the screen
        {{{0, 0, 1366, 768}, {0, 0, 1366, 728}}, {1284, 728}, {41, 0}},       // as high as the area: at its top
        {{{0, 0, 1280, 800}, {0, 27, 1280, 773}}, {1280, 760}, {0, 27}},      // below the top panel
        {{{0, 0, 1366, 768}, {0, 0, 1366, 728}}, {1284, 900}, {41, 0}},       // higher than the area: title bar in view
        {{{1920, 0, 1366, 768}, {1920, 0, 1366, 768}}, {1000, 600}, {2103, 84}},  // a second screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredWithinArea(c.screen, c.window), c.expected) << c.window.width() << "x" << c.window.height();
}

TEST(WindowGeometryTest, DraggedSizesGoInStepsOfSixteen) {
    EXPECT_EQ(SteppedWindowSize({1500, 1000}), QSize(1488, 992));
    EXPECT_EQ(SteppedWindowSize({1488, 992}), QSize(1488, 992));
    EXPECT_EQ(SteppedWindowSize({1284, 815}), QSize(1280, 800));
    EXPECT_EQ(SteppedWindowSize({15, 31}), QSize(0, 16));
    // The program's 1284 x 815 is a size of the steps from its base, and so is the lowest size.
    EXPECT_EQ(StepBase({1284, 815}), QSize(4, 15));
    EXPECT_EQ(LowestSizeOnSteps({730, 821}, {4, 15}), QSize(740, 831));
    EXPECT_EQ(LowestSizeOnSteps({740, 831}, {4, 15}), QSize(740, 831));
}

TEST(WindowGeometryTest, WindowFitsTheAvailableArea) {
    const QRect area(0, 24, 1600, 1176);  // a 1600 x 1200 screen below a 24-pixel panel
    const struct {
        QRect frame, expected;
    } cases[] = {
        {{100, 100, 1284, 815}, {100, 100, 1284, 815}},   // fits: stays
        {{100, 100, 1808, 815}, {0, 100, 1600, 815}},     // the fit button's width: cut to the screen
        {{500, 600, 1284, 815}, {316, 385, 1284, 815}},   // moved back from the right and bottom
        {{-50, 0, 800, 600}, {0, 24, 800, 600}},          // not behind the panel
        {{0, 0, 2000, 1500}, {0, 24, 1600, 1176}},
    };
    for (const auto& k : cases) EXPECT_EQ(FittedToArea(k.frame, area), k.expected) << k.frame.x() << "," << k.frame.y();
}

TEST(WindowGeometryTest, WindowControlsAskTheWindow) {
    TestSession t;
    RegisterShellHandlers(t.session);
    t.controls.SetChecked(QStringLiteral("CheckBox6"), true);
    t.controls.SetChecked(QStringLiteral("CheckBox6"), false);
    t.controls.Click(QStringLiteral("Button82"));
    t.controls.Click(QStringLiteral("actExit"));
    EXPECT_EQ(t.host.calls, (QStringList{QStringLiteral("LockWindowSize 1"), QStringLiteral("LockWindowSize 0"),
                                         QStringLiteral("CentreWindow"), QStringLiteral("CloseMainWindow")}));
}

TEST(WindowGeometryTest, StartUpSetsTheSizeLimits) {
    TestSession t;
    WorkingDirectory cwd(t.dir.path());
    PutSampleForms(t.dir.path());
    ASSERT_TRUE(RunStartUp(t.session));
    EXPECT_TRUE(t.host.calls.contains(QStringLiteral("ApplySizeLimits")));
}

}  // namespace

namespace {

TEST(SizeReportTest, SevenLinesWithTheFittedHeight) {
    TestSession t;
    RegisterShellHandlers(t.session);
    t.host.sizes[QStringLiteral("Panel6")] = QSize(403, 790);
    t.host.sizes[QStringLiteral("Image2")] = QSize(403, 665);
    t.session.pictWidth = 1035;
    t.session.pictHeight = 730;
    t.controls.Click(QStringLiteral("Button22"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(t.dialogs.messages[0].text,
              QStringLiteral("Panel6.Width  = 403\r\nPanel6.Height = 790\r\nImage2.Width  = 403\r\n"
                             "Image2.Height = 665\r\npictWidth     = 1035\r\npictHeight    = 730\r\n"
                             "画像.Heigh = 284"));  // 403 * 730 / 1035 = 284.2
}

TEST(SizeReportTest, NoPaperImageYet) {
    EXPECT_TRUE(SizeReportText(QSize(400, 500), QSize(0, 0), 0, 0).endsWith(QStringLiteral("画像.Heigh = 0")));
}

}  // namespace
