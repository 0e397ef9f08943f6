#include "ShellFolders.h"
#include "TestSupport.h"
#include "base/TextFile.h"
#include "ui/PaperEditor.h"
#include "ui/TForm1.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The editor over the delivery slip of 178 x 108 mm in a started main window.
struct PaperEditorTest : ::testing::Test {
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        PutSampleForms(dir.path());
        PutQuietSettings(dir.path());
        form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(form->StartedUp());
        form->controls().Activate(QStringLiteral("ComboBox3"), 2);
    }
    static QPushButton* Button(QWidget& window, const QString& text) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(PaperEditorTest, KeysUndoBoxFittingSaveAndThePageReloads) {
    Session& s = form->session();
    PaperEditor editor(s, form.get());
    int postcode = -1;
    for (size_t i = 0; i < editor.editor().Items().size(); ++i)
        if (editor.editor().Items()[i].caption == QStringLiteral("お届け先 郵便番号")) postcode = int(i);
    ASSERT_GE(postcode, 0);
    EXPECT_EQ(form->controls().Text("Edit21"), QStringLiteral("××県 ▽▽市"));  // sample texts while it is open
    editor.Select(postcode);

    QTest::keyClick(&editor, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 18.6);
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_Y, 18);
    Button(editor, QStringLiteral("元に戻す"))->click();
    Button(editor, QStringLiteral("元に戻す"))->click();
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 18.5);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_Y, 17);
    Button(editor, QStringLiteral("やり直し"))->click();
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 18.6);

    Button(editor, QStringLiteral("枠を2点で合わせる"))->click();
    ASSERT_TRUE(editor.BoxFitting());
    editor.BoxClick(QPointF(20, 18));
    editor.BoxClick(QPointF(53, 19));
    EXPECT_FALSE(editor.BoxFitting());
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 20);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X7, 53);

    Button(editor, QStringLiteral("保存"))->click();
    const QStringList lines = ReadTextLines(dir.filePath("forms/delivery_178x108.txt")).lines;
    EXPECT_TRUE(lines.contains(QStringLiteral("[TO-POSTCODE-X1],20")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[TO-POSTCODE-Y],18.5")));

    editor.reject();
    EXPECT_EQ(form->controls().Text("Edit21"), QString());  // the page's own data again
    s.delivery = {};
    form->controls().Activate(QStringLiteral("ComboBox3"), 2);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X4, 38);
}
