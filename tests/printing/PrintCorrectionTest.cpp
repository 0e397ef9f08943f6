/*
 * Tests the print-position correction from typed text to ink. ParseCorrection and FormatCorrection
 * turn the four typed fields into a PrintCorrection and back. StoreCorrection and ReadCorrection
 * keep one correction per printer and paper in the settings file, and DrawLine applies it through
 * a RenderContext that records at a fake passbook resolution. CorrectedSession starts the sample
 * forms on two fake printers, at 180 and 360 dpi, so that RunPrintJob, SaveCorrection and
 * PrintTestSheet can be driven through the window's controls. A print run holds its printer and
 * paper's correction in the render context only while it runs, and the preview never takes it.
 */
#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "base/IniFile.h"
#include "PrintFakePort.h"
#include "printing/PrintCorrection.h"
#include "printing/PrinterJobs.h"
#include "printing/TestSheet.h"
#include "render/Primitives.h"
#include "render/RecordingSurface.h"
#include "render/Units.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// Builds the typed fields in the order offsetX, offsetY, scaleX, scaleY from UTF-8 literals, so
// the full-width digits and minus signs in the cases reach the parser as typed.
CorrectionTexts Texts(const char* ox, const char* oy, const char* sx, const char* sy) {
    return {QString::fromUtf8(ox), QString::fromUtf8(oy), QString::fromUtf8(sx), QString::fromUtf8(sy)};
}

}  // namespace

