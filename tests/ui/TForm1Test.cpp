#include "app/DeveloperMode.h"
#include "app/MakerInfo.h"
#include "ledger/SqlLedger.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/ControlBinding.h"
#include "ui/ImageView.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TForm1Test : ::testing::Test {
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        PutSampleForms(dir.path());
        PutQuietSettings(dir.path());
        form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'), kScreen);
    }
    // A screen with room for the window at its designed size.
    const ScreenRects kScreen{{0, 0, 1600, 1000}, {0, 0, 1600, 1000}};
    template <typename W = QWidget>
    W* Widget(const QString& name) {
        return form->findChild<W*>(name);
    }
};

// Names the handlers use that are not widgets of the window.
const QStringList kNotWidgets = {QStringLiteral("Timer1"), QStringLiteral("Image1")};

TEST_F(TForm1Test, EveryControlNameIsAnObjectOfTheWindow) {
    ASSERT_TRUE(form->StartedUp());
    for (const QString& name : form->controls().Names())
        EXPECT_TRUE(form->objectName() == name || form->findChild<QObject*>(name) || kNotWidgets.contains(name)) << name.toStdString();
}

TEST_F(TForm1Test, EveryControlOfTheNameListExists) {
    QStringList missing;
    for (int i = 1; i <= 46; ++i)
        if (!Widget<QLineEdit>(QStringLiteral("Edit%1").arg(i))) missing << QStringLiteral("Edit%1").arg(i);
    for (int i = 1; i <= 12; ++i)
        if (!Widget<QCheckBox>(QStringLiteral("CheckBox%1").arg(i))) missing << QStringLiteral("CheckBox%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        if (!Widget(QStringLiteral("UpDown%1").arg(i))) missing << QStringLiteral("UpDown%1").arg(i);
    for (const QString& name : DeveloperControls())
        if (!Widget(name)) missing << name;
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "Label38", "Label39", "Label41", "Label46",
                             "Label53", "Panel1", "Panel2", "Panel6", "Panel7", "Panel9", "Panel11", "Image2",
                             "PageControl1", "StatusBar1", "Button21", "Button80", "Button81", "Button89",
                             "Button65", "Button69", "Button57", "Button37", "Button39", "Button40", "Button41"})
        if (!Widget(QString::fromLatin1(name))) missing << QString::fromLatin1(name);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

TEST_F(TForm1Test, InitialStatesAndLayout) {
    const Controls& c = form->controls();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("トバロ 領収書/配送伝票 印字 for PLQプリンタ"));
    for (const char* box : {"CheckBox4", "CheckBox6", "CheckBox8", "CheckBox9"})
        EXPECT_TRUE(c.Checked(QString::fromLatin1(box))) << box;
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox11", "CheckBox12"})
        EXPECT_FALSE(c.Checked(QString::fromLatin1(box))) << box;
    EXPECT_EQ(c.Text(QStringLiteral("Edit36")), QStringLiteral("1"));
    EXPECT_TRUE(Widget<QLineEdit>(QStringLiteral("Edit42"))->isReadOnly());
    EXPECT_EQ(c.Text(QStringLiteral("Button70")), QStringLiteral("用紙タイプ"));
    EXPECT_EQ(c.Text(QStringLiteral("Button22")), QStringLiteral("ｺﾝﾎﾟｰﾈﾝﾄ・ｻｲｽﾞ"));

    form->show();  // the scrolling columns take their sizes when shown
    auto* pages = Widget<QTabWidget>(QStringLiteral("PageControl1"));
    EXPECT_EQ(pages->tabPosition(), QTabWidget::South);
    EXPECT_EQ(c.Items(QStringLiteral("PageControl1")), (QStringList{QStringLiteral("領収書"), QStringLiteral("配送伝票")}));
    EXPECT_EQ(Widget(QStringLiteral("Panel7"))->width(), 865);
    EXPECT_EQ(Widget(QStringLiteral("Panel1"))->height(), 125);
    EXPECT_EQ(Widget(QStringLiteral("Panel11"))->height(), 125);
    EXPECT_EQ(Widget(QStringLiteral("Panel9"))->width(), 11);
    EXPECT_EQ(Widget(QStringLiteral("Panel2"))->height(), 638);
    EXPECT_EQ(form->statusBar()->height(), 24);

    QStringList menus;
    for (QAction* menu : form->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("表示(&V)"), QStringLiteral("ヘルプ(&H)")}));
}

TEST_F(TForm1Test, ShownOutsideDeveloperModeTheDeveloperControlsAreGone) {
    ASSERT_FALSE(RunningUnderDebugger());
    form->show();
    for (const QString& name : DeveloperControls()) {
        QWidget* w = Widget(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_TRUE(w->isHidden()) << name.toStdString();
        EXPECT_FALSE(w->isEnabled()) << name.toStdString();
    }
    EXPECT_FALSE(Widget(QStringLiteral("Button8"))->isHidden());
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("Label4"))->text(), QStringLiteral("トバロ領収書_V") + ProgramVersion());
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("240118"));
}

