// Speed of the preview path. Run: bash scripts/bench.sh
#include "TestScans.h"

#include "render/BitmapUtils.h"
#include "render/Jpeg.h"
#include "render/PaperImage.h"
#include "render/PreviewSurface.h"
#include "render/Primitives.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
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

// Processor time of this thread: other programs on a busy machine do not count against it.
double ThreadMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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

// The texts and lines of a filled-in receipt, placed as its composition does.
void DrawReceipt(RenderContext& context) {
    DrawTextAt(context, QStringLiteral("◆◆◆◆"), 30, 40, 5);
    DrawTextRightAt(context, QStringLiteral("有限会社 〇〇〇〇"), 120, 52, 6);
    DrawTextAt(context, QStringLiteral("EPSON ﾄﾞｯﾄﾌﾟﾘﾝﾀ PLQ-50S … 1台 および 印刷ｿﾌﾄ ﾄﾊﾞﾛ_RH"), 30, 75, 4.5);
    DrawTextAt(context, QStringLiteral("[ｸﾚｼﾞｯﾄｶｰﾄﾞ決済]"), 30, 80, 4.5);
    for (const auto& [text, x] : {std::pair{"2024", 110.0}, {"3", 122.0}, {"15", 132.0}})
        DrawTextRightAt(context, QString::fromUtf8(text), x, 25, 4);
    DrawTextAt(context, QStringLiteral("240315-01"), 115, 12, 4);
    const char* issuer[] = {"トバロ商店", "〒000-0000", "××県 ▽▽市 ■■町 XX-XX-XX", "TEL 00-0000-0000", "FAX 00-0000-0000"};
    for (int i = 0; i < 5; ++i) DrawTextAt(context, QString::fromUtf8(issuer[i]), 100, 80 + 4.5 * i, 3.5);
    DrawTextAt(context, QStringLiteral("登録番号：T1234567890123"), 100, 105, 3);
    for (int i = 0; i < 4; ++i) DrawTextRightAt(context, QStringLiteral("14,082"), 60 + 25 * (i % 2), 90 + 6 * (i / 2), 3.5);
    DrawTextAt(context, QStringLiteral("\\154,900-"), 40, 60, 8);
    for (int i = 0; i < 3; ++i) DrawTextAt(context, QStringLiteral("上記正に領収いたしました"), 20, 110 + 5 * i, 3);
    for (int i = 0; i < 4; ++i) DrawLine(context, i % 2 ? 1 : 2, i % 3, 20, 120 + 3 * i, 130, 120 + 3 * i);
}

// A whole receipt preview on an A4 form: a fresh copy of the (already decoded) scan, every
// placement, and the reduced preview of the main window's right column.
void ReceiptPreviewOnA4(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a4.jpg"));
    WriteJpeg(Scan(kA4Width, kA4Height), path, 90);
    PreviewSurface preview;
    preview.Surface().SetFontFace(QStringLiteral("IPAMincho"));
    RenderContext context;
    context.preview = &preview.Surface();
    context.TextFramesFlag = 1;
    const int columnWidth = 1284 - 865 - 11;
    preview.ShowPaper(path);  // the first decode is the paper selection's, not the preview's
    std::vector<double> times;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        preview.ShowPaper(path);
        DrawReceipt(context);
        benchmark::DoNotOptimize(ShrinkBitmap(preview.Image(), columnWidth, ReducedHeight(kA4Width, kA4Height, columnWidth)));
        times.push_back(ThreadMilliseconds() - start);
    }
    state.counters["preview_median"] = Median(times);
    state.counters["preview_min"] = *std::min_element(times.begin(), times.end());
}

BENCHMARK(ReceiptPreviewOnA4)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
