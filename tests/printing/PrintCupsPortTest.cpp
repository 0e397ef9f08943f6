/*
 * Holds the CUPS printer port to the Qt one on the same test queues. Both must list the same
 * printers, start on the same default, report equal device fields, and ink the same dots when a
 * sample page is printed and its job's PDF rendered back. The CUPS port's failures are checked by
 * message for a refusing queue, an unknown printer and the print dialog. An aborted job must leave
 * the queue's jobs as they were.
 */
#include "base/AppError.h"
#include "PrintPages.h"
#include "printing/PrinterSelection.h"
#include "ui/CupsPrinterPort.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The port without widgets must give the command-line program the very dots the window prints.

namespace {

// The queue that FailuresNameThePrinter expects to refuse a job.
const QString kRefusing = QStringLiteral("Tobaro_Refusing");

// Pairs each device field with its name, so that a mismatch reports which field differs.
std::vector<std::pair<std::string, int>> Fields(const PrinterDevice& d) {
    return {{"logPixelsX", d.logPixelsX},           {"logPixelsY", d.logPixelsY},
            {"physicalOffsetX", d.physicalOffsetX}, {"physicalOffsetY", d.physicalOffsetY},
            {"physicalWidth", d.physicalWidth},     {"physicalHeight", d.physicalHeight},
            {"horzRes", d.horzRes},                 {"vertRes", d.vertRes},
            {"colour", d.colour}};
}

// Sets `variable` for the life of the guard, the way a user's shell would.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const QByteArray& value)
        : variable_(variable), old_(qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt) {
        qputenv(variable, value);
    }
    ~ScopedEnv() {
        if (old_)
            qputenv(variable_, *old_);
        else
            qunsetenv(variable_);
    }

private:
    const char* variable_;
    std::optional<QByteArray> old_;
};

// A few frames, one of them on the printable area's far corner, and a text.
void DrawSamplePage(PrinterPort& port) {
    // Sizes come from the device, with one inch being logPixelsX dots, so the page keeps its
    // proportions at each resolution. The second frame ends at horzRes, vertRes.
    const PrinterDevice device = port.Device();
    DrawingSurface& page = port.Page();
    page.SetPenWidth(device.logPixelsX / 90);
    page.SetBrushClear();
    page.Rectangle(10, 10, device.logPixelsX, device.logPixelsY / 2);
    page.Rectangle(device.horzRes - device.logPixelsX, device.vertRes - device.logPixelsY / 3, device.horzRes,
                   device.vertRes);
    page.SetFontFace(QStringLiteral("IPAGothic"));
    page.SetFontCellHeight(device.logPixelsY / 6);
    page.TextOut(device.logPixelsX / 2, device.logPixelsY, QStringLiteral("領収書 No.123"));
}

// The job's page as it comes back from the queue, at the queue's own resolution.
template <typename Port>
QImage PrintedSample(Port& port, const QString& queue) {
    port.SelectPrinter(queue);
    port.SetJobTitle(QStringLiteral("トバロ領収書_PRINTER-SPOOL"));
    port.BeginJob();
    DrawSamplePage(port);
    port.EndJob();
    const QString pdf = WaitForJobPdf(port.LastJobId());
    // Rendered at logPixelsX, so one pixel is one printer dot and the two ports' images compare
    // dot for dot.
    return pdf.isEmpty() ? QImage() : RenderPdfPage(pdf, port.Device().logPixelsX);
}

// The AppError's message, or a fixed text when the step throws none.
QString FailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& e) {
        return e.message();
    }
    return QStringLiteral("no AppError");
}

}  // namespace

TEST(PrintCupsPort, SeesThePrintersAsTheWindowsPortDoes) {
    REQUIRE_TEST_QUEUES();
    CupsPrinterPort cups;
    QtPrinterPort qt;
    EXPECT_EQ(cups.PrinterNames(), qt.PrinterNames());
    EXPECT_EQ(cups.CurrentPrinterName(), qt.CurrentPrinterName());

    for (const QString& queue : {kQueue180, kQueue360, kQueue360Bottom9, kRefusing}) {
        SCOPED_TRACE(queue.toStdString());
        cups.SelectPrinter(queue);
        qt.SelectPrinter(queue);
        EXPECT_EQ(cups.CurrentPrinterName(), qt.CurrentPrinterName());
        EXPECT_EQ(Fields(cups.Device()), Fields(qt.Device()));
    }
}

