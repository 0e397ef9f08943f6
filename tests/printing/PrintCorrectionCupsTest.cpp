#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "PrintPages.h"
#include "printing/PrintCorrection.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/PrintCorrectionDialog.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

const QString kScan = QStringLiteral("forms/receipt_146x103.jpg");
const QString kLayout = QStringLiteral("forms/receipt_146x103.txt");
const double kCoverX = 2.54, kCoverY = -1.27;

// Marks spread over the whole printable sheet: at each, a horizontal stroke right of the point
// and a vertical stroke below it, 4 dots wide, that do not touch.
const double kMarkXs[] = {15, 70, 120};
const double kMarkYs[] = {15, 95, 180, 265};
constexpr double kGapMm = 2, kStrokeMm = 6;

// A receipt on the 146 x 103 sample form whose layout draws those marks as free lines, printed
// by the program's own print run on the test printers.
struct CorrectedOnPaper : ::testing::Test {
    TestSession t;
    WorkingDirectory cwd{t.dir.path()};
    QtPrinterPort port;

    void SetUp() override {
        REQUIRE_TEST_QUEUES();
        PutSampleForms(t.dir.path());
        // A blank form as long as the marks reach and, with its cover offset, no wider than the
        // passbook sheet, so that it prints on that sheet.
        QImage blank(1000, 2000, QImage::Format_RGB888);
        blank.fill(Qt::white);
        ASSERT_TRUE(blank.save(t.Path(kScan), "JPG", 95));
        // The form's own items switched off, so that only the marks print.
        QByteArray lines = "[ATENA],0\r\n[KATAGAKI],0\r\n[MONEY],0\r\n[TADASI],0\r\n[DATE],0\r\n[FORMNO],0\r\n"
                           "[VENDOR],0\r\n[NAME],0\r\n[POSTCODE],0\r\n[ADDRESS],0\r\n[TEL],0\r\n[FAX],0\r\n"
                           "[GTAX],0\r\n[RTAX],0\r\n[INVOICENO],0\r\n[TEXT],0\r\n"
                           "[COV-X],2.54\r\n[COV-Y],-1.27\r\n[LINE],24\r\n";
        int n = 0;
        const auto line = [&](double x1, double y1, double x2, double y2) {
            ++n;
            lines += QStringLiteral("[LINE_%1-PEN],4\r\n[LINE_%1-STYLE],0\r\n[LINE_%1-X1],%2\r\n[LINE_%1-Y1],%3\r\n"
                                    "[LINE_%1-X2],%4\r\n[LINE_%1-Y2],%5\r\n")
                         .arg(n).arg(x1).arg(y1).arg(x2).arg(y2).toUtf8();
        };
        for (double x : kMarkXs)
            for (double y : kMarkYs) {
                line(x + kGapMm, y, x + kGapMm + kStrokeMm, y);
                line(x, y + kGapMm, x, y + kGapMm + kStrokeMm);
            }
        QFile layout(t.Path(kLayout));
        ASSERT_TRUE(layout.open(QIODevice::Append));
        layout.write(lines);
        layout.close();

        PutQuietSettings(t.dir.path());
        t.session.printer = &port;
        t.session.settingsPath = t.Path(QStringLiteral("Tobaro_RH.ini"));
        RegisterHandlers(t.session);
        ASSERT_TRUE(RunStartUp(t.session));
        port.Page().SetFontFace(QStringLiteral("IPAGothic"));
    }

    QString PaperName() const { return t.session.papers[t.session.SelectedPaper()].displayName; }

    void ChoosePrinter(const QString& queue) {
        t.controls.Activate(QStringLiteral("ComboBox1"), t.controls.Items(QStringLiteral("ComboBox1")).indexOf(queue));
    }

    // Prints the receipt on `queue` and reads the sheet back at the printer's own resolution.
    QImage PrintOn(const QString& queue, const QString& trigger = QStringLiteral("Button11")) {
        ChoosePrinter(queue);
        const int before = port.LastJobId();
        if (!Guarded(t.dialogs, [&] { t.controls.Click(trigger); })) return {};
        if (port.LastJobId() == before) return {};
        const QString pdf = WaitForJobPdf(port.LastJobId());
        return pdf.isEmpty() ? QImage() : RenderPdfPage(pdf, port.Device().logPixelsX);
    }

