/*
 * Runs the tobaro-print executable from the test binary's folder as a child process in watch mode
 * and checks it only from outside: its standard error text, the PDF files it writes and the rows
 * of its SQLite ledger. The fixture puts the sample forms and quiet settings into a temporary
 * session folder and creates the inbox. Start passes the same inbox, PDF folder, paper, settings
 * and ledger on every launch, so two runs in one test share one ledger. WaitFor polls a condition,
 * PageCount asks pdfinfo for a page count, and Terminate sends SIGTERM and turns the outcome into
 * an exit code.
 */
#include "base/TextFile.h"
#include "ledger/SqlLedger.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Must match the display name of the 178 x 108 delivery paper in the paper list FormGenerator
// writes.
const QString kPaper = QStringLiteral("配送伝票（178×108）");
constexpr int kOrders = 10000;  // several seconds of printing: the stop comes in the middle

// The pages of a PDF file, as pdfinfo counts them; 0 without the file.
int PageCount(const QString& pdf) {
    // Captures the digits after "Pages:" in pdfinfo's output; when the output has no such line, as
    // for a missing file, the match fails and the result is 0.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(ToolOutput(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// Waits (at most a minute) until `done` holds.
bool WaitFor(const std::function<bool()>& done) {
    // 3000 polls with a 20 ms sleep each give about a minute, plus the time `done` itself takes.
    for (int wait = 0; wait < 3000; ++wait) {
        if (done()) return true;
        QThread::msleep(20);
    }
    // One last check, so a condition that came true during the final sleep still counts.
    return done();
}

// tobaro-print watch on the sample forms, its PDF files in "pdf", its ledger of its own.
struct TobaroWatch : ::testing::Test {
    TestSession t;
    QString inbox = t.Path(QStringLiteral("inbox"));
    QString pdfs = t.Path(QStringLiteral("pdf"));
    // Both runs in the first test use this one file; the second test checks that it never comes
    // into being.
    QString ledger = t.Path(QStringLiteral("batch/ledger.sqlite"));

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        QDir().mkpath(inbox);
    }
    void Start(QProcess& process) {
        process.setWorkingDirectory(t.dir.path());
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
                      {QStringLiteral("watch"), inbox, QStringLiteral("--pdf-folder"), pdfs, QStringLiteral("--paper"), kPaper,
                       QStringLiteral("--settings"), t.Path(ApplicationTitle() + QStringLiteral(".ini")),
                       QStringLiteral("--ledger"), ledger});
        // A failed ASSERT here returns only from Start, so the test body goes on after it.
        ASSERT_TRUE(process.waitForStarted());
    }
    // Sends SIGTERM; the exit status, -1 for a crash or no end within a minute.
    static int Terminate(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(60000)) return -1;
        // A kill by signal or a crash gives CrashExit, and that is reported as -1 like a timeout.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // An empty filter to Find returns every entry; the file is opened again on each call so it
    // sees what the child wrote.
    qsizetype LedgerRows() const { return SqlLedger::OpenFile(ledger)->Find({}).size(); }
};

}  // namespace

