#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/AppError.h"
#include "base/Guarded.h"
#include "EscpReader.h"
#include "EscpSampleSlips.h"
#include "PrintFakePort.h"
#include "printing/EscpEncoder.h"
#include "printing/EscpPort.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSheets.h"
#include "printing/PrintMethod.h"
#include "printing/RoutedPrinterPort.h"
#include "session/IssueLog.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Columns of ink, for shifts.
QImage Shifted(const QImage& dots, int dx, int dy) {
    QImage out(dots.width() + dx, dots.height() + dy, QImage::Format_Mono);
    out.setColorTable(dots.colorTable());
    out.fill(0);
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            if (dots.pixelIndex(x, y)) out.setPixel(x + dx, y + dy, 1);
    return out;
}

// With TOBARO_ESCP_OVERLAY naming a folder, the page over the selected paper's scan is written
// there as NAME.png, to be looked at.
void WriteOverlay(const Session& session, const EscpPage& page, const QString& name) {
    const QString folder = qEnvironmentVariable("TOBARO_ESCP_OVERLAY");
    if (folder.isEmpty()) return;
    const QImage scan(session.appFolder + session.papers[session.SelectedPaper()].imagePath);
    ASSERT_FALSE(scan.isNull());
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    EXPECT_TRUE(OverlayOnScan(page, scan).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

}  // namespace

// Every sample paper's slip, sent as ESC/P and read back as a printer reads it, is the program's
// own raster of the page dot for dot, at 180 and at 360 x 180 dots per inch: no band lost, no
// shift, no extra column. Only bands with ink are sent, in fewest passes, and each page ends once.
TEST(EscpOutput, EverySamplePaperReadsBackAsItsOwnRaster) {
    SampleSlips t;
    const QStringList papers = t.Start();
    ASSERT_EQ(papers.size(), 4);
    for (int paper = 0; paper < papers.size(); ++paper) {
        for (int dpi : {180, 360}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(papers[paper]).arg(dpi).toStdString());
            t.Select(paper);
            QByteArray sent;
            EscpPort port(QStringLiteral("PLQ"), dpi, [&](const QByteArray& page, const QString&) { sent += page; });
            t.Print(port);
            ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join(u' ').toStdString();
            const QImage& dots = port.LastDots();
            ASSERT_FALSE(dots.isNull());
            // The sheet holds the paper, at 180 rows per inch.
            EXPECT_GE(dots.height(), t.session.pictHeight);
            EXPECT_GE(dots.width(), t.session.pictWidth * dpi / 180);

            const EscpStream read = ReadEscp(sent);
            ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
            ASSERT_EQ(read.pages.size(), 1);
            EXPECT_FALSE(read.trailing);
            const EscpPage& page = read.pages[0];
            EXPECT_TRUE(page.oneWay);
            EXPECT_TRUE(page.texts.isEmpty());
            WriteOverlay(t.session, page, QStringLiteral("%1-%2").arg(paper + 1).arg(dpi));
            const QString difference = SameInk(page.dots, DotsAt360(dots, dpi));
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
            EXPECT_EQ(page.inklessGraphics, 0);
            EXPECT_EQ(page.neighboursInOnePass, 0);
            EXPECT_EQ(page.modes, QSet<int>{dpi == 360 ? 40 : 39});

            // As few passes as bands of 24 rows that cover the ink, twice that at most at 360.
            int bands = 0;
            for (int y = 0; y < dots.height(); ++y) {
                bool ink = false;
                for (int x = 0; x < dots.width() && !ink; ++x) ink = dots.pixelIndex(x, y);
                if (ink) {
                    ++bands;
                    y += kEscpBandRows - 1;
                }
            }
            EXPECT_GT(bands, 3);
            EXPECT_GE(page.passes, bands);
            EXPECT_LE(page.passes, dpi == 360 ? 2 * bands : bands);
        }
    }
}

// The printer's correction moves the page on the sheet as on every other output: half an inch
// to the right and down is 90 dots each way at 180 dots per inch.
TEST(EscpOutput, TheCorrectionMovesTheDots) {
    SampleSlips t;
    const QStringList papers = t.Start();
    for (int paper : {0, 2}) {
        t.Select(paper);
        EscpPort port(QStringLiteral("PLQ"), 180, [](const QByteArray&, const QString&) {});
        t.Print(port);
        const QImage plain = port.LastDots();
        t.Print(port, {12.7, 12.7, 0, 0});
        const QString difference = SameInk(port.LastDots(), Shifted(plain, 90, 90));
        EXPECT_TRUE(difference.isEmpty()) << papers[paper].toStdString() << ": " << difference.toStdString();
    }
}

