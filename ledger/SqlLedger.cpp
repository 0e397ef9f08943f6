#include "ledger/SqlLedger.h"

#include "base/AppError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kCounter = QStringLiteral("issue");   // the last issue number and its hash
const QString kPurged = QStringLiteral("purged");   // the last number let go by retention, and its hash

// The schema, one list of statements per version; a ledger is brought up version by version.
const QVector<QStringList>& Migrations() {
    static const QVector<QStringList> migrations{{
        QStringLiteral("CREATE TABLE ledger_counter (name VARCHAR(16) PRIMARY KEY, value BIGINT NOT NULL, "
                       "last_hash VARCHAR(64) NOT NULL)"),
        QStringLiteral("CREATE TABLE ledger_rows ("
                       "issue_number BIGINT PRIMARY KEY, issued_at TEXT NOT NULL, user_name TEXT NOT NULL, "
                       "host_name TEXT NOT NULL, action VARCHAR(16) NOT NULL, "
                       "refers_to BIGINT REFERENCES ledger_rows (issue_number), kind TEXT NOT NULL, paper TEXT NOT NULL, "
                       "layout_file TEXT NOT NULL, layout_sha256 TEXT NOT NULL, output TEXT NOT NULL, "
                       "slip_number TEXT NOT NULL, document_date TEXT NOT NULL, counterpart TEXT NOT NULL, "
                       "shipper TEXT NOT NULL, amount BIGINT, standard_rate TEXT NOT NULL, standard_net BIGINT, "
                       "standard_tax BIGINT, reduced_rate TEXT NOT NULL, reduced_net BIGINT, reduced_tax BIGINT, "
                       "proviso TEXT NOT NULL, issuer_name TEXT NOT NULL, issuer_address TEXT NOT NULL, "
                       "issuer_registration TEXT NOT NULL, document_lines TEXT NOT NULL, pdf_file TEXT NOT NULL, "
                       "pdf_sha256 TEXT NOT NULL, pdf_page INTEGER NOT NULL, reason TEXT NOT NULL, "
                       "operator_name TEXT NOT NULL, receipt_complete INTEGER, previous_hash VARCHAR(64) NOT NULL, "
                       "row_hash VARCHAR(64) NOT NULL)"),
        QStringLiteral("CREATE INDEX ledger_rows_date ON ledger_rows (document_date, issue_number)"),
        QStringLiteral("CREATE INDEX ledger_rows_amount ON ledger_rows (amount)"),
        QStringLiteral("CREATE INDEX ledger_rows_slip ON ledger_rows (slip_number)"),
        QStringLiteral("CREATE INDEX ledger_rows_refers ON ledger_rows (refers_to)"),
        QStringLiteral("INSERT INTO ledger_counter (name, value, last_hash) VALUES ('issue', 0, '')"),
        QStringLiteral("INSERT INTO ledger_counter (name, value, last_hash) VALUES ('purged', 0, '')"),
    }};
    return migrations;
}

const QString kColumns = QStringLiteral(
    "issue_number, issued_at, user_name, host_name, action, refers_to, kind, paper, layout_file, layout_sha256, "
    "output, slip_number, document_date, counterpart, shipper, amount, standard_rate, standard_net, standard_tax, "
    "reduced_rate, reduced_net, reduced_tax, proviso, issuer_name, issuer_address, issuer_registration, "
    "document_lines, pdf_file, pdf_sha256, pdf_page, reason, operator_name, receipt_complete, previous_hash, "
    "row_hash");