// The system's default printer, as a user names it for their own session, is the first current one.
TEST(PrintCupsPort, StartsOnTheSystemsDefaultPrinter) {
    REQUIRE_TEST_QUEUES();
    // The default printer is chosen through the PRINTER variable, which both ports must honour.
    const ScopedEnv printer("PRINTER", kQueue360Bottom9.toUtf8());
    CupsPrinterPort cups;
    QtPrinterPort qt;
    EXPECT_EQ(cups.CurrentPrinterName(), kQueue360Bottom9);
    EXPECT_EQ(cups.CurrentPrinterName(), qt.CurrentPrinterName());
    EXPECT_EQ(Fields(cups.Device()), Fields(qt.Device()));
}

// The same drawing through both ports inks the same dots of the sheet, also where the bottom
// margin is no whole number of dots.
TEST(PrintCupsPort, PageInksTheSameDotsAsTheWindowsPort) {
    REQUIRE_TEST_QUEUES();
    CupsPrinterPort cups;
    QtPrinterPort qt;
    for (const QString& queue : {kQueue360Bottom9, kQueue180}) {
        SCOPED_TRACE(queue.toStdString());
        const QImage fromCups = PrintedSample(cups, queue);
        const QImage fromQt = PrintedSample(qt, queue);
        ASSERT_FALSE(fromCups.isNull());
        ASSERT_FALSE(fromQt.isNull());
        ASSERT_EQ(fromCups.size(), fromQt.size());

        const int inch = cups.Device().logPixelsX;
        const QRect sheet = fromQt.rect();
        // The whole sheet, then one area around each drawn item, so that a shift in any one of
        // them is reported on its own.
        const QRect areas[] = {
            sheet,
            QRect(0, 0, inch * 2, inch * 3 / 4),                                            // the first frame
            QRect(0, inch, sheet.width(), inch / 2),                                         // the text
            QRect(sheet.right() - inch * 3 / 2, sheet.bottom() - inch, inch * 3 / 2, inch),  // the far frame
        };
        for (const QRect& area : areas) {
            SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString());
            const QRect want = InkBounds(fromQt, area);
            ASSERT_FALSE(want.isEmpty());
            // Ink bounds may differ by at most one dot.
            EXPECT_TRUE(WithinOneDot(InkBounds(fromCups, area), want));
        }
    }
}

TEST(PrintCupsPort, FailuresNameThePrinter) {
    REQUIRE_TEST_QUEUES();
    CupsPrinterPort port;

    port.SelectPrinter(kRefusing);
    port.BeginJob();
    port.Page().TextOut(0, 0, QStringLiteral("拒否"));
    const QString refused = FailureOf([&] { port.EndJob(); });
    EXPECT_TRUE(refused.startsWith(QStringLiteral("プリンタ「Tobaro_Refusing」が印刷を受け付けませんでした"))) << refused.toStdString();
    // A refused job still closes.
    EXPECT_FALSE(port.JobOpen());

    const QString unknown = QStringLiteral("Tobaro_NoSuchPrinter");
    EXPECT_EQ(FailureOf([&] { port.SelectPrinter(unknown); }), PrinterNotFoundMessage(unknown));
    EXPECT_EQ(port.CurrentPrinterName(), kRefusing);  // the printer in use stays

    // The widget-free port has no dialog, and says so.
    EXPECT_EQ(FailureOf([&] { port.ChoosePrinterInDialog(); }), QStringLiteral("印刷ダイアログはこのプログラムでは使えません"));
}

TEST(PrintCupsPort, AbortedJobSendsNothing) {
    REQUIRE_TEST_QUEUES();
    CupsPrinterPort port;
    port.SelectPrinter(kQueue180);
    const QList<int> before = JobIds(kQueue180);
    port.BeginJob();
    port.Page().TextOut(0, 0, QStringLiteral("途中"));
    port.AbortJob();
    EXPECT_FALSE(port.JobOpen());
    EXPECT_EQ(JobIds(kQueue180), before);
    // No job reached the queue, so no job id was recorded.
    EXPECT_EQ(port.LastJobId(), 0);
}
