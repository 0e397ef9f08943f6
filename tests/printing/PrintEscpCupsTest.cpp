#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Dialogs.h"
#include "base/Guarded.h"
#include "documents/SavedDocument.h"
#include "EscpReader.h"
#include "EscpSampleSlips.h"
#include "printing/EscpPort.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSheets.h"
#include "printing/PrintMethod.h"
#include "printing/PrintPages.h"
#include "printing/RoutedPrinterPort.h"
#include "session/PaperImage.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/CupsJobs.h"
#include "ui/QtPrinterPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>

#include <gtest/gtest.h>

namespace {

// The raw queue of scripts/start-cups.sh whose jobs the test backend captures, as a passbook
// printer on a cable would receive them.
const QString kEscpQueue = QStringLiteral("Tobaro_PLQ_ESCP");
const QString kCaptureFolder = QStringLiteral("/var/spool/tobaro-capture");

// The bytes the printer received for the job; empty after half a minute without them.
QByteArray WaitForCapture(int job) {
    QFile file(QStringLiteral("%1/job-%2.prn").arg(kCaptureFolder).arg(job));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
        QThread::msleep(50);
    }
    return {};
}

// The bytes of the jobs the queue got since `before`, in the order they were sent.
QByteArray CapturedSince(const QList<int>& before) {
    QList<int> jobs = JobIds(kEscpQueue);
    for (int id : before) jobs.removeAll(id);
    std::sort(jobs.begin(), jobs.end());
    QByteArray bytes;
    for (int id : jobs) bytes += WaitForCapture(id);
    return bytes;
}

struct EscpQueue : ::testing::Test {
    TestSession t;
    QString settings = t.Path(ApplicationTitle() + QStringLiteral(".ini"));

    void SetUp() override {
        const QByteArray name = kEscpQueue.toUtf8();
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest) {
            if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << "no queue Tobaro_PLQ_ESCP (run scripts/start-cups.sh)";
            GTEST_SKIP() << "no queue Tobaro_PLQ_ESCP (run scripts/start-cups.sh)";
        }
        cupsFreeDests(1, dest);
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        StorePrintMethod(settings, kEscpQueue, {true, 180, {}});
    }
    // tobaro-print on the sample forms with these settings and a ledger of its own per run.
    int Run(QStringList arguments, QString* err) {
        static int runs = 0;
        arguments << QStringLiteral("--settings") << settings << QStringLiteral("--ledger")
                  << t.Path(QStringLiteral("ledger%1/ledger.sqlite").arg(++runs));
        QProcess process;
        process.setWorkingDirectory(t.dir.path());
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"), arguments);
        if (!process.waitForFinished(120000)) return -1;
        *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QByteArray EscpFile(const QStringList& inputs) {
        const QString file = t.Path(QStringLiteral("slips.prn"));
        QString err;
        EXPECT_EQ(Run(QStringList(inputs) << QStringLiteral("--escp") << file, &err), 0) << err.toStdString();
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
};

// Empty when both streams read back to the same pages, dot for dot.
QString SamePages(const QByteArray& sent, const QByteArray& file, int pages) {
    const EscpStream a = ReadEscp(sent), b = ReadEscp(file);
    if (!a.error.isEmpty() || !b.error.isEmpty()) return a.error + u' ' + b.error;
    if (a.pages.size() != pages || b.pages.size() != pages)
        return QStringLiteral("%1 and %2 pages, not %3").arg(a.pages.size()).arg(b.pages.size()).arg(pages);
    for (int i = 0; i < pages; ++i)
        if (const QString d = SameInk(a.pages[i].dots, b.pages[i].dots); !d.isEmpty())
            return QStringLiteral("page %1: %2").arg(i + 1).arg(d);
    return {};
}

}  // namespace

