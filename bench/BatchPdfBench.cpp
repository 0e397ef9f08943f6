// 1,000 delivery slips of a CSV file into one PDF, data only and with the scan, as tobaro-print
// writes them: pages per second (the whole run after the start-up, the file written) and the
// sizes of the two files against the scan's. Every slip is recorded in the issue ledger, as
// tobaro-print records it; the data-only run is also timed with the ledger switched off
// ("[Ledger] Record=0"), the two interleaved five times, to show what recording costs. Run on
// one core: taskset -c 0 batch_pdf_bench.

#include "app/Batch.h"
#include "app/BatchLoop.h"
#include "app/BatchOutputs.h"
#include "base/AppError.h"
#include "base/Dialogs.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kSlips = 1000;
const QString kPaper = QStringLiteral("配送伝票（178×108）");

void WriteSlips(const QString& path) {
    QString csv = QStringLiteral("用紙,お届け先 郵便番号,お届け先 住所1,お届け先 氏名,お届け先 電話番号,品名1\r\n");
    for (int i = 0; i < kSlips; ++i)
        csv += QStringLiteral("%1,%2,東京都千代田区千代田%3-1,山田 太郎%3 様,03%4,りんご %5箱\r\n")
                   .arg(kPaper)
                   .arg(1000001 + i)
                   .arg(i + 1)
                   .arg(12340000 + i)
                   .arg(i % 9 + 1);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(csv.toUtf8());
}

// Prints every slip into `pdf` with the settings file `settings`, recorded in a ledger of its own
// (the same slips in one ledger would be refused the second time as issued); returns the
// seconds taken.
double PrintAll(const QString& forms, const QString& settings, const QString& csv, const QString& pdf, bool withScan) {
    Batch batch({forms, settings, {}, forms + QStringLiteral("/Ledger/%1.sqlite").arg(QFileInfo(pdf).completeBaseName())});
    if (!batch.Start()) throw AppError(batch.Messages().join(u'\n'));
    QString error;
    const QVector<BatchSlip> slips = ReadBatchFiles({csv}, &error);
    if (!error.isEmpty()) throw AppError(error);
    PdfSlips output(pdf, withScan);
    QElapsedTimer clock;
    clock.start();
    BatchLoop loop(batch, output, [](const BatchSlip& slip, const SlipOutcome& outcome) {
        if (outcome.kind == SlipOutcome::Kind::Refused) throw AppError(slip.origin + QStringLiteral(": ") + outcome.refusal);
    });
    for (const BatchSlip& slip : slips) loop.Print(slip);
    loop.Finish();
    if (!loop.FinishFailure().isEmpty()) throw AppError(loop.FinishFailure());
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    PutSampleForms(dir.path());
    PutQuietSettings(dir.path());
    const QString csv = dir.filePath(QStringLiteral("slips.csv"));
    WriteSlips(csv);
    const qint64 scan = QFileInfo(dir.filePath(QStringLiteral("forms/delivery_178x108.jpg"))).size();
    const QString settings = dir.filePath(ApplicationTitle() + QStringLiteral(".ini"));
    const QString unrecorded = dir.filePath(QStringLiteral("unrecorded.ini"));
    QFile::copy(settings, unrecorded);
    QFile off(unrecorded);
    if (off.open(QIODevice::Append)) off.write("[Ledger]\r\nRecord=0\r\n");
    off.close();
    const auto report = [](const char* what, double seconds, const QString& pdf) {
        std::printf("%-18s %d pages in %.2f s: %.0f pages/s, %lld bytes\n", what, kSlips, seconds, kSlips / seconds,
                    static_cast<long long>(QFileInfo(pdf).size()));
    };
    try {
        double recorded = 0, unrecordedSeconds = 0;
        for (int round = 0; round < 5; ++round) {
            const QString pdf = dir.filePath(QStringLiteral("data%1.pdf").arg(round));
            const double withLedger = PrintAll(dir.path(), settings, csv, pdf, false);
            report("data only", withLedger, pdf);
            const QString plain = dir.filePath(QStringLiteral("plain%1.pdf").arg(round));
            const double without = PrintAll(dir.path(), unrecorded, csv, plain, false);
            report("data, Record=0", without, plain);
            recorded += withLedger;
            unrecordedSeconds += without;
        }
        std::printf("recording costs %.1f %% (%.0f against %.0f pages/s over five runs each)\n",
                    (recorded / unrecordedSeconds - 1) * 100, 5 * kSlips / recorded, 5 * kSlips / unrecordedSeconds);
        const QString pdf = dir.filePath(QStringLiteral("scan.pdf"));
        report("with scan", PrintAll(dir.path(), settings, csv, pdf, true), pdf);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("the scan: %lld bytes\n", static_cast<long long>(scan));
    return 0;
}
