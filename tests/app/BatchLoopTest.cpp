#include "app/BatchLoop.h"
#include "app/BatchOutputs.h"
#include "base/TextFile.h"
#include "ledger/SqlLedger.h"
#include "printing/PrintFakePort.h"
#include "RefusingLedger.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kPaper = QStringLiteral("配送伝票（178×108）");
const QString kPrinter = QStringLiteral("Fake");

// Five orders of a B2 list (code page 932): O1 on line 2 to O5 on line 6.
QByteArray FiveOrders() {
    QString text = QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n");
    for (int i = 1; i <= 5; ++i) text += QStringLiteral("O%1,1000001,東京都千代田区千代田1-1,佐藤 %1,りんご\r\n").arg(i);
    return Cp932(text);
}

struct LoopCase {
    const char* name;
    std::optional<int> ledgerTakes;  // rows the ledger records before it refuses; nothing: all
    std::optional<int> stopAfter;    // slips done before the user stops the run; nothing: never
    int sent;                        // pages the printer received
    QStringList recorded;            // the ledger's orders, in order
    QString ledgerStop;              // the line of the slip the run stopped at for the ledger
};

struct BatchLoopTest : ::testing::TestWithParam<LoopCase> {
    TestSession t;
    std::unique_ptr<WorkingDirectory> cwd;
    QString ledger = t.Path(QStringLiteral("batch/ledger.sqlite"));

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        t.WriteFile(QStringLiteral("orders.csv"), FiveOrders());
        cwd = std::make_unique<WorkingDirectory>(t.dir.path());
    }
    QStringList Recorded() const {
        QVector<LedgerEntry> rows = SqlLedger::OpenFile(ledger)->Find({});
        std::sort(rows.begin(), rows.end(), [](const LedgerEntry& a, const LedgerEntry& b) { return a.number < b.number; });
        QStringList numbers;
        for (const LedgerEntry& row : rows) numbers << row.orderNumber;
        return numbers;
    }
};

}  // namespace

// Whatever stops a run, the slips before it are printed and recorded and none after it reaches the
// printer; a ledger that cannot record a slip stops the run at that slip and names it.
TEST_P(BatchLoopTest, StopsAtTheFirstSlipTheLedgerCannotRecordOrWhenAsked) {
    const LoopCase& c = GetParam();
    Batch batch(BatchSettings{t.dir.path(), t.Path(ApplicationTitle() + QStringLiteral(".ini")), {}, ledger});
    ASSERT_TRUE(batch.Start()) << batch.Messages().join(u'\n').toStdString();
    if (c.ledgerTakes) ASSERT_EQ(RefuseLedgerRowsAfter(ledger, *c.ledgerTakes), QString());
    FakePrinterPort port;
    port.printers = {{kPrinter, FakePrinterPort::A4()}};
    PrinterSlips output(port, kPrinter, false);

    int done = 0;
    QStringList refusals;
    BatchLoop loop(
        batch, output,
        [&](const BatchSlip&, const SlipOutcome& outcome) {
            ++done;
            if (outcome.kind == SlipOutcome::Kind::Refused) refusals << outcome.refusal;
        },
        [&] { return c.stopAfter && done >= *c.stopAfter; });
    const QString path = t.Path(QStringLiteral("orders.csv"));
    OrderOptions orders{std::nullopt, kPaper, *batch.WidthsOf(kPaper), nullptr};
    EXPECT_TRUE(ForEachSlip({path}, orders, [&](const BatchSlip& slip) { loop.Print(slip); }).isEmpty());
    loop.Finish();

    EXPECT_EQ(port.sentTitles.size(), c.sent);
    EXPECT_EQ(Recorded(), c.recorded);
    EXPECT_EQ(loop.Cancelled(), c.stopAfter.has_value());
    EXPECT_TRUE(loop.FinishFailure().isEmpty()) << loop.FinishFailure().toStdString();
    if (c.ledgerStop.isEmpty()) {
        EXPECT_TRUE(loop.LedgerStop().isEmpty()) << loop.LedgerStop().toStdString();
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
        EXPECT_EQ(loop.Printed(), c.sent);
        return;
    }
    // The slip sent but not recorded is the one refused, with the ledger's own words, and named.
    EXPECT_EQ(loop.LedgerStop(), QDir::toNativeSeparators(path) + u':' + c.ledgerStop);
    EXPECT_TRUE(loop.LedgerStopMessage().contains(loop.LedgerStop() + QStringLiteral(" から後の伝票は発行台帳に記録されていません")));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals[0].startsWith(QStringLiteral("印刷しましたが、発行台帳に記録できませんでした。"))) << refusals[0].toStdString();
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("database or disk is full"))) << refusals[0].toStdString();
    EXPECT_EQ(loop.LedgerFault(), refusals[0]);
    EXPECT_EQ(done, int(c.recorded.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchLoopTest,
    ::testing::Values(LoopCase{"EverySlip", std::nullopt, std::nullopt, 5, {"O1", "O2", "O3", "O4", "O5"}, {}},
                      LoopCase{"LedgerFullAfterTwo", 2, std::nullopt, 3, {"O1", "O2"}, QStringLiteral("4")},
                      LoopCase{"LedgerFullAtOnce", 0, std::nullopt, 1, {}, QStringLiteral("2")},
                      LoopCase{"StoppedAfterTwo", std::nullopt, 2, 2, {"O1", "O2"}, {}}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });
