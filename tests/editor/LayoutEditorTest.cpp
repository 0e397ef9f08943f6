#include "editor/LayoutEditor.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/TextFile.h"
#include "printing/PrintFakePort.h"
#include "render/Units.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int IndexOf(const LayoutEditor& editor, const QString& caption) {
    for (size_t i = 0; i < editor.Items().size(); ++i)
        if (editor.Items()[i].caption == caption) return int(i);
    return -1;
}

// The delivery slip of 178 x 108 mm selected on a started session over the sample forms.
struct LayoutEditorTest : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    WorkingDirectory cwd{t.dir.path()};
    LayoutEditor editor{s};
    QString layoutPath;

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        t.controls.SetText(QStringLiteral("Edit19"), QStringLiteral("123-4567"));
        OpenPaper(2, "forms/delivery_178x108.txt");
    }
    void OpenPaper(int index, const QString& layout) {
        editor.RemoveSamples();
        t.controls.Activate(QStringLiteral("ComboBox3"), index);
        ASSERT_EQ(editor.Open(), QString());
        layoutPath = t.Path(layout);
        ASSERT_EQ(editor.Path(), layoutPath);
        editor.FillSamples();
        editor.Redraw();
    }
    // The lines of the layout file that differ from `before`, which has as many.
    QStringList ChangedLines(const QStringList& before) const {
        const QStringList after = ReadTextLines(layoutPath).lines;
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (i >= before.size() || after[i] != before[i]) changed << after[i];
        return changed;
    }
};

}  // namespace

TEST_F(LayoutEditorTest, ItemsAreWhereThePreviewDrawsThem) {
    const int postcode = IndexOf(editor, QStringLiteral("お届け先 郵便番号"));
    ASSERT_GE(postcode, 0);
    const QRect r = editor.ItemRects()[size_t(postcode)];
    // Seven digits centred on 18.5 .. 51.5 mm around 17 mm, 4 mm high.
    EXPECT_NEAR(r.center().x(), MmToPreviewDots(35), 12);
    EXPECT_NEAR(r.center().y(), MmToPreviewDots(17), 8);
    EXPECT_NEAR(r.height(), MmToPreviewDots(4), 4);
    EXPECT_EQ(editor.ItemAt(r.center()), postcode);
    EXPECT_EQ(editor.ItemAt(QPoint(MmToPreviewDots(176), MmToPreviewDots(106))), -1);
    // Every item of the slip has a place, drawn or from its keys.
    for (size_t i = 0; i < editor.ItemRects().size(); ++i)
        EXPECT_FALSE(editor.ItemRects()[i].isNull()) << editor.Items()[i].caption.toStdString();
    // The sample texts fill what was empty and go again; what the user typed stays.
    editor.RemoveSamples();
    EXPECT_EQ(t.controls.Text("Edit19"), QStringLiteral("123-4567"));
    EXPECT_EQ(t.controls.Text("Edit21"), QString());
}

TEST_F(LayoutEditorTest, MoveSaveAndReload) {
    const QStringList before = ReadTextLines(layoutPath).lines;
    const int postcode = IndexOf(editor, QStringLiteral("お届け先 郵便番号"));
    const QRect r = editor.ItemRects()[size_t(postcode)];
    editor.SetValues(editor.Moved(postcode, 0.1, 0));
    EXPECT_TRUE(editor.Modified());
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 18.6);
    editor.Redraw();
    EXPECT_NEAR(editor.ItemRects()[size_t(postcode)].left(), r.left() + 0.7, 1);  // 0.1 mm is 0.7 dots
    ASSERT_EQ(editor.Save(), QString());
    EXPECT_FALSE(editor.Modified());
    const QStringList after = ReadTextLines(layoutPath).lines;
    ASSERT_EQ(after.size(), before.size());
    QStringList changed;
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed << after[i];
    EXPECT_EQ(changed, (QStringList{"[TO-POSTCODE-X1],18.6", "[TO-POSTCODE-X2],23.6", "[TO-POSTCODE-X3],28.6",
                                    "[TO-POSTCODE-X4],36.6", "[TO-POSTCODE-X5],41.6", "[TO-POSTCODE-X6],46.6",
                                    "[TO-POSTCODE-X7],51.6"}));
    // The page reads the saved file as the editor showed it.
    s.delivery = {};
    t.controls.Activate(QStringLiteral("ComboBox3"), 2);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X7, 51.6);
}

