#include "ShellFolders.h"
#include "TestSupport.h"
#include "shell/PaperListLoad.h"
#include "shell/ShellHandlers.h"
#include "shell/StartUp.h"
#include "shell/WindowGeometry.h"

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
