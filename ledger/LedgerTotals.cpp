#include "ledger/LedgerTotals.h"

#include "layout/PaperList.h"
#include "ledger/LedgerSql.h"

namespace {

// The receipts issued and not voided, summed per month; `range` narrows the rows.
QString MonthSums(const QString& range) {
    return QStringLiteral("SELECT substr(document_date, 1, 7), COUNT(*), COALESCE(SUM(amount), 0), COALESCE(SUM(standard_net), 0), "
                          "COALESCE(SUM(standard_tax), 0), COALESCE(SUM(reduced_net), 0), COALESCE(SUM(reduced_tax), 0) "
                          "FROM ledger_rows r WHERE action = ? AND kind = ? %1 AND NOT EXISTS (SELECT 1 FROM ledger_rows v "
                          "WHERE v.refers_to = r.issue_number AND v.action = ?) GROUP BY substr(document_date, 1, 7)")
        .arg(range);
}

QVector<MonthTotals> MonthsOf(QSqlQuery& q) {
    QVector<MonthTotals> months;
    while (q.next()) {
        months.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                          q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong(),
                          q.value(6).toLongLong()});
    }
    return months;
}

QVector<MonthTotals> SummaryOfRows(const QSqlDatabase& db, const QString& name, const QDate& from, const QDate& to) {
    if (from > to) return {};
    QSqlQuery q = LedgerQueryRun(db, name, MonthSums(QStringLiteral("AND document_date >= ? AND document_date <= ?")))
                      .Bind({LedgerAction::Issue, PaperKind::Receipt, from.toString(Qt::ISODate), to.toString(Qt::ISODate), LedgerAction::Void})
                      .Run();
    return MonthsOf(q);
}

}  // namespace

QVector<MonthTotals> MonthTotalsBetween(const QSqlDatabase& db, const QString& name, const QDate& from, const QDate& to) {
    // Whole months come from the kept totals; the days of a month cut by either end from the rows.
    const QDate firstWhole = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate lastWhole = to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    if (firstWhole > lastWhole) return SummaryOfRows(db, name, from, to);
    QVector<MonthTotals> months = SummaryOfRows(db, name, from, firstWhole.addDays(-1));
    QSqlQuery q = LedgerQueryRun(db, name, QStringLiteral("SELECT month, slips, amount, standard_net, standard_tax, reduced_net, "
                                                           "reduced_tax FROM ledger_month_totals WHERE month >= ? AND month <= ? "
                                                           "AND slips <> 0 ORDER BY month"))
                      .Bind({firstWhole.toString(QStringLiteral("yyyy-MM")), lastWhole.toString(QStringLiteral("yyyy-MM"))})
                      .Run();
    months += MonthsOf(q);
    months += SummaryOfRows(db, name, lastWhole.addDays(1), to);
    return months;
}

void RebuildMonthTotals(const QSqlDatabase& db, const QString& name) {
    LedgerQueryRun(db, name, QStringLiteral("DELETE FROM ledger_month_totals")).Run();
    LedgerQueryRun(db, name, QStringLiteral("INSERT INTO ledger_month_totals (month, slips, amount, standard_net, standard_tax, "
                                            "reduced_net, reduced_tax) ") + MonthSums({}))
        .Bind({LedgerAction::Issue, PaperKind::Receipt, LedgerAction::Void})
        .Run();
}

void AddToMonthTotals(const QSqlDatabase& db, const QString& name, const QMap<QString, MonthTotals>& change) {
    for (auto m = change.cbegin(); m != change.cend(); ++m) {
        LedgerQueryRun(db, name, QStringLiteral("INSERT INTO ledger_month_totals (month, slips, amount, standard_net, standard_tax, "
                                                "reduced_net, reduced_tax) VALUES (?, 0, 0, 0, 0, 0, 0) ON CONFLICT (month) DO NOTHING"))
            .Bind({m.key()})
            .Run();
        LedgerQueryRun(db, name, QStringLiteral("UPDATE ledger_month_totals SET slips = slips + ?, amount = amount + ?, "
                                                "standard_net = standard_net + ?, standard_tax = standard_tax + ?, "
                                                "reduced_net = reduced_net + ?, reduced_tax = reduced_tax + ? WHERE month = ?"))
            .Bind({m->slips, m->amount, m->standardNet, m->standardTax, m->reducedNet, m->reducedTax, m.key()})
            .Run();
    }
}