TEST_F(LayoutEditorTest, TwoClicksFitTheBoxesAndMovesKeepEmptyBoxes) {
    const int postcode = IndexOf(editor, QStringLiteral("お届け先 郵便番号"));
    const LayoutValues fitted = editor.BoxesFitted(postcode, QPointF(20, 18), QPointF(53, 19));
    EXPECT_DOUBLE_EQ(fitted.value("[TO-POSTCODE-X1]"), 20);
    EXPECT_DOUBLE_EQ(fitted.value("[TO-POSTCODE-X4]"), 38);
    EXPECT_DOUBLE_EQ(fitted.value("[TO-POSTCODE-X7]"), 53);
    EXPECT_DOUBLE_EQ(fitted.value("[TO-POSTCODE-Y]"), 18.5);
    EXPECT_EQ(fitted.size(), 8);
    EXPECT_TRUE(editor.BoxesFitted(IndexOf(editor, QStringLiteral("お届け先 氏名")), {}, {}).isEmpty());

    // A cash-on-delivery row of six boxes (the seventh at 0) stays six boxes when moved.
    const int cod = IndexOf(editor, QStringLiteral("代引金額"));
    s.delivery.TO_POD_X7 = 0;
    const LayoutValues moved = editor.Moved(cod, 1, -1);
    EXPECT_FALSE(moved.contains("[TO-POD-X7]"));
    EXPECT_DOUBLE_EQ(moved.value("[TO-POD-X1]"), s.delivery.TO_POD_X1 + 1);
    EXPECT_DOUBLE_EQ(moved.value("[TO-POD-Y]"), s.delivery.TO_POD_Y - 1);
}

TEST_F(LayoutEditorTest, TaxTextsFreeTextsAndFreeLinesAreItems) {
    OpenPaper(0, "forms/receipt_146x103.txt");
    const QByteArray original = Bytes(layoutPath);
    const QStringList before = ReadTextLines(layoutPath).lines;
    struct Case {
        QString caption;
        double left, centreY;  // mm, where the preview draws it
        double dx, dy;
        QStringList changed;
    } cases[] = {
        // The rate is printed on the form: its keys are not in the file and stay out of the move.
        {"消費税 一般税率", 26, 82, 0.1, 0, {"[GTAXEXC-X],26.1", "[GTAXVAL-X],52.1"}},
        {"外部テキスト 1", 10, 96.3, 0, -0.5, {"[TEXT_1-Y],95.8"}},
        {"外部テキスト 2", 86, 51, 1, 1, {"[TEXT_2-X],87", "[TEXT_2-Y],52"}},
        {"外部グラフィック 1", 78, 83.5, -1, 0.2, {"[LINE_1-X1],77", "[LINE_1-Y1],73.2", "[LINE_1-X2],77", "[LINE_1-Y2],94.2"}},
    };
    for (const Case& c : cases) {
        const int item = IndexOf(editor, c.caption);
        ASSERT_GE(item, 0) << c.caption.toStdString();
        const QRect r = editor.ItemRects()[size_t(item)];
        EXPECT_NEAR(r.left(), MmToPreviewDots(c.left), 3) << c.caption.toStdString();
        EXPECT_NEAR(r.center().y(), MmToPreviewDots(c.centreY), 4) << c.caption.toStdString();
        editor.SetValues(editor.Moved(item, c.dx, c.dy));
        ASSERT_EQ(editor.Save(), QString());
        EXPECT_EQ(ChangedLines(before), c.changed) << c.caption.toStdString();
        editor.SetValues(editor.Moved(item, -c.dx, -c.dy));
        ASSERT_EQ(editor.Save(), QString());
    }
    EXPECT_EQ(Bytes(layoutPath), original) << "moved back, the file is as it was";
    EXPECT_DOUBLE_EQ(s.receipt.TEXT_Y[0], 96.3);
    editor.Redraw();
    // The reduced group's texts are not drawn while only one rate is in use; they are still an item.
    EXPECT_FALSE(editor.ItemRects()[size_t(IndexOf(editor, "消費税 軽減税率"))].isNull());
}

TEST_F(LayoutEditorTest, AFreeTextsWordsAreSetOnTheirOwnLineOrRefused) {
    OpenPaper(0, "forms/receipt_146x103.txt");
    const QStringList before = ReadTextLines(layoutPath).lines;
    const QString key = QStringLiteral("[TEXT_2-STR]");
    ASSERT_EQ(editor.Items()[size_t(IndexOf(editor, "外部テキスト 2"))].wordsKey, key);
    EXPECT_EQ(editor.Words(key), QStringLiteral("（税込）"));
    const struct {
        QString words, problem;
    } refused[] = {
        {"送料//込", "外部テキストに「//」は使えません（そこから後ろは注釈として読まれます）"},
        {"送料\n込", "外部テキストに改行は使えません"},
        {"送料込😀", "外部テキスト「送料込😀」には用紙定義ファイルに書けない文字があります"},
    };
    for (const auto& r : refused) EXPECT_EQ(editor.WordsProblem(r.words), r.problem) << r.words.toStdString();
    EXPECT_EQ(editor.WordsProblem(QStringLiteral("（税込, 送料込）")), QString());

    editor.SetWords(key, QStringLiteral(" （税込, 送料込） "));
    EXPECT_EQ(s.receipt.TEXT_STR[1], QStringLiteral("（税込, 送料込）"));  // as the page reads it back
    ASSERT_EQ(editor.Save(), QString());
    EXPECT_EQ(ChangedLines(before), QStringList{"[TEXT_2-STR],（税込, 送料込）"});
    s.receipt = {};
    t.controls.Activate(QStringLiteral("ComboBox3"), 0);
    EXPECT_EQ(s.receipt.TEXT_STR[1], QStringLiteral("（税込, 送料込）"));
}