    // Centres of the strokes of every mark, in dots of the sheet: x of the vertical stroke, y of
    // the horizontal one. Looked for `reach` dots around where the layout alone puts them.
    static std::vector<QPointF> MarkCentres(const QImage& sheet, int dpi) {
        const auto dots = [dpi](double mm) { return int(std::lround(mm * dpi / 25.4)); };
        const int reach = dots(5);
        std::vector<QPointF> centres;
        for (double x : kMarkXs)
            for (double y : kMarkYs) {
                // The middle of each stroke, away from its ends.
                const QRect vertical(QPoint(dots(x + kCoverX) - reach, dots(y + kCoverY + kGapMm + 2)),
                                     QPoint(dots(x + kCoverX) + reach, dots(y + kCoverY + kGapMm + 4)));
                const QRect horizontal(QPoint(dots(x + kCoverX + kGapMm + 2), dots(y + kCoverY) - reach),
                                       QPoint(dots(x + kCoverX + kGapMm + 4), dots(y + kCoverY) + reach));
                const QRect v = InkBounds(sheet, vertical), h = InkBounds(sheet, horizontal);
                centres.push_back(QPointF(v.isEmpty() ? -1 : (v.left() + v.right() + 1) / 2.0,
                                          h.isEmpty() ? -1 : (h.top() + h.bottom() + 1) / 2.0));
            }
        return centres;
    }

    // Where the marks belong: the layout's millimetres with the cover offsets and `c`.
    static std::vector<QPointF> MarkTargets(int dpi, const PrintCorrection& c) {
        std::vector<QPointF> targets;
        for (double x : kMarkXs)
            for (double y : kMarkYs)
                targets.push_back(QPointF(((x + kCoverX) * (1 + c.scaleX / 100) + c.offsetX) * dpi / 25.4,
                                          ((y + kCoverY) * (1 + c.scaleY / 100) + c.offsetY) * dpi / 25.4));
        return targets;
    }
};

