#include "printing/PrinterJobs.h"
#include "PrintPages.h"
#include "render/PainterSurface.h"
#include "render/Primitives.h"
#include "TestSupport.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

const QString kFace = QStringLiteral("IPAGothic");

// Receipt items in layout millimetres, moved by (dx, dy).
void DrawItems(RenderContext& c, double dx, double dy) {
    DrawTextAt(c, QStringLiteral("山田太郎"), 12 + dx, 28.5 + dy, 6);
    DrawTextAt(c, QStringLiteral("\\12,345-"), 28 + dx, 43 + dy, 8);
    DrawTextRightAt(c, QStringLiteral("2024"), 116 + dx, 23 + dy, 4);
    DrawLine(c, 4, 0, 12 + dx, 100 + dy, 60 + dx, 100 + dy);
}

// Millimetres from the sheet's corner to dots at 180 dpi.
QRect Dots180(double left, double top, double right, double bottom) {
    const auto d = [](double mm) { return qRound(mm * 180 / 25.4); };
    return QRect(QPoint(d(left), d(top)), QPoint(d(right), d(bottom)));
}

// The items as the preview draws them, on a blank sheet at 180 dpi, at the positions that
// the cover offsets give them on paper.
QImage PreviewOfItems(double coverX, double coverY) {
    QImage sheet(1035, 2000, QImage::Format_RGB888);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    PainterSurface surface(&painter);
    surface.SetFontFace(kFace);
    RenderContext context;
    context.preview = &surface;
    DrawItems(context, coverX, coverY);
    painter.end();
    return sheet.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace

// The page of a print run reaches the sheet with every item at its layout millimetres, the
// cover offsets added: where the preview shows it, within one dot, at 180 and at 360 dpi.
TEST(PrintPage, ItemsLandWhereThePreviewShowsThem) {
    REQUIRE_TEST_QUEUES();
    const double coverX = 2, coverY = -1;
    const QImage preview = PreviewOfItems(coverX, coverY);

    for (const QString& queue : {kQueue180, kQueue360}) {
        SCOPED_TRACE(queue.toStdString());
        TestSession t;
        QtPrinterPort port;
        port.Page().SetFontFace(kFace);
        t.session.printer = &port;
        t.session.render.cover = {coverX, coverY};
        t.controls.SetText(QStringLiteral("ComboBox1"), queue);
        RunPrintJob(t.session, {QStringLiteral("トバロ領収書_PRINTER-SPOOL"), QString(), QString(), true},
                    [&] { DrawItems(t.session.render, 0, 0); });

        const QString pdf = WaitForJobPdf(port.LastJobId());
        ASSERT_FALSE(pdf.isEmpty());
        const QImage sheet = RenderPdfPage(pdf, 180);
        ASSERT_EQ(sheet.size(), QSize(1035, 2000));

        const struct {
            QRect region;
            int edges;
        } items[] = {
            {Dots180(10 + coverX, 26 + coverY, 60 + coverX, 36 + coverY), kTopLeft},        // addressee
            {Dots180(26 + coverX, 41 + coverY, 80 + coverX, 53 + coverY), kTopLeft},        // amount
            {Dots180(100 + coverX, 21 + coverY, 118 + coverX, 29 + coverY), kBottomRight},  // year
            {Dots180(5 + coverX, 97 + coverY, 70 + coverX, 103 + coverY), kAllEdges},       // line
        };
        for (const auto& item : items) {
            const QRect want = InkBounds(preview, item.region);
            ASSERT_FALSE(want.isEmpty());
            EXPECT_TRUE(WithinOneDot(InkBounds(sheet, item.region), want, item.edges));
        }

        // The line, four dots wide, measured against its millimetres alone.
        const QRect line = InkBounds(sheet, items[3].region);
        const double cap = 2.0 * 180 / port.Device().logPixelsX;  // half the pen beyond each end
        EXPECT_NEAR((line.top() + line.bottom() + 1) / 2.0, (100 + coverY) * 180 / 25.4, 1.0);
        EXPECT_NEAR(line.left(), (12 + coverX) * 180 / 25.4 - cap, 1.0);
        EXPECT_NEAR(line.right() + 1, (60 + coverX) * 180 / 25.4 + cap, 1.0);
    }
}
