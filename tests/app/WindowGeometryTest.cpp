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
