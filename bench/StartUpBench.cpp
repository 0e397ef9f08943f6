// From the process start to the main window shown with the last paper's preview, under the
// offscreen platform with the sample forms and an issue ledger of 1,000,000 rows, against the
// start of an empty Qt window. Each measurement starts this program again as a child, which
// starts up as the program does and says "ready" once the reduced preview shows the paper; the
// child also times the parts of its start-up and counts the print queues (see the counters).
// scripts/bench.sh runs it with ten print queues.
//
//   cmake -S . -B build-startup -DCMAKE_BUILD_TYPE=Release -DTOBARO_BENCHMARKS=ON
//   cmake --build build-startup --target startup_bench
//   QT_QPA_PLATFORM=offscreen build-startup/bin/startup_bench --benchmark_repetitions=15

#include "BigLedger.h"
#include "base/Allocator.h"
#include "base/Dialogs.h"
#include "base/TextFile.h"
#include "layout/LayoutSyntax.h"
#include "layout/PaperList.h"
#include "layout/ReceiptKeys.h"
#include "render/BitmapUtils.h"
#include "render/Jpeg.h"
#include "ui/ImageView.h"
#include "ui/QtTranslations.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/UiFont.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QMainWindow>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// A clean start asks nothing; any message would be a fault of the bench's folder.
class CountingDialogs : public Dialogs {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return MessageAnswer::Ok;
    }
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

double Ms(QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// The child: main.cpp's start, then a report of where the time went, in milliseconds.
int RunChild(int argc, char** argv, const QString& folder) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    KeepLargeBuffersAllocated();
    QApplication app(argc, argv);
    UseJapaneseUiFont(app);
    UseSystemQtTranslations(app, QLocale::system());
    const double application = Ms(sinceMain);
    QDir::setCurrent(folder);
    CountingDialogs dialogs;
    if (!CheckPaperList(dialogs)) return 2;

    // The font list's first use pays for the enumeration; it is timed on its own here.
    QElapsedTimer part;
    part.start();
    const int families = static_cast<int>(QFontDatabase::families().size());
    const double fontEnumeration = Ms(part);

    part.restart();
    TForm1 form1(dialogs, folder + QLatin1Char('/'));
    TForm2 form2;
    form1.SetImageWindow(&form2);
    const double startUp = Ms(part);
    part.restart();
    form1.show();
    const ImageView* image2 = form1.findChild<ImageView*>(QStringLiteral("Image2"));
    if (!image2) return 3;
    while (image2->Image().isNull() || !form1.isVisible())
        app.processEvents(QEventLoop::AllEvents, 5);
    app.processEvents();
    const double shown = Ms(part);
    std::printf("ready\n");
    std::fflush(stdout);

    // The parts of the start-up, once more on their own: the paper's decoding, its layout and
    // the shrink to the reduced preview.
    const PaperEntry& paper = form1.session().papers[form1.session().SelectedPaper()];
    part.restart();
    const QImage scan = ReadJpeg(folder + QLatin1Char('/') + paper.imagePath);
    const double jpeg = Ms(part);
    part.restart();
    ReceiptElement receipt;
    LayoutCounters counters;
    CoverOffsets cover;
    for (const QString& line : ReadTextLines(folder + QLatin1Char('/') + paper.layoutPath).lines) {
        const LayoutLine split = SplitLayoutLine(line);
        (void)ApplyReceiptKey(receipt, counters, cover, split.key, split.value);
    }
    const double layout = Ms(part);
    const QSize reduced = image2->Image().size();
    part.restart();
    (void)ShrinkBitmap(scan, reduced.width(), reduced.height());
    const double shrink = Ms(part);
    const int queues = static_cast<int>(QPrinterInfo::availablePrinterNames().size());
    std::printf("application %f\nfonts %f\nstartup %f\nshown %f\njpeg %f\nlayout %f\nshrink %f\nfamilies %d\nqueues %d\n",
                application, fontEnumeration, startUp, shown, jpeg, layout, shrink, families, queues);
    std::fflush(stdout);
    std::_Exit(0);  // as measured: nothing of the close (no settings written)
}

// The yardstick: an empty Qt main window, from the process start to its first show.
int RunEmptyChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    while (!window.isVisible()) app.processEvents(QEventLoop::AllEvents, 5);
    app.processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    std::_Exit(0);
}

// The sample forms, a settings file of a last run that ended on the B6 receipt, and the issue
// ledger of a busy shop (made once per run).
QString MakeFolder(QTemporaryDir& dir) {
    const QDir source(QStringLiteral(TOBARO_SOURCE_DIR "/forms"));
    QDir(dir.path()).mkpath(QStringLiteral("forms"));
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString target = name == kPaperListFile ? dir.filePath(name) : dir.filePath(QStringLiteral("forms/") + name);
        QFile::copy(source.filePath(name), target);
    }
    QFile ini(dir.filePath(QStringLiteral("startup_bench.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("\uFEFF[Setting]\r\nFormType=領収書\r\nR_FormName=領収書（B6・182×128）\r\n"
                                 "D_FormName=配送伝票（178×108）\r\nR_Font=IPAMincho\r\nD_Font=IPAMincho\r\n")
                      .toUtf8());
    // TOBARO_BIG_LEDGER names a ledger file that is kept and used again by later runs (making it
    // takes minutes); the folder's ledger is then a link to it.
    const QString ledger = dir.filePath(QStringLiteral("Ledger/ledger.sqlite"));
    const QString kept = qEnvironmentVariable("TOBARO_BIG_LEDGER");
    if (kept.isEmpty()) {
        MakeLedger(ledger, kBigLedgerRows);
    } else {
        if (!QFileInfo::exists(kept)) MakeLedger(kept, kBigLedgerRows);
        QDir(dir.path()).mkpath(QStringLiteral("Ledger"));
        QFile::link(QFileInfo(kept).absoluteFilePath(), ledger);
    }
    return dir.path();
}

// Starts this program as a child with `arguments` and waits for its "ready": the seconds taken,
// and the child's counters added to `parts`.
double TimeChild(benchmark::State& state, const QStringList& arguments, std::map<std::string, double>& parts) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (child.waitForReadyRead(30000) && !child.canReadLine()) {}
    const double elapsed = timer.nsecsElapsed() / 1e9;
    if (child.readLine().trimmed() != "ready") state.SkipWithError("the child did not start");
    child.waitForFinished(30000);
    while (child.canReadLine()) {
        const QList<QByteArray> words = child.readLine().trimmed().split(' ');
        if (words.size() == 2) parts[words[0].toStdString()] += words[1].toDouble();
    }
    return elapsed;
}

void ProcessStartToPreview(benchmark::State& state) {
    static QTemporaryDir dir;
    static const QString folder = MakeFolder(dir);
    std::map<std::string, double> parts;
    for (auto _ : state) state.SetIterationTime(TimeChild(state, {QStringLiteral("--child"), folder}, parts));
    for (const auto& [name, total] : parts) {
        const bool count = name == "families" || name == "queues";
        state.counters[name + (count ? "" : "_ms")] = total / static_cast<double>(state.iterations());
    }
}
BENCHMARK(ProcessStartToPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

void ProcessStartToEmptyQtWindow(benchmark::State& state) {
    std::map<std::string, double> parts;
    for (auto _ : state) state.SetIterationTime(TimeChild(state, {QStringLiteral("--empty")}, parts));
}
BENCHMARK(ProcessStartToEmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return RunChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::string(argv[1]) == "--empty") return RunEmptyChild(argc, argv);
    QCoreApplication app(argc, argv);  // for applicationFilePath
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
