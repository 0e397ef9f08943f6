#pragma once

#include <QDate>
#include <QString>

#include <span>

// Revenue stamp duty on a receipt for money from a sale, by the amount the receipt states.

struct StampDutyStep {
    qint64 upTo;  // highest stated amount of the step, in yen
    int duty;     // yen
};

struct StampDutyTable {
    QString source;
    QDate validFrom;
    qint64 exemptBelow;                    // no stamp below this amount
    std::span<const StampDutyStep> steps;  // ascending
    int dutyAboveSteps;                    // beyond the last step
};

const StampDutyTable& ReceiptStampDutyTable();

// The duty for a stated amount in yen; 0 when none is due.
int ReceiptStampDuty(qint64 statedAmount);
