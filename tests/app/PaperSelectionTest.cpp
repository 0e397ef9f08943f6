#include "app/PaperSelection.h"

#include "app/DeveloperMode.h"
#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/AppError.h"
#include "base/Guarded.h"
#include "printing/PrintFakePort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two receipt and two delivery papers over the sample scans, with small layouts of their own.
struct PaperSelection : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    WorkingDirectory cwd{t.dir.path()};
    FakePrinterPort port;

    void SetUp() override {
        PutSampleForms(t.dir.path(), Cp932(QStringLiteral(
                                         "領収書A,領収書,forms/receipt_146x103.jpg,forms/ra.txt\r\n"
                                         "領収書B,領収書,forms/receipt_146x103.jpg,forms/rb.txt\r\n"
                                         "配送A,配送伝票,forms/delivery_178x108.jpg,forms/da.txt\r\n"
                                         "配送B,配送伝票,forms/delivery_178x108.jpg,forms/db.txt\r\n")));
        // Receipt A prints the issuer (its name switched off on its own) and the invoice number.
        Layout("forms/ra.txt", "[VENDOR],1\r\n[NAME],0\r\n[INVOICENO],1\r\n[GTAXRATE-V],8.5\r\n[ERA],1\r\n");
        Layout("forms/rb.txt", "[VENDOR],0\r\n[RTAXRATE-V],0\r\n");
        Layout("forms/da.txt", "[TO-POD],1\r\n[CHECKBOX1],1\r\n[QUANTITY],1\r\n[SHIPPER],1\r\n");
        Layout("forms/db.txt", "[TO-POD],2\r\n[SHIPPER],0\r\n[TIMESLOT-1416-X],150\r\n[TIMESLOT-1416-Y],36\r\n");
        PutLedger(t.dir.path());
        port.printers = {{QStringLiteral("P1"), FakePrinterPort::A4()}};
        port.current = QStringLiteral("P1");
        s.printer = &port;
        c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        t.WriteSettings(QStringLiteral("[Setting]\r\nR_FormName=領収書A\r\nD_FormName=配送B\r\n"
                                       "R_FONT=IPAGothic\r\nD_FONT=IPAMincho\r\n"));
        RegisterHandlers(s);
    }
    void Start(bool developerMode = false) {
        s.DeveloperMode = developerMode;
        ASSERT_TRUE(RunStartUp(s));
        ApplyDeveloperMode(s);
        t.host.calls.clear();
    }
    void Layout(const QString& relative, const char* text) {
        t.WriteFile(relative, QByteArray("\xEF\xBB\xBF") + text);
    }
    void Choose(int paper) { c.Activate(QStringLiteral("ComboBox3"), paper); }
    QStringList Shown(const QStringList& names) const {
        QStringList shown;
        for (const QString& name : names)
            if (c.Visible(name)) shown << name;
        return shown;
    }
};

const QStringList kDeliveryControls = {"Label39", "Edit34", "Button89", "Button43", "Label38", "Label41",
                                       "CheckBox4", "Button42", "Label46", "Edit36", "Button59", "ComboBox6"};

TEST_F(PaperSelection, StartUpSelectsTheFirstPaperWithItsSwitches) {
    Start();
    EXPECT_EQ(c.CurrentIndex("PageControl1"), 0);
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Receipt);
    EXPECT_TRUE(c.Checked("CheckBox7"));
    EXPECT_TRUE(c.Checked("CheckBox10"));
    // The issuer box enables every issuer field, the name that the layout switched off included.
    for (const char* field : {"Edit35", "Edit8", "Edit9", "Edit10", "Edit11", "Edit43"})
        EXPECT_TRUE(c.Enabled(field)) << field;
    EXPECT_EQ(c.Text("Edit17"), "8.5");
    EXPECT_EQ(c.Text("Edit44"), "8");
    EXPECT_EQ(port.page.FontFace(), "IPAGothic");
    EXPECT_EQ(c.Text("ComboBox2"), "IPAGothic");
    EXPECT_EQ(c.Text("Edit42"), "IPAGothic");
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
}

