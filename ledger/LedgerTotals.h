#pragma once

#include "ledger/LedgerStore.h"

#include <QMap>
#include <QSqlDatabase>

// The receipts' totals per month, kept by the program beside the rows (not rows of the ledger:
// changed as rows are added, made again from the rows after a purge), so that a year's summary
// does not read a year of rows.

// Made again from the rows, in the caller's transaction.
void RebuildMonthTotals(const QSqlDatabase& db, const QString& name);
// The changes of rows just added, in the caller's transaction.
void AddToMonthTotals(const QSqlDatabase& db, const QString& name, const QMap<QString, MonthTotals>& change);
// The months from `from` to `to`: whole months from the kept totals, the days of a month cut by
// either end from the rows.
QVector<MonthTotals> MonthTotalsBetween(const QSqlDatabase& db, const QString& name, const QDate& from, const QDate& to);
