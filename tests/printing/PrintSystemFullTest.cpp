#include "printing/PrivateCups.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/ImportModel.h"
#include "ui/ImportWindow.h"
#include "ui/TForm1.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QTimer>

#include <cups/cups.h>

#include <gtest/gtest.h>

// A print system that holds at most two jobs, on a printer that takes longer a slip than a slip takes
// to send (one job prints at a time, so the third is sent while two wait): it refuses
// the third job ("Too many active jobs") until one is printed. A run waits for it, says so, and
// prints every slip.

namespace {

constexpr int kSlips = 6;

QStringList SlipRows() {
    QStringList rows{QStringLiteral("用紙,お届け先 郵便番号,お届け先 住所１,お届け先 氏名,品名 １")};
    for (int i = 1; i <= kSlips; ++i)
        rows << QStringLiteral("配送伝票（178×108）,1000001,東京都千代田区千代田1-%1,佐藤 %1,りんご").arg(i);
    return rows;
}

#define REQUIRE_PRIVATE_CUPS(cups)                                                      \
    ASSERT_TRUE((cups).Error().isEmpty()) << (cups).Error().toStdString()

TEST(PrintSystemFull, TobaroPrintWaitsForTheQueueAndPrintsEverySlip) {
    PrivateCups cups(2, 1.5);
    REQUIRE_PRIVATE_CUPS(cups);
    TestSession t;
    PutSampleForms(t.dir.path());
    PutQuietSettings(t.dir.path());
    t.WriteFile(QStringLiteral("slips.csv"), SlipRows().join(QStringLiteral("\n")).toUtf8() + '\n');

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), cups.Socket());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(t.dir.path());
    run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
              {QStringLiteral("slips.csv"), QStringLiteral("--printer"), PrivateCups::Queue(), QStringLiteral("--settings"),
               t.Path(QStringLiteral("Tobaro_RH.ini")), QStringLiteral("--ledger"), t.Path(QStringLiteral("ledger.sqlite"))});
    ASSERT_TRUE(run.waitForFinished(180000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("waiting for the print system to take more jobs"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("%1 of %1 slips done, 0 not printed").arg(kSlips))) << err.toStdString();
    ASSERT_TRUE(cups.WaitUntilIdle(120));
    EXPECT_EQ(cups.PrintedJobs(), kSlips);
}

TEST(PrintSystemFull, CsvImportWaitsForTheQueueWithTheWaitInItsProgress) {
    PrivateCups cups(2, 1.5);
    REQUIRE_PRIVATE_CUPS(cups);
    cupsSetServer(cups.Socket().toUtf8().constData());
    const auto shared = qScopeGuard([] { cupsSetServer(nullptr); });
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    PutSampleForms(dir.path());
    PutQuietSettings(dir.path());
    const QString csv = dir.filePath(QStringLiteral("slips.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SlipRows().join(QStringLiteral("\n")).toUtf8() + '\n');
    file.close();
    RecordingDialogs dialogs;
    TForm1 form(dialogs, dir.path() + QLatin1Char('/'), ScreenRects{{0, 0, 1600, 1000}, {0, 0, 1600, 1000}});
    form.controls().Click(QStringLiteral("actImportCsv"));
    ImportWindow* window = form.importWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Open(csv));
    ASSERT_EQ(window->model()->CheckedRows().size(), kSlips);

    QStringList labels;  // what the progress said while the run went on
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("ImportProgress")))
            labels << progress->labelText();
    });
    watch.start(50);
    window->PrintChecked(PrivateCups::Queue(), {});
    watch.stop();
    EXPECT_TRUE(labels.filter(QStringLiteral("印刷システムのジョブが一杯のため、空くのを待っています")).size() > 0)
        << labels.join(u'|').toStdString();
    for (const ImportedRow& row : window->import().Rows()) EXPECT_TRUE(row.printed) << row.printProblem.toStdString();
    ASSERT_TRUE(cups.WaitUntilIdle(120));
    EXPECT_EQ(cups.PrintedJobs(), kSlips);
}

}  // namespace
