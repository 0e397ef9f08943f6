#include "base/Guarded.h"
#include "PrintFakePort.h"
#include "printing/PrinterInfo.h"
#include "printing/PrinterJobs.h"
#include "PrintPages.h"
#include "TestSupport.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

namespace {

void ExpectDevice(const PrinterDevice& got, const PrinterDevice& want) {
    EXPECT_EQ(PrinterInfoText(QString(), got), PrinterInfoText(QString(), want));
}

// Sends what `draw` puts on the page of `queue` and returns the sheet as dots at 180 dpi.
template <typename Draw>
QImage PrintedSheet(QtPrinterPort& port, const QString& queue, Draw draw) {
    port.SelectPrinter(queue);
    port.BeginJob();
    draw(port);
    port.EndJob();
    const QString pdf = WaitForJobPdf(port.LastJobId());
    return pdf.isEmpty() ? QImage() : RenderPdfPage(pdf, 180);
}

}  // namespace

TEST(PrintPort, DeviceValuesOfTheTestQueues) {
    REQUIRE_TEST_QUEUES();
    QtPrinterPort port;
    EXPECT_TRUE(port.PrinterNames().contains(kQueue180));
    for (int dpi : {180, 360}) {
        port.SelectPrinter(dpi == 180 ? kQueue180 : kQueue360);
        EXPECT_EQ(port.CurrentPrinterName(), dpi == 180 ? kQueue180 : kQueue360);
        ExpectDevice(port.Device(), FakePrinterPort::Passbook(dpi));
    }
}

TEST(PrintPort, InfoBoxShowsTheQueuesValues) {
    REQUIRE_TEST_QUEUES();
    TestSession t;
    QtPrinterPort port;
    t.session.printer = &port;
    port.SelectPrinter(kQueue180);
    t.controls.SetText(QStringLiteral("ComboBox1"), kQueue180);
    ShowPrinterInfo(t.session);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const QStringList lines = t.dialogs.messages[0].text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 5), (QStringList{kQueue180, QString(), QStringLiteral("プリンタの解像度"),
                                           QStringLiteral("横 = 180 dpi"), QStringLiteral("縦 = 180 dpi")}));
    EXPECT_EQ(lines[7], QStringLiteral("左余白 = 4.23 mm"));
    EXPECT_EQ(lines[15], QStringLiteral("縦 = 282.22 mm"));
    EXPECT_EQ(lines[23], QStringLiteral("下余白 = 8.47 mm"));
    EXPECT_EQ(lines[26], QStringLiteral("モノクロ"));
}

TEST(PrintPort, UnknownPrinterIsReported) {
    QtPrinterPort port;
    try {
        port.SelectPrinter(QStringLiteral("Tobaro_NoSuchPrinter"));
        FAIL() << "selected";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("プリンタ「Tobaro_NoSuchPrinter」が見つかりません"));
    }
}

// The page's origin is the printable area's corner, and an image is copied dot for dot.
TEST(PrintPort, PageDotsLandOnTheSheetFromThePrintableCorner) {
    REQUIRE_TEST_QUEUES();
    QtPrinterPort port;
    for (int dpi : {180, 360}) {
        SCOPED_TRACE(dpi);
        QImage block(dpi / 9, dpi / 18, QImage::Format_RGB888);  // 20 x 10 dots at 180 dpi
        block.fill(Qt::black);
        const QImage sheet = PrintedSheet(port, dpi == 180 ? kQueue180 : kQueue360, [&](PrinterPort& p) {
            p.DrawImage(0, 0, block);
            p.Page().SetPenWidth(dpi / 180);
            p.Page().MoveTo(dpi, dpi);  // one inch from the printable corner
            p.Page().LineTo(dpi * 2, dpi);
        });
        ASSERT_FALSE(sheet.isNull());
        EXPECT_TRUE(WithinOneDot(InkBounds(sheet, QRect(0, 0, 100, 100)), QRect(30, 40, 20, 10)));
        EXPECT_TRUE(WithinOneDot(InkBounds(sheet, QRect(150, 150, 400, 100)), QRect(30 + 180, 40 + 180, 181, 1)));
    }
}

TEST(PrintPort, AbortedOrFailedRunSendsNoJob) {
    REQUIRE_TEST_QUEUES();
    TestSession t;
    QtPrinterPort port;
    t.session.printer = &port;
    t.controls.SetText(QStringLiteral("ComboBox1"), kQueue180);
    const QList<int> before = JobIds(kQueue180);

    const bool ok = Guarded(t.dialogs, [&] {
        RunPrintJob(t.session, {QStringLiteral("トバロ領収書_PRINTER-SPOOL"), QString(), QString(), true}, [&] {
            t.session.render.printerPage->TextOut(0, 0, QStringLiteral("途中"));
            throw AppError(QStringLiteral("途中で失敗"));
        });
    });

    EXPECT_FALSE(ok);
    EXPECT_FALSE(port.JobOpen());
    EXPECT_EQ(t.session.render.PrintingFlag, kPreviewSurface);
    EXPECT_EQ(JobIds(kQueue180), before);
}

TEST(PrintPort, RefusedPageClosesTheJob) {
    REQUIRE_TEST_QUEUES();
    QtPrinterPort port;
    port.SelectPrinter(QStringLiteral("Tobaro_Refusing"));
    port.BeginJob();
    EXPECT_TRUE(port.JobOpen());
    EXPECT_THROW(port.EndJob(), AppError);
    EXPECT_FALSE(port.JobOpen());
}
