#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "PrintFakePort.h"
#include "printing/PrinterJobs.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A whole session on the sample forms (the first paper, a receipt, selected) printing on a fake
// 180-dpi printer.
struct ReceiptPrintRun : ::testing::Test {
    TestSession t;
    WorkingDirectory cwd{t.dir.path()};
    FakePrinterPort port;

    void SetUp() override {
        PutSampleForms(t.dir.path());
        port.printers = {{QStringLiteral("PLQ-20"), FakePrinterPort::Passbook(180)}};
        port.current = QStringLiteral("PLQ-20");
        t.session.printer = &port;
        RegisterHandlers(t.session);
        ASSERT_TRUE(RunStartUp(t.session));
        // The same receipt printed again would be a reissue with its mark: these are about the page.
        t.session.issueLog.reset();
        FillSampleReceipt(t.controls);
        t.dialogs.messages.clear();
        port.log.clear();
    }
    QImage PreviewImage() const { return t.session.preview.Image(); }
};

}  // namespace

// Print and preview draw the same texts; the page gets no paper image, and the preview surface
// stays as it was.
TEST_F(ReceiptPrintRun, PrintsThePreviewsTextsOnAPageOfItsOwn) {
    const QStringList previewTexts = [&] {
        RecordingSurface r;
        r.SetFontFace(port.page.FontFace());  // the preview measures in the face that prints
        t.session.render.preview = &r;
        t.controls.Click(QStringLiteral("Button8"));
        t.session.render.preview = &t.session.preview.Surface();
        return r.TextLog();
    }();
    t.controls.Click(QStringLiteral("Button8"));
    const QImage preview = PreviewImage();

    for (const char* trigger : {"Button11", "actPrint"}) {
        port.page.Clear();
        port.log.clear();
        t.controls.Click(QString::fromLatin1(trigger));
        EXPECT_EQ(port.log, (QStringList{QStringLiteral("select PLQ-20"), QStringLiteral("title トバロ領収書_PRINTER-SPOOL"),
                                         QStringLiteral("begin"), QStringLiteral("end")}));
        // Same printer resolution as the preview, no offsets: the same texts at the same dots,
        // less the physical offsets.
        QStringList printed;
        for (const auto& call : port.page.Texts())
            printed << QStringLiteral("%1,%2 h=%3 %4").arg(call.x + 30).arg(call.y + 40).arg(call.cellHeight).arg(call.text);
        EXPECT_EQ(printed, previewTexts);
        EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書を印刷しました"));
    }
    EXPECT_EQ(PreviewImage(), preview);
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit1")), QStringLiteral("\\12,345-"));
}

TEST_F(ReceiptPrintRun, FramesStayOffThePaperAndComeBackOnThePreview) {
    t.controls.SetChecked(QStringLiteral("CheckBox1"), true);
    t.controls.Click(QStringLiteral("Button11"));
    EXPECT_TRUE(port.page.Rectangles().empty());
    EXPECT_FALSE(port.page.Texts().empty());
    EXPECT_EQ(t.session.render.TextFramesFlag, 1);

    RecordingSurface next;
    t.session.render.preview = &next;
    t.controls.Click(QStringLiteral("Button8"));
    t.session.render.preview = &t.session.preview.Surface();
    EXPECT_EQ(next.Rectangles().size(), next.Texts().size());
}

TEST_F(ReceiptPrintRun, EveryElementDisabledStillGivesOneEmptyPage) {
    for (const char* field : {"Edit2", "Edit3", "Edit4", "Edit7", "Edit8", "Edit43", "Edit1"})
        t.controls.SetEnabled(QString::fromLatin1(field), false);
    t.session.counters = {};
    t.controls.Click(QStringLiteral("Button11"));
    EXPECT_EQ(port.sentTitles, QStringList{QStringLiteral("トバロ領収書_PRINTER-SPOOL")});
}

TEST_F(ReceiptPrintRun, AmountTooLargeDropsThePageAndRestoresTheSwitches) {
    t.controls.SetChecked(QStringLiteral("CheckBox1"), true);
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("99999999999"));
    EXPECT_FALSE(Guarded(t.dialogs, [&] { t.controls.Click(QStringLiteral("Button11")); }));
    EXPECT_EQ(port.log.last(), QStringLiteral("abort"));
    EXPECT_TRUE(port.sentTitles.isEmpty());
    EXPECT_FALSE(port.jobOpen);
    EXPECT_EQ(t.session.render.PrintingFlag, kPreviewSurface);
    EXPECT_EQ(t.session.render.TextFramesFlag, 1);
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit1")), QStringLiteral("99999999999"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
}

// A stamp is only mentioned: the run asks nothing, prints, and keeps its own status texts.
TEST_F(ReceiptPrintRun, AReceiptThatNeedsAStampSaysSoAfterTheRunsOwnText) {
    QStringList statuses;
    t.controls.OnTextChanged(QStringLiteral("StatusBar1"), [&] { statuses << t.controls.Text(QStringLiteral("StatusBar1")); });
    t.controls.SetChecked(QStringLiteral("CheckBox11"), true);  // the standard-only state
    t.controls.SetChecked(QStringLiteral("CheckBox11"), false);
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("55000"));
    t.controls.Click(QStringLiteral("Button11"));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("領収書 印刷中"), QStringLiteral("領収書の印字イメージを表示しました"),
                                     QStringLiteral("領収書を印刷しました"),
                                     QStringLiteral("領収書を印刷しました　収入印紙 200円が必要です")}));
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(port.sentTitles, QStringList{QStringLiteral("トバロ領収書_PRINTER-SPOOL")});
}

// An issuer whose receipts are not of a business is never reminded of a stamp, at any amount.
TEST_F(ReceiptPrintRun, AnExemptIssuerIsNotRemindedOfAStamp) {
    t.controls.SetChecked(QStringLiteral("CheckBox11"), true);  // the standard-only state
    t.controls.SetChecked(QStringLiteral("CheckBox11"), false);
    t.controls.Activate(QStringLiteral("ComboBox4"), 1);  // "医師・医療法人・士業など"
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("1000000"));
    t.controls.Click(QStringLiteral("Button11"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書を印刷しました"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("StampDutyNote")), QString());
    EXPECT_EQ(port.sentTitles, QStringList{QStringLiteral("トバロ領収書_PRINTER-SPOOL")});
}

TEST_F(ReceiptPrintRun, ImagePrintCopiesThePreviewAcrossTheSheet) {
    t.controls.Click(QStringLiteral("Button12"));
    // 1035 x 730 preview dots across a 1035-dot sheet.
    EXPECT_EQ(port.log, (QStringList{QStringLiteral("select PLQ-20"), QStringLiteral("title トバロ領収書_PRINTER-SPOOL"),
                                     QStringLiteral("begin"), QStringLiteral("image 0,0 1035x730"), QStringLiteral("end")}));
    EXPECT_EQ(port.page.TextLog().value(0).section(u' ', 0, 0), QStringLiteral("0,0"));
    EXPECT_EQ(port.page.Texts().at(0).text, QStringLiteral("TEST MODE"));
    const auto lines = port.page.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(QLine(lines[0].x, lines[0].y, lines[0].x2, lines[0].y2), QLine(0, 0, 1000, 1000));
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書を印刷しました"));
}