TEST_F(PaperSelection, SelectionAcrossBothKinds) {
    Start();
    Choose(2);
    EXPECT_EQ(c.CurrentIndex("PageControl1"), 1);
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Delivery);
    EXPECT_EQ(s.LastDeliveryPaper, 2);
    // The receipt record is kept: its switches still read receipt A.
    EXPECT_TRUE(c.Checked("CheckBox7"));
    EXPECT_EQ(c.Text("Edit17"), "8.5");
    EXPECT_TRUE(c.Checked("CheckBox5"));
    for (const char* shipper : {"Edit37", "Edit38", "Edit39", "Edit40", "Edit41", "Button65", "Button69", "CheckBox9"})
        EXPECT_TRUE(c.Enabled(shipper)) << shipper;
    EXPECT_EQ(port.page.FontFace(), "IPAMincho");
    EXPECT_EQ(c.Text("ComboBox2"), "IPAMincho");
    EXPECT_EQ(t.host.calls, QStringList({"PaperImageShown", "RefreshReducedPreview", "RefreshImageWindow"}));
    EXPECT_EQ(c.Text("StatusBar1"), "配送伝票用紙「配送A」を読み込みました");

    Choose(3);
    EXPECT_FALSE(c.Checked("CheckBox5"));
    for (const char* shipper : {"Edit37", "Button65", "Button73", "Button74", "CheckBox9"})
        EXPECT_FALSE(c.Enabled(shipper)) << shipper;

    t.host.calls.clear();
    Choose(1);
    EXPECT_EQ(c.CurrentIndex("PageControl1"), 0);
    EXPECT_EQ(s.LastReceiptPaper, 1);
    EXPECT_FALSE(c.Checked("CheckBox7"));
    EXPECT_FALSE(c.Checked("CheckBox10"));
    EXPECT_FALSE(c.Enabled("Edit8"));
    EXPECT_FALSE(c.Enabled("Edit43"));
    // Rates the layout leaves at 0 read as the usual 10 and 8.
    EXPECT_EQ(c.Text("Edit17"), "10");
    EXPECT_EQ(c.Text("Edit44"), "8");
    EXPECT_EQ(port.page.FontFace(), "IPAGothic");
    // Only a receipt starts the timer for its fixed texts and lines.
    EXPECT_EQ(t.host.calls.filter("Timer"), QStringList({"Timer 500"}));
}

TEST_F(PaperSelection, DeliveryControlsFollowTheLayoutAndDeveloperMode) {
    const struct {
        bool developer;
        int paper;
        QStringList shown;
    } cases[] = {
        {false, 2, {"Label39", "Edit34", "Button89", "Label38", "Label41", "CheckBox4", "Label46", "Edit36"}},
        {false, 3, {"ComboBox6"}},  // the slot list where the form has a slot's box
        {true, 2,
         {"Label39", "Edit34", "Button89", "Button43", "Label38", "Label41", "CheckBox4", "Label46", "Edit36",
          "Button59"}},
        {true, 3, {"ComboBox6"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "developer " << k.developer << " paper " << k.paper);
        Start(k.developer);
        Choose(k.paper);
        EXPECT_EQ(Shown(kDeliveryControls), k.shown);
    }
}

TEST_F(PaperSelection, PageTabBringsBackTheKindsLastPaper) {
    Start();
    Choose(1);
    Choose(3);
    c.Activate("PageControl1", 0);
    EXPECT_EQ(c.CurrentIndex("ComboBox3"), 1);
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Receipt);
    EXPECT_FALSE(c.Checked("CheckBox7"));  // receipt B again
    c.Activate("PageControl1", 1);
    EXPECT_EQ(c.CurrentIndex("ComboBox3"), 3);
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Delivery);
    c.Click("Button70");
    EXPECT_EQ(t.dialogs.messages.back().text, "領収書　 : 領収書B\r\n配送伝票 : 配送B");
}