// Each case pairs four typed texts with the values wanted. Blanks around a value and a plus sign
// are dropped, full-width digits, points and minus signs read as their plain forms, and a bare
// leading point, "-0" and trailing zeros are accepted.
TEST(PrintCorrection, TypedValuesAreTakenOnTheirSteps) {
    const struct {
        CorrectionTexts texts;
        PrintCorrection want;
    } cases[] = {
        {Texts("1.5", "-0.8", "0.5", "-0.3"), {1.5, -0.8, 0.5, -0.3}},
        {Texts(" +20 ", "-20", "3", "-3.00"), {20, -20, 3, -3}},
        {Texts("０", "−0.1", "－０．０５", ".05"), {0, -0.1, -0.05, 0.05}},
        {Texts("12.30", "-0", "2.95", "0.10"), {12.3, 0, 2.95, 0.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.offsetX.toStdString() + " " + c.texts.offsetY.toStdString());
        const PrintCorrection got = ParseCorrection(c.texts);
        // Exactly the double nearest the decimal, as reading the stored text back gives it.
        EXPECT_EQ(got, c.want);
        // Formatting the parsed values and parsing them again must give the very same doubles, so
        // a stored correction reads back equal; -0.8, for example, is written as "-0.8".
        EXPECT_EQ(ParseCorrection(FormatCorrection(got)), got);
    }
    EXPECT_EQ(FormatCorrection({1.5, -0.8, 0.5, -0.3}).offsetY, QStringLiteral("-0.8"));
}

// Each bad text must throw AppError whose message begins with the given text, naming the field and
// the fault. Empty text, a comma, nan, inf and exponent form count as not a number. 20.1 and -25
// lie outside ±20 mm, and 3.05 outside ±3. 1.55 is off the 0.1 step and 0.03 off the 0.05 step.
TEST(PrintCorrection, BadValuesAreRefusedNamingTheValue) {
    const struct {
        CorrectionTexts texts;
        const char* message;
    } cases[] = {
        {Texts("", "0", "0", "0"), "左右の位置の値が数値ではありません\r\n(-20 から 20 までの値を 0.1 mm 刻みで入力して下さい)"},
        {Texts("0", "abc", "0", "0"), "上下の位置の値が数値ではありません"},
        {Texts("1,5", "0", "0", "0"), "左右の位置の値が数値ではありません"},
        {Texts("nan", "0", "0", "0"), "左右の位置の値が数値ではありません"},
        {Texts("0", "0", "inf", "0"), "左右の倍率の値が数値ではありません"},
        {Texts("1e1", "0", "0", "0"), "左右の位置の値が数値ではありません"},
        {Texts("20.1", "0", "0", "0"), "左右の位置の値が範囲を超えています"},
        {Texts("0", "-25", "0", "0"), "上下の位置の値が範囲を超えています"},
        {Texts("0", "0", "0", "3.05"), "上下の倍率の値が範囲を超えています\r\n(-3 から 3 までの値を 0.05 % 刻みで入力して下さい)"},
        {Texts("1.55", "0", "0", "0"), "左右の位置の値が刻みに合っていません"},
        {Texts("0", "0", "0.03", "0"), "左右の倍率の値が刻みに合っていません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ParseCorrection(c.texts);
            // Reached only when ParseCorrection returned, so a bad value that is accepted fails
            // the case.
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// Names differing only in letter case, names with the characters of the file's own syntax, and
// Japanese names each keep a correction of their own, beside the settings that are there.
TEST(PrintCorrection, StoredPerPrinterAndPaperBesideTheOtherSettings) {
    TestSession t;
    const QString path = t.Path(QStringLiteral("Tobaro_RH.ini"));
    // A section, a comment line and a key spelled R_Font that the stores must leave in place; the
    // key is read back below as R_FONT.
    t.WriteFile(QStringLiteral("Tobaro_RH.ini"), "[Setting]\r\nFormType=領収書\r\nR_Font=IPAGothic\r\n; a note\r\n");

    // The pairs differ only in the letter case of the printer, in full-width against plain digits
    // in the paper, or in a full-width capital against a small letter. The last two use brackets,
    // equals, semicolon, slash, percent and quotes, and carry the limits ±20 and ±3.
    const struct {
        QString printer, paper;
        PrintCorrection correction;
    } stored[] = {
        {QStringLiteral("PLQ-20"), QStringLiteral("領収書（146×103）"), {1.5, -0.8, 0.5, -0.3}},
        {QStringLiteral("plq-20"), QStringLiteral("領収書（146×103）"), {-2, 3.1, 0, 0.05}},
        {QStringLiteral("PLQ-20"), QStringLiteral("領収書（１４６×１０３）"), {0.1, 0, 0, 0}},
        {QStringLiteral(" [a]=b;c/d%41 "), QStringLiteral("Ａ4 = \"x\""), {-20, 20, -3, 3}},
        {QStringLiteral(" [a]=b;c/d%41 "), QStringLiteral("ａ4 = \"x\""), {0, 0.2, 0, 0}},
    };
    for (const auto& s : stored) StoreCorrection(path, s.printer, s.paper, s.correction);
    // Storing again replaces the values, it adds no second set.
    StoreCorrection(path, stored[0].printer, stored[0].paper, {0.2, 0.3, 0.1, 0.15});
    StoreCorrection(path, stored[0].printer, stored[0].paper, stored[0].correction);

    for (const auto& s : stored) {
        SCOPED_TRACE(s.printer.toStdString() + " / " + s.paper.toStdString());
        EXPECT_EQ(ReadCorrection(path, s.printer, s.paper), s.correction);
    }
    // An unknown printer and a missing file both read as the zero correction, not as an error.
    EXPECT_EQ(ReadCorrection(path, QStringLiteral("PLQ-50S"), stored[0].paper), PrintCorrection{});
    EXPECT_EQ(ReadCorrection(t.Path(QStringLiteral("none.ini")), stored[0].printer, stored[0].paper), PrintCorrection{});

    const std::optional<IniFile> ini = IniFile::Read(path);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Value(QStringLiteral("Setting"), QStringLiteral("R_FONT")), QStringLiteral("IPAGothic"));
    EXPECT_TRUE(ini->Lines().contains(QStringLiteral("; a note")));
    EXPECT_TRUE(ini->Lines().contains(QStringLiteral("[PrintCorrection]")));
    // The first pair's OffsetX line must appear in its exact stored form, with printer and paper
    // percent-encoded and joined by slashes.
    EXPECT_TRUE(ini->Lines().contains(QStringLiteral("%50%4C%51-20/%E9%A0%98%E5%8F%8E%E6%9B%B8%EF%BC%88146%C3%97103%EF%BC%89/OffsetX=1.5")))
        << ini->Lines().join(u'\n').toStdString();
    EXPECT_EQ(ini->Lines().filter(QStringLiteral("/OffsetX=")).size(), 5);
}

TEST(PrintCorrection, UnreadableOrBadStoredValuesAreReported) {
    TestSession t;
    const QString path = t.Path(QStringLiteral("Tobaro_RH.ini"));
    // The key prefix that ReadCorrection looks up, so that the written ScaleY of 9, outside ±3, is
    // the value that gets read.
    const QString prefix = CorrectionKeyPrefix(QStringLiteral("PLQ-20"), QStringLiteral("A"));
    t.WriteFile(QStringLiteral("Tobaro_RH.ini"), "[PrintCorrection]\r\n" + prefix.toUtf8() + "ScaleY=9\r\n");
    try {
        ReadCorrection(path, QStringLiteral("PLQ-20"), QStringLiteral("A"));
        ADD_FAILURE() << "accepted";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("設定ファイルの印字位置の調整が正しくありません")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("上下の倍率の値が範囲を超えています")));
    }
    // A folder where the file should be cannot be written.
    ASSERT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("folder.ini")));
    const QString folder = t.Path(QStringLiteral("folder.ini"));
    // With a folder at the settings path, the file cannot be opened for writing, and storing must
    // throw AppError.
    EXPECT_THROW(StoreCorrection(folder, QStringLiteral("PLQ-20"), QStringLiteral("A"), {}), AppError);
}