QVariant Bound(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong)); }
std::optional<qint64> Optional(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

QVariantList Values(const LedgerEntry& e) {
    QVariantList values{e.number, e.issuedAt, e.user, e.host, e.action, Bound(e.refersTo), e.kind, e.paper, e.layoutFile,
            e.layoutSha256, e.output, e.slipNumber, e.documentDate, e.counterpart, e.shipper, Bound(e.amount),
            e.standardRate, Bound(e.standardNet), Bound(e.standardTax), e.reducedRate, Bound(e.reducedNet),
            Bound(e.reducedTax), e.proviso, e.issuerName, e.issuerAddress, e.issuerRegistration, e.documentLines,
            e.pdfFile, e.pdfSha256, e.pdfPage, e.reason, e.operatorName,
            e.receiptComplete ? QVariant(int(*e.receiptComplete)) : QVariant(QMetaType(QMetaType::Int)),
            e.previousHash, e.hash};
    // An empty text is stored as one, never as NULL.
    for (QVariant& v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull()) v = QStringLiteral("");
    return values;
}

LedgerEntry EntryOf(const QSqlQuery q) {
    LedgerEntry e;
    int i = 0;
    const auto text = [&] { return q.value(i++).toString(); };
    const auto number = [&] { return Optional(q.value(i++)); };
    e.number = q.value(i++).toLongLong();
    e.issuedAt = text();
    e.user = text();
    e.host = text();
    e.action = text();
    e.refersTo = number();
    e.kind = text();
    e.paper = text();
    e.layoutFile = text();
    e.layoutSha256 = text();
    e.output = text();
    e.slipNumber = text();
    e.documentDate = text();
    e.counterpart = text();
    e.shipper = text();
    e.amount = number();
    e.standardRate = text();
    e.standardNet = number();
    e.standardTax = number();
    e.reducedRate = text();
    e.reducedNet = number();
    e.reducedTax = number();
    e.proviso = text();
    e.issuerName = text();
    e.issuerAddress = text();
    e.issuerRegistration = text();
    e.documentLines = text();
    e.pdfFile = text();
    e.pdfSha256 = text();
    e.pdfPage = q.value(i++).toInt();
    e.reason = text();
    e.operatorName = text();
    const QVariant complete = q.value(i++);
    if (!complete.isNull()) e.receiptComplete = complete.toInt() != 0;
    e.previousHash = text();
    e.hash = text();
    return e;
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// A statement on the ledger: every failure an AppError naming the ledger.
class LedgerQueryRun {
public:
    LedgerQueryRun(const QSqlDatabase& db, const QString& name, const QString& sql) : query_(db), name_(name) {
        if (!query_.prepare(sql)) Fail();
    }
    LedgerQueryRun& Bind(const QVariantList& values) {
        for (const QVariant& v : values) query_.addBindValue(v);
        return *this;
    }
    // The query, handed on so that its rows outlive this runner.
    QSqlQuery Run() {
        if (!query_.exec()) Fail();
        return std::move(query_);
    }

private:
    [[noreturn]] void Fail() {
        throw AppError(QStringLiteral("発行台帳 %1 を読み書きできません\n(%2)").arg(Shown(name_), query_.lastError().text()));
    }
    QSqlQuery query_;
    QString name_;
};

SqlLedger::SqlLedger(const QString& connection, const QString& name, const QString& folder)
    : connection_(connection), name_(name), folder_(folder) {}

SqlLedger::~SqlLedger() {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase SqlLedger::Db() const { return QSqlDatabase::database(connection_, false); }

int SqlLedger::SchemaVersion() { return static_cast<int>(Migrations().size()); }

std::unique_ptr<SqlLedger> SqlLedger::OpenFile(const QString& file) {
    static QAtomicInt opened;
    const QFileInfo info(file);
    const QString shown = Shown(info.absoluteFilePath());
    const bool existed = info.exists();
    if (!existed && !QDir().mkpath(info.absolutePath()))
        throw AppError(QStringLiteral("発行台帳のフォルダ %1 を作成できません").arg(Shown(info.absolutePath())));
    if (existed && (!info.isFile() || info.size() == 0))
        throw AppError(QStringLiteral("%1 は発行台帳ではありません。\nファイルを直すか別の場所へ移してください。").arg(shown));

    const QString connection = QStringLiteral("ledger-%1").arg(opened.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(info.absoluteFilePath());
    std::unique_ptr<SqlLedger> ledger(new SqlLedger(connection, info.absoluteFilePath(), info.absolutePath()));
    if (!db.open())
        throw AppError(QStringLiteral("発行台帳 %1 を開けません\n(%2)").arg(shown, db.lastError().text()));

    const auto fault = [&](const QString& what) {
        return AppError(QStringLiteral("発行台帳 %1 %2。\n直すか別の場所へ移すまで印刷できません。").arg(shown, what));
    };
    QSqlQuery q(db);
    // A file that is not a database fails on its first read.
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        throw fault(QStringLiteral("はデータベースではありません"));
    if (q.value(0).toString() != QStringLiteral("ok")) throw fault(QStringLiteral("は壊れています（整合性検査の結果：%1）").arg(q.value(0).toString()));
    // Another program's database is left exactly as it is.
    if (existed && !db.tables().contains(QStringLiteral("ledger_migrations")))
        throw fault(QStringLiteral("は発行台帳ではありません"));
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA busy_timeout=10000",
                               "PRAGMA synchronous=NORMAL"})
        if (!q.exec(QString::fromLatin1(pragma))) throw fault(QStringLiteral("を開けません（%1）").arg(q.lastError().text()));

    ledger->Migrate();
    return ledger;
}

void SqlLedger::Migrate() {
    QSqlDatabase db = Db();
    const QString shown = Shown(name_);
    if (!db.tables().contains(QStringLiteral("ledger_migrations")))
        LedgerQueryRun(db, name_, QStringLiteral("CREATE TABLE ledger_migrations (version INTEGER PRIMARY KEY, "
                                                 "applied_at TEXT NOT NULL)")).Run();
    QSqlQuery q = LedgerQueryRun(db, name_, QStringLiteral("SELECT MAX(version) FROM ledger_migrations")).Run();
    const int version = q.next() ? q.value(0).toInt() : 0;
    if (version > SchemaVersion())
        throw AppError(QStringLiteral("発行台帳 %1 は新しい版のプログラムで作られています（版 %2、このプログラムは版 %3 まで）。\n"
                                      "新しい版のプログラムで開いてください。").arg(shown).arg(version).arg(SchemaVersion()));
    for (int v = version + 1; v <= SchemaVersion(); ++v) {
        db.transaction();
        try {
            for (const QString& statement : Migrations()[v - 1]) LedgerQueryRun(db, name_, statement).Run();
            LedgerQueryRun(db, name_, QStringLiteral("INSERT INTO ledger_migrations (version, applied_at) VALUES (?, ?)"))
                .Bind({v, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)})
                .Run();
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit()) throw AppError(QStringLiteral("発行台帳 %1 を更新できません\n(%2)").arg(shown, db.lastError().text()));
    }
}

void SqlLedger::Append(QVector<LedgerEntry>& entries) {
    // The caller's rows take their numbers and hashes only once all are in.
    QVector<LedgerEntry> added;
    qsizetype next = 0;
    AddRows(entries.size(), [&] { return entries[next++]; }, [&](const LedgerEntry& row) { added << row; });
    entries = std::move(added);
}

void SqlLedger::AppendEach(qint64 count, const std::function<LedgerEntry()>& next) {
    AddRows(count, next, [](const LedgerEntry&) {});
}

void SqlLedger::AddRows(qint64 count, const std::function<LedgerEntry()>& next,
                        const std::function<void(const LedgerEntry&)>& added) {
    if (count <= 0) return;
    QSqlDatabase db = Db();
    if (!db.transaction())
        throw AppError(QStringLiteral("発行台帳 %1 に記録できません\n(%2)").arg(Shown(name_), db.lastError().text()));
    try {
        // Raising the counter first takes the write lock before anything is read.
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = value + ? WHERE name = ?"))
            .Bind({count, kCounter})
            .Run();
        QSqlQuery counter =
            LedgerQueryRun(db, name_, QStringLiteral("SELECT value, last_hash FROM ledger_counter WHERE name = ?"))
                .Bind({kCounter})
                .Run();
        if (!counter.next()) throw AppError(QStringLiteral("発行台帳 %1 の番号がありません").arg(Shown(name_)));
        qint64 number = counter.value(0).toLongLong() - count;
        QString previous = counter.value(1).toString();
        QStringList marks;
        for (int i = 0; i < 35; ++i) marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO ledger_rows (%1) VALUES (%2)").arg(kColumns, marks.join(u','));
        for (qint64 i = 0; i < count; ++i) {
            LedgerEntry e = next();
            e.number = ++number;
            e.previousHash = previous;
            e.hash = ChainHash(e);
            previous = e.hash;
            LedgerQueryRun(db, name_, insert).Bind(Values(e)).Run();
            added(e);
        }
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET last_hash = ? WHERE name = ?"))
            .Bind({previous, kCounter})
            .Run();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        throw AppError(QStringLiteral("発行台帳 %1 に記録できません\n(%2)").arg(Shown(name_), why));
    }
}

namespace {

// A LIKE pattern that finds `part` as it is: the pattern's own characters escaped.
QString Contains(const QString& part) {
    QString escaped = part;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

QString IsoDate(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace

QVector<LedgerEntry> SqlLedger::Find(const LedgerQuery& query) {
    QStringList where;
    QVariantList values;
    if (query.from.isValid()) where << QStringLiteral("document_date >= ?"), values << IsoDate(query.from);
    if (query.to.isValid()) where << QStringLiteral("document_date <= ?"), values << IsoDate(query.to);
    if (query.minAmount) where << QStringLiteral("amount >= ?"), values << *query.minAmount;
    if (query.maxAmount) where << QStringLiteral("amount <= ?"), values << *query.maxAmount;
    if (!query.counterpart.isEmpty()) {
        where << QStringLiteral("(counterpart LIKE ? ESCAPE '\\' OR shipper LIKE ? ESCAPE '\\')");
        values << Contains(query.counterpart) << Contains(query.counterpart);
    }
    if (!query.kind.isEmpty()) where << QStringLiteral("kind = ?"), values << query.kind;
    const auto touchedBy = [&](const QString& action) {
        where << QStringLiteral("(action = ? OR EXISTS (SELECT 1 FROM ledger_rows a WHERE a.refers_to = "
                                "ledger_rows.issue_number AND a.action = ?))");
        values << action << action;
    };
    if (query.only == LedgerQuery::Only::Voided) touchedBy(LedgerAction::Void);
    if (query.only == LedgerQuery::Only::Reissued) touchedBy(LedgerAction::Reissue);
    QString sql = QStringLiteral("SELECT %1 FROM ledger_rows").arg(kColumns);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY issue_number DESC");
    if (query.limit > 0) sql += QStringLiteral(" LIMIT ?"), values << query.limit;
    QSqlQuery q = LedgerQueryRun(Db(), name_, sql).Bind(values).Run();
    QVector<LedgerEntry> rows;
    while (q.next()) rows << EntryOf(q);
    return rows;
}

std::optional<LedgerEntry> SqlLedger::Row(qint64 number) {
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT %1 FROM ledger_rows WHERE issue_number = ?").arg(kColumns))
                       .Bind({number})
                       .Run();
    if (!q.next()) return std::nullopt;
    return EntryOf(q);
}

QVector<LedgerEntry> SqlLedger::WithSlipNumber(const QString& slipNumber) {
    QSqlQuery q = LedgerQueryRun(Db(), name_,
                                  QStringLiteral("SELECT %1 FROM ledger_rows WHERE slip_number = ? AND action <> ? "
                                                 "ORDER BY issue_number").arg(kColumns))
                       .Bind({slipNumber, LedgerAction::Void})
                       .Run();
    QVector<LedgerEntry> rows;
    while (q.next()) rows << EntryOf(q);
    return rows;
}

int SqlLedger::HighestSequence(const QDate& date) {
    // "yymmdd-" and everything after it up to "yymmdd." (the next character): the index serves.
    const QString prefix = date.toString(QStringLiteral("yyMMdd"));
    QSqlQuery q = LedgerQueryRun(Db(), name_,
                                  QStringLiteral("SELECT DISTINCT slip_number FROM ledger_rows WHERE slip_number >= ? "
                                                 "AND slip_number < ?"))
                       .Bind({prefix + u'-', prefix + u'.'})
                       .Run();
    int highest = 0;
    while (q.next()) {
        bool ok = false;
        const int sequence = q.value(0).toString().mid(prefix.size() + 1).toInt(&ok);
        if (ok) highest = std::max(highest, sequence);
    }
    return highest;
}

bool SqlLedger::Voided(qint64 number) {
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT COUNT(*) FROM ledger_rows WHERE refers_to = ? AND action = ?"))
                       .Bind({number, LedgerAction::Void})
                       .Run();
    return q.next() && q.value(0).toLongLong() > 0;
}

QVector<MonthTotals> SqlLedger::Summary(const QDate& from, const QDate& to) {
    QSqlQuery q = LedgerQueryRun(
        Db(), name_,
        QStringLiteral("SELECT substr(document_date, 1, 7), COUNT(*), SUM(amount), SUM(standard_net), SUM(standard_tax), "
                       "SUM(reduced_net), SUM(reduced_tax) FROM ledger_rows r WHERE action = ? AND kind = ? "
                       "AND document_date >= ? AND document_date <= ? AND NOT EXISTS (SELECT 1 FROM ledger_rows v "
                       "WHERE v.refers_to = r.issue_number AND v.action = ?) GROUP BY substr(document_date, 1, 7) "
                       "ORDER BY 1"))
                       .Bind({LedgerAction::Issue, QStringLiteral("領収書"), IsoDate(from), IsoDate(to), LedgerAction::Void})
                       .Run();
    QVector<MonthTotals> months;
    while (q.next()) {
        months.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                          q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong(),
                          q.value(6).toLongLong()});
    }
    return months;
}

ChainCheck SqlLedger::Verify() {
    QSqlDatabase db = Db();
    ChainCheck check;
    QSqlQuery start = LedgerQueryRun(db, name_, QStringLiteral("SELECT name, value, last_hash FROM ledger_counter")).Run();
    qint64 lastNumber = 0, purgedNumber = 0;
    QString lastHash, previous;
    while (start.next()) {
        if (start.value(0).toString() == kCounter) lastNumber = start.value(1).toLongLong(), lastHash = start.value(2).toString();
        if (start.value(0).toString() == kPurged) purgedNumber = start.value(1).toLongLong(), previous = start.value(2).toString();
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM ledger_rows ORDER BY issue_number").arg(kColumns)))
        throw AppError(QStringLiteral("発行台帳 %1 を読めません\n(%2)").arg(Shown(name_), q.lastError().text()));
    qint64 expected = purgedNumber + 1;
    const auto broken = [&](qint64 number, const QString& why) {
        check.firstBroken = number;
        check.why = why;
        return check;
    };
    while (q.next()) {
        const LedgerEntry e = EntryOf(q);
        ++check.rows;
        if (e.number != expected) return broken(expected, QStringLiteral("発行番号 %1 の行がありません").arg(expected));
        if (e.previousHash != previous) return broken(e.number, QStringLiteral("前の行とのつながりが合いません"));
        if (ChainHash(e) != e.hash) return broken(e.number, QStringLiteral("行の内容が記録後に変えられています"));
        previous = e.hash;
        ++expected;
    }
    if (expected - 1 != lastNumber || previous != lastHash)
        return broken(expected, QStringLiteral("発行番号 %1 以降の行がありません").arg(expected));
    return check;
}

qint64 SqlLedger::CountBefore(const QDate& date) {
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT COUNT(*) FROM ledger_rows WHERE document_date < ?"))
                       .Bind({IsoDate(date)})
                       .Run();
    return q.next() ? q.value(0).toLongLong() : 0;
}

void SqlLedger::DeleteBefore(const QDate& date) {
    // Only the oldest rows go, up to the first that is kept, so the chain stays unbroken from the
    // new first row on; the last hash let go anchors it.
    QSqlDatabase db = Db();
    if (!db.transaction()) throw AppError(QStringLiteral("発行台帳 %1 を更新できません").arg(Shown(name_)));
    try {
        QSqlQuery first = LedgerQueryRun(db, name_, QStringLiteral("SELECT MIN(issue_number) FROM ledger_rows WHERE document_date >= ?"))
                               .Bind({IsoDate(date)})
                               .Run();
        const QVariant kept = first.next() ? first.value(0) : QVariant();
        QSqlQuery last = LedgerQueryRun(db, name_, kept.isNull()
                                                        ? QStringLiteral("SELECT issue_number, row_hash FROM ledger_rows ORDER BY issue_number DESC LIMIT 1")
                                                        : QStringLiteral("SELECT issue_number, row_hash FROM ledger_rows WHERE issue_number < ? ORDER BY issue_number DESC LIMIT 1"))
                              .Bind(kept.isNull() ? QVariantList{} : QVariantList{kept})
                              .Run();
        if (last.next()) {
            const qint64 number = last.value(0).toLongLong();
            const QString hash = last.value(1).toString();
            LedgerQueryRun(db, name_, QStringLiteral("DELETE FROM ledger_rows WHERE issue_number <= ?")).Bind({number}).Run();
            LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = ?, last_hash = ? WHERE name = ?"))
                .Bind({number, hash, kPurged})
                .Run();
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) throw AppError(QStringLiteral("発行台帳 %1 を更新できません\n(%2)").arg(Shown(name_), db.lastError().text()));
}