// The encoder on small pages whose bytes are known: where the bands start, the blank columns
// before the first inked one, the two passes at 360 and the moves past rows without ink.
TEST(EscpOutput, BandsStartAtTheirInkAndCoverOnlyItsSpan) {
    QImage dots(40, 100, QImage::Format_Mono);
    dots.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dots.fill(0);
    dots.setPixel(7, 3, 1);   // the first band starts at row 3; 1/60" is 3 columns: start 2, one blank column
    dots.setPixel(9, 26, 1);  // still the first band (rows 3 to 26)
    dots.setPixel(8, 27, 1);  // the second band starts at row 27
    dots.setPixel(9, 27, 1);  // beside it: two passes at 360
    const QByteArray head("\x1b@\x1bU\x01", 5);
    EXPECT_EQ(EncodeEscpPage(dots, 180),
              head + QByteArray("\x1bJ\x03" "\x1b$\x02\x00" "\x1b*\x27\x04\x00", 12) +
                  QByteArray("\x00\x00\x00" "\x80\x00\x00" "\x00\x00\x00" "\x00\x00\x01", 12) +
                  QByteArray("\x1bJ\x18" "\x1b$\x02\x00" "\x1b*\x27\x04\x00", 12) +
                  QByteArray("\x00\x00\x00" "\x00\x00\x00" "\x80\x00\x00" "\x80\x00\x00", 12) + "\f");
    const EscpStream read = ReadEscp(EncodeEscpPage(dots, 360));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.pages.size(), 1);
    EXPECT_EQ(read.pages[0].passes, 3);  // the first band's dots are both odd: one pass
    EXPECT_EQ(read.pages[0].neighboursInOnePass, 0);
    EXPECT_TRUE(SameInk(read.pages[0].dots, DotsAt360(dots, 360)).isEmpty());

    QImage blank = dots.copy();
    blank.fill(0);
    EXPECT_EQ(EncodeEscpPage(blank, 180), head + "\f");
}

// The reader refuses what it does not know, so that a stream cannot pass by being misread.
TEST(EscpOutput, TheReaderRefusesUnknownBytes) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an unknown escape", QByteArray("\x1b@\x1b~\x0c", 5)},
        {"a 48-pin mode of unknown number", QByteArray("\x1b*\x05\x01\x00\x00\x0c", 7)},
        {"a control byte", QByteArray("\x1b@\x07\x0c", 4)},
        {"a command cut short", QByteArray("\x1b*\x27\x02\x00\x00", 6)},
    };
    for (const auto& c : cases) EXPECT_FALSE(ReadEscp(c.bytes).error.isEmpty()) << c.what;
}

namespace {

// The issue ledger as the print runs see it, counting what it is told.
struct CountingLog : IssueLog {
    int issued = 0;
    int dropped = 0;
    bool Prepare(Session&, const QString&) override { return true; }
    void Issued(Session&, const QString&) override { ++issued; }
    void Dropped(Session&) override { ++dropped; }
    int HighestSequence(const QDate&) override { return 0; }
};

}  // namespace