namespace {

// A printer page that records, at `dpi`, with the passbook's physical offsets and the cover
// offsets of a layout.
struct PageAt {
    // Sets the context to draw on the recording page as a printer page, on a fake passbook device
    // at `dpi`.
    explicit PageAt(int dpi, CoverOffsets cover, PrintCorrection correction = {}) {
        context.PrintingFlag = kPrinterPage;
        context.printerPage = &page;
        context.printer = FakePrinterPort::Passbook(dpi);
        context.cover = cover;
        context.correction = correction;
    }
    // Where a point at (x, y) mm lands, in page dots.
    QPoint Dots(double x, double y) {
        // Draws a zero-length line at the point and reads back its recorded end, so the result is
        // exactly the dot that DrawLine converts the point to. Clearing first keeps that line at
        // index 0.
        page.Clear();
        DrawLine(context, 1, 0, x, y, x, y);
        const RecordingSurface::Call line = page.Lines().at(0);
        return {line.x2, line.y2};
    }
    RecordingSurface page;
    RenderContext context;
};

// Cover offsets in mm: none, and two pairs with fractional and negative values.
const CoverOffsets kCovers[] = {{0, 0}, {2.54, -1.27}, {0.35, 0.7}};

}  // namespace

// Without a correction every position is converted exactly as the layout and the cover offsets
// alone put it, to the dot, over the whole sheet and beyond it.
TEST(PrintCorrection, ZeroLeavesEveryDotWhereTheLayoutPutsIt) {
    for (int dpi : {180, 360, 600}) {
        for (const CoverOffsets& cover : kCovers) {
            PageAt at(dpi, cover);
            const PrinterDevice& d = at.context.printer;
            // Steps of 0.07 mm from -10 to 300 mm put points between dot boundaries at all three
            // resolutions, and also off the sheet.
            for (int hundredths = -1000; hundredths <= 30000; hundredths += 7) {
                const double mm = hundredths / 100.0;
                EXPECT_EQ(CorrectedMm(mm, 0, 0), mm);
                // Layout mm plus cover, converted once, less the device's physical offset: the dot
                // the position gets with no correction applied.
                const QPoint want(MmToPrinterDots(d, mm + cover.x) - d.physicalOffsetX,
                                  MmToPrinterDots(d, mm + cover.y) - d.physicalOffsetY);
                ASSERT_EQ(at.Dots(mm, mm), want) << dpi << " dpi, " << mm << " mm";
            }
        }
    }
}

