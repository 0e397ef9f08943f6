#include "../shell/ShellFolders.h"
#include "PrintFakePort.h"
#include "TestSupport.h"
#include "render/PrinterJobs.h"
#include "shell/Guarded.h"
#include "shell/Handlers.h"
#include "shell/StartUp.h"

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
        t.controls.SetCurrentIndex(QStringLiteral("PageControl1"), 0);
        t.controls.SetText(QStringLiteral("Edit2"), QStringLiteral("山田商店"));
        t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("12345"));
        t.dialogs.messages.clear();
        port.log.clear();
    }
    QImage PreviewImage() const { return t.session.preview.Image(); }
};

}  // namespace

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