// A printer set to ESC/P gets its pages raw through CUPS, from tobaro-print and from the window's
// "印刷" alike: what the printer receives reads back as the pages `tobaro-print --escp` writes.
TEST_F(EscpQueue, TheQueueReceivesWhatTheEscpFileHolds) {
    const QString csv = SourcePath(QStringLiteral("forms/sample-delivery.csv"));
    const QList<int> before = JobIds(kEscpQueue);
    QString err;
    ASSERT_EQ(Run({csv, QStringLiteral("--printer"), kEscpQueue}, &err), 0) << err.toStdString();
    const QByteArray sent = CapturedSince(before);
    const QByteArray file = EscpFile({csv});
    const int rows = int(ReadEscp(file).pages.size());
    EXPECT_GE(rows, 2);
    const QString batch = SamePages(sent, file, rows);
    EXPECT_TRUE(batch.isEmpty()) << batch.toStdString();

    // The window, printing a receipt on the same queue through its own port.
    WorkingDirectory cwd(t.dir.path());
    QtPrinterPort system;
    RoutedPrinterPort port(system, [this] { return t.session.settingsPath; }, CupsSubmitRaw);
    Controls& c = t.controls;
    t.session.printer = &port;
    c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
    RegisterHandlers(t.session);
    ASSERT_TRUE(RunStartUp(t.session));
    t.session.settingsPath = settings;
    c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(kEscpQueue));
    c.Activate(QStringLiteral("ComboBox3"), c.Items(QStringLiteral("ComboBox3")).indexOf(QStringLiteral("領収書（146×103）")));
    for (const auto& [field, text] : {std::pair{"Edit2", "山田商店"}, std::pair{"Edit1", "55000"}, std::pair{"Edit3", "お品代"}})
        c.SetText(QString::fromLatin1(field), QString::fromUtf8(text));
    c.Click(QStringLiteral("Button8"));
    const QString document = t.Path(QStringLiteral("receipt.txt"));
    WriteReceiptDocument(t.session, document);
    const QList<int> beforeWindow = JobIds(kEscpQueue);
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button11")); })) << t.dialogs.Texts().join(u' ').toStdString();
    const QString window = SamePages(CapturedSince(beforeWindow), EscpFile({document}), 1);
    EXPECT_TRUE(window.isEmpty()) << window.toStdString();
}

namespace {

// CUPS's generic "Epson 24-Pin Series" driver at 180 dpi, captured as the ESC/P queue is.
const QString kDriverQueue = QStringLiteral("Tobaro_Epson24");
// The driver's fixed margins of 0.25" on every side, in dots at 180 dpi.
constexpr int kDriverMargin = 45;

// The dots of a page read back at 360 per inch, at the 180 per inch the driver prints.
QImage DotsAt180(const QImage& dots360) {
    QImage out((dots360.width() + 1) / 2, (dots360.height() + 1) / 2, QImage::Format_Mono);
    out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    out.fill(0);
    for (int y = 0; y < dots360.height(); ++y)
        for (int x = 0; x < dots360.width(); ++x)
            if (dots360.pixelIndex(x, y)) out.setPixel(x / 2, y / 2, 1);
    return out;
}

bool InkNear(const QImage& dots, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (QRect(QPoint(), dots.size()).contains(x + dx, y + dy) && dots.pixelIndex(x + dx, y + dy)) return true;
    return false;
}

// How two pages' ink agrees, the dots of `a` at (x, y) against those of `b` at (x + dx, y + dy):
// the dots of either without a dot of the other at their place or beside it, and where the ink
// of each lies (`a`'s moved by dx, dy).
struct InkAgreement {
    int dots = 0;
    int alone = 0;
    QString firstAlone;
    QRect boundsA, boundsB;
};

InkAgreement CompareInk(const QImage& a, const QImage& b, int dx, int dy) {
    InkAgreement result;
    const auto check = [&](const QImage& from, const QImage& to, int sx, int sy, QRect* bounds, const char* what) {
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                if (!from.pixelIndex(x, y)) continue;
                ++result.dots;
                *bounds |= QRect(x, y, 1, 1);
                if (!InkNear(to, x + sx, y + sy) && result.alone++ == 0)
                    result.firstAlone = QStringLiteral("%1 at (%2, %3)").arg(QLatin1String(what)).arg(x).arg(y);
            }
    };
    check(a, b, dx, dy, &result.boundsA, "a dot of the driver's page alone");
    check(b, a, -dx, -dy, &result.boundsB, "a dot of the program's raster alone");
    result.boundsA.translate(dx, dy);
    return result;
}

}  // namespace

