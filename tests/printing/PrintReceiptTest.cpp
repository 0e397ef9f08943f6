#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "PrintPages.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "render/PainterSurface.h"
#include "session/LoadLayout.h"
#include "session/PaperImage.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <cmath>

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
        PutQuietSettings(t.dir.path());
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
        // The form with its cover offset is wider than the 146 mm passbook sheet: a custom sheet
        // holds it.
        ASSERT_FALSE(sheet.isNull()) << t.dialogs.Texts().join(u'\n').toStdString();
        EXPECT_GE(sheet.width(), qRound((t.session.pictWidth * 25.4 / 180 + kCoverX) * 180 / 25.4));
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

namespace {

const QString kDeliveryScan = QStringLiteral("forms/delivery_200x120.jpg");
const QString kDeliveryLayout = QStringLiteral("forms/delivery_200x120.txt");

// Where the ink of `character` lands on a sheet printed at `dpi` and read back at 180 dpi, by the
// rule of the boxes alone: the cell's left edge half the character's width left of x, that width
// measured at a font Trunc(h) dots high and taken as millimetres; its top Trunc(h)/2 above y.
QRect RuleInk(QChar character, double x, double y, double h, int dpi, QPointF cover) {
    PainterSurface measure;
    measure.SetFontFace(kFace);
    const int t = int(std::trunc(h));
    measure.SetFontCellHeight(t);
    const int w = measure.TextWidth(QString(character));
    const auto dots = [dpi](double mm) { return int(std::trunc(mm * dpi / 25.4 + 0.5)); };
    const QPoint cell(dots(x - w / 2.0 + cover.x()), dots(y - t / 2.0 + cover.y()));
    const int height = dots(h);

    // The glyph alone on white paper at the printer's dots, with the patch's corner on an even dot
    // so that halving it keeps the sheet's grid.
    const QPoint corner = cell - QPoint(height, height);
    const QPoint even(corner.x() & ~1, corner.y() & ~1);
    QImage patch(height * 4, height * 4, QImage::Format_RGB888);
    patch.fill(Qt::white);
    {
        QPainter painter(&patch);
        PainterSurface glyph(&painter);
        glyph.SetFontFace(kFace);
        glyph.SetBrushClear();
        glyph.SetFontCellHeight(height);
        glyph.TextOut(cell.x() - even.x(), cell.y() - even.y(), QString(character));
    }
    const int scale = dpi / 180;
    const QImage read = patch.scaled(patch.size() / scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    const QRect ink = InkBounds(read, read.rect());
    return ink.translated(even / scale);
}

// A delivery slip typed on the larger sample form, selected in the paper selector, and printed
// by the program's own print run. The scan is blank paper, as for the receipt.
struct DeliveryOnPaper : ::testing::Test {
    TestSession t;
    Controls& c = t.controls;
    WorkingDirectory cwd{t.dir.path()};
    QtPrinterPort port;

    void SetUp() override {
        REQUIRE_TEST_QUEUES();
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        QImage blank(QImage(t.Path(kDeliveryScan)).size(), QImage::Format_RGB888);
        blank.fill(Qt::white);
        ASSERT_TRUE(blank.save(t.Path(kDeliveryScan), "JPG", 95));
        QFile layout(t.Path(kDeliveryLayout));
        ASSERT_TRUE(layout.open(QIODevice::Append));
        layout.write("[COV-X],2.54\r\n[COV-Y],-1.27\r\n");
        layout.close();

        t.session.printer = &port;
        RegisterHandlers(t.session);
        ASSERT_TRUE(RunStartUp(t.session));
        // The larger delivery form, chosen in the paper selector as a user would, in the test's face.
        t.session.DeliveryFontName = kFace;
        int paper = 0;
        while (paper < t.session.papers.size() && t.session.papers[paper].layoutPath != kDeliveryLayout) ++paper;
        ASSERT_LT(paper, t.session.papers.size());
        c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        c.Activate(QStringLiteral("ComboBox3"), paper);
        ASSERT_EQ(c.CurrentIndex(QStringLiteral("PageControl1")), 1);
        ASSERT_EQ(port.Page().FontFace(), kFace);

        const std::pair<const char*, QString> fields[] = {
            {"Edit19", QStringLiteral("１２３－４５６７")}, {"Edit20", QStringLiteral("03-1234-5678")},
            {"Edit21", QStringLiteral("東京都千代田区")},   {"Edit24", QStringLiteral("山田 太郎")},
            {"Edit25", QStringLiteral("書籍")},             {"Edit34", QStringLiteral("12,345")},
            {"Edit36", QStringLiteral("2")},                {"Edit37", QStringLiteral("765-4321")},
            {"Edit38", QStringLiteral("06-9876-5432")},     {"Edit41", QStringLiteral("トバロ商店")},
        };
        for (const auto& [field, text] : fields) c.SetText(QString::fromLatin1(field), text);
        c.SetChecked(QStringLiteral("CheckBox4"), true);
    }

    QImage PrintOn(const QString& queue, const QString& trigger) {
        c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(queue));
        const int before = port.LastJobId();
        if (!Guarded(t.dialogs, [&] { c.Click(trigger); })) return {};
        if (port.LastJobId() == before) return {};
        const QString pdf = WaitForJobPdf(port.LastJobId());
        return pdf.isEmpty() ? QImage() : RenderPdfPage(pdf, 180);
    }

    struct BoxChar {
        QChar character;
        double x, y, h;
    };
    // Every character the boxes get, at the layout's positions.
    std::vector<BoxChar> BoxChars() const {
        const DeliveryElement& e = t.session.delivery;
        std::vector<BoxChar> chars;
        const auto boxes = [&](const QString& text, std::initializer_list<double> xs, double y, double h) {
            const double* x = xs.begin();
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] != u' ') chars.push_back({text[i], x[i], y, h});
        };
        boxes(QStringLiteral("1234567"), {e.TO_POSTCODE_X1, e.TO_POSTCODE_X2, e.TO_POSTCODE_X3, e.TO_POSTCODE_X4,
                                          e.TO_POSTCODE_X5, e.TO_POSTCODE_X6, e.TO_POSTCODE_X7},
              e.TO_POSTCODE_Y, e.TO_POSTCODE_H);
        boxes(QStringLiteral("0312345678"), {e.TO_TEL_X1, e.TO_TEL_X2, e.TO_TEL_X3, e.TO_TEL_X4, e.TO_TEL_X5,
                                             e.TO_TEL_X6, e.TO_TEL_X7, e.TO_TEL_X8, e.TO_TEL_X9, e.TO_TEL_X10},
              e.TO_TEL_Y, e.TO_TEL_H);
        boxes(QStringLiteral(" 12345"), {e.TO_POD_X1, e.TO_POD_X2, e.TO_POD_X3, e.TO_POD_X4, e.TO_POD_X5, e.TO_POD_X6},
              e.TO_POD_Y, e.TO_POD_H);
        boxes(QStringLiteral("  2"), {e.QUANTITY_X1, e.QUANTITY_X2, e.QUANTITY_X3}, e.QUANTITY_Y, e.QUANTITY_H);
        boxes(QStringLiteral("7654321"), {e.FROM_POSTCODE_X1, e.FROM_POSTCODE_X2, e.FROM_POSTCODE_X3,
                                          e.FROM_POSTCODE_X4, e.FROM_POSTCODE_X5, e.FROM_POSTCODE_X6, e.FROM_POSTCODE_X7},
              e.FROM_POSTCODE_Y, e.FROM_POSTCODE_H);
        boxes(QStringLiteral("0698765432"), {e.FROM_TEL_X1, e.FROM_TEL_X2, e.FROM_TEL_X3, e.FROM_TEL_X4, e.FROM_TEL_X5,
                                             e.FROM_TEL_X6, e.FROM_TEL_X7, e.FROM_TEL_X8, e.FROM_TEL_X9, e.FROM_TEL_X10},
              e.FROM_TEL_Y, e.FROM_TEL_H);
        boxes(QString(QChar(0x2713)), {e.CHECKBOX1_X}, e.CHECKBOX1_Y, e.CHECKBOX1_H);
        return chars;
    }
};

