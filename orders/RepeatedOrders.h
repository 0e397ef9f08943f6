#pragma once

#include "orders/OrderLists.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Rows of one order list that repeat an earlier row: the same order number, or the same slip
// under another number (an order exported twice). Each is named in the row's notes; the issue
// ledger then declines the second issue of an order number. Keeps a number and a digest per row,
// so that long lists stay small.
class RepeatedOrders {
public:
    // Notes the row when it repeats a row marked before.
    void Mark(OrderRow& row);

private:
    QHash<QString, int> numbers_;      // order number: the line of its first row
    QHash<QByteArray, int> contents_;  // the digest of a slip's cells: the line of its first row
};