// Every mark within one dot of where it belongs; its index and both positions otherwise.
::testing::AssertionResult MarksAt(const std::vector<QPointF>& got, const std::vector<QPointF>& want) {
    for (size_t i = 0; i < got.size(); ++i)
        if (std::abs(got[i].x() - want[i].x()) > 1 || std::abs(got[i].y() - want[i].y()) > 1)
            return ::testing::AssertionFailure() << "mark " << i << " at (" << got[i].x() << ", " << got[i].y()
                                                 << "), expected (" << want[i].x() << ", " << want[i].y() << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(CorrectedOnPaper, InkMovesByTheCorrectionOfItsOwnPrinterOnly) {
    const PrintCorrection correction{1.5, -0.8, 0.5, -0.3};
    const QString queues[] = {kQueue180, kQueue360};
    const int dpis[] = {180, 360};

    std::vector<QPointF> before[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(queues[i].toStdString());
        const QImage sheet = PrintOn(queues[i]);
        ASSERT_FALSE(sheet.isNull()) << t.dialogs.Texts().join(u'\n').toStdString();
        before[i] = MarkCentres(sheet, dpis[i]);
        EXPECT_TRUE(MarksAt(before[i], MarkTargets(dpis[i], {})));
    }

    // The correction typed for the 180 dpi printer: its marks move, the other printer's stay.
    ChoosePrinter(kQueue180);
    SaveCorrection(t.session, FormatCorrection(correction));
    {
        const QImage sheet = PrintOn(kQueue180);
        ASSERT_FALSE(sheet.isNull());
        const std::vector<QPointF> after = MarkCentres(sheet, 180);
        EXPECT_TRUE(MarksAt(after, MarkTargets(180, correction)));
        std::vector<QPointF> moved = before[0];
        const std::vector<QPointF> plain = MarkTargets(180, {}), corrected = MarkTargets(180, correction);
        for (size_t i = 0; i < moved.size(); ++i) moved[i] += corrected[i] - plain[i];
        EXPECT_TRUE(MarksAt(after, moved));
    }
    {
        const QImage sheet = PrintOn(kQueue360);
        ASSERT_FALSE(sheet.isNull());
        EXPECT_EQ(MarkCentres(sheet, 360), before[1]);
    }

    // And the same correction for the 360 dpi printer.
    ChoosePrinter(kQueue360);
    SaveCorrection(t.session, FormatCorrection(correction));
    {
        const QImage sheet = PrintOn(kQueue360);
        ASSERT_FALSE(sheet.isNull());
        EXPECT_TRUE(MarksAt(MarkCentres(sheet, 360), MarkTargets(360, correction)));
    }
    EXPECT_EQ(ReadCorrection(t.session.settingsPath, kQueue360, PaperName()), correction);
    EXPECT_EQ(ReadCorrection(t.session.settingsPath, kQueue180, PaperName()), correction);
    EXPECT_EQ(ReadCorrection(t.session.settingsPath, kQueue180, t.session.papers[1].displayName), PrintCorrection{});
}

// The dialog's "テスト印字" prints the sheet with the typed values; "保存" stores them.
TEST_F(CorrectedOnPaper, DialogPrintsTheTestSheetAndStoresTheValues) {
    ChoosePrinter(kQueue180);
    PrintCorrectionDialog dialog(t.session, CurrentCorrectionTarget(t.session), CurrentCorrection(t.session), PrintMethod{});
    dialog.findChild<QLineEdit*>(QStringLiteral("CorrectionOffsetX"))->setText(QStringLiteral("1.5"));
    dialog.findChild<QLineEdit*>(QStringLiteral("CorrectionOffsetY"))->setText(QStringLiteral("-0.8"));
    const int before = port.LastJobId();
    dialog.findChild<QPushButton*>(QStringLiteral("CorrectionTestPrint"))->click();
    ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join(u'\n').toStdString();
    ASSERT_NE(port.LastJobId(), before);
    const QString pdf = WaitForJobPdf(port.LastJobId());
    ASSERT_FALSE(pdf.isEmpty());
    const QImage sheet = RenderPdfPage(pdf, 180);
    ASSERT_FALSE(sheet.isNull());
    if (!qEnvironmentVariableIsEmpty("TOBARO_KEEP_TEST_SHEET")) sheet.save(qEnvironmentVariable("TOBARO_KEEP_TEST_SHEET"));
    // Not stored by a test print.
    EXPECT_EQ(CurrentCorrection(t.session), PrintCorrection{});

    // The top ruler's 50 mm tick: a vertical stroke from 10 mm down, moved by cover and correction.
    const double x = (50 + kCoverX + 1.5) * 180 / 25.4, y = (10 + kCoverY - 0.8) * 180 / 25.4;
    const QRect tick = InkBounds(sheet, QRect(int(x) - 4, int(y) + 4, 9, 10));
    ASSERT_FALSE(tick.isEmpty());
    EXPECT_NEAR((tick.left() + tick.right() + 1) / 2.0, x, 1.0);

    // The printer's method is stored with the values, and not at all when a value is bad.
    dialog.findChild<QComboBox*>(QStringLiteral("PrintMethod"))->setCurrentIndex(1);
    dialog.findChild<QComboBox*>(QStringLiteral("EscpResolution"))->setCurrentIndex(1);
    dialog.findChild<QCheckBox*>(QStringLiteral("EscpPrinterFont"))->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("CorrectionScaleY"))->setText(QStringLiteral("abc"));
    dialog.findChild<QPushButton*>(QStringLiteral("CorrectionSave"))->click();
    EXPECT_EQ(ReadPrintMethod(t.session.settingsPath, kQueue180), PrintMethod{});
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.startsWith(QStringLiteral("上下の倍率の値が数値ではありません")));
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(CurrentCorrection(t.session), PrintCorrection{});
    dialog.findChild<QLineEdit*>(QStringLiteral("CorrectionScaleY"))->setText(QStringLiteral("-0.3"));
    dialog.findChild<QPushButton*>(QStringLiteral("CorrectionSave"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentCorrection(t.session), (PrintCorrection{1.5, -0.8, 0, -0.3}));
    EXPECT_EQ(ReadPrintMethod(t.session.settingsPath, kQueue180), (PrintMethod{true, 360, {}, true}));
}
