// The postcode index: its size, opening it, one look-up by code, one by address, and building it
// from the full national files (the shipped utf_ken_all.zip and jigyosyo.zip).
#include "postcode/PostcodeIndex.h"
#include "postcode/PostcodeIndexWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

QString Shipped(const char* name) { return QStringLiteral(TOBARO_SOURCE_DIR "/postcodes/") + QString::fromLatin1(name); }

void OpenIndex(benchmark::State& state) {
    for (auto _ : state) {
        auto index = PostcodeIndex::Open(Shipped("postcode.idx"));
        benchmark::DoNotOptimize(index.get());
    }
    state.counters["file_MB"] = double(QFileInfo(Shipped("postcode.idx")).size()) / (1024.0 * 1024.0);
}
BENCHMARK(OpenIndex)->Unit(benchmark::kMillisecond);

void FindCode(benchmark::State& state) {
    auto index = PostcodeIndex::Open(Shipped("postcode.idx"));
    // Codes that are there, in a random order, so that the look-ups do not share a cache line.
    std::vector<QString> codes;
    std::mt19937 random(27);
    for (int i = 0; i < 4096; ++i) codes.push_back(index->At(int(random() % unsigned(index->size()))).code);
    size_t i = 0;
    for (auto _ : state) {
        auto found = index->Find(codes[i++ % codes.size()]);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(FindCode)->Unit(benchmark::kMicrosecond);

void FindAddress(benchmark::State& state) {
    auto index = PostcodeIndex::Open(Shipped("postcode.idx"));
    for (auto _ : state) {
        auto found = index->FindAddress(QStringLiteral("京都府京都市中京区上大阪町１２"));
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(FindAddress)->Unit(benchmark::kMillisecond);

void BuildFromNationalFiles(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state)
        BuildPostcodeIndex({Shipped("utf_ken_all.zip"), Shipped("jigyosyo.zip")}, nullptr,
                           dir.filePath(QStringLiteral("postcode.idx")));
}
BENCHMARK(BuildFromNationalFiles)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