TEST_F(PaperSelection, SelectingAPaperNeverMovesTheDate) {
    Start();
    s.ReceiptDate = QDateTime(QDate(2017, 6, 5), QTime(0, 0));
    Choose(0);  // an era layout
    EXPECT_TRUE(c.Checked("CheckBox3"));
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2017, 6, 5));
    EXPECT_EQ(c.Text("Edit4"), "-1");
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
}

TEST_F(PaperSelection, AFontTheListLacksStillReachesThePrinterPage) {
    Start();
    s.DeliveryFontName = QStringLiteral("Tobaro No Such Face");
    Choose(2);
    EXPECT_EQ(c.CurrentIndex("ComboBox2"), -1);
    EXPECT_EQ(port.page.FontFace(), "Tobaro No Such Face");
}

TEST_F(PaperSelection, ABrokenLayoutEndsTheSelectionWhereItFails) {
    Start();
    Layout("forms/da.txt", "[SHIPPER],1\r\n[TO-POD],x\r\n");
    c.SetCurrentIndex("ComboBox3", 2);
    bool shown = false;
    try {
        SelectPaper(s);
    } catch (const AppError&) {
        shown = true;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Delivery);
    EXPECT_EQ(c.CurrentIndex("PageControl1"), 1);
    EXPECT_NE(s.LastDeliveryPaper, 2);  // the steps after the load did not run
}

// A paper whose layout or scan did not load shows no other paper's scan, says so in the status
// bar, and is neither previewed nor printed (no job opens) until a load of it succeeds.
TEST_F(PaperSelection, APaperThatDidNotLoadIsNeitherPreviewedNorPrinted) {
    const struct {
        int paper;
        const char* broken;
        QByteArray bytes;
        const char* preview;
        const char* print;
        const char* status;
    } cases[] = {
        {1, "forms/rb.txt", "[VENDOR],0\r\n[ATENA-X1],28mm\r\n", "Button8", "Button11",
         "領収書用紙「\"領収書B\"」の用紙定義ファイルを読み込めませんでした"},
        {3, "forms/delivery_178x108.jpg", "no scan", "Button29", "Button30",
         "配送伝票用紙「\"配送B\"」の画像を読み込めませんでした"},
    };
    Start();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.broken);
        const QByteArray good = [&] {
            QFile file(t.Path(QString::fromLatin1(item.broken)));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        Guarded(t.dialogs, [&] { Choose(0); });
        t.WriteFile(QString::fromLatin1(item.broken), item.bytes);
        t.dialogs.messages.clear();
        Guarded(t.dialogs, [&] { Choose(item.paper); });
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const QString loadMessage = t.dialogs.messages[0].text;
        EXPECT_EQ(c.Text("StatusBar1"), QString::fromUtf8(item.status));
        // The previous paper's scan is gone: the page shows its own, or none when that broke.
        if (item.paper == 1) EXPECT_EQ(s.pictWidth, 1035);
        else EXPECT_TRUE(s.preview.Image().isNull());

        for (const char* button : {item.preview, item.print}) {
            port.log.clear();
            t.UserClick(QString::fromLatin1(button));
            ASSERT_EQ(t.dialogs.messages.size(), 2u) << button;
            EXPECT_EQ(t.dialogs.messages[1].text, loadMessage);
            EXPECT_FALSE(port.log.contains("begin")) << button;
            EXPECT_EQ(c.Text("StatusBar1"), QString::fromUtf8(item.status));
            t.dialogs.messages.pop_back();
        }
        EXPECT_TRUE(port.sentTitles.isEmpty());

        t.WriteFile(QString::fromLatin1(item.broken), good);
        Guarded(t.dialogs, [&] { Choose(item.paper); });
        t.UserClick(QString::fromLatin1(item.print));
        EXPECT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(port.sentTitles.size(), 1);
        port.sentTitles.clear();
    }
}

}  // namespace
