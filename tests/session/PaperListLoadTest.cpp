#include "app/ShellHandlers.h"
#include "app/StartUp.h"
#include "session/PaperListLoad.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kReceipt = QStringLiteral("領収書,領収書,forms/receipt_146x103.jpg,forms/receipt_146x103.txt\r\n");
const QString kDelivery = QStringLiteral("配送伝票,配送伝票,forms/delivery_178x108.jpg,forms/delivery_178x108.txt\r\n");

struct PaperListLoadTest : ::testing::Test {
    TestSession t;
    WorkingDirectory cwd{t.dir.path()};

    void WriteList(const QString& text) { PutSampleForms(t.dir.path(), Cp932(text)); }
    QStringList Papers() const { return t.controls.Items(QStringLiteral("ComboBox3")); }
};

TEST_F(PaperListLoadTest, BadLinesAreReportedInOneBoxAndLeftOut) {
    WriteList(kReceipt + QStringLiteral("なし,領収書,forms/none.jpg,forms/receipt_146x103.txt\r\n\r\n") + kDelivery +
              QStringLiteral("\"用紙 X\",請求書,forms/receipt_146x103.jpg,forms/receipt_146x103.txt\r\n"));
    ASSERT_TRUE(LoadPaperList(t.session));

    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& box = t.dialogs.messages[0];
    EXPECT_EQ(box.caption, QStringLiteral("エラー (用紙リストファイルの読込)"));
    EXPECT_EQ(box.icon, MessageIcon::Error);
    const QString p = QStringLiteral("用紙リストファイル(DirList.txt) の [");
    EXPECT_EQ(box.text,
              QStringLiteral("[ エラー処理 ] 用紙リストファイル(DirList.txt) のエラー行の読込を回避します\r\n\r\n--- エラー内容 ---\r\n") +
                  p + QStringLiteral("2行目:3項目] の「用紙画像ファイル名パス」 が存在しません\r\n") +
                  p + QStringLiteral("3行目:1項目] に 「表示用紙名」 がありません\r\n") +
                  p + QStringLiteral("3行目:2項目] の「用紙タイプ（\"領収書\" または \"配送伝票\"）」 が正しくありません\r\n") +
                  p + QStringLiteral("3行目:3項目] の「用紙画像ファイル名パス」 が存在しません\r\n") +
                  p + QStringLiteral("3行目:4項目] の「用紙定義ファイル名パス」 が存在しません\r\n") +
                  p + QStringLiteral("5行目:2項目] の「用紙タイプ（\"領収書\" または \"配送伝票\"）」 が正しくありません\r\n"));

    EXPECT_EQ(Papers(), (QStringList{QStringLiteral("領収書"), QStringLiteral("配送伝票")}));
    ASSERT_EQ(t.session.papers.size(), 2);
    EXPECT_EQ(t.session.papers[1].kind, PaperKind::Delivery);
    EXPECT_EQ(t.session.papers[1].imagePath, QStringLiteral("forms/delivery_178x108.jpg"));
    EXPECT_EQ(t.controls.CurrentIndex(QStringLiteral("ComboBox3")), 0);
}

TEST_F(PaperListLoadTest, SelectingTheFirstPaperRunsNoHandler) {
    WriteList(kDelivery + kReceipt);
    int selections = 0;
    t.controls.OnActivated(QStringLiteral("ComboBox3"), [&] { ++selections; });
    ASSERT_TRUE(LoadPaperList(t.session));
    EXPECT_EQ(t.controls.Text(QStringLiteral("ComboBox3")), QStringLiteral("配送伝票"));
    EXPECT_EQ(selections, 0);
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// The start-up check looks only at the kinds; files that are missing can still leave a kind out.
TEST_F(PaperListLoadTest, NoUsablePaperOfOneKindEndsTheStartUp) {
    WriteList(kReceipt + QStringLiteral("配送伝票,配送伝票,forms/gone.jpg,forms/delivery_178x108.txt\r\n"));
    EXPECT_FALSE(RunStartUp(t.session));
    const QStringList texts = t.dialogs.Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("2行目:3項目]")));
    EXPECT_EQ(texts[1], QStringLiteral("用紙リストファイル(DirList.txt)に使用できる「領収書」または「配送伝票」の用紙がありません"));
    EXPECT_EQ(texts[2], QStringLiteral("アプリケーションを終了します"));
    EXPECT_TRUE(Papers().isEmpty());
}

TEST_F(PaperListLoadTest, AReloadWithoutOneKindKeepsTheListItHad) {
    WriteList(kReceipt + kDelivery);
    RegisterShellHandlers(t.session);
    ASSERT_TRUE(LoadPaperList(t.session));
    t.controls.SetCurrentIndex(QStringLiteral("ComboBox3"), 1);

    WriteList(kReceipt);
    t.controls.Click(QStringLiteral("Button4"));
    EXPECT_EQ(t.dialogs.Texts().last(), QStringLiteral("用紙リストは読込前のままです"));
    EXPECT_EQ(Papers(), (QStringList{QStringLiteral("領収書"), QStringLiteral("配送伝票")}));
    EXPECT_EQ(t.session.papers.size(), 2);
    EXPECT_EQ(t.controls.CurrentIndex(QStringLiteral("ComboBox3")), 1);

    WriteList(kDelivery + kReceipt + kReceipt);
    t.controls.Click(QStringLiteral("Button4"));
    EXPECT_EQ(Papers().size(), 3);
    EXPECT_EQ(t.controls.CurrentIndex(QStringLiteral("ComboBox3")), 0);
}

TEST_F(PaperListLoadTest, PaperTypeBoxNamesTheRememberedPapers) {
    WriteList(kReceipt + kDelivery + QStringLiteral("\"B6 領収書\",領収書,forms/receipt_182x128.jpg,forms/receipt_182x128.txt\r\n"));
    RegisterShellHandlers(t.session);
    ASSERT_TRUE(LoadPaperList(t.session));
    t.session.LastReceiptPaper = 2;
    t.session.LastDeliveryPaper = 1;
    t.controls.Click(QStringLiteral("Button70"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("用紙タイプ"));
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(t.dialogs.messages[0].text, QStringLiteral("領収書　 : B6 領収書\r\n配送伝票 : 配送伝票"));
}

}  // namespace
