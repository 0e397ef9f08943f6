/*
 * Runs real CUPS test queues and checks four things: the default resolution each queue reports,
 * that a drawn page lands on the sheet at its millimetre position, that a refused or unknown queue
 * raises an AppError with a fixed message prefix, and that QtPrinterPort reports the printer's
 * margins to the dot. Each test first calls REQUIRE_TEST_QUEUES. Page positions are measured by
 * rendering the job's returned PDF at 180 dpi and taking the bounds of its ink.
 */
#include "base/AppError.h"
#include "PrintPages.h"
#include "TestSupport.h"
#include "printing/PrinterInfo.h"
#include "ui/CupsJobs.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cmath>

TEST(PrintCups, DefaultResolutionIsThePrintersOwn) {
    REQUIRE_TEST_QUEUES();
    const struct {
        QString queue;
        int dpi;
    } cases[] = {{kQueue180, 180}, {kQueue360, 360}, {QStringLiteral("Tobaro_NoSuchPrinter"), 0}};
    for (const auto& c : cases) EXPECT_EQ(CupsDefaultResolution(c.queue), c.dpi) << c.queue.toStdString();
}

// A square drawn with a plain painter, 20 mm from the sheet's left edge and 30 mm from its top,
// comes back from the printer at those millimetres, whatever the printer's resolution.
TEST(PrintCups, PageReachesTheSheetUnscaled) {
    REQUIRE_TEST_QUEUES();
    for (const QString& queue : {kQueue180, kQueue360}) {
        SCOPED_TRACE(queue.toStdString());
        const int dpi = CupsDefaultResolution(queue);
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
        // This printer is built only to read the queue's page layout (sheet and margins), which
        // the PDF printer below copies.
        QPrinter layout(info, QPrinter::HighResolution);
        layout.setPageSize(info.defaultPageSize());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter page(QPrinter::HighResolution);
        page.setOutputFormat(QPrinter::PdfFormat);
        page.setOutputFileName(pdf);
        // The PDF uses the queue's own resolution, so dots() converts millimetres straight into
        // this page's device pixels.
        page.setResolution(dpi);
        page.setPageLayout(layout.pageLayout());
        // Painter coordinates start at the printable area's top-left. Subtracting it places the
        // rectangle relative to the sheet's edge instead.
        const QPoint printable = page.pageRect(QPrinter::DevicePixel).topLeft().toPoint();
        // Rounds to the nearest dot, e.g. 20 mm at 360 dpi is 20 * 360 / 25.4 = 283.46, which
        // becomes 283.
        auto dots = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
        {
            QPainter painter(&page);
            // A 10 x 5 mm block whose top-left corner is at 20 mm, 30 mm.
            painter.fillRect(QRect(QPoint(dots(20), dots(30)) - printable, QSize(dots(10), dots(5))), Qt::black);
        }

        const int job = CupsSubmitPage(queue, pdf, QStringLiteral("トバロ領収書_PRINTER-SPOOL"),
                                       layout.pageLayout().pageSize().key());
        const QString printed = WaitForJobPdf(job);
        ASSERT_FALSE(printed.isEmpty()) << "no PDF for job " << job;
        const QImage sheet = RenderPdfPage(printed, 180);
        // At 180 dpi, 414 pt is 414 * 2.5 = 1035 dots and 800 pt is 2000 dots.
        ASSERT_EQ(sheet.size(), QSize(1035, 2000));  // the whole 414 x 800 pt sheet

        const QRect ink = InkBounds(sheet, sheet.rect());
        auto at180 = [](double mm) { return mm * 180 / 25.4; };
        // Each edge may be off by at most one dot. For example, 20 mm at 180 dpi is 141.7 dots.
        EXPECT_LE(std::abs(ink.left() - at180(20)), 1.0) << ink.left();
        EXPECT_LE(std::abs(ink.top() - at180(30)), 1.0) << ink.top();
        // QRect's right and bottom are inclusive, hence the +1. The block's far edges are 20 + 10
        // = 30 mm and 30 + 5 = 35 mm.
        EXPECT_LE(std::abs(ink.right() + 1 - at180(30)), 1.0) << ink.right();
        EXPECT_LE(std::abs(ink.bottom() + 1 - at180(35)), 1.0) << ink.bottom();
    }
}

TEST(PrintCups, RefusedJobIsReported) {
    REQUIRE_TEST_QUEUES();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPrinter page(QPrinter::HighResolution);
        page.setOutputFormat(QPrinter::PdfFormat);
        page.setOutputFileName(pdf);
        QPainter painter(&page);
    }
    for (const QString& queue : {QStringLiteral("Tobaro_Refusing"), QStringLiteral("Tobaro_NoSuchPrinter")}) {
        try {
            // An empty page size key; a job that gets through to either queue counts as a failure.
            CupsSubmitPage(queue, pdf, QStringLiteral("title"), QString());
            ADD_FAILURE() << "accepted by " << queue.toStdString();
        } catch (const AppError& e) {
            // Only the prefix is checked: the queue's name, a CRLF and the opening parenthesis.
            // The text after that is left free.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした\r\n(").arg(queue)))
                << e.message().toStdString();
        }
    }
}

// "印刷情報" reports the printable area that the printer's description gives for its sheet, to the
// dot: a 9-pt bottom margin is 45 dots at 360 dpi, whatever margins Qt started the page with.
TEST(PrintCups, MarginsAreThePrintersOwnToTheDot) {
    REQUIRE_TEST_QUEUES();
    const struct {
        QString queue;
        int left, top, right, bottom;
        const char* bottomLine;
    } cases[] = {
        {kQueue180, 30, 40, 45, 60, "下余白 = 8.47 mm"},          // 12, 16, 18 and 24 pt
        {kQueue360Bottom9, 60, 80, 90, 45, "下余白 = 3.18 mm"},  // 12, 16, 18 and 9 pt
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        QtPrinterPort port;
        port.SelectPrinter(c.queue);
        const PrinterDevice d = port.Device();
        EXPECT_EQ(d.physicalOffsetX, c.left);
        EXPECT_EQ(d.physicalOffsetY, c.top);
        // The right and bottom margins are derived as whatever is left of the sheet past the
        // offset and the printable extent.
        EXPECT_EQ(d.physicalWidth - d.horzRes - d.physicalOffsetX, c.right);
        EXPECT_EQ(d.physicalHeight - d.vertRes - d.physicalOffsetY, c.bottom);
        // The info text is split on CRLF and must contain this exact line. 24 pt is 24 / 72 * 25.4
        // = 8.47 mm, and 9 pt is 3.18 mm.
        EXPECT_TRUE(PrinterInfoText(c.queue, d).split(QStringLiteral("\r\n")).contains(QString::fromUtf8(c.bottomLine)))
            << PrinterInfoText(c.queue, d).toStdString();
    }
}
