/*
 * Keeps the issue ledger in a SQLite file or on a PostgreSQL server through Qt SQL, and the same
 * statements serve both. Every append runs inside Recording's transaction through AddRows. AddRows
 * raises the counter row first and numbers each row from it. It links the rows into a hash chain
 * that starts from the counter's last hash, inserts them with every column bound by position, and
 * adjusts the month totals. Reads select Columns() and map rows back with EntryOf. Verify walks
 * the chain, and on a file it runs CheckFile on another thread that is fed through a promise.
 * DeleteBefore keeps the chain's anchor in the purged counter row.
 */
#include "ledger/SqlLedger.h"

#include "base/AppError.h"
#include "layout/PaperList.h"
#include "ledger/ChainReaders.h"
#include "ledger/LedgerColumns.h"
#include "ledger/LedgerSchema.h"
#include "ledger/LedgerSql.h"
#include "ledger/LedgerTotals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <future>
#include <thread>

namespace {

const QString kCounter = QStringLiteral("issue");   // the last issue number and its hash
const QString kPurged = QStringLiteral("purged");   // the last number let go by retention, and its hash

// Built once, on the first call, and shared by every statement that selects or inserts rows, so
// their column order is the same everywhere.
const QString& Columns() {
    static const QString columns = LedgerColumnList();
    return columns;
}

// A row with every column bound, in the order of LedgerColumns().
QString InsertRow() {
    // One mark per column, so the values from Values line up with the columns by position.
    QStringList marks;
    for (std::size_t i = 0; i < LedgerColumns().size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ledger_rows (%1) VALUES (%2)").arg(Columns(), marks.join(u','));
}

// Uses the same LedgerColumns() order as InsertRow, so the list binds straight into its statement.
QVariantList Values(const LedgerEntry& e) {
    QVariantList values;
    for (const LedgerColumn& column : LedgerColumns()) values << ColumnValue(e, column);
    return values;
}

// Reads columns by position, so `q` must have selected Columns() in that order, as Find, Row and
// TakeOver do.
LedgerEntry EntryOf(const QSqlQuery& q) {
    LedgerEntry e;
    const auto& columns = LedgerColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) SetColumnValue(e, columns[i], q.value(int(i)));
    return e;
}

}  // namespace

SqlLedger::SqlLedger(const QString& connection, const QString& name, const QString& folder, Dialect dialect)
    : connection_(connection), name_(name), folder_(folder), dialect_(dialect) {}

