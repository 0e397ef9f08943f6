// Speed of the preview path. Run: bash scripts/bench.sh
#include "DeliveryOnForm.h"
#include "ReceiptOnA4.h"
#include "TestScans.h"

#include "render/BitmapUtils.h"

#include <QGuiApplication>

#include <algorithm>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

const QImage& Scan(int width, int height) {
    static std::map<std::pair<int, int>, QImage> scans;
    QImage& scan = scans[{width, height}];
    if (scan.isNull()) scan = MakeScan(width, height);
    return scan;
}

int HeightFor(int sourceWidth, int sourceHeight, int width) {
    return static_cast<int>(static_cast<double>(sourceHeight) / sourceWidth * width);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both resizes of the same scan, one right after the other in every iteration, so that a busy
// machine slows both alike; the figures are per call, in milliseconds of processor time.
void ShrinkBitmapAgainstOpenCv(benchmark::State& state) {
    const int sw = state.range(0), sh = state.range(1), width = state.range(2);
    const int height = HeightFor(sw, sh, width);
    const QImage& scan = Scan(sw, sh);
    const cv::Mat source(sh, sw, CV_8UC3, const_cast<uchar*>(scan.constBits()), scan.bytesPerLine());
    cv::Mat dest;
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        benchmark::DoNotOptimize(ShrinkBitmap(scan, width, height));
        const double middle = ThreadMilliseconds();
        cv::resize(source, dest, cv::Size(width, height), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(dest.data);
        const double end = ThreadMilliseconds();
        ours.push_back(middle - start);
        theirs.push_back(end - middle);
    }
    state.counters["shrink_median"] = Median(ours);
    state.counters["opencv_median"] = Median(theirs);
    state.counters["shrink_min"] = *std::min_element(ours.begin(), ours.end());
    state.counters["opencv_min"] = *std::min_element(theirs.begin(), theirs.end());
    state.counters["ratio_median"] = Median(ours) / Median(theirs);
    // Per destination pixel, to set an enlargement beside a shrink of the same form.
    state.counters["shrink_ns_per_pixel"] = Median(ours) * 1e6 / (static_cast<double>(width) * height);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int width : {386, 800, 1200}) {
        b->Args({kA4Width, kA4Height, width});
        b->Args({kB4Width, kB4Height, width});
    }
    for (int width : {386, 800, 1200}) b->Args({kReceiptWidth, kReceiptHeight, width});
    b->ArgNames({"sw", "sh", "w"})->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK(ShrinkBitmapAgainstOpenCv)->Apply(Sizes);

// A whole receipt preview on an A4 form, as a press of "プレビュー" runs it: a fresh copy of
// the (already decoded) scan, every placement of a filled-in receipt with text frames, and each
// refresh of the reduced preview in the main window's right column. The parts are the times
// until the paper is shown, from there to the first refresh, and in the refreshes.
// Times whole previews of a filled-in form, split as the window sees them.
template <typename Form>
void PreviewOf(benchmark::State& state) {
    Form form;
    QString why;
    if (!form.Ready(&why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    std::vector<double> total, paper, drawing, shrink;
    for (auto _ : state) {
        const PreviewTimes t = form.Preview();
        total.push_back(t.total);
        paper.push_back(t.paper);
        drawing.push_back(t.drawing);
        shrink.push_back(t.shrink);
    }
    state.counters["preview_median"] = Median(total);
    state.counters["preview_min"] = *std::min_element(total.begin(), total.end());
    state.counters["paper_median"] = Median(paper);
    state.counters["drawing_median"] = Median(drawing);
    state.counters["shrink_median"] = Median(shrink);
}

void ReceiptPreviewOnA4(benchmark::State& state) { PreviewOf<ReceiptOnA4>(state); }
// The larger sample delivery form, every field filled: no slower than the receipt above.
void DeliveryPreviewOnForm(benchmark::State& state) { PreviewOf<DeliveryOnForm>(state); }

BENCHMARK(ReceiptPreviewOnA4)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DeliveryPreviewOnForm)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    cv::setNumThreads(1);  // both sides single-threaded
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
