// The issue ledger's speed: one slip recorded (a transaction of its own, as a print records it),
// and on a ledger of 1,000,000 generated rows over ten years a search by a month's dates and part
// of a name, and a year's monthly summary. The big ledger is made once per run in a temporary
// folder (it takes a while).

#include "ledger/SqlLedger.h"
#include "ledger/TestServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000000;

LedgerEntry Generated(int i) {
    LedgerEntry e;
    const QDate date = QDate(2016, 1, 1).addDays(i % 3650);
    e.issuedAt = QDateTime(date, QTime(9, 0)).toString(Qt::ISODate) + QStringLiteral("+09:00");
    e.user = QStringLiteral("shop");
    e.host = QStringLiteral("counter1");
    e.kind = i % 4 == 3 ? QStringLiteral("配送伝票") : QStringLiteral("領収書");
    e.paper = QStringLiteral("領収書（146×103）");
    e.layoutFile = QStringLiteral("forms/receipt_146x103.txt");
    e.layoutSha256 = QString(64, u'a');
    e.output = QStringLiteral("PLQ-20");
    e.slipNumber = date.toString(QStringLiteral("yyMMdd-")) + QString::number(i % 99 + 1);
    e.documentDate = date.toString(Qt::ISODate);
    e.counterpart = QStringLiteral("株式会社お客様%1商店").arg((i * 7919) % 5000);
    e.amount = 100 + (i * 37) % 200000;
    e.standardRate = QStringLiteral("10");
    e.standardNet = *e.amount * 10 / 11;
    e.standardTax = *e.amount - *e.standardNet;
    e.proviso = QStringLiteral("お品代として");
    e.issuerName = QStringLiteral("トバロ商店");
    e.documentLines = QStringLiteral("領収書（146×103）\n領収書\n%1\n%2").arg(e.documentDate, e.slipNumber);
    return e;
}

struct BigLedger {
    QTemporaryDir dir;
    std::unique_ptr<SqlLedger> ledger;
    BigLedger() : ledger(SqlLedger::OpenFile(dir.filePath(QStringLiteral("big.sqlite")))) {
        for (int start = 0; start < kRows; start += 10000) {
            QVector<LedgerEntry> rows;
            for (int i = start; i < start + 10000; ++i) rows << Generated(i);
            ledger->Append(rows);
        }
    }
};

SqlLedger& Big() {
    static BigLedger big;
    return *big.ledger;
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

void SearchMonthAndName(benchmark::State& state) {
    SqlLedger& ledger = Big();
    LedgerQuery query;
    query.from = QDate(2020, 6, 1);
    query.to = QDate(2020, 6, 30);
    query.counterpart = QStringLiteral("お客様42");
    qint64 found = 0;
    for (auto _ : state) found = ledger.Find(query).size();
    state.counters["rows"] = double(found);
}
BENCHMARK(SearchMonthAndName)->Unit(benchmark::kMillisecond);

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
