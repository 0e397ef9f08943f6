#include "app/DeveloperMode.h"
#include "app/HelpAbout.h"
#include "app/MakerInfo.h"
#include "app/ShellHandlers.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DeveloperModeTest, TracerIdDecides) {
    const struct {
        const char* status;
        bool traced;
    } cases[] = {
        {"Name:\tTobaro_RH\nState:\tS (sleeping)\nTracerPid:\t0\nUid:\t0\n", false},
        {"Name:\tTobaro_RH\nTracerPid:\t4711\nUid:\t0\n", true},
        {"TracerPid:  12\n", true},
        {"Name:\tTobaro_RH\n", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasTracer(QByteArray(c.status)), c.traced) << c.status;
}

TEST(DeveloperModeTest, OffHidesAndDisablesEveryDeveloperControlOnly) {
    TestSession t;
    ApplyDeveloperMode(t.session);
    for (const QString& name : DeveloperControls()) {
        EXPECT_FALSE(t.controls.Visible(name)) << name.toStdString();
        EXPECT_FALSE(t.controls.Enabled(name)) << name.toStdString();
    }
    for (const char* user : {"Button8", "Button11", "Button29", "Button30", "Button70", "Button82", "Edit2"}) {
        EXPECT_TRUE(t.controls.Visible(QString::fromLatin1(user))) << user;
        EXPECT_TRUE(t.controls.Enabled(QString::fromLatin1(user))) << user;
    }
    EXPECT_TRUE(t.controls.Text(QStringLiteral("Edit2")).isEmpty());
}

TEST(DeveloperModeTest, OnKeepsTheControlsAndTypesTheSamples) {
    TestSession t;
    QStringList changed;
    for (const char* name : {"Edit2", "Edit34"})
        t.controls.OnTextChanged(QString::fromLatin1(name), [&, name] { changed << QString::fromLatin1(name); });
    t.session.DeveloperMode = true;
    ApplyDeveloperMode(t.session);
    for (const QString& name : DeveloperControls()) EXPECT_TRUE(t.controls.Visible(name)) << name.toStdString();
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit16")), QStringLiteral("◆◆◆◆"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit1")), QStringLiteral("154900"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit3")),
              QStringLiteral("EPSON ﾄﾞｯﾄﾌﾟﾘﾝﾀ PLQ-50S … 1台 および 印刷ｿﾌﾄ ﾄﾊﾞﾛ_RH"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit28")), QStringLiteral("4) 領収書用紙（レイアウトデータ作成 見本用）"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit20")), QStringLiteral("9876543210"));
    // The samples are typed in like the user's text: the fields' handlers run.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("Edit2"), QStringLiteral("Edit34")}));
}

TEST(DeveloperModeTest, InformationPanel) {
    TestSession t;
    FillInformationPanel(t.session);
    EXPECT_EQ(t.controls.Text(QStringLiteral("Label4")), QStringLiteral("トバロ領収書_V1.1"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Label5")), MakerName());
    EXPECT_FALSE(MakerName().isEmpty());
    EXPECT_EQ(t.controls.Text(QStringLiteral("Label6")), QStringLiteral("240118"));
}

TEST(HelpAboutTest, MenuBoxes) {
    TestSession t;
    RegisterShellHandlers(t.session);
    t.controls.Click(QStringLiteral("actHelp"));
    t.controls.Click(QStringLiteral("actAbout"));
    ASSERT_EQ(t.dialogs.messages.size(), 2u);

    EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("ヘルプ"));
    const QStringList help = t.dialogs.messages[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(help.size(), 22);
    EXPECT_EQ(help[0], QStringLiteral("領収書・配送伝票 印字ソフト"));
    EXPECT_EQ(help[2], QString());
    EXPECT_EQ(help[6], QStringLiteral("   ※このソフトはEPSON PLQシリーズ用に作られています"));
    EXPECT_EQ(help[19], QStringLiteral(" ※さらに詳しい説明は、マニュアルを参照して下さい"));
    EXPECT_TRUE(help[21].contains(MakerName()));

    EXPECT_EQ(t.dialogs.messages[1].caption, QStringLiteral("ソフトウェア情報"));
    const QStringList about = t.dialogs.messages[1].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(about.size(), 8);
    EXPECT_EQ(about[1], QStringLiteral("トバロ領収書/配送伝票 印字 for PLQプリンタ"));
    EXPECT_EQ(about[2], QStringLiteral("Tobaro_RH v1.00"));
    EXPECT_EQ(about[3], QString());
    EXPECT_EQ(about[6], QString());
    EXPECT_EQ(about[7], QStringLiteral("郵便番号データ：なし"));  // this session has no index
}

}  // namespace