// A correction moves every position by its exact amount, rounded once: within half a dot.
TEST(PrintCorrection, MovesEveryPositionByItsAmountWithinHalfADot) {
    // An ordinary correction, the range limits, and the smallest steps.
    const PrintCorrection corrections[] = {{1.5, -0.8, 0.5, -0.3}, {-20, 20, 3, -3}, {0.1, 0, -0.05, 0}};
    for (int dpi : {180, 360}) {
        for (const CoverOffsets& cover : kCovers) {
            for (const PrintCorrection& c : corrections) {
                PageAt at(dpi, cover, c);
                const PrinterDevice& d = at.context.printer;
                for (int hundredths = 0; hundredths <= 30000; hundredths += 7) {
                    const double mm = hundredths / 100.0;
                    // The exact position in fractional dots from the sheet's corner: the cover is
                    // added, the sum is scaled by 1 + scale/100 and shifted by the offset, and
                    // then converted at 25.4 mm per inch. At 180 dpi with no cover and the first
                    // correction, 100 mm gives (100 × 1.005 + 1.5) × 180 / 25.4 ≈ 722.8 dots.
                    const double wantX = ((mm + cover.x) * (1 + c.scaleX / 100) + c.offsetX) * dpi / 25.4;
                    const double wantY = ((mm + cover.y) * (1 + c.scaleY / 100) + c.offsetY) * dpi / 25.4;
                    // Beyond the sheet's top or left edge dots round toward zero, as without one.
                    if (wantX < 0 || wantY < 0) continue;
                    const QPoint got = at.Dots(mm, mm);
                    // Adding the physical offset back gives the sheet position. It must be within
                    // half a dot of the exact value, which holds only if it is rounded once.
                    ASSERT_LE(std::abs(got.x() + d.physicalOffsetX - wantX), 0.5 + 1e-9) << dpi << " dpi, " << mm;
                    ASSERT_LE(std::abs(got.y() + d.physicalOffsetY - wantY), 0.5 + 1e-9) << dpi << " dpi, " << mm;
                }
            }
        }
    }
    // The preview never sees it.
    PageAt at(180, {}, corrections[0]);
    RecordingSurface preview;
    at.context.preview = &preview;
    // On the preview surface the dots must equal the plain mm conversion, with the correction
    // ignored.
    at.context.PrintingFlag = kPreviewSurface;
    DrawLine(at.context, 1, 0, 10, 20, 10, 20);
    EXPECT_EQ(preview.Lines().at(0).x2, MmToPreviewDots(10));
    EXPECT_EQ(preview.Lines().at(0).y2, MmToPreviewDots(20));
}

namespace {

// The sample forms started up on two fake printers, with a settings file in the application
// folder.
struct CorrectedSession : TestSession {
    // Two fake passbook printers at 180 and 360 dpi, the first one current, and a settings path in
    // the test folder. Each test calls RunStartUp itself.
    CorrectedSession() {
        port.printers = {{QStringLiteral("PLQ-20"), FakePrinterPort::Passbook(180)},
                         {QStringLiteral("PLQ-50S"), FakePrinterPort::Passbook(360)}};
        port.current = QStringLiteral("PLQ-20");
        session.printer = &port;
        session.settingsPath = Path(QStringLiteral("Tobaro_RH.ini"));
        PutSampleForms(dir.path());
        PutQuietSettings(dir.path());
        RegisterHandlers(session);
    }
    void ChoosePrinter(const QString& name) {
        controls.Activate(QStringLiteral("ComboBox1"), controls.Items(QStringLiteral("ComboBox1")).indexOf(name));
    }
    // The selected paper's display name, which is the paper part of a correction's key.
    QString PaperName() const { return session.papers[session.SelectedPaper()].displayName; }

    WorkingDirectory cwd{dir.path()};
    FakePrinterPort port;
};

}  // namespace