TEST_F(TobaroWatch, SigtermEndsAfterTheSlipBeingPrintedAndARestartGoesOnWithoutPrintingAnyOrderTwice) {
    QString list = QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n");
    // Order numbers W1 to W10000 are all distinct, so at the end the count of distinct numbers
    // shows whether any order was printed twice.
    for (int i = 1; i <= kOrders; ++i)
        list += QStringLiteral("W%1,1000001,東京都千代田区千代田1-1,佐藤 %1,りんご\r\n").arg(i);
    // The list is written in CP932 and is in place before the watcher starts, so the first run
    // finds it at once.
    t.WriteFile(QStringLiteral("inbox/orders.csv"), Cp932(list));

    QProcess first;
    Start(first);
    QString told;
    // Stderr is collected in 20 ms reads until the announcement for all 10000 orders appears,
    // which means printing has begun; the stop is sent only after that.
    ASSERT_TRUE(WaitFor([&] {
        first.waitForReadyRead(20);
        told += QString::fromUtf8(first.readAllStandardError());
        return told.contains(QStringLiteral("orders.csv: %1 件を印刷します").arg(kOrders));
    })) << told.toStdString();
    // An exit code of 0 after SIGTERM means the watcher ended on its own terms, not killed by the
    // signal.
    EXPECT_EQ(Terminate(first), 0);
    told += QString::fromUtf8(first.readAllStandardError());
    EXPECT_TRUE(told.contains(QStringLiteral("止めたため、残りは次の起動で印刷します"))) << told.toStdString();
    // The slips printed before the stop, in their PDF file and recorded; the list stays.
    const int printed = PageCount(QDir(pdfs).filePath(QStringLiteral("orders.pdf")));
    // Fewer pages than orders proves the stop came mid-run; the count may be 0.
    EXPECT_LT(printed, kOrders);
    // Each page printed before the stop has exactly one ledger row.
    EXPECT_EQ(LedgerRows(), printed);
    // The list is left in the inbox so the second run takes it up again.
    EXPECT_TRUE(QFile::exists(QDir(inbox).filePath(QStringLiteral("orders.csv"))));

    QProcess second;
    Start(second);
    const QString note = QDir(inbox).filePath(QStringLiteral("done/orders.csv.txt"));
    // The note in done/ appears only once the second run has finished the list, so its existence
    // is the completion signal.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(note); })) << second.readAllStandardError().toStdString();
    EXPECT_EQ(Terminate(second), 0);
    // With, say, 3000 slips printed before the stop, the line reads "orders.csv: 10000 件中 7000
    // 件を印刷しました".
    EXPECT_EQ(ReadTextLines(note).lines.value(0),
              QStringLiteral("orders.csv: %1 件中 %2 件を印刷しました").arg(kOrders).arg(kOrders - printed));
    // Nothing printed before the stop leaves no PDF file, and the rest then takes the first name.
    const QString rest = printed > 0 ? QStringLiteral("orders (2).pdf") : QStringLiteral("orders.pdf");
    EXPECT_EQ(PageCount(QDir(pdfs).filePath(rest)), kOrders - printed);
    const QVector<LedgerEntry> rows = SqlLedger::OpenFile(ledger)->Find({});
    QSet<QString> orders;
    for (const LedgerEntry& row : rows) orders.insert(row.orderNumber);
    // 10000 rows with 10000 distinct order numbers: every order recorded once across both runs.
    EXPECT_EQ(rows.size(), kOrders);
    EXPECT_EQ(orders.size(), kOrders);
}

TEST_F(TobaroWatch, LinesItCannotWorkWithAreRefusedBeforeAnythingIsWatched) {
    const QString settings = t.Path(ApplicationTitle() + QStringLiteral(".ini"));
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"watch", inbox}, "watch の出力先は --printer か --pdf-folder で指定してください"},
        {{"watch", inbox, "--pdf", t.Path("out.pdf")}, "watch の出力先は --printer か --pdf-folder で指定してください"},
        {{"watch", inbox, t.Path("other"), "--pdf-folder", pdfs}, "watch の後に監視するフォルダを一つ指定してください"},
        {{t.Path("slips.csv"), "--pdf-folder", pdfs}, "--pdf-folder は watch と共に指定してください"},
        {{"watch", t.Path("missing"), "--pdf-folder", pdfs}, "がありません"},
        {{"watch", inbox, "--pdf-folder", inbox}, "は監視するフォルダとは別のフォルダにしてください"},
        {{"watch", inbox, "--printer", "NoSuchPrinter"}, "NoSuchPrinter"},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setWorkingDirectory(t.dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The expected messages are in Japanese, so the child gets a Japanese UTF-8 locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
                      QStringList(c.arguments) << QStringLiteral("--settings") << settings << QStringLiteral("--ledger") << ledger);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Exit code 2 marks a refused command line.
        EXPECT_EQ(process.exitCode(), 2) << c.arguments.join(u' ').toStdString();
        // A substring match: for the missing folder and the same-folder case, the path comes
        // before the fixed text, so only the text's tail is checked.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
    }
    // No refused run may create the ledger.
    EXPECT_FALSE(QFile::exists(ledger));
}
