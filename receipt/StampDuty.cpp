#include "receipt/StampDuty.h"

namespace {

// Stated amount up to, duty.
constexpr StampDutyStep kReceiptSteps[] = {
    {1'000'000, 200},
    {2'000'000, 400},
    {3'000'000, 600},
    {5'000'000, 1'000},
    {10'000'000, 2'000},
    {20'000'000, 4'000},
    {30'000'000, 6'000},
    {50'000'000, 10'000},
    {100'000'000, 20'000},
    {200'000'000, 40'000},
    {300'000'000, 60'000},
    {500'000'000, 100'000},
    {1'000'000'000, 150'000},
};

}  // namespace

const StampDutyTable& ReceiptStampDutyTable() {
    static const StampDutyTable table{
        QStringLiteral("印紙税法 別表第一 第17号の1文書（売上代金に係る金銭又は有価証券の受取書）"),
        QDate(2014, 4, 1),  // the exemption limit went from 30,000 to 50,000 yen that day
        50'000,
        kReceiptSteps,
        200'000,
    };
    return table;
}

int ReceiptStampDuty(qint64 statedAmount) {
    const StampDutyTable& table = ReceiptStampDutyTable();
    if (statedAmount < table.exemptBelow) return 0;
    for (const StampDutyStep& step : table.steps)
        if (statedAmount <= step.upTo) return step.duty;
    return table.dutyAboveSteps;
}
