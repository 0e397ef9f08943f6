// The passbook printer's own language: encoding one page as ESC/P (at most 5 ms), on the A4
// receipt and on the 200 x 120 mm delivery slip, at 180 and at 360 x 180 dots per inch. Beside
// the time, what the stream asks of the printer, as the tests' ESC/P reader counts it: passes of
// the head and inches of head travel, against the least number of 24-dot bands that cover the
// page's ink. With TOBARO_EPSON24_PPD naming CUPS's "Epson 24-Pin Series" PPD (scripts/bench.sh
// makes it with ppdc), the same page as a PDF of the form's own size goes through that driver
// (cupsfilter, 180 dpi, unscaled) and its stream is counted too. The same figures, without the
// timing, for each sample paper of forms/DirList.txt with a slip typed in.
#include "DeliveryOnForm.h"
#include "ReceiptOnA4.h"

#include "printing/EscpReader.h"
#include "printing/EscpEncoder.h"
#include "printing/EscpPort.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSheets.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "delivery/DeliveryChain.h"
#include "delivery/DeliveryDates.h"
#include "layout/PaperList.h"
#include "printing/PdfPagesPort.h"
#include "receipt/ReceiptChain.h"
#include "receipt/ReceiptDate.h"
#include "session/Session.h"

namespace {

// The least bands of 24 rows that cover the ink (the bits that pad a row out hold anything).
int LeastBands(const QImage& dots) {
    int bands = 0;
    for (int y = 0; y < dots.height(); ++y) {
        const uchar* line = dots.constScanLine(y);
        bool ink = false;
        for (int i = 0; i < dots.width() / 8 && !ink; ++i) ink = line[i];
        if (const int rest = dots.width() % 8; rest && !ink) ink = line[dots.width() / 8] & (0xff00 >> rest) & 0xff;
        if (ink) {
            ++bands;
            y += kEscpBandRows - 1;
        }
    }
    return bands;
}

void Count(benchmark::State& state, const QByteArray& stream, const char* prefix) {
    const EscpStream read = ReadEscp(stream);
    if (!read.error.isEmpty() || read.pages.isEmpty()) {
        state.SkipWithError((QStringLiteral("unreadable stream: ") + read.error).toStdString().c_str());
        return;
    }
    state.counters[std::string(prefix) + "passes"] = read.pages[0].passes;
    state.counters[std::string(prefix) + "travel_in"] = read.pages[0].travelInches;
}

// What the generic driver sends for the page; empty without the PPD or when the driver fails.
QByteArray DriverStream(Session& session) {
    const QString ppd = qEnvironmentVariable("TOBARO_EPSON24_PPD");
    QTemporaryDir dir;
    if (ppd.isEmpty() || !dir.isValid()) return {};
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PdfPagesPort port(pdf);
    port.SetPaper(session.appFolder + session.papers[session.SelectedPaper()].imagePath, false);
    PrintSlipPage(session, port, PrintCorrection{});
    port.Finish();
    const PrinterDevice page = port.Device();
    const QString size = QStringLiteral("PageSize=Custom.%1x%2mm")
                             .arg(page.physicalWidth * 25.4 / 180, 0, 'f', 2)
                             .arg(page.physicalHeight * 25.4 / 180, 0, 'f', 2);
    QProcess driver;
    driver.start(QStringLiteral("cupsfilter"), {QStringLiteral("-e"), QStringLiteral("-p"), ppd, QStringLiteral("-m"), QStringLiteral("printer/foo"),
                                                QStringLiteral("-o"), QStringLiteral("Resolution=180dpi"), QStringLiteral("-o"), size,
                                                QStringLiteral("-o"), QStringLiteral("print-scaling=none"), pdf});
    if (!driver.waitForFinished(120000) || driver.exitCode() != 0) return {};
    return driver.readAllStandardOutput();
}

// Passes and travel of the program's stream, the driver's and the least bands, for one page.
void CountPage(benchmark::State& state, Session& session, int dpi, QByteArray* sent, QImage* dots) {
    EscpPort port(QStringLiteral("PLQ"), dpi, [&](const QByteArray& bytes, const QString&) { *sent = bytes; });
    UseSheetForPaper(session, port, {});
    PrintSlipPage(session, port, PrintCorrection{});
    *dots = port.LastDots();
    state.counters["bytes"] = double(sent->size());
    state.counters["least_bands"] = LeastBands(*dots);
    Count(state, *sent, "");
    if (dpi != 180) return;
    if (const QByteArray driver = DriverStream(session); !driver.isEmpty()) Count(state, driver, "driver_");
}

template <typename Page>
void EncodePage(benchmark::State& state) {
    Page page;
    QString why;
    if (!page.Ready(&why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const int dpi = int(state.range(0));
    QByteArray sent;
    QImage dots;
    CountPage(state, page.session(), dpi, &sent, &dots);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeEscpPage(dots, dpi));
}

// A sample paper of the list with a slip typed in, as the window holds it after a preview.
class SamplePaper {
public:
    explicit SamplePaper(const PaperEntry& paper)
        : host_(session_), session_(controls_, dialogs_, host_, QStringLiteral(TOBARO_SOURCE_DIR "/")) {
        const bool receipt = paper.kind == PaperKind::Receipt;
        SelectBenchPaper(session_, paper, receipt ? StartReceiptDate : StartShippingDate);
        session_.render.TextFramesFlag = 0;  // as printed
        if (receipt) {
            FillBenchReceipt(controls_);
            PreviewReceipt(session_);
        } else {
            FillBenchDelivery(controls_);
            PreviewDeliverySlip(session_);
        }
    }
    Session& session() { return session_; }
    QString Problem() const { return session_.pictWidth <= 0 ? QStringLiteral("the paper is not loaded") : dialogs_.Texts().join(u' '); }

private:
    Controls controls_;
    RecordingDialogs dialogs_;
    BenchHost host_;
    Session session_;
};

// The head passes and travel of one sample paper's page (state.range(0): its line in the list).
void HeadPassesOfSamplePaper(benchmark::State& state) {
    const PaperListLoad list = ReadPaperList(QStringLiteral(TOBARO_SOURCE_DIR "/forms/") + kPaperListFile,
                                             QStringLiteral(TOBARO_SOURCE_DIR "/"));
    const int index = int(state.range(0));
    if (index >= list.papers.size()) {
        state.SkipWithError("no such sample paper");
        return;
    }
    SamplePaper paper(list.papers[index]);
    if (const QString problem = paper.Problem(); !problem.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    state.SetLabel(list.papers[index].displayName.toStdString());
    QByteArray sent;
    QImage dots;
    for (auto _ : state) CountPage(state, paper.session(), 180, &sent, &dots);
}

void EncodeReceiptOnA4(benchmark::State& state) { EncodePage<ReceiptOnA4>(state); }
void EncodeDeliveryOnForm(benchmark::State& state) { EncodePage<DeliveryOnForm>(state); }

BENCHMARK(EncodeReceiptOnA4)->Arg(180)->Arg(360)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeDeliveryOnForm)->Arg(180)->Arg(360)->Unit(benchmark::kMillisecond);
BENCHMARK(HeadPassesOfSamplePaper)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
