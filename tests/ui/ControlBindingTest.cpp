#include "base/AppError.h"
#include "TestSupport.h"
#include "ui/ControlBinding.h"
#include "ui/ImageView.h"
#include "ui/UpDownWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A small window with one widget of every kind the binding knows, plus one it must leave alone.
struct BindingWindow {
    QWidget window;
    QLineEdit* edit = Add<QLineEdit>("Edit1");
    QCheckBox* check = Add<QCheckBox>("CheckBox1");
    QPushButton* button = Add<QPushButton>("Button1");
    QComboBox* combo = Add<QComboBox>("ComboBox1");
    QListWidget* list = Add<QListWidget>("ListBox1");
    QLabel* label = Add<QLabel>("Label1");
    UpDownWidget* upDown = Add<UpDownWidget>("UpDown1");
    ImageView* image = Add<ImageView>("Image2");
    QTabWidget* tabs = Add<QTabWidget>("PageControl1");
    QLineEdit* unnamed = Add<QLineEdit>("captionEdit");
    QAction* action = new QAction(QStringLiteral("開く"), &window);
    Controls controls;
    RecordingDialogs dialogs;
    std::unique_ptr<ControlBinding> binding;

    BindingWindow() {
        window.setLayout(new QVBoxLayout);
        for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) window.layout()->addWidget(w);
        edit->setText(QStringLiteral("最初"));
        check->setChecked(true);
        button->setText(QStringLiteral("印刷"));
        button->setEnabled(false);
        combo->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        tabs->addTab(new QWidget, QStringLiteral("領収書"));
        tabs->addTab(new QWidget, QStringLiteral("配送伝票"));
        label->setText(QStringLiteral("肩書"));
        label->hide();
        action->setObjectName(QStringLiteral("actOpen"));
        binding = std::make_unique<ControlBinding>(&window, controls, dialogs);
        window.resize(400, 600);
        window.show();
        label->show();
    }

    template <typename W>
    W* Add(const char* name) {
        auto* w = new W(&window);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
};