TEST_F(TForm1Test, StartUpFillsThePaperSelector) {
    for (const MessageRequest& m : dialogs.messages) EXPECT_NE(m.icon, MessageIcon::Error) << m.text.toStdString();
    EXPECT_EQ(form->controls().Items(QStringLiteral("ComboBox3")).size(), 4);
    EXPECT_EQ(Widget<QComboBox>(QStringLiteral("ComboBox3"))->count(), 4);
}

TEST_F(TForm1Test, TheSizeLockBindsTheUserOnly) {
    const int lowest = form->menuBar()->sizeHint().height() + 125 + 638 + 24 + 10;
    EXPECT_EQ(form->minimumSize(), form->maximumSize());  // "ウィンドウ・ロック" starts checked

    // The program sizes a locked window itself; this size is as low as the window goes.
    form->resize(QSize(760, lowest));
    EXPECT_EQ(form->size(), QSize(760, lowest));
    EXPECT_EQ(form->maximumSize(), QSize(760, lowest));

    QTest::mouseClick(Widget(QStringLiteral("CheckBox6")), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(form->controls().Checked(QStringLiteral("CheckBox6")));
    // The lowest height the steps from the window's size reach, so a window manager never cuts
    // the status bar off.
    EXPECT_GE(form->minimumHeight(), lowest);
    EXPECT_LT(form->minimumHeight(), lowest + 16);
    EXPECT_EQ((form->minimumHeight() - form->baseSize().height()) % 16, 0);
    EXPECT_EQ((760 - form->baseSize().width()) % 16, 0);
    EXPECT_EQ((lowest - form->baseSize().height()) % 16, 0);
    EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(form->sizeIncrement(), QSize(16, 16));

    form->resize(QSize(1300, 0));
    EXPECT_EQ(form->height(), lowest);
}

TEST_F(TForm1Test, MaximisedTheWindowStaysMaximised) {
    QTest::mouseClick(Widget(QStringLiteral("CheckBox6")), Qt::LeftButton, {}, QPoint(6, 8));  // unlocked
    form->show();
    form->showMaximized();
    QTest::qWait(100);
    EXPECT_TRUE(form->isMaximized());
    form->showNormal();
    QTest::qWait(100);
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(TForm1Test, TheWindowStaysWithinTheScreen) {
    form->show();
    const QRect area = kScreen.available;
    form->resize(area.width() + 300, form->height());
    EXPECT_LE(form->frameGeometry().width(), area.width());
    EXPECT_GE(form->frameGeometry().left(), area.left());
}

// The notes the core writes show beside their inputs, whole, without pushing the page apart.
TEST_F(TForm1Test, ReceiptNotesShowBesideTheirInputs) {
    form->show();
    Controls& c = form->controls();
    const int pageWidth = Widget(QStringLiteral("Panel7"))->width();
    c.SetChecked(QStringLiteral("CheckBox11"), true);  // the standard-only state
    c.SetChecked(QStringLiteral("CheckBox11"), false);
    c.SetText(QStringLiteral("Edit17"), QStringLiteral("10"));
    c.SetText(QStringLiteral("Edit1"), QStringLiteral("110000011"));
    c.SetText(QStringLiteral("Edit43"), QStringLiteral("T700001205000"));
    c.Click(QStringLiteral("Button8"));
    QTest::qWait(10);

    auto* stamp = Widget<QLabel>(QStringLiteral("StampDutyNote"));
    auto* registration = Widget<QLabel>(QStringLiteral("RegistrationNumberNote"));
    EXPECT_EQ(stamp->text(), QStringLiteral("収入印紙 40,000円 (税抜 100,000,010円)"));
    EXPECT_EQ(registration->text(), QStringLiteral("要確認：「T」と13桁の数字ではありません"));
    for (QLabel* note : {stamp, registration}) {
        EXPECT_TRUE(note->isVisible());
        EXPECT_GE(note->width(), note->sizeHint().width()) << note->objectName().toStdString();
    }
    EXPECT_GE(Widget(QStringLiteral("Edit43"))->width(), 150);
    EXPECT_EQ(Widget(QStringLiteral("Panel7"))->width(), pageWidth);
}

// The choices come from the program, the user's choice and buttons reach it, and the invoice
// note shows under the registration number without widening the page.
TEST_F(TForm1Test, InvoiceControlsOnTheReceiptPage) {
    ASSERT_TRUE(form->StartedUp());
    form->show();
    Controls& c = form->controls();
    const int pageWidth = Widget(QStringLiteral("Panel7"))->width();
    auto* kind = Widget<QComboBox>(QStringLiteral("ComboBox4"));
    auto* payment = Widget<QComboBox>(QStringLiteral("ComboBox5"));
    ASSERT_TRUE(kind && payment);
    EXPECT_EQ(kind->count(), 2);
    EXPECT_EQ(payment->currentText(), QStringLiteral("現金"));
    payment->setCurrentIndex(1);
    emit payment->activated(1);
    EXPECT_EQ(c.Text(QStringLiteral("ComboBox5")), QStringLiteral("クレジットカード"));

    // The sample forms print "様" after the addressee.
    QTest::mouseClick(Widget(QStringLiteral("Button96")), Qt::LeftButton);
    EXPECT_EQ(Widget<QLineEdit>(QStringLiteral("Edit2"))->text(), QStringLiteral("上"));
    QTest::mouseClick(Widget(QStringLiteral("Button98")), Qt::LeftButton);
    EXPECT_EQ(Widget<QLineEdit>(QStringLiteral("Edit3"))->text(), QStringLiteral("クレジットカード利用"));

    c.SetChecked(QStringLiteral("CheckBox10"), true);
    c.SetText(QStringLiteral("Edit9"), QString());
    c.Click(QStringLiteral("Button8"));
    QTest::qWait(10);
    auto* note = Widget<QLabel>(QStringLiteral("InvoiceItemsNote"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("適格簡易請求書の記載事項：発行者名、登録番号"))) << note->text().toStdString();
    EXPECT_EQ(Widget(QStringLiteral("Panel7"))->width(), pageWidth);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TForm1Test, TheTimerFiresOnceAsAClick) {
    int fired = 0;
    form->controls().OnClicked(QStringLiteral("Timer1"), [&] { ++fired; });
    form->StartOneShotTimer(10);
    QTest::qWait(100);
    EXPECT_EQ(fired, 1);
}

TEST(TForm2Test, ImageWindow) {
    TForm2 form2;
    EXPECT_EQ(form2.windowTitle(), QStringLiteral("Form2"));
    EXPECT_EQ(form2.size(), QSize(784, 361));
    form2.show();
    form2.close();
    EXPECT_TRUE(form2.isHidden());
    EXPECT_EQ(form2.Image()->geometry(), form2.rect());
}

}  // namespace

namespace {

// Closing the window by any way writes the settings beside the program.
// Words typed into "金額" stop the preview and the print with one message naming the field and
// the text; the field keeps what was typed and nothing is printed.
TEST_F(TForm1Test, WordsInTheAmountStopPreviewAndPrint) {
    ASSERT_TRUE(form->StartedUp());
    auto* amount = Widget<QLineEdit>(QStringLiteral("Edit1"));
    amount->clear();
    // Typed as an input method hands it over: one key event with the text.
    QTest::sendKeyEvent(QTest::Press, amount, Qt::Key_unknown, QStringLiteral("5万5千"), Qt::NoModifier);
    ASSERT_EQ(form->controls().Text(QStringLiteral("Edit1")), QStringLiteral("5万5千"));
    const QString status = Widget<QLabel>(QStringLiteral("StatusBar1"))->text();
    dialogs.messages.clear();
    for (const char* button : {"Button8", "Button11"}) {
        Widget<QAbstractButton>(QString::fromLatin1(button))->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << button;
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("入力エラー"));
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("「金額」に数字以外の文字があります：5万5千"));
        EXPECT_EQ(amount->text(), QStringLiteral("5万5千"));
        EXPECT_EQ(Widget<QLabel>(QStringLiteral("StatusBar1"))->text(), status);
        dialogs.messages.clear();
    }
}