// Each printer is reached by its stored method: a printer only a device file reaches is listed
// and gets the page's ESC/P bytes there; a queue set to ESC/P gets them raw at its resolution; a
// printer set back to its driver prints through the system again. A device that is not there is
// a clear message, and the slip is not issued.
TEST(EscpOutput, EachPrinterIsReachedByItsMethodAndAMissingDeviceIssuesNothing) {
    SampleSlips t;
    t.Start();
    t.Select(0);
    const QString settings = t.Path(QStringLiteral("methods.ini"));
    t.session.settingsPath = settings;
    FakePrinterPort system;
    system.printers = {{QStringLiteral("PLQ-20"), FakePrinterPort::A4()}};
    system.current = QStringLiteral("PLQ-20");
    QStringList rawPrinters;
    QByteArray raw;
    RoutedPrinterPort port(system, [&] { return t.session.settingsPath; },
                           [&](const QString& printer, const QByteArray& bytes, const QString&) {
                               rawPrinters << printer;
                               raw = bytes;
                           });
    t.session.printer = &port;
    auto log = std::make_shared<CountingLog>();
    t.session.issueLog = log;
    const QString device = t.Path(QStringLiteral("lp0"));
    t.WriteFile(QStringLiteral("lp0"), {});
    StorePrintMethod(settings, QStringLiteral("USB-PLQ"), {true, 180, device});
    StorePrintMethod(settings, QStringLiteral("PLQ-20"), {true, 360, {}, true});
    EXPECT_EQ(ReadPrintMethod(settings, QStringLiteral("PLQ-20")), (PrintMethod{true, 360, {}, true}));
    ASSERT_EQ(port.PrinterNames(), QStringList({QStringLiteral("PLQ-20"), QStringLiteral("USB-PLQ")}));
    const auto printOn = [&](const QString& printer) {
        t.controls.SetText(QStringLiteral("ComboBox1"), printer);
        return Guarded(t.dialogs, [&] { PrintReceipt(t.session); });
    };

    // The page as an ESC/P port of its own draws it.
    QByteArray want180;
    EscpPort own(QStringLiteral("USB-PLQ"), 180, [&](const QByteArray& page, const QString&) { want180 = page; });
    own.Page().SetFontFace(system.page.FontFace());  // the face the window gave the printer's page
    t.Print(own);
    ASSERT_TRUE(printOn(QStringLiteral("USB-PLQ")));
    QFile written(device);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), want180);
    EXPECT_EQ(log->issued, 1);

    ASSERT_TRUE(printOn(QStringLiteral("PLQ-20")));
    EXPECT_EQ(rawPrinters, QStringList{QStringLiteral("PLQ-20")});
    const EscpStream read = ReadEscp(raw);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.pages.size(), 1);
    EXPECT_EQ(read.pages[0].modes, QSet<int>{40}) << "360 dots per inch across";
    EXPECT_FALSE(read.pages[0].texts.isEmpty()) << "text in the printer's fonts";
    EXPECT_FALSE(system.log.contains(QStringLiteral("begin")));

    StorePrintMethod(settings, QStringLiteral("PLQ-20"), {});
    ASSERT_TRUE(printOn(QStringLiteral("PLQ-20")));
    EXPECT_TRUE(system.log.contains(QStringLiteral("end")));
    EXPECT_EQ(log->issued, 3);

    QFile::remove(device);
    t.dialogs.messages.clear();
    EXPECT_FALSE(printOn(QStringLiteral("USB-PLQ")));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.startsWith(QStringLiteral("プリンタの接続先 %1 が見つかりません").arg(device)))
        << t.dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(device)) << "a missing device is never made a plain file";
    EXPECT_EQ(log->issued, 3);
    EXPECT_EQ(log->dropped, 1);
}

namespace {

// One character read back: where the printer puts it (1/360") and its code as the reader gives it.
struct ReadCharacter {
    int x = 0, y = 0;
    QString code;
};

QVector<ReadCharacter> CharactersOf(const EscpPage& page) {
    QVector<ReadCharacter> characters;
    for (const EscpTextRun& run : page.texts) {
        const int width = run.kanji ? 60 : 36;  // 1/6" a kanji, 10 characters an inch of ANK
        const int size = run.kanji ? 4 : 1;
        for (qsizetype i = 0; i < run.text.size(); i += size)
            characters.push_back({run.x + int(i / size) * width, run.y, run.text.mid(i, size)});
    }
    return characters;
}

QString CodeText(int code) {
    return code > 0xff ? QStringLiteral("%1").arg(code, 4, 16, QChar(u'0')).toUpper() : QString(QChar(code));
}

}  // namespace