TEST(ControlBindingTest, ControlsStartFromTheWidgets) {
    BindingWindow w;
    const Controls& c = w.controls;
    EXPECT_EQ(c.Text("Edit1"), QStringLiteral("最初"));
    EXPECT_TRUE(c.Checked("CheckBox1"));
    EXPECT_EQ(c.Text("Button1"), QStringLiteral("印刷"));
    EXPECT_FALSE(c.Enabled("Button1"));
    EXPECT_FALSE(c.Visible("Label1"));  // hidden when bound
    EXPECT_TRUE(c.Visible("Edit1"));
    EXPECT_EQ(c.Items("ComboBox1"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(c.CurrentIndex("ComboBox1"), 0);
    EXPECT_EQ(c.Items("PageControl1"), (QStringList{QStringLiteral("領収書"), QStringLiteral("配送伝票")}));
    EXPECT_EQ(c.Text("actOpen"), QStringLiteral("開く"));
    EXPECT_FALSE(c.Has("captionEdit"));
    EXPECT_EQ(w.binding->BoundNames().size(), 10);
}

TEST(ControlBindingTest, ProgramChangesShowWithoutRunningUserHandlers) {
    BindingWindow w;
    Controls& c = w.controls;
    int activations = 0;
    int clicks = 0;
    for (const char* name : {"ComboBox1", "ListBox1", "PageControl1"}) c.OnActivated(name, [&] { ++activations; });
    c.OnClicked("Button1", [&] { ++clicks; });

    c.SetText("Edit1", QStringLiteral("有限会社"));
    c.SetChecked("CheckBox1", false);
    c.SetEnabled("Button1", true);
    c.SetVisible("Edit1", false);
    c.SetText("Label1", QStringLiteral("追加欄"));
    c.SetItems("ListBox1", {"x", "y"});
    c.SetCurrentIndex("ListBox1", 1);
    c.SetCurrentIndex("ComboBox1", 2);
    c.SetCurrentIndex("PageControl1", 1);
    c.SetText("actOpen", QStringLiteral("開く(&O)"));
    c.SetEnabled("actOpen", false);
    c.SetFocus("ComboBox1");

    EXPECT_EQ(w.edit->text(), QStringLiteral("有限会社"));
    EXPECT_EQ(w.edit->cursorPosition(), 0);  // shown from its start
    EXPECT_FALSE(w.check->isChecked());
    EXPECT_TRUE(w.button->isEnabled());
    EXPECT_TRUE(w.edit->isHidden());
    EXPECT_EQ(w.label->text(), QStringLiteral("追加欄"));
    EXPECT_EQ(w.list->count(), 2);
    EXPECT_EQ(w.list->currentRow(), 1);
    EXPECT_EQ(w.combo->currentIndex(), 2);
    EXPECT_EQ(w.tabs->currentIndex(), 1);
    EXPECT_EQ(w.action->text(), QStringLiteral("開く(&O)"));
    EXPECT_FALSE(w.action->isEnabled());
    EXPECT_EQ(w.window.focusWidget(), w.combo);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(clicks, 0);
}

TEST(ControlBindingTest, AListWithoutSelectionShowsTheProgramsText) {
    BindingWindow w;
    w.controls.SetItems("ComboBox1", {QStringLiteral("PLQ-50S"), QStringLiteral("PDF")});
    w.controls.SetText("ComboBox1", QStringLiteral("既定のプリンタ"));
    EXPECT_EQ(w.combo->currentIndex(), -1);
    EXPECT_EQ(w.combo->placeholderText(), QStringLiteral("既定のプリンタ"));
    w.controls.SetCurrentIndex("ComboBox1", 1);
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("PDF"));
    EXPECT_EQ(w.controls.Text("ComboBox1"), QStringLiteral("PDF"));
}

TEST(ControlBindingTest, UserActionsRunTheHandlers) {
    BindingWindow w;
    Controls& c = w.controls;
    QStringList events;
    c.OnTextChanged("Edit1", [&] { events << "text " + c.Text("Edit1"); });
    c.OnToggled("CheckBox1", [&] { events << QStringLiteral("toggled %1").arg(c.Checked("CheckBox1")); });
    c.OnClicked("Button1", [&] { events << "Button1"; });
    c.OnActivated("ComboBox1", [&] { events << QStringLiteral("combo %1").arg(c.CurrentIndex("ComboBox1")); });
    c.OnActivated("PageControl1", [&] { events << QStringLiteral("page %1").arg(c.CurrentIndex("PageControl1")); });
    c.OnUpDownClick("UpDown1", [&](Controls::Direction d) {
        events << QStringLiteral("arrow %1 at %2").arg(d == Controls::Direction::Up ? "up" : "down").arg(c.UpDown("UpDown1").position);
    });
    c.OnClicked("UpDown1", [&] { events << "released"; });
    c.OnClicked("Label1", [&] { events << "Label1"; });
    c.OnClicked("Image2", [&] { events << "Image2"; });
    c.OnClicked("actOpen", [&] { events << "actOpen"; });
    c.SetUpDown("UpDown1", {0, 32, 5, 1, false});
    w.button->setEnabled(true);

    w.edit->clear();
    QTest::keyClicks(w.edit, QStringLiteral("ab"));
    QTest::mouseClick(w.check, Qt::LeftButton, {}, QPoint(6, w.check->height() / 2));
    QTest::mouseClick(w.button, Qt::LeftButton);
    w.combo->setFocus();
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::mouseClick(w.tabs->tabBar(), Qt::LeftButton, {}, w.tabs->tabBar()->tabRect(1).center());
    QTest::mouseClick(w.upDown->UpArrow(), Qt::LeftButton);
    QTest::mouseClick(w.upDown->DownArrow(), Qt::LeftButton);
    QTest::mouseClick(w.label, Qt::LeftButton);
    QTest::mouseDClick(w.image, Qt::LeftButton);
    w.action->trigger();

    EXPECT_EQ(events, (QStringList{"text a", "text ab", "toggled 0", "Button1", "combo 1", "page 1", "arrow up at 6",
                                   "released", "arrow down at 5", "released", "Label1", "Image2", "actOpen"}));
    EXPECT_EQ(c.Text("Edit1"), QStringLiteral("ab"));
    EXPECT_FALSE(c.Checked("CheckBox1"));
}

TEST(ControlBindingTest, AFailingHandlerIsShownAndTheWindowGoesOn) {
    BindingWindow w;
    int runs = 0;
    w.controls.OnClicked("Button1", [&] {
        if (++runs == 1) throw AppError(QStringLiteral("'abc' is not a valid floating point value"));
    });
    w.button->setEnabled(true);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(w.dialogs.messages.size(), 1u);
    EXPECT_EQ(w.dialogs.messages[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    EXPECT_EQ(w.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(w.dialogs.messages[0].caption, ApplicationTitle());
}

// A handler that changes the text being typed: the widget shows the handler's text.
TEST(ControlBindingTest, AHandlerMayRewriteTheFieldBeingTyped) {
    BindingWindow w;
    w.controls.OnTextChanged("Edit1", [&] { w.controls.SetText("Edit1", w.controls.Text("Edit1").toUpper()); });
    w.edit->clear();
    QTest::keyClicks(w.edit, QStringLiteral("ab"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("AB"));
    EXPECT_EQ(w.controls.Text("Edit1"), QStringLiteral("AB"));
}

}  // namespace

namespace {

TEST(UpDownWidgetTest, AHeldArrowRepeatsUntilReleased) {
    UpDownWidget upDown;
    upDown.resize(18, 24);
    upDown.show();
    QStringList events;
    QObject::connect(&upDown, &UpDownWidget::arrowClicked, [&](Controls::Direction d) {
        events << (d == Controls::Direction::Down ? QStringLiteral("down") : QStringLiteral("up"));
    });
    QObject::connect(&upDown, &UpDownWidget::released, [&] { events << QStringLiteral("released"); });

    QTest::mousePress(upDown.DownArrow(), Qt::LeftButton);
    EXPECT_EQ(events, QStringList{"down"});  // at once, on the press
    for (int waited = 0; events.size() < 3 && waited < 5000; waited += 20) QTest::qWait(20);
    ASSERT_GE(events.size(), 3);  // held: repeats
    QTest::mouseRelease(upDown.DownArrow(), Qt::LeftButton);
    const qsizetype afterRelease = events.size();
    QTest::qWait(UpDownWidget::kRepeatDelay);
    EXPECT_EQ(events.size(), afterRelease);
    EXPECT_EQ(events.last(), QStringLiteral("released"));
    EXPECT_EQ(events.count(QStringLiteral("down")), afterRelease - 1);
}

}  // namespace
