#include "editor/LayoutEditor.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/TextFile.h"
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
        t.controls.Activate(QStringLiteral("ComboBox3"), 2);
        ASSERT_EQ(editor.Open(), QString());
        layoutPath = t.Path("forms/delivery_178x108.txt");
        ASSERT_EQ(editor.Path(), layoutPath);
        t.controls.SetText(QStringLiteral("Edit19"), QStringLiteral("123-4567"));
        editor.FillSamples();
        editor.Redraw();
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
    EXPECT_EQ(editor.ItemAt(QPoint(2, 2)), -1);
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