// The printer's own codes: ANK as bytes, kanji as JIS X 0208; what its fonts lack goes as dots.
TEST(EscpOutput, PrinterFontCodes) {
    const struct {
        char16_t c;
        int code;
    } cases[] = {
        {u'A', 'A'}, {u' ', ' '}, {u'\\', 0}, {u'~', 0}, {u'亜', 0x3021}, {u'　', 0x2121}, {u'〜', 0x2141},
        {u'～', 0x2141}, {u'－', 0x215d}, {u'１', 0x2331}, {u'様', 0x4d4d}, {u'¥', 0}, {u'ｱ', 0},
        {u'①', 0}, {u'髙', 0}, {u'\t', 0}, {u'é', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterFontCode(QChar(c.c)), c.code) << QString(QChar(c.c)).toStdString();
}

// With "高速印字（プリンタのフォント）" every text of the page goes in the printer's fonts and lands
// where the page puts its text: read back as a printer reads it, each text's first character at
// its cell's left edge and 24 rows centred on the cell, within 1/180", at 180 and 360 x 180; every
// printable character once; the rest of the page, and the characters the fonts lack, as dots.
TEST(EscpOutput, PrinterFontTextLandsWhereThePageDrawsIt) {
    SampleSlips t;
    const QStringList papers = t.Start();
    for (int paper : {0, 2}) {  // a receipt and a delivery slip
        for (int dpi : {180, 360}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(papers[paper]).arg(dpi).toStdString());
            t.Select(paper);
            FakePrinterPort where;
            where.printers = {{QStringLiteral("A4"), {dpi, dpi, 0, 0, 1488 * dpi / 180, 2105 * dpi / 180,
                                                      1488 * dpi / 180, 2105 * dpi / 180, 1}}};
            where.current = QStringLiteral("A4");
            t.Print(where);
            ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join(u' ').toStdString();

            QByteArray raster, fonts;
            EscpPort dotsOnly(QStringLiteral("PLQ"), dpi, [&](const QByteArray& page, const QString&) { raster = page; });
            EscpPort port(QStringLiteral("PLQ"), dpi, [&](const QByteArray& page, const QString&) { fonts = page; }, true);
            dotsOnly.Page().SetFontFace(where.page.FontFace());
            port.Page().SetFontFace(where.page.FontFace());
            t.Print(dotsOnly);
            t.Print(port);
            const EscpStream read = ReadEscp(fonts);
            ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
            ASSERT_EQ(read.pages.size(), 1);
            const EscpPage& page = read.pages[0];
            const QVector<ReadCharacter> characters = CharactersOf(page);

            const int scale = 360 / dpi, rowDots = dpi / 180;
            int printable = 0, placed = 0;
            for (const RecordingSurface::Call& call : where.page.Texts()) {
                for (const QChar c : call.text) printable += PrinterFontCode(c) != 0;
                if (call.text.isEmpty() || !PrinterFontCode(call.text[0])) continue;
                const int x = call.x * scale;
                const int y = std::max(0, call.y + (call.cellHeight - kEscpCharRows * rowDots) / 2) / rowDots * 2;
                const QString code = CodeText(PrinterFontCode(call.text[0]));
                const bool found = std::any_of(characters.begin(), characters.end(), [&](const ReadCharacter& r) {
                    return std::abs(r.x - x) <= 2 && std::abs(r.y - y) <= 2 && r.code == code;
                });
                EXPECT_TRUE(found) << call.text.toStdString() << " at " << x << "," << y;
                ++placed;
            }
            EXPECT_GT(placed, 5);
            WriteOverlay(t.session, page, QStringLiteral("%1-%2-fonts").arg(paper + 1).arg(dpi));
            EXPECT_EQ(characters.size(), printable);
            const QString difference = SameInk(page.dots, DotsAt360(port.LastDots(), dpi));
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
            EXPECT_LT(page.passes, ReadEscp(raster).pages[0].passes);
        }
    }
}

// A stored method the program does not know is refused with the printer named, not taken as
// the driver: a printer set to ESC/P by hand must not print through a driver unnoticed.
TEST(EscpOutput, AnUnknownStoredMethodIsRefused) {
    TestSession t;
    const QString settings = t.Path(QStringLiteral("methods.ini"));
    for (const char* line : {"plq/Method=escpp", "plq/Resolution=240", "plq/PrinterFont=yes"}) {
        t.WriteFile(QStringLiteral("methods.ini"), QByteArray("[PrintCorrection]\n") + line + "\n");
        try {
            ReadPrintMethod(settings, QStringLiteral("plq"));
            ADD_FAILURE() << line;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("印字方式が正しくありません"))) << line;
        }
    }
}

// Text in the printer's fonts, in bytes: down to its line with ESC J, ESC $ to the 1/60" at or
// before it and ESC \ for the rest in 1/180", ANK as it is and kanji in kanji mode, which is left
// before anything else; on the line of a band, after the band.
TEST(EscpOutput, PrinterFontTextInBytes) {
    QImage dots(40, 30, QImage::Format_Mono);
    dots.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dots.fill(0);
    dots.setPixel(0, 5, 1);
    const QByteArray head("\x1b@\x1bU\x01", 5);
    EXPECT_EQ(EncodeEscpPage(dots, 180, {{7, 5, QStringLiteral("A亜")}, {3, 0, QStringLiteral("1")}}),
              head + QByteArray("\x1b$\x01\x00" "1", 5) +
                  QByteArray("\x1bJ\x05" "\x1b$\x00\x00" "\x1b*\x27\x01\x00" "\x80\x00\x00", 15) +
                  QByteArray("\x1b$\x02\x00" "\x1b\\\x01\x00" "A" "\x1c&\x30\x21\x1c." "\f", 16));
}
