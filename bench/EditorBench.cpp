// Speed of the paper editor on an A4 scan: drawing the page again after one move of an item
// (the editor's frame, at most 16 ms for 60 Hz), and finding the printed lines of the scan
// (at most 100 ms, once per paper).
#include "ReceiptOnA4.h"
#include "TestScans.h"

#include "editor/LayoutEditor.h"
#include "render/LineFinder.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void RedrawAfterMove(benchmark::State& state) {
    ReceiptOnA4 a4;
    QString why;
    if (!a4.Ready(&why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    LayoutEditor editor(a4.session());
    if (const QString error = editor.Open(); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    editor.Redraw();
    const int addressee = 0;
    double step = 0.1;
    for (auto _ : state) {
        editor.SetValues(editor.Moved(addressee, step, 0));
        editor.Redraw();
        step = -step;
    }
    state.counters["items"] = double(editor.ItemRects().size());
}
BENCHMARK(RedrawAfterMove)->Unit(benchmark::kMillisecond)->UseRealTime();

void FindLinesA4(benchmark::State& state) {
    const QImage scan = MakeScan(kA4Width, kA4Height);
    size_t found = 0;
    for (auto _ : state) {
        const FoundLines lines = FindLines(scan);
        found = lines.horizontal.size() + lines.vertical.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["lines"] = double(found);
}
BENCHMARK(FindLinesA4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
