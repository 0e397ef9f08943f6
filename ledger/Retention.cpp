#include "ledger/Retention.h"

#include "base/AppError.h"

QDate PurgeableFrom(int taxYear) { return QDate(taxYear + 8, 3, 16); }

namespace {

// The first date whose rows must still be kept today.
QDate FirstKeptDate(const QDate& today) {
    int year = today.year() - 8;
    if (PurgeableFrom(year) > today) --year;
    return QDate(year + 1, 1, 1);
}

QString Japanese(const QDate& d) { return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()); }

}  // namespace

qint64 PurgeLedger(LedgerStore& store, const QDate& before, const QDate& today) {
    const QDate kept = FirstKeptDate(today);
    if (before > kept && store.CountBefore(before) > store.CountBefore(kept)) {
        const int youngest = before.addDays(-1).year();
        throw AppError(QStringLiteral("%1より前の行には保存期間中の行があるため消せません。\n"
                                      "%2年の行は%3まで保存が必要です（%4より前の行なら消せます）。")
                           .arg(Japanese(before))
                           .arg(youngest)
                           .arg(Japanese(PurgeableFrom(youngest).addDays(-1)), Japanese(kept)));
    }
    const qint64 count = store.CountBefore(before);
    store.DeleteBefore(before);
    return count;
}