// A start on the B6 receipt whose layout breaks ("28mm"): the page is marked as not loaded. It
// shows the B6 scan, its controls agree with the layout's switches (the issuer's record buttons
// stay locked), the status bar says the paper was not loaded, and preview and print are refused
// with the load's own message.
TEST_F(TForm1Test, APaperWhoseLayoutBreaksIsNotLoaded) {
    form.reset();
    const QString b6 = QStringLiteral("領収書（B6・182×128）");
    QFile layout(dir.filePath(QStringLiteral("forms/receipt_182x128.txt")));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    QByteArray bytes = layout.readAll();
    layout.close();
    ASSERT_TRUE(bytes.contains("[ATENA-X1],15"));
    bytes.replace("[ATENA-X1],15", "[ATENA-X1],28mm");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
    layout.write(bytes);
    layout.close();
    QFile ini(dir.filePath(ApplicationTitle() + QStringLiteral(".ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("\uFEFF[Setting]\r\nFormType=領収書\r\nR_FormName=%1\r\nD_FormName=配送伝票（178×108）\r\n"
                             "R_Font=IPAMincho\r\nD_Font=IPAMincho\r\n").arg(b6).toUtf8());
    ini.close();
    form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(form->StartedUp());

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString loadMessage = dialogs.messages[0].text;
    EXPECT_TRUE(loadMessage.contains(QStringLiteral("[ATENA-X1] : '28mm' は浮動小数点数ではありません\r\n"
                                                    "数値は半角の数字で書いて下さい（単位 mm は書きません）")))
        << loadMessage.toStdString();
    EXPECT_EQ(Widget<QComboBox>(QStringLiteral("ComboBox3"))->currentText(), b6);
    EXPECT_EQ(Widget<QLabel>(QStringLiteral("StatusBar1"))->text(),
              QStringLiteral("領収書用紙「\"%1\"」の用紙定義ファイルを読み込めませんでした").arg(b6));
    EXPECT_EQ(form->session().pictWidth, 1290);  // the B6 scan
    EXPECT_TRUE(Widget<QCheckBox>(QStringLiteral("CheckBox8"))->isChecked());
    EXPECT_FALSE(Widget<QWidget>(QStringLiteral("Button71"))->isEnabled());
    EXPECT_FALSE(Widget<QLineEdit>(QStringLiteral("Edit17"))->text().isEmpty());

    for (const char* button : {"Button8", "Button11"}) {
        Widget<QAbstractButton>(QString::fromLatin1(button))->click();
        ASSERT_EQ(dialogs.messages.size(), 2u) << button;
        EXPECT_EQ(dialogs.messages[1].text, loadMessage);
        EXPECT_EQ(Widget<QLabel>(QStringLiteral("StatusBar1"))->text(),
                  QStringLiteral("領収書用紙「\"%1\"」の用紙定義ファイルを読み込めませんでした").arg(b6));
        dialogs.messages.pop_back();
    }
}

TEST_F(TForm1Test, ClosingTheWindowSavesTheSettings) {
    form->show();
    form->controls().Activate(QStringLiteral("ComboBox3"), 3);
    form->controls().SetText(QStringLiteral("Edit14"), QStringLiteral("7.5"));
    form->controls().Click(QStringLiteral("actExit"));
    EXPECT_FALSE(form->isVisible());
    QFile ini(dir.filePath(ApplicationTitle() + QStringLiteral(".ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("FormType=配送伝票\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("D_FormName=配送伝票（200×120・代引6桁）\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("ATENA-FontSize=7.5\r\n")));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'|').toStdString();
}

// A scan cut short: one message at the start, and none after it as the window is shown and sized.
TEST(TForm1BrokenScan, OneMessageAndAWholeWindow) {
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    PutSampleForms(dir.path());
    PutQuietSettings(dir.path());
    QFile scan(dir.filePath(QStringLiteral("forms/receipt_146x103.jpg")));
    ASSERT_TRUE(scan.open(QIODevice::ReadWrite));
    scan.resize(4000);
    scan.close();
    RecordingDialogs dialogs;
    TForm1 form(dialogs, dir.path() + QLatin1Char('/'));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(1400, 900);
    QTest::qWait(50);
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.Texts().join(u'|').toStdString();
    EXPECT_GE(form.height(), form.minimumHeight());
    EXPECT_GT(form.minimumHeight(), 700);  // the size limits were set: the pages stay whole
    EXPECT_FALSE(form.controls().Text(QStringLiteral("Edit4")).isEmpty());
}

// The ledger's whole-file check waits for the window to be drawn and then runs: a ledger damaged
// inside opens without a word, and once the window is there the check says so (printing stops).
TEST(TForm1LedgerCheck, ADamagedLedgerIsReportedOnceTheWindowIsDrawn) {
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    PutSampleForms(dir.path());
    PutQuietSettings(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Ledger")));
    const QString file = dir.filePath(QStringLiteral("Ledger/ledger.sqlite"));
    {
        const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(file);
        QVector<LedgerEntry> rows(400);
        for (LedgerEntry& e : rows) {
            e.kind = QStringLiteral("領収書");
            e.documentDate = QStringLiteral("2024-05-17");
            e.counterpart = QString(200, u'山');
        }
        ledger->Append(rows);
    }
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(damaged.size() / 2);
    damaged.write(QByteArray(8192, '\x5a'));
    damaged.close();

    RecordingDialogs dialogs;
    TForm1 form(dialogs, dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.Texts().join(u'|').toStdString();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto said = [&] { return dialogs.Texts().join(u'|'); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return said().contains(QStringLiteral("印刷を止めました")); }, 30000))
        << said().toStdString();
    EXPECT_TRUE(said().contains(QStringLiteral("ledger.sqlite"))) << said().toStdString();
}

}  // namespace