TEST_F(LayoutEditorTest, ThePrintOffsetIsAMarkAtTheFormsCorner) {
    const struct {
        int paper;
        QString layout;
        bool keysTakenOut;
        QStringList changed;
    } cases[] = {
        {0, "forms/receipt_146x103.txt", false,
         {"[COV-X],0.5" + QString(21, u' ') + "// 右へずらす量", "[COV-Y],-0.3" + QString(20, u' ') + "// 下へずらす量"}},
        {2, "forms/delivery_178x108.txt", true, {"[COV-X],0.5", "[COV-Y],-0.3"}},  // added at the end
    };
    for (const auto& c : cases) {
        if (c.keysTakenOut) {
            QFile file(t.Path(c.layout));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray kept;
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.startsWith("[COV-")) kept += line + '\n';
            file.close();
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(kept.chopped(1));
        }
        OpenPaper(c.paper, c.layout);
        const QStringList before = ReadTextLines(layoutPath).lines;
        const int offset = IndexOf(editor, "印字位置のずれ（用紙全体）");
        ASSERT_GE(offset, 0);
        EXPECT_EQ(editor.ItemRects()[size_t(offset)].topLeft(), QPoint(0, 0)) << c.layout.toStdString();
        EXPECT_EQ(editor.ItemAt(QPoint(5, 5)), offset) << c.layout.toStdString();
        editor.SetValues(editor.Moved(offset, 0.5, -0.3));
        EXPECT_DOUBLE_EQ(s.render.cover.x, 0.5);  // a test print uses it at once
        EXPECT_DOUBLE_EQ(s.render.cover.y, -0.3);
        ASSERT_EQ(editor.Save(), QString());
        EXPECT_EQ(ChangedLines(before), c.changed) << c.layout.toStdString();
        s.render.cover = {};
        t.controls.Activate(QStringLiteral("ComboBox3"), c.paper);
        EXPECT_DOUBLE_EQ(s.render.cover.y, -0.3) << c.layout.toStdString();
    }
}

namespace {

// The printed texts of the page.
QStringList PrintedTexts(const FakePrinterPort& port) {
    QStringList texts;
    for (const auto& call : port.page.Texts()) texts << call.text;
    return texts;
}

}  // namespace

// "テスト印字" is no slip for anyone: the samples in place of the page's customer, amount and
// number, and the mark; the page keeps what the user typed.
TEST(LayoutEditorTestPrint, PrintsTheSamplesWithTheMarkAndLeavesThePageAsItWas) {
    for (const int paper : {0, 2}) {
        SCOPED_TRACE(paper);
        TestSession t;
        Session& s = t.session;
        WorkingDirectory cwd{t.dir.path()};
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        FakePrinterPort port;
        port.printers = {{QStringLiteral("P1"), FakePrinterPort::A4()}};
        port.current = QStringLiteral("P1");
        s.printer = &port;
        t.controls.SetItems(QStringLiteral("PageControl1"), {PaperKind::Receipt, PaperKind::Delivery});
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        t.controls.Activate(QStringLiteral("ComboBox3"), paper);
        const QStringList typed = {QStringLiteral("Edit2"), QStringLiteral("Edit1"), QStringLiteral("Edit24"),
                                   QStringLiteral("Edit21"), QStringLiteral("Edit34")};
        for (const QString& name : typed) t.controls.SetText(name, name == QStringLiteral("Edit1") || name == QStringLiteral("Edit34")
                                                                           ? QStringLiteral("12345")
                                                                           : QStringLiteral("山田商店"));
        const QString number = t.controls.Text(QStringLiteral("Edit7"));
        LayoutEditor editor(s);
        ASSERT_EQ(editor.Open(), QString());
        port.page.Clear();
        editor.PrintTestPage();

        EXPECT_EQ(port.sentTitles.size(), 1);
        const QStringList printed = PrintedTexts(port);
        EXPECT_TRUE(printed.contains(QStringLiteral("テスト印字"))) << printed.join(u'|').toStdString();
        EXPECT_TRUE(printed.join(u'|').contains(QStringLiteral("有限会社 〇〇〇〇"))) << printed.join(u'|').toStdString();
        EXPECT_FALSE(printed.join(u'|').contains(QStringLiteral("山田商店")));
        EXPECT_FALSE(printed.join(u'|').contains(QStringLiteral("12,345")) || printed.join(u'|').contains(QStringLiteral("12345")));
        if (paper == 0) EXPECT_FALSE(printed.join(u'|').contains(number)) << number.toStdString();
        for (const QString& name : typed) EXPECT_NE(t.controls.Text(name), QString()) << name.toStdString();
        EXPECT_EQ(t.controls.Text(QStringLiteral("Edit2")), QStringLiteral("山田商店"));
        EXPECT_EQ(t.controls.Text(QStringLiteral("Edit7")), number);
        EXPECT_FALSE(s.testPrintMark);
    }
}
