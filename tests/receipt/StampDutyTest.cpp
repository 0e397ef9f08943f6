#include "receipt/StampDuty.h"

#include <gtest/gtest.h>

#include <limits>

// The stated amount at and around every step of the receipt table.
TEST(StampDuty, EveryStepOfTheReceiptTable) {
    const struct {
        qint64 amount;
        int duty;
    } cases[] = {
        {-1, 0},
        {0, 0},
        {49'999, 0},
        {50'000, 200},
        {1'000'000, 200},
        {1'000'001, 400},
        {2'000'000, 400},
        {2'000'001, 600},
        {3'000'000, 600},
        {3'000'001, 1'000},
        {5'000'000, 1'000},
        {5'000'001, 2'000},
        {10'000'000, 2'000},
        {10'000'001, 4'000},
        {20'000'000, 4'000},
        {20'000'001, 6'000},
        {30'000'000, 6'000},
        {30'000'001, 10'000},
        {50'000'000, 10'000},
        {50'000'001, 20'000},
        {100'000'000, 20'000},
        {100'000'001, 40'000},
        {200'000'000, 40'000},
        {200'000'001, 60'000},
        {300'000'000, 60'000},
        {300'000'001, 100'000},
        {500'000'000, 100'000},
        {500'000'001, 150'000},
        {1'000'000'000, 150'000},
        {1'000'000'001, 200'000},
        {std::numeric_limits<qint32>::max(), 200'000},
    };
    for (const auto& c : cases) EXPECT_EQ(ReceiptStampDuty(c.amount), c.duty) << c.amount;
}

TEST(StampDuty, TableSaysWhereItComesFromAndSinceWhen) {
    const StampDutyTable& table = ReceiptStampDutyTable();
    EXPECT_TRUE(table.source.contains(QStringLiteral("印紙税法"))) << table.source.toStdString();
    EXPECT_EQ(table.validFrom, QDate(2014, 4, 1));
    qint64 previous = table.exemptBelow;
    for (const StampDutyStep& step : table.steps) {
        EXPECT_GT(step.upTo, previous);
        previous = step.upTo;
    }
}
