#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Dialogs.h"
#include "base/Guarded.h"
#include "documents/SavedDocument.h"
#include "EscpReader.h"
#include "printing/PrintMethod.h"
#include "printing/PrintPages.h"
#include "printing/RoutedPrinterPort.h"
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