// What a shop gets from the generic driver: the program's page printed through its queue (a
// job at the form's own size, nothing scaled) reads back, once the driver's margins are taken
// off, as the program's own raster of the page within a dot; but the driver prints both ways and
// asks for more passes of the head than the program's own ESC/P.
TEST(EscpDriver, TheGenericDriverPrintsTheProgramsRasterLessItsMargins) {
    const QByteArray name = kDriverQueue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) {
        if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << "no queue Tobaro_Epson24 (run scripts/start-cups.sh)";
        GTEST_SKIP() << "no queue Tobaro_Epson24 (run scripts/start-cups.sh)";
    }
    cupsFreeDests(1, dest);
    SampleSlips t;
    const QStringList papers = t.Start();
    QtPrinterPort driver;
    driver.SelectPrinter(kDriverQueue);
    ASSERT_EQ(driver.Device().physicalOffsetX, kDriverMargin);
    for (int paper = 0; paper < papers.size(); ++paper) {
        SCOPED_TRACE(papers[paper].toStdString());
        t.Select(paper);
        QByteArray own;
        EscpPort escp(QStringLiteral("PLQ"), 180, [&](const QByteArray& page, const QString&) { own = page; });
        escp.Page().SetFontFace(driver.Page().FontFace());
        t.Print(escp);

        driver.UseSheet({QString(), PaperSizeMm(t.session)});
        const QList<int> before = JobIds(kDriverQueue);
        ASSERT_TRUE(Guarded(t.dialogs, [&] { PrintSlipPage(t.session, driver, PrintCorrection{}); }))
            << t.dialogs.Texts().join(u' ').toStdString();
        QList<int> jobs = JobIds(kDriverQueue);
        for (int id : before) jobs.removeAll(id);
        ASSERT_EQ(jobs.size(), 1);
        const QByteArray sent = WaitForCapture(jobs[0]);
        const EscpStream read = ReadEscp(sent);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        ASSERT_EQ(read.pages.size(), 1);
        const EscpPage& page = read.pages[0];
        EXPECT_FALSE(page.oneWay) << "the driver prints both ways";
        // The ink in the same place within a dot, as far as the driver's printable area reaches;
        // a glyph a few dots high may come out a dot different from the PDF's rasteriser here
        // and there (0 to 3 dots a page), never a stroke.
        const PrinterDevice area = driver.Device();
        const QImage printable = escp.LastDots().copy(0, 0, area.physicalOffsetX + area.horzRes, area.physicalOffsetY + area.vertRes);
        const InkAgreement ink = CompareInk(DotsAt180(page.dots), printable, kDriverMargin, kDriverMargin);
        EXPECT_GT(ink.dots, 1000);
        EXPECT_LE(ink.alone * 1000, ink.dots) << ink.alone << " of " << ink.dots << " dots, the first "
                                            << ink.firstAlone.toStdString();
        for (const auto& [edge, want] : {std::pair{ink.boundsA.left(), ink.boundsB.left()}, {ink.boundsA.top(), ink.boundsB.top()},
                                         {ink.boundsA.right(), ink.boundsB.right()}, {ink.boundsA.bottom(), ink.boundsB.bottom()}})
            EXPECT_NEAR(edge, want, 1) << "the edges of the ink";
        EXPECT_GT(page.passes, ReadEscp(own).pages[0].passes);
    }
}
