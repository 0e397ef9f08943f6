// The issue ledger's speed: one slip recorded (a transaction of its own, as a print records it),
// opening a ledger of 100 rows and of 1,000,000, and on the big one a search by a month's dates
// and part of a name (with and without the open), a year's monthly summary and the whole check
// of "台帳の検証". The big ledger (ten years, a valid chain) is made once per run in a temporary
// folder by the ledger's own code in one transaction, its indexes made after the rows.

#include "BigLedger.h"
#include "ledger/SqlLedger.h"
#include "ledger/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRows = kBigLedgerRows;

// The generated ledger, in a temporary folder; TOBARO_BIG_LEDGER names a file that is kept and
// used again by later runs (making it takes minutes).
struct BigLedger {
    QTemporaryDir dir;
    QString file = qEnvironmentVariableIsEmpty("TOBARO_BIG_LEDGER") ? dir.filePath(QStringLiteral("big.sqlite"))
                                                                     : qEnvironmentVariable("TOBARO_BIG_LEDGER");
    BigLedger() {
        if (QFileInfo::exists(file)) return;
        QElapsedTimer clock;
        clock.start();
        MakeLedger(file, kRows);
        std::fprintf(stderr, "the ledger of %d rows made in %.1f s\n", kRows, clock.nsecsElapsed() / 1e9);
    }
};

const QString& BigFile() {
    static BigLedger big;
    return big.file;
}

SqlLedger& Big() {
    static const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(BigFile());
    return *ledger;
}

// Each iteration records one slip in a transaction of its own, as a print does.
void RecordSlips(benchmark::State& state, LedgerStore& ledger) {
    int i = 0;
    for (auto _ : state) {
        QVector<LedgerEntry> one{Generated(i++)};
        ledger.Append(one);
    }
}

void RecordOneSlip(benchmark::State& state) {
    QTemporaryDir dir;
    const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(dir.filePath(QStringLiteral("ledger.sqlite")));
    RecordSlips(state, *ledger);
}
BENCHMARK(RecordOneSlip)->Unit(benchmark::kMillisecond);

// The same on the test server (eval "$(bash scripts/start-postgres.sh)" first); its ledger is
// emptied first.
void RecordOneSlipOnServer(benchmark::State& state) {
    const std::optional<LedgerServer> server = TestServer();
    if (!server) {
        state.SkipWithError(kNoTestServer);
        return;
    }
    EmptyServerLedger();
    const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenServer(*server);
    RecordSlips(state, *ledger);
}
BENCHMARK(RecordOneSlipOnServer)->Unit(benchmark::kMillisecond);

LedgerQuery MonthAndName() {
    LedgerQuery query;
    query.from = QDate(2020, 6, 1);
    query.to = QDate(2020, 6, 30);
    query.counterpart = QStringLiteral("お客様42");
    return query;
}

void SearchMonthAndName(benchmark::State& state) {
    SqlLedger& ledger = Big();
    qint64 found = 0;
    for (auto _ : state) found = ledger.Find(MonthAndName()).size();
    state.counters["rows"] = double(found);
}
BENCHMARK(SearchMonthAndName)->Unit(benchmark::kMillisecond);

// What "tobaro-print ledger find" does: the open, the search and the close.
void OpenAndSearchMonthAndName(benchmark::State& state) {
    const QString& file = BigFile();
    qint64 found = 0;
    for (auto _ : state) found = SqlLedger::OpenFile(file)->Find(MonthAndName()).size();
    state.counters["rows"] = double(found);
}
BENCHMARK(OpenAndSearchMonthAndName)->Unit(benchmark::kMillisecond);

// Opening and closing a ledger of 100 rows and of 1,000,000: the same cost.
void OpenLedger(benchmark::State& state) {
    QTemporaryDir small;
    const QString file = state.range(0) == kRows ? BigFile() : small.filePath(QStringLiteral("small.sqlite"));
    if (state.range(0) != kRows) MakeLedger(file, static_cast<int>(state.range(0)));
    for (auto _ : state) SqlLedger::OpenFile(file);
}
BENCHMARK(OpenLedger)->Arg(100)->Arg(kRows)->Unit(benchmark::kMillisecond);

// "台帳の検証" and "tobaro-print ledger verify" on the big ledger: the file's check of every page
// and the walk along the chain, with the open.
void VerifyBigLedger(benchmark::State& state) {
    const QString& file = BigFile();
    qint64 rows = 0;
    for (auto _ : state) {
        const ChainCheck check = SqlLedger::OpenFile(file)->Verify();
        if (check.firstBroken) state.SkipWithError("the generated chain is broken");
        rows = check.rows;
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(VerifyBigLedger)->Unit(benchmark::kMillisecond)->Iterations(1);

void SearchAmountRange(benchmark::State& state) {
    SqlLedger& ledger = Big();
    LedgerQuery query;
    query.minAmount = 5000;
    query.maxAmount = 5100;
    query.limit = 5000;
    qint64 found = 0;
    for (auto _ : state) found = ledger.Find(query).size();
    state.counters["rows"] = double(found);
}
BENCHMARK(SearchAmountRange)->Unit(benchmark::kMillisecond);

void MonthlySummaryOfAYear(benchmark::State& state) {
    SqlLedger& ledger = Big();
    for (auto _ : state) benchmark::DoNotOptimize(ledger.Summary(QDate(2020, 1, 1), QDate(2020, 12, 31)));
}
BENCHMARK(MonthlySummaryOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
