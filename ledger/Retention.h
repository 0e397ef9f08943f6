#pragma once

#include "ledger/LedgerStore.h"

#include <QDate>
#include <QString>

// How long rows are kept. A row belongs to the tax year of its document's date; for a sole
// proprietor that is the calendar year. It is kept seven years from the day after the return of
// that year is due (15 March of the next year): a row of 2024 may go from 16 March 2032 on. That
// is later than seven years after the end of the second month following the tax year (1 March
// 2032), so both rules hold.
QDate PurgeableFrom(int taxYear);

// Deletes the rows dated before `before`, or refuses: AppError saying until when the youngest of
// them must be kept. Returns the number of rows deleted.
qint64 PurgeLedger(LedgerStore& store, const QDate& before, const QDate& today);