SqlLedger::~SqlLedger() {
    // The prepared look-ups go first, so none still uses the connection when it is closed and
    // removed.
    lookups_.clear();
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

// Passing false only fetches the named connection and never opens it here.
QSqlDatabase SqlLedger::Db() const { return QSqlDatabase::database(connection_, false); }

QString SqlLedger::Dialected(QString sql) const { return ::Dialected(std::move(sql), dialect_ == Dialect::Postgres); }

int SqlLedger::SchemaVersion() { return LedgerSchemaVersion(); }

void SqlLedger::CountIntoTotals(const LedgerEntry& e, QMap<QString, MonthTotals>& change) {
    const auto count = [&](const LedgerEntry& row, int sign) {
        // A document date in ISO form keys by its first seven characters, yyyy-MM; a missing
        // amount counts as 0.
        MonthTotals& m = change[row.documentDate.left(7)];
        m.slips += sign;
        m.amount += sign * row.amount.value_or(0);
        m.standardNet += sign * row.standardNet.value_or(0);
        m.standardTax += sign * row.standardTax.value_or(0);
        m.reducedNet += sign * row.reducedNet.value_or(0);
        m.reducedTax += sign * row.reducedTax.value_or(0);
    };
    if (e.action == LedgerAction::Issue && e.kind == PaperKind::Receipt) count(e, +1);
    if (e.action != LedgerAction::Void || !e.refersTo) return;
    // Only the first void of an issued receipt takes it out of its month.
    const std::optional<LedgerEntry> original = Row(*e.refersTo);
    // The void being counted was inserted before this runs, so the count includes it: a count of
    // exactly 1 means it is the first void.
    QSqlQuery voids = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT COUNT(*) FROM ledger_rows WHERE refers_to = ? AND action = ?"))
                          .Bind({*e.refersTo, LedgerAction::Void})
                          .Run();
    const bool first = voids.next() && voids.value(0).toLongLong() == 1;
    if (original && first && original->action == LedgerAction::Issue && original->kind == PaperKind::Receipt) count(*original, -1);
}

// The NOTIFY is sent inside the transaction, so on PostgreSQL it reaches listeners only if the
// transaction commits, and a rollback drops it.
void SqlLedger::Recording(const std::function<void()>& work) {
    InTransaction(Db(), QStringLiteral("発行台帳 %1 に記録できません").arg(LedgerShown(name_)), [&] {
        work();
        TellWatchers();
    });
}

void SqlLedger::Append(QVector<LedgerEntry>& entries) {
    // The caller's rows take their numbers and hashes only once all are in.
    QVector<LedgerEntry> added;
    // AddRows calls `next` exactly `count` times, so this index walks `entries` once, in order.
    qsizetype next = 0;
    AddRows(entries.size(), [&] { return entries[next++]; }, [&](const LedgerEntry& row) { added << row; });
    entries = std::move(added);
}

// Rows are made on demand and none is kept, so a large batch need not sit in memory.
void SqlLedger::AppendEach(qint64 count, const std::function<LedgerEntry()>& next) {
    AddRows(count, next, [](const LedgerEntry&) {});
}

void SqlLedger::AddRows(qint64 count, const std::function<LedgerEntry()>& next,
                        const std::function<void(const LedgerEntry&)>& added) {
    // A zero or negative count opens no transaction and tells no watcher.
    if (count <= 0) return;
    QSqlDatabase db = Db();
    QMap<QString, MonthTotals> totals;
    Recording([&] {
        // Raising the counter first takes the write lock before anything is read.
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = value + ? WHERE name = ?"))
            .Bind({count, kCounter})
            .Run();
        QSqlQuery counter =
            LedgerQueryRun(db, name_, QStringLiteral("SELECT value, last_hash FROM ledger_counter WHERE name = ?"))
                .Bind({kCounter})
                .Run();
        if (!counter.next()) throw AppError(QStringLiteral("発行台帳 %1 の番号がありません").arg(LedgerShown(name_)));
        // After the raise the counter holds the batch's last number. For example, a counter of 100
        // with a count of 3 becomes 103, `number` starts at 100, and the rows get 101, 102 and
        // 103.
        qint64 number = counter.value(0).toLongLong() - count;
        QString previous = counter.value(1).toString();
        // Releases the read before the same connection writes.
        counter.finish();
        // Prepared once and rerun with each row's values.
        LedgerQueryRun insert(db, name_, InsertRow());
        for (qint64 i = 0; i < count; ++i) {
            LedgerEntry e = next();
            e.number = ++number;
            e.previousHash = previous;
            // The hash covers previousHash, so each row depends on the one before it; the batch's
            // first row depends on the counter's last_hash.
            e.hash = ChainHash(e);
            previous = e.hash;
            insert.Bind(Values(e)).RunAgain();
            // Called after the insert, so the void count it makes already sees this row.
            CountIntoTotals(e, totals);
            added(e);
        }
        // The last row's hash is stored so the next batch continues the chain from it.
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET last_hash = ? WHERE name = ?"))
            .Bind({previous, kCounter})
            .Run();
        AddToMonthTotals(db, name_, totals);
    });
}

void SqlLedger::TakeOver(SqlLedger& source) {
    QSqlDatabase db = Db();
    Recording([&] {
        // The counter row taken first keeps other PCs from issuing while the rows come in.
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = value WHERE name = ?")).Bind({kCounter}).Run();
        // Any row, or any counter above zero (issue or purged), makes the target count as not
        // empty.
        QSqlQuery held = LedgerQueryRun(db, name_, QStringLiteral("SELECT (SELECT COUNT(*) FROM ledger_rows), "
                                                                 "(SELECT MAX(value) FROM ledger_counter)")).Run();
        if (held.next() && (held.value(0).toLongLong() > 0 || held.value(1).toLongLong() > 0))
            throw AppError(QStringLiteral("移行先の発行台帳 %1 は空ではありません（%2 行）。\n"
                                          "移行は空の台帳にだけできます。").arg(LedgerShown(name_)).arg(held.value(0).toLongLong()));
        held.finish();
        // The source is read on its own connection, forward-only, so rows stream in issue order
        // and are not all cached.
        QSqlQuery rows(source.Db());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT %1 FROM ledger_rows ORDER BY issue_number").arg(Columns())))
            throw AppError(QStringLiteral("発行台帳 %1 を読めません\n(%2)").arg(LedgerShown(source.name_), rows.lastError().text()));
        LedgerQueryRun insert(db, name_, InsertRow());
        while (rows.next()) insert.Bind(Values(EntryOf(rows))).RunAgain();
        QSqlQuery counters =
            LedgerQueryRun(source.Db(), source.name_, QStringLiteral("SELECT name, value, last_hash FROM ledger_counter")).Run();
        // Each source counter updates the target row of the same name. A name the target lacks is
        // not inserted.
        while (counters.next())
            LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = ?, last_hash = ? WHERE name = ?"))
                .Bind({counters.value(1).toLongLong(), counters.value(2).toString(), counters.value(0).toString()})
                .Run();
        // Month totals are recounted from the copied rows, not copied.
        RebuildMonthTotals(db, name_);
    });
}

namespace {

// The channel name NOTIFY sends on and WatchNewRows subscribes to.
const QString kNewRows = QStringLiteral("tobaro_ledger_rows");

}  // namespace

void SqlLedger::TellWatchers() {
    // Sent by the server when the transaction commits, to every program listening.
    if (dialect_ == Dialect::Postgres) RunAsIs(Db(), name_, QStringLiteral("NOTIFY %1").arg(kNewRows));
}

bool SqlLedger::WatchNewRows(QObject* context, const std::function<void()>& added) {
    QSqlDriver* driver = Db().driver();
    // SQLite has no notifications, so false tells the caller to find new rows some other way.
    if (dialect_ != Dialect::Postgres) return false;
    // The driver is subscribed once; a later call reuses that subscription but still adds its own
    // connection below.
    if (!driver->subscribedToNotifications().contains(kNewRows) && !driver->subscribeToNotification(kNewRows)) return false;
    // The slot runs in `context`'s thread and is dropped when `context` is destroyed.
    QObject::connect(driver, &QSqlDriver::notification, context,
                     [added](const QString& name, QSqlDriver::NotificationSource, const QVariant&) {
                         if (name == kNewRows) added();
                     });
    return true;
}

namespace {

// A LIKE pattern that finds `part` as it is: the pattern's own characters escaped.
QString Contains(const QString& part) {
    QString escaped = part;
    // Backslashes are doubled first, so the escapes added for % and _ are not escaped again. For
    // example, 50%_off becomes %50\%\_off%.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

QString IsoDate(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace

QVector<LedgerEntry> SqlLedger::Find(const LedgerQuery& query) {
    QStringList where;
    QVariantList values;
    // The comma operator keeps both steps under the if, so the number of ? marks and values always
    // match. Dates compare as ISO text, which sorts like the dates.
    if (query.from.isValid()) where << QStringLiteral("document_date >= ?"), values << IsoDate(query.from);
    if (query.to.isValid()) where << QStringLiteral("document_date <= ?"), values << IsoDate(query.to);
    if (query.minAmount) where << QStringLiteral("amount >= ?"), values << *query.minAmount;
    if (query.maxAmount) where << QStringLiteral("amount <= ?"), values << *query.maxAmount;
    if (!query.counterpart.isEmpty()) {
        where << QStringLiteral("(counterpart LIKE ? ESCAPE '\\' OR shipper LIKE ? ESCAPE '\\')");
        // One value is bound for each of the two LIKE marks.
        values << Contains(query.counterpart) << Contains(query.counterpart);
    }
    if (!query.kind.isEmpty()) where << QStringLiteral("kind = ?"), values << query.kind;
    // Matches the action's own row and also any row that another row points at with that action,
    // so a void and the receipt it voided both show.
    const auto touchedBy = [&](const QString& action) {
        where << QStringLiteral("(action = ? OR EXISTS (SELECT 1 FROM ledger_rows a WHERE a.refers_to = "
                                "ledger_rows.issue_number AND a.action = ?))");
        values << action << action;
    };
    if (query.only == LedgerQuery::Only::Voided) touchedBy(LedgerAction::Void);
    if (query.only == LedgerQuery::Only::Reissued) touchedBy(LedgerAction::Reissue);
    QString sql = QStringLiteral("SELECT %1 FROM ledger_rows").arg(Columns());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY issue_number DESC");
    // The limit is bound last, matching its mark's place at the end of the statement.
    if (query.limit > 0) sql += QStringLiteral(" LIMIT ?"), values << query.limit;
    QSqlQuery q = LedgerQueryRun(Db(), name_, sql).Bind(values).Run();
    QVector<LedgerEntry> rows;
    while (q.next()) rows << EntryOf(q);
    return rows;
}

std::optional<LedgerEntry> SqlLedger::Row(qint64 number) {
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT %1 FROM ledger_rows WHERE issue_number = ?").arg(Columns()))
                       .Bind({number})
                       .Run();
    // No row has that number, for instance because retention removed it.
    if (!q.next()) return std::nullopt;
    return EntryOf(q);
}

QVector<LedgerEntry> SqlLedger::Looked(const QString& where, const QVariantList& values) {
    // Most slips of a run meet no row: the numbers come first, and whole rows only for those found.
    // Sorted here: SQLite would build a sorter for every look-up.
    const QString sql = QStringLiteral("SELECT issue_number FROM ledger_rows WHERE %1").arg(where);
    // Keyed by the statement text, so each kind of look-up is prepared once per ledger. The
    // reference lets `fail` clear the cached entry.
    std::unique_ptr<QSqlQuery>& q = lookups_[sql];
    const auto fail = [&] {
        // The error text is read before the reset destroys the query.
        const QString why = q->lastError().text();
        // A failed statement is dropped, so the next call prepares it again.
        q.reset();
        throw AppError(QStringLiteral("発行台帳 %1 を読み書きできません\n(%2)").arg(LedgerShown(name_), why));
    };
    if (!q) {
        q = std::make_unique<QSqlQuery>(Db());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) fail();
    }
    for (int i = 0; i < values.size(); ++i) q->bindValue(i, values[i]);
    if (!q->exec()) fail();
    QVector<qint64> numbers;
    while (q->next()) numbers << q->value(0).toLongLong();
    q->finish();  // an open read would hold the file's snapshot
    // Ascending, so the rows come back oldest number first.
    std::sort(numbers.begin(), numbers.end());
    QVector<LedgerEntry> rows;
    for (const qint64 number : numbers)
        if (std::optional<LedgerEntry> row = Row(number)) rows << std::move(*row);
    return rows;
}

QVector<LedgerEntry> SqlLedger::WithSlipNumber(const QString& slipNumber) {
    return Looked(QStringLiteral("slip_number = ? AND action <> ?"), {slipNumber, LedgerAction::Void});
}

QVector<LedgerEntry> SqlLedger::WithOrderNumber(const QString& orderNumber) {
    return Looked(QStringLiteral("order_number = ? AND action <> ?"), {orderNumber, LedgerAction::Void});
}

QVector<LedgerEntry> SqlLedger::UnnumberedWithLines(const QString& documentLines) {
    // The empty slip number picks rows issued without one.
    return Looked(Dialected(QStringLiteral("{lines} = {lines ?} AND slip_number = ? AND action <> ?")),
                  {documentLines, QStringLiteral(""), LedgerAction::Void});
}

int SqlLedger::HighestSequence(const QDate& date) {
    // "yymmdd-" and everything after it up to "yymmdd." (the next character): the index serves.
    const QString prefix = date.toString(QStringLiteral("yyMMdd"));
    QSqlQuery q = LedgerQueryRun(Db(), name_,
                                  Dialected(QStringLiteral("SELECT DISTINCT slip_number FROM ledger_rows WHERE slip_number {bytewise} >= ? "
                                                           "AND slip_number {bytewise} < ?")))
                       .Bind({prefix + u'-', prefix + u'.'})
                       .Run();
    int highest = 0;
    while (q.next()) {
        bool ok = false;
        // The text after the prefix and dash: yymmdd-12 gives 12. A suffix that is not a number is
        // ignored, and 0 comes back when there is none.
        const int sequence = q.value(0).toString().mid(prefix.size() + 1).toInt(&ok);
        if (ok) highest = std::max(highest, sequence);
    }
    return highest;
}

bool SqlLedger::Voided(qint64 number) {
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT COUNT(*) FROM ledger_rows WHERE refers_to = ? AND action = ?"))
                       .Bind({number, LedgerAction::Void})
                       .Run();
    // Any void that refers to the number counts, not only the first.
    return q.next() && q.value(0).toLongLong() > 0;
}

QVector<MonthTotals> SqlLedger::Summary(const QDate& from, const QDate& to) {
    return MonthTotalsBetween(Db(), name_, from, to);
}

namespace {

// The walk of a file's chain in stretches, one per processor, each on a reader of its own that
// also gives the indexes' digests of the rows it read: `digests` gets their sum, or nothing when
// the walk broke or failed. A break found that way is looked at again in one reading, in the
// order of the numbers, which then decides; a walk as stored that holds is the walk by numbers:
// it met every number once, in order.
ChainCheck WalkFile(const QString& file, const QString& shown, std::promise<std::optional<TableDigests>>& digests) {
    ChainCheck check;
    std::optional<TableDigests> sum;
    try {
        // At least two stretches, even when the processor count is reported as 1 or 0.
        const std::vector<RowIds> split = SplitRowIds(file, shown, int(std::max(2U, std::thread::hardware_concurrency())));
        std::vector<std::optional<TableDigests>> parts(split.size());
        std::vector<std::unique_ptr<ChainRows>> stretches;
        for (std::size_t i = 0; i < split.size(); ++i)
            stretches.push_back(FileChainRows(file, shown, FileOrder::AsStored, split[i], &parts[i]));
        check = WalkChainInStretches(std::move(stretches));
        sum = parts.front();
        // One stretch without digests drops the whole sum.
        for (std::size_t i = 1; sum && i < parts.size(); ++i) {
            if (parts[i]) *sum += *parts[i];
            else sum.reset();
        }
    } catch (...) {
        // Set before rethrowing, because Verify waits for the file check, which can be waiting on
        // this future while the promise still lives.
        digests.set_value(std::nullopt);
        throw;
    }
    // Set before any second walk, so the file check is not held up by it.
    digests.set_value(check.firstBroken ? std::nullopt : std::move(sum));
    if (check.firstBroken) check = WalkChain(*FileChainRows(file, shown, FileOrder::ByNumber));
    return check;
}

}  // namespace

ChainCheck SqlLedger::Verify() {
    // A server's ledger gets only the walk by numbers and no file check.
    if (dialect_ != Dialect::SQLite) return WalkChain(*ServerChainRows(Db(), name_));
    // The file's check runs on threads and connections of its own while the chain is walked; it
    // takes the table's side of the indexes from the walk's reading of the rows.
    std::promise<std::optional<TableDigests>> digests;
    const WalkedDigests walked{QString::fromLatin1(kChainTable), digests.get_future().share()};
    // The thread uses `walked` by reference. Every path out of Verify waits for it first: damage()
    // on return or on AppError, and the std::async future's destructor otherwise.
    std::future<QString> fault = std::async(std::launch::async, [file = name_, &walked] { return CheckFile(file, &walked); });
    const auto damage = [&] {
        const QString found = fault.get();
        // Damage found in the file outranks both the walk's result and its error.
        if (!found.isEmpty()) throw LedgerDamaged(found);
    };
    ChainCheck check;
    try {
        check = WalkFile(name_, LedgerShown(name_), digests);
    } catch (const AppError&) {
        damage();
        throw;
    }
    damage();
    return check;
}

qint64 SqlLedger::CountBefore(const QDate& date) {
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT COUNT(*) FROM ledger_rows WHERE document_date < ?"))
                       .Bind({IsoDate(date)})
                       .Run();
    // 0 when the count gives no row.
    return q.next() ? q.value(0).toLongLong() : 0;
}

void SqlLedger::DeleteBefore(const QDate& date) {
    // Only the oldest rows go, up to the first that is kept, so the chain stays unbroken from the
    // new first row on; the last hash let go anchors it.
    QSqlDatabase db = Db();
    InTransaction(db, QStringLiteral("発行台帳 %1 を更新できません").arg(LedgerShown(name_)), [&] {
        // MIN over no rows is NULL, so `kept` is null when no row is on or after the date. Every
        // row then goes, and `last` is the highest row.
        QSqlQuery first = LedgerQueryRun(db, name_, QStringLiteral("SELECT MIN(issue_number) FROM ledger_rows WHERE document_date >= ?"))
                               .Bind({IsoDate(date)})
                               .Run();
        const QVariant kept = first.next() ? first.value(0) : QVariant();
        // Cuts by number, not by date. For example, if rows 1 to 4 are before the date and row 5
        // is not, rows up to 4 go, even if a later row is dated earlier.
        QSqlQuery last = LedgerQueryRun(db, name_, kept.isNull()
                                                        ? QStringLiteral("SELECT issue_number, row_hash FROM ledger_rows ORDER BY issue_number DESC LIMIT 1")
                                                        : QStringLiteral("SELECT issue_number, row_hash FROM ledger_rows WHERE issue_number < ? ORDER BY issue_number DESC LIMIT 1"))
                              .Bind(kept.isNull() ? QVariantList{} : QVariantList{kept})
                              .Run();
        // No row comes before the first kept one, so nothing is deleted and the purged counter
        // stays as it was.
        if (last.next()) {
            const qint64 number = last.value(0).toLongLong();
            const QString hash = last.value(1).toString();
            LedgerQueryRun(db, name_, QStringLiteral("DELETE FROM ledger_rows WHERE issue_number <= ?")).Bind({number}).Run();
            // The purged counter takes the last number let go and its hash: the chain's new first
            // row follows from it.
            LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = ?, last_hash = ? WHERE name = ?"))
                .Bind({number, hash, kPurged})
                .Run();
            RebuildMonthTotals(db, name_);
        }
    });
}
