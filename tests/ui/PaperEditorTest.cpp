#include "ShellFolders.h"
#include "TestSupport.h"
#include "app/LedgerStartUp.h"
#include "ledger/SqlLedger.h"
#include "printing/PrintPages.h"
#include "base/TextFile.h"
#include "ui/PaperEditor.h"
#include "layout/LayoutWriter.h"
#include "render/Units.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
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
    static int IndexOf(PaperEditor& editor, const QString& caption) {
        for (size_t i = 0; i < editor.editor().Items().size(); ++i)
            if (editor.editor().Items()[i].caption == caption) return int(i);
        return -1;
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

namespace {

// A press, one move and a release of the left button on the editor's view, as a hand does it.
void Drag(QWidget* view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    const auto send = [view, modifiers](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, modifiers);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

TEST_F(PaperEditorTest, DraggingMovesTheItemByTheDraggedMillimetresAndSnapsUnlessAltOrCtrl) {
    Session& s = form->session();
    PaperEditor editor(s, form.get());
    QWidget* view = editor.findChild<QScrollArea*>()->widget();
    const double zoom = 0.75;  // the window opens at 75%
    const double mmPerDot = 25.4 / kPreviewDpi;
    const int postcode = IndexOf(editor, QStringLiteral("お届け先 郵便番号"));
    const QRect rect = editor.editor().ItemRects()[size_t(postcode)];
    const QPoint press = (QPointF(rect.center()) * zoom).toPoint();

    // With Alt: 135 x 27 pixels at 75% are 180 x 36 dots, 25.4 x 5.08 mm.
    Drag(view, press, press + QPoint(135, 27), Qt::AltModifier);
    EXPECT_EQ(editor.Selected(), postcode);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 18.5 + 25.4);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X7, 51.5 + 25.4);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_Y, 17 + 5.08);
    Button(editor, QStringLiteral("元に戻す"))->click();  // the drag is one step
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, 18.5);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_Y, 17);

    // Without Alt, an edge dragged to 3 dots beside a line of the scan lands on the line.
    const FoundLines& lines = editor.Lines();
    std::optional<QPoint> pixels;
    for (const FoundLine& line : lines.vertical) {
        const int dx = line.at - rect.left() + 3;
        if (std::abs(dx) < 20 || line.from > rect.bottom() || line.to < rect.top()) continue;
        const QPoint tried = (QPointF(dx, 0) * zoom).toPoint();
        const QPoint dots = (QPointF(tried) / zoom).toPoint();
        if (SnapToLines(rect, dots, lines).x() != dots.x()) {
            pixels = tried;
            break;
        }
    }
    ASSERT_TRUE(pixels) << "no line of the scan beside the postcode boxes";
    const QPoint raw = (QPointF(*pixels) / zoom).toPoint();
    const QPoint snapped = SnapToLines(rect, raw, lines);
    // The same drag with Alt, or Ctrl for window managers that take Alt-drags, stays where it was let go.
    for (const Qt::KeyboardModifier free : {Qt::AltModifier, Qt::ControlModifier}) {
        Drag(view, press, press + *pixels, free);
        EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, LayoutNumberText(18.5 + raw.x() * mmPerDot).toDouble()) << free;
        Button(editor, QStringLiteral("元に戻す"))->click();
    }
    Drag(view, press, press + *pixels, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_X1, LayoutNumberText(18.5 + snapped.x() * mmPerDot).toDouble());
    EXPECT_DOUBLE_EQ(s.delivery.TO_POSTCODE_Y, LayoutNumberText(17 + snapped.y() * mmPerDot).toDouble());
    Button(editor, QStringLiteral("元に戻す"))->click();
    EXPECT_FALSE(editor.editor().Modified());
    editor.reject();
}

TEST_F(PaperEditorTest, AFreeTextsWordsAreEditedInTheSidePanel) {
    form->controls().Activate(QStringLiteral("ComboBox3"), 0);
    Session& s = form->session();
    PaperEditor editor(s, form.get());
    editor.Select(IndexOf(editor, QStringLiteral("外部テキスト 1")));
    auto* words = editor.findChild<QLineEdit*>(QStringLiteral("[TEXT_1-STR]"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), QStringLiteral("※この領収書は再発行できません"));
    words->setText(QStringLiteral("※再発行はできません"));
    emit words->editingFinished();
    EXPECT_EQ(s.receipt.TEXT_STR[0], QStringLiteral("※再発行はできません"));
    Button(editor, QStringLiteral("元に戻す"))->click();
    EXPECT_EQ(s.receipt.TEXT_STR[0], QStringLiteral("※この領収書は再発行できません"));
    EXPECT_EQ(words->text(), QStringLiteral("※この領収書は再発行できません"));
    EXPECT_FALSE(editor.editor().Modified());
    editor.reject();
}

// The test print shows a layout on paper; it is no slip given to anyone, so the ledger keeps no
// row of it and no slip number is taken.
TEST_F(PaperEditorTest, ATestPrintGoesToThePrinterAndIsNoIssue) {
    REQUIRE_TEST_QUEUES();
    Session& s = form->session();
    form->controls().Activate(QStringLiteral("ComboBox1"), form->controls().Items(QStringLiteral("ComboBox1")).indexOf(kQueue180));
    const QList<int> before = JobIds(kQueue180);
    {
        PaperEditor editor(s, form.get());
        Button(editor, QStringLiteral("テスト印字"))->click();
    }
    QList<int> jobs = JobIds(kQueue180);
    for (int id : before) jobs.removeAll(id);
    ASSERT_EQ(jobs.size(), 1) << dialogs.Texts().join(u'\n').toStdString();
    EXPECT_FALSE(RenderPdfPage(WaitForJobPdf(jobs.front()), 180).isNull());
    EXPECT_TRUE(SqlLedger::OpenFile(LedgerFile(s))->Find({}).isEmpty());
}