// Looks for a character's ink a few dots around where it should be; the boxes lie far apart.
QRect InkNear(const QImage& sheet, const QRect& want) { return InkBounds(sheet, want.adjusted(-4, -4, 4, 4)); }

}  // namespace

TEST_F(DeliveryOnPaper, EveryBoxCharacterLandsWhereTheRulePutsIt) {
    c.Click(QStringLiteral("Button29"));
    ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join(u'\n').toStdString();
    EXPECT_EQ(c.Text(QStringLiteral("Edit19")), QStringLiteral("123-4567"));
    const QImage preview = t.session.preview.Image().convertToFormat(QImage::Format_Grayscale8);
    const std::vector<BoxChar> chars = BoxChars();
    ASSERT_EQ(chars.size(), 7u + 10 + 5 + 1 + 7 + 10 + 1);
    for (const BoxChar& ch : chars) {
        SCOPED_TRACE(QString(ch.character).toStdString() + " on the preview");
        const QRect want = RuleInk(ch.character, ch.x, ch.y, ch.h, 180, {});
        ASSERT_FALSE(want.isEmpty());
        EXPECT_TRUE(WithinOneDot(InkNear(preview, want), want));
    }

    const QStringList triggers{QStringLiteral("Button30"), QStringLiteral("actPrint")};
    const QStringList queues{kQueue180, kQueue360};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(queues[i].toStdString());
        const QImage sheet = PrintOn(queues[i], triggers[i]);
        // The passbook sheet is 146 mm wide: this 200 mm form goes on a custom sheet that holds
        // it with its cover offsets, the amount, quantity and check mark on the right included.
        ASSERT_FALSE(sheet.isNull()) << t.dialogs.Texts().join(u'\n').toStdString();
        EXPECT_GE(sheet.width(), qRound((t.session.pictWidth * 25.4 / 180 + kCoverX) * 180 / 25.4));
        EXPECT_LT(sheet.width(), qRound(210 * 180 / 25.4));  // smaller than the A4 sheet, which holds it too
        EXPECT_EQ(c.Text(QStringLiteral("StatusBar1")), QStringLiteral("配送伝票を印刷しました"));
        const int dpi = port.Device().logPixelsX;
        int onSheet = 0;
        for (const BoxChar& ch : chars) {
            SCOPED_TRACE(QString(ch.character).toStdString());
            const QRect want = RuleInk(ch.character, ch.x, ch.y, ch.h, dpi, {kCoverX, kCoverY});
            if (!sheet.rect().contains(want)) continue;
            ++onSheet;
            EXPECT_TRUE(WithinOneDot(InkNear(sheet, want), want));
        }
        EXPECT_EQ(onSheet, static_cast<int>(chars.size()));
    }
    EXPECT_EQ(t.session.render.PrintingFlag, kPreviewSurface);
}
