#include "app/DeveloperMode.h"
#include "app/HelpAbout.h"
#include "app/MakerInfo.h"
#include "app/ShellHandlers.h"
#include "TestSupport.h"

#include <QFile>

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

// The version of the package's changelog ("tobaro-rh (1.0.0) unstable; ...").
QString PackageVersion() {
    QFile file(SourcePath(QStringLiteral("packaging/changelog")));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(no changelog)");
    const QString first = QString::fromUtf8(file.readLine());
    return first.section(u'(', 1).section(u')', 0, 0);
}

TEST(DeveloperModeTest, InformationPanel) {
    TestSession t;
    FillInformationPanel(t.session);
    EXPECT_EQ(t.controls.Text(QStringLiteral("Label4")), QStringLiteral("トバロ領収書_V") + PackageVersion());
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
    EXPECT_EQ(help[0], QStringLiteral("領収書・配送伝票 印字ソフト"));
    EXPECT_EQ(help[2], QString());
    EXPECT_EQ(help[6], QStringLiteral("   ※このソフトはEPSON PLQシリーズ用に作られています"));
    // The functions beyond the first steps are told, and where the manual is.
    const QString rest = help.mid(19).join(u'\n');
    for (const char* told : {"発行台帳（表示 → 発行台帳）", "CSV取込（ファイル → CSV取込…）", "「住所→〒」",
                             "郵便番号データの更新", "用紙の設定（ファイル → 用紙の設定…）", "man Tobaro_RH",
                             "/usr/share/doc/tobaro-rh/README.md"})
        EXPECT_TRUE(rest.contains(QString::fromUtf8(told))) << told;
    EXPECT_TRUE(help.last().contains(MakerName()));

    EXPECT_EQ(t.dialogs.messages[1].caption, QStringLiteral("ソフトウェア情報"));
    const QStringList about = t.dialogs.messages[1].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(about.size(), 8);
    EXPECT_EQ(about[1], QStringLiteral("トバロ領収書/配送伝票 印字 for PLQプリンタ"));
    EXPECT_EQ(about[2], QStringLiteral("Tobaro_RH v") + PackageVersion());  // as the panel shows it
    EXPECT_EQ(about[3], QString());
    EXPECT_EQ(about[6], QString());
    EXPECT_EQ(about[7], QStringLiteral("郵便番号データ：なし"));  // this session has no index
}

}  // namespace