TEST(PrintCorrection, EachRunTakesTheCorrectionOfItsPrinterAndPaper) {
    CorrectedSession t;
    ASSERT_TRUE(RunStartUp(t.session));
    const PrintCorrection stored{1.5, -0.8, 0.5, -0.3};
    StoreCorrection(t.session.settingsPath, QStringLiteral("PLQ-50S"), t.PaperName(), stored);
    // One run with fixed texts; each case copies it and sets only its correction.
    const PrintRun run{QStringLiteral("title"), QStringLiteral("printing"), QStringLiteral("printed"), true};

    // No stored correction gives zero, the stored one is taken for the 360 dpi printer, and a
    // correction given with the run replaces the stored one.
    const struct {
        const char* printer;
        std::optional<PrintCorrection> given;
        PrintCorrection want;
    } cases[] = {
        {"PLQ-20", std::nullopt, {}},
        {"PLQ-50S", std::nullopt, stored},
        {"PLQ-50S", PrintCorrection{0.1, 0.2, 0, 0}, {0.1, 0.2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        t.ChoosePrinter(QString::fromUtf8(c.printer));
        PrintRun r = run;
        r.correction = c.given;
        // Seeded with 9s, so a job body that never runs shows up as a mismatch.
        PrintCorrection seen{9, 9, 9, 9};
        RunPrintJob(t.session, r, [&] { seen = t.session.render.correction; });
        EXPECT_EQ(seen, c.want);
        // Once the run ends the render context is back at zero, so the correction does not carry
        // over into later drawing.
        EXPECT_EQ(t.session.render.correction, PrintCorrection{});
    }

    // Another paper on the same printer has none.
    t.controls.Activate(QStringLiteral("ComboBox3"), 1);
    PrintCorrection seen{9, 9, 9, 9};
    RunPrintJob(t.session, run, [&] { seen = t.session.render.correction; });
    EXPECT_EQ(seen, PrintCorrection{});
}

// A receipt printed with a stored correction of zero is the receipt printed before any was stored,
// call for call.
TEST(PrintCorrection, StoredZeroPrintsTheSamePage) {
    CorrectedSession t;
    ASSERT_TRUE(RunStartUp(t.session));
    // The same receipt printed again would be a reissue with its mark: this is about positions.
    t.session.issueLog.reset();
    t.controls.SetText(QStringLiteral("Edit2"), QStringLiteral("山田商店"));
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("12345"));
    // For each printer: print with nothing stored, then store an explicit zero and print again.
    // Every call must match in kind, ends, text and cell height.
    for (const char* printer : {"PLQ-20", "PLQ-50S"}) {
        t.ChoosePrinter(QString::fromUtf8(printer));
        t.port.page.Clear();
        t.controls.Click(QStringLiteral("Button11"));
        const auto before = t.port.page.calls;
        ASSERT_FALSE(t.port.page.Texts().empty());
        StoreCorrection(t.session.settingsPath, QString::fromUtf8(printer), t.PaperName(), {});
        t.port.page.Clear();
        t.controls.Click(QStringLiteral("Button11"));
        ASSERT_EQ(t.port.page.calls.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            const RecordingSurface::Call &a = before[i], &b = t.port.page.calls[i];
            EXPECT_TRUE(a.kind == b.kind && a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2 &&
                        a.text == b.text && a.cellHeight == b.cellHeight)
                << i;
        }
    }
}

// A good save writes the file and reports in the status bar. A save with a scale of 4, outside ±3,
// must give one message, leave the file byte for byte as it was, and keep the earlier values
// current.
TEST(PrintCorrection, SavingStoresOnlyGoodValues) {
    CorrectedSession t;
    ASSERT_TRUE(RunStartUp(t.session));
    t.ChoosePrinter(QStringLiteral("PLQ-50S"));
    SaveCorrection(t.session, Texts("1.5", "-0.8", "0.5", "-0.3"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("印字位置の調整を保存しました"));
    const QByteArray file = [&] {
        QFile f(t.session.settingsPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    EXPECT_FALSE(Guarded(t.dialogs, [&] { SaveCorrection(t.session, Texts("1.5", "-0.8", "0.5", "4")); }));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.startsWith(QStringLiteral("上下の倍率の値が範囲を超えています")));
    QFile f(t.session.settingsPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
    EXPECT_EQ(CurrentCorrection(t.session), (PrintCorrection{1.5, -0.8, 0.5, -0.3}));
}

TEST(TestSheet, MarksEveryItemOfTheLayout) {
    CorrectedSession t;
    ASSERT_TRUE(RunStartUp(t.session));
    // Each layout item of the selected paper gives a named mark at the item's own coordinates, and
    // the cover offsets give none.
    const QVector<LayoutMark> receipt = LayoutMarks(t.session);
    const auto find = [](const QVector<LayoutMark>& marks, const QString& name) {
        for (const LayoutMark& m : marks)
            if (m.name == name) return std::optional<LayoutMark>(m);
        return std::optional<LayoutMark>();
    };
    const std::optional<LayoutMark> atena = find(receipt, QStringLiteral("ATENA"));
    ASSERT_TRUE(atena);
    EXPECT_EQ(atena->x, t.session.receipt.ATENA_X1);
    EXPECT_EQ(atena->y, t.session.receipt.ATENA_Y);
    EXPECT_TRUE(find(receipt, QStringLiteral("FORMNO")));
    EXPECT_TRUE(find(receipt, QStringLiteral("DATE-YEAR")));
    EXPECT_FALSE(find(receipt, QStringLiteral("COV")));

    int delivery = 0;
    while (t.session.papers[delivery].kind != PaperKind::Delivery) ++delivery;
    t.controls.Activate(QStringLiteral("ComboBox3"), delivery);
    const QVector<LayoutMark> slip = LayoutMarks(t.session);
    const std::optional<LayoutMark> postcode = find(slip, QStringLiteral("TO-POSTCODE"));
    ASSERT_TRUE(postcode);
    EXPECT_EQ(postcode->x, t.session.delivery.TO_POSTCODE_X1);
    // The row's other boxes are crossed too, unnamed, on the row's line.
    int row = 0;
    // Counts the unnamed marks that lie on the postcode row's line.
    for (const LayoutMark& m : slip) row += m.y == t.session.delivery.TO_POSTCODE_Y && m.name.isEmpty();
    EXPECT_GE(row, 6);
}

TEST(TestSheet, PrintsRulersCrossesAndTheTypedCorrection) {
    CorrectedSession t;
    ASSERT_TRUE(RunStartUp(t.session));
    t.ChoosePrinter(QStringLiteral("PLQ-20"));
    // A copy of the port's log, so that only entries added by the failed attempt are searched for
    // a begin.
    const QStringList log = t.port.log;
    // A bad value prints nothing.
    EXPECT_FALSE(Guarded(t.dialogs, [&] { PrintTestSheet(t.session, Texts("x", "0", "0", "0")); }));
    EXPECT_FALSE(t.port.log.mid(log.size()).contains(QStringLiteral("begin")));

    PrintTestSheet(t.session, Texts("1.5", "-0.8", "0", "0"));
    EXPECT_EQ(t.port.sentTitles.last(), QStringLiteral("トバロテスト印字_PRINTER-SPOOL"));
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("テスト印字を印刷しました"));
    const QStringList texts = t.port.page.TextLog();
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(all.contains(t.PaperName()));
    EXPECT_TRUE(all.contains(QStringLiteral("左右 +1.5 mm　上下 -0.8 mm"))) << all.toStdString();
    // The top ruler's 10 mm tick, moved by the typed correction: 11.5 mm right of the corner.
    const PrinterDevice d = FakePrinterPort::Passbook(180);
    // 10 mm plus the typed 1.5 mm plus the layout's cover, at 180 dpi, less the physical offset. A
    // vertical tick has this same x at both ends.
    const int x10 = MmToPrinterDots(d, 10 + 1.5 + t.session.render.cover.x) - d.physicalOffsetX;
    int ticksAt10 = 0;
    for (const RecordingSurface::Call& line : t.port.page.Lines()) ticksAt10 += line.x == x10 && line.x2 == x10;
    EXPECT_GE(ticksAt10, 1);
    QStringList written;
    for (const RecordingSurface::Call& text : t.port.page.Texts()) written << text.text;
    // The sheet's height in mm, from the picture height in 180 dpi dots.
    const double heightMm = t.session.pictHeight * 25.4 / 180;
    // Numbers every 10 mm along the 146 x 103 mm paper, none where the rulers cross.
    EXPECT_EQ(written.count(QStringLiteral("10")), 0);
    // A number shows twice, on both rulers, while it lies within the height, and otherwise once.
    for (int mm = 20; mm <= 140; mm += 10) EXPECT_EQ(written.count(QString::number(mm)), mm <= heightMm ? 2 : 1) << mm;
    // The stored correction stays as it was.
    EXPECT_EQ(CurrentCorrection(t.session), PrintCorrection{});
}
