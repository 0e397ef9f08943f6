#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "PrintPages.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString kFace = QStringLiteral("IPAGothic");
const QString kScan = QStringLiteral("forms/receipt_146x103.jpg");
const QString kLayout = QStringLiteral("forms/receipt_146x103.txt");
// Cover offsets of whole dots at 180 and 360 dpi: 18 and -9 dots at 180.
const double kCoverX = 2.54, kCoverY = -1.27;
const QPoint kCoverDots(18, -9);

QRect Dots180(double left, double top, double right, double bottom) {
    const auto d = [](double mm) { return qRound(mm * 180 / 25.4); };
    return QRect(QPoint(d(left), d(top)), QPoint(d(right), d(bottom)));
}

// A receipt typed on the 146 x 103 sample form and printed by the program's own print run on
// the test printers. The form's scan is blank paper here, so that the preview shows exactly
// what the print run draws.
struct ReceiptOnPaper : ::testing::Test {
    TestSession t;
    WorkingDirectory cwd{t.dir.path()};
    QtPrinterPort port;

    void SetUp() override {
        REQUIRE_TEST_QUEUES();
        PutSampleForms(t.dir.path());
        QImage blank(QImage(t.Path(kScan)).size(), QImage::Format_RGB888);
        blank.fill(Qt::white);
        ASSERT_TRUE(blank.save(t.Path(kScan), "JPG", 95));
        // The layout with cover offsets and a solid line four dots wide, 100 mm down.
        QFile layout(t.Path(kLayout));
        ASSERT_TRUE(layout.open(QIODevice::Append));
        layout.write("[COV-X],2.54\r\n[COV-Y],-1.27\r\n[LINE],2\r\n[LINE_2-PEN],4\r\n[LINE_2-STYLE],0\r\n"
                     "[LINE_2-X1],12\r\n[LINE_2-Y1],100\r\n[LINE_2-X2],60\r\n[LINE_2-Y2],100\r\n");
        layout.close();

        t.session.printer = &port;
        RegisterHandlers(t.session);
        ASSERT_TRUE(RunStartUp(t.session));
        t.session.preview.Surface().SetFontFace(kFace);
        port.Page().SetFontFace(kFace);
        FillSampleReceipt(t.controls);
        t.controls.SetText(QStringLiteral("Edit3"), QStringLiteral("お品代として"));
    }

    // Prints on `queue`, chosen in the printer list as the user does; the sheet at 180 dpi.
    QImage PrintOn(const QString& queue) {
        t.controls.Activate(QStringLiteral("ComboBox1"), t.controls.Items(QStringLiteral("ComboBox1")).indexOf(queue));
        const int before = port.LastJobId();
        if (!Guarded(t.dialogs, [&] { t.controls.Click(QStringLiteral("Button11")); })) return {};
        if (port.LastJobId() == before) return {};
        const QString pdf = WaitForJobPdf(port.LastJobId());
        return pdf.isEmpty() ? QImage() : RenderPdfPage(pdf, 180);
    }
};

}  // namespace

TEST_F(ReceiptOnPaper, InkLandsAtTheLayoutsMillimetresAtAnyResolution) {
    t.controls.Click(QStringLiteral("Button8"));
    const QImage preview = t.session.preview.Image().convertToFormat(QImage::Format_Grayscale8);

    // Regions of the form, in its millimetres, around one item each, and the corner of the ink
    // that the item's position fixes.
    const struct {
        const char* item;
        QRect region;
        int edges;
    } items[] = {
        {"addressee", Dots180(10, 27, 75, 35.5), kTopLeft},
        // the amount begins with "¥", whose left side bearing is the face's own
        {"amount", Dots180(26, 42, 80, 52), kTop},
        {"proviso", Dots180(19, 56, 75, 62), kTopLeft},
        {"slip number", Dots180(109, 9, 146, 15), kTopLeft},
        {"year", Dots180(100, 18, 116.5, 24), kBottomRight},
        {"day", Dots180(125.5, 18, 133.5, 24), kBottomRight},
        {"line", Dots180(5, 99, 70, 101), kAllEdges},
    };

    for (const QString& queue : {kQueue180, kQueue360}) {
        SCOPED_TRACE(queue.toStdString());
        const QImage sheet = PrintOn(queue);
        ASSERT_EQ(sheet.size(), QSize(1035, 2000)) << t.dialogs.Texts().join(u'\n').toStdString();
        EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書を印刷しました"));

        for (const auto& item : items) {
            SCOPED_TRACE(item.item);
            const QRect want = InkBounds(preview, item.region);
            ASSERT_FALSE(want.isEmpty());
            // On paper the cover offsets move every item; the physical offsets do not show.
            EXPECT_TRUE(WithinOneDot(InkBounds(sheet, item.region.translated(kCoverDots)), want.translated(kCoverDots),
                                     item.edges));
        }

        // The line against its millimetres alone: 100 mm down, from 12 to 60 mm, pen 4 dots.
        const QRect line = InkBounds(sheet, items[6].region.translated(kCoverDots));
        const double cap = 2.0 * 180 / port.Device().logPixelsX;
        EXPECT_NEAR((line.top() + line.bottom() + 1) / 2.0, (100 + kCoverY) * 180 / 25.4, 1.0);
        EXPECT_NEAR(line.left(), (12 + kCoverX) * 180 / 25.4 - cap, 1.0);
        EXPECT_NEAR(line.right() + 1, (60 + kCoverX) * 180 / 25.4 + cap, 1.0);
    }
}

TEST_F(ReceiptOnPaper, FailedRunSendsNothingAndLeavesTheSwitchesAtRest) {
    t.controls.Activate(QStringLiteral("ComboBox1"), t.controls.Items(QStringLiteral("ComboBox1")).indexOf(kQueue180));
    t.controls.SetChecked(QStringLiteral("CheckBox1"), true);
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("99999999999"));
    const QList<int> jobs = JobIds(kQueue180);

    EXPECT_FALSE(Guarded(t.dialogs, [&] { t.controls.Click(QStringLiteral("Button11")); }));

    EXPECT_EQ(JobIds(kQueue180), jobs);
    EXPECT_FALSE(port.JobOpen());
    EXPECT_EQ(t.session.render.PrintingFlag, kPreviewSurface);
    EXPECT_EQ(t.session.render.TextFramesFlag, 1);
}
