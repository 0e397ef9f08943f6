#include "ledger/SqlLedger.h"

#include "base/AppError.h"
#include "layout/PaperList.h"
#include "ledger/ChainReaders.h"
#include "ledger/LedgerColumns.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <future>

#include <sys/vfs.h>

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
        QStringLiteral("CREATE INDEX ledger_rows_slip ON ledger_rows (slip_number {bytewise})"),
        QStringLiteral("CREATE INDEX ledger_rows_refers ON ledger_rows (refers_to)"),
        QStringLiteral("INSERT INTO ledger_counter (name, value, last_hash) VALUES ('issue', 0, '')"),
        QStringLiteral("INSERT INTO ledger_counter (name, value, last_hash) VALUES ('purged', 0, '')"),
    }, {
        // A search by dates and a name reads the names in the index, not every row of the dates.
        QStringLiteral("DROP INDEX ledger_rows_date"),
        QStringLiteral("CREATE INDEX ledger_rows_date ON ledger_rows (document_date, counterpart, shipper)"),
        // A file printed again finds its slips without a number by their content.
        QStringLiteral("CREATE INDEX ledger_rows_lines ON ledger_rows ({lines})"),
        // The receipts' totals per month, kept by the program beside the rows (not rows of the
        // ledger: they are changed as rows are added and made again after a purge).
        QStringLiteral("CREATE TABLE ledger_month_totals (month VARCHAR(7) PRIMARY KEY, slips BIGINT NOT NULL, "
                       "amount BIGINT NOT NULL, standard_net BIGINT NOT NULL, standard_tax BIGINT NOT NULL, "
                       "reduced_net BIGINT NOT NULL, reduced_tax BIGINT NOT NULL)"),
    }, {
        // The order's own number of a slip from a shop's order list, so that the order is found
        // however it was printed; the rows before keep hashes of the first version.
        QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN order_number TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN hash_version INTEGER NOT NULL DEFAULT 1"),
        QStringLiteral("CREATE INDEX ledger_rows_order ON ledger_rows (order_number)"),
    }, {
        // The rest of the issuer block a receipt printed, so that a reissue is a copy of it.
        QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN issuer_phone TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN issuer_fax TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE ledger_rows ADD COLUMN registration_shown INTEGER"),
    }};
    return migrations;
}

const QString& Columns() {
    static const QString columns = LedgerColumnList();
    return columns;
}

// A row with every column bound, in the order of LedgerColumns().
QString InsertRow() {
    QStringList marks;
    for (std::size_t i = 0; i < LedgerColumns().size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ledger_rows (%1) VALUES (%2)").arg(Columns(), marks.join(u','));
}

QVariantList Values(const LedgerEntry& e) {
    QVariantList values;
    for (const LedgerColumn& column : LedgerColumns()) values << ColumnValue(e, column);
    return values;
}

LedgerEntry EntryOf(const QSqlQuery& q) {
    LedgerEntry e;
    const auto& columns = LedgerColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) SetColumnValue(e, columns[i], q.value(int(i)));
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
        for (int i = 0; i < values.size(); ++i) query_.bindValue(i, values[i]);
        return *this;
    }
    // Runs the prepared statement with the values bound last and keeps it for the next row.
    void RunAgain() {
        if (!query_.exec()) Fail();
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

namespace {

// A statement run as it is, without values: a server prepares no schema statements.
void RunAsIs(const QSqlDatabase& db, const QString& name, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw AppError(QStringLiteral("発行台帳 %1 を読み書きできません\n(%2)").arg(Shown(name), q.lastError().text()));
}

}  // namespace

SqlLedger::SqlLedger(const QString& connection, const QString& name, const QString& folder, Dialect dialect)
    : connection_(connection), name_(name), folder_(folder), dialect_(dialect) {}

QString SqlLedger::Dialected(QString sql) const {
    // Slip numbers compare byte by byte, whatever collation the server's database was made with.
    const bool server = dialect_ == Dialect::Postgres;
    sql.replace(QStringLiteral("{bytewise}"), server ? QStringLiteral("COLLATE \"C\"") : QStringLiteral("COLLATE BINARY"));
    // A slip's whole document as an index key: a server's index holds its digest (its entries
    // have a size limit), SQLite's the text.
    sql.replace(QStringLiteral("{lines ?}"), server ? QStringLiteral("md5(?)") : QStringLiteral("?"));
    return sql.replace(QStringLiteral("{lines}"), server ? QStringLiteral("(md5(document_lines))") : QStringLiteral("document_lines"));
}

SqlLedger::~SqlLedger() {
    lookups_.clear();
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase SqlLedger::Db() const { return QSqlDatabase::database(connection_, false); }

int SqlLedger::SchemaVersion() { return static_cast<int>(Migrations().size()); }

namespace {

QString NewConnection() {
    static QAtomicInt opened;
    return QStringLiteral("ledger-%1").arg(opened.fetchAndAddRelaxed(1));
}

// Why libpq could not connect, in the user's words; libpq's own text when it is none of these.
QString ServerReason(const QString& error) {
    const QString e = error.toLower();
    if (e.contains(QStringLiteral("password")) || e.contains(QStringLiteral("authentication")))
        return QStringLiteral("ユーザー名かパスワードが違います。パスワードはパスワードファイル（~/.pgpass）に書いてください");
    if (e.contains(QStringLiteral("database")) && e.contains(QStringLiteral("does not exist")))
        return QStringLiteral("データベースがありません");
    if (e.contains(QStringLiteral("connection refused")) || e.contains(QStringLiteral("could not connect")) ||
        e.contains(QStringLiteral("could not translate host")) || e.contains(QStringLiteral("timeout")) ||
        e.contains(QStringLiteral("no such file")))
        return QStringLiteral("サーバーに接続できません");
    return error.trimmed();
}

// Whether the folder (or the nearest one above it that exists) lies on a network file system:
// SQLite's locks and WAL journal do not hold there.
bool OnNetworkFileSystem(const QString& folder) {
    QString existing = folder;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing) existing = QFileInfo(existing).absolutePath();
    struct statfs fs {};
    if (statfs(QFile::encodeName(existing).constData(), &fs) != 0) return false;
    constexpr unsigned long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

// A file the program cannot keep issuing into.
QString FileFault(const QString& shown, const QString& what) {
    return QStringLiteral("発行台帳 %1 %2。\n直すか別の場所へ移すまで印刷できません。").arg(shown, what);
}

// SQLite's own check of every page and every index of the file: empty when it holds, else the
// refusal naming the first fault found. It reads the whole file, so it runs only where that is
// asked for (the check of the chain, the check after the window's start-up), never at the open.
QString IntegrityFault(const QSqlDatabase& db, const QString& shown) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A large page cache: the index checks look rows up all over the file.
    q.exec(QStringLiteral("PRAGMA cache_size=-262144"));
    QString finding;
    if (!q.exec(QStringLiteral("PRAGMA integrity_check(1)")) || !q.next()) finding = q.lastError().text();
    else if (q.value(0).toString() != QStringLiteral("ok")) finding = q.value(0).toString();
    if (finding.isEmpty()) return {};
    return FileFault(shown, QStringLiteral("は壊れています（整合性検査の結果：%1）").arg(finding));
}

}  // namespace

QString SqlLedger::CheckFile(const QString& file) {
    const QString connection = NewConnection();
    QString fault;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        const QString shown = Shown(QFileInfo(file).absoluteFilePath());
        fault = db.open() ? IntegrityFault(db, shown)
                          : QStringLiteral("発行台帳 %1 を開けません\n(%2)").arg(shown, db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return fault;
}

std::unique_ptr<SqlLedger> SqlLedger::OpenServer(const LedgerServer& server) {
    const QString name = server.service.isEmpty() || !server.host.isEmpty()
                             ? QStringLiteral("%1@%2:%3/%4").arg(server.user, server.host).arg(server.port).arg(server.database)
                             : QStringLiteral("service=%1").arg(server.service);
    const QString connection = NewConnection();
    std::unique_ptr<SqlLedger> ledger(new SqlLedger(connection, name, server.pdfFolder, Dialect::Postgres));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    if (!db.isValid())
        throw AppError(QStringLiteral("発行台帳のサーバー %1 に接続できません（PostgreSQL のドライバーがありません：libqt6sql6-psql）。\n"
                                      "印刷しません。").arg(name));
    db.setHostName(server.host);
    if (!server.host.isEmpty()) db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    QStringList options{QStringLiteral("connect_timeout=5"), QStringLiteral("application_name=Tobaro_RH")};
    if (!server.service.isEmpty()) options << QStringLiteral("service=%1").arg(server.service);
    db.setConnectOptions(options.join(u';'));
    if (!db.open())
        throw AppError(QStringLiteral("発行台帳のサーバー %1 に接続できません（%2）。\n印刷しません。設定ファイルの [Ledger] を確かめてください。")
                           .arg(name, ServerReason(db.lastError().text())));
    ledger->Migrate();
    // The kept PDF files' folder, made as a file ledger's is; one that cannot be made stops the
    // first print with its own message.
    if (!server.pdfFolder.isEmpty()) QDir().mkpath(server.pdfFolder);
    return ledger;
}

std::unique_ptr<SqlLedger> SqlLedger::OpenFile(const QString& file) {
    const QFileInfo info(file);
    const QString shown = Shown(info.absoluteFilePath());
    const bool existed = info.exists();
    if (OnNetworkFileSystem(info.absolutePath()))
        throw AppError(QStringLiteral("発行台帳 %1 はネットワーク上のフォルダ（NFS・Windows 共有）にあります。\n"
                                      "ネットワーク越しの台帳ファイルは壊れることがあるため使えません。複数の PC で一つの台帳を"
                                      "使うときは、設定ファイルの [Ledger] で PostgreSQL サーバーを指定してください。").arg(shown));
    if (!existed && !QDir().mkpath(info.absolutePath()))
        throw AppError(QStringLiteral("発行台帳のフォルダ %1 を作成できません").arg(Shown(info.absolutePath())));
    if (existed && (!info.isFile() || info.size() == 0))
        throw AppError(QStringLiteral("%1 は発行台帳ではありません。\nファイルを直すか別の場所へ移してください。").arg(shown));

    const QString connection = NewConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(info.absoluteFilePath());
    std::unique_ptr<SqlLedger> ledger(new SqlLedger(connection, info.absoluteFilePath(), info.absolutePath(), Dialect::SQLite));
    if (!db.open())
        throw AppError(QStringLiteral("発行台帳 %1 を開けません\n(%2)").arg(shown, db.lastError().text()));

    const auto fault = [&](const QString& what) { return AppError(FileFault(shown, what)); };
    QSqlQuery q(db);
    // A file that is not a database fails on its first read. Only the schema is read here: the
    // check of every page reads the whole file and runs in Verify and in CheckFile instead.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !q.next())
        throw fault(QStringLiteral("はデータベースではありません"));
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
    db.transaction();
    try {
        // Programs starting at once on several PCs bring the server's schema up one after another.
        if (dialect_ == Dialect::Postgres) LedgerQueryRun(db, name_, QStringLiteral("SELECT pg_advisory_xact_lock(7319002)")).Run();
        if (!db.tables().contains(QStringLiteral("ledger_migrations")))
            RunAsIs(db, name_, QStringLiteral("CREATE TABLE ledger_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)"));
        QSqlQuery q = LedgerQueryRun(db, name_, QStringLiteral("SELECT MAX(version) FROM ledger_migrations")).Run();
        const int version = q.next() ? q.value(0).toInt() : 0;
        q.finish();  // an open read keeps SQLite's tables locked against the changes below
        if (version > SchemaVersion())
            throw AppError(QStringLiteral("発行台帳 %1 は新しい版のプログラムで作られています（版 %2、このプログラムは版 %3 まで）。\n"
                                          "新しい版のプログラムで開いてください。印刷しません。").arg(shown).arg(version).arg(SchemaVersion()));
        for (int v = version + 1; v <= SchemaVersion(); ++v) {
            for (const QString& statement : Migrations()[v - 1]) RunAsIs(db, name_, Dialected(statement));
            LedgerQueryRun(db, name_, QStringLiteral("INSERT INTO ledger_migrations (version, applied_at) VALUES (?, ?)"))
                .Bind({v, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)})
                .Run();
        }
        if (version < 2 && SchemaVersion() >= 2) RebuildTotals();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) throw AppError(QStringLiteral("発行台帳 %1 を更新できません\n(%2)").arg(shown, db.lastError().text()));
}

namespace {

// The receipts issued and not voided, summed per month; `range` narrows the rows.
QString MonthSums(const QString& range) {
    return QStringLiteral("SELECT substr(document_date, 1, 7), COUNT(*), COALESCE(SUM(amount), 0), COALESCE(SUM(standard_net), 0), "
                          "COALESCE(SUM(standard_tax), 0), COALESCE(SUM(reduced_net), 0), COALESCE(SUM(reduced_tax), 0) "
                          "FROM ledger_rows r WHERE action = ? AND kind = ? %1 AND NOT EXISTS (SELECT 1 FROM ledger_rows v "
                          "WHERE v.refers_to = r.issue_number AND v.action = ?) GROUP BY substr(document_date, 1, 7)")
        .arg(range);
}

}  // namespace

void SqlLedger::RebuildTotals() {
    QSqlDatabase db = Db();
    LedgerQueryRun(db, name_, QStringLiteral("DELETE FROM ledger_month_totals")).Run();
    LedgerQueryRun(db, name_, QStringLiteral("INSERT INTO ledger_month_totals (month, slips, amount, standard_net, standard_tax, "
                                             "reduced_net, reduced_tax) ") + MonthSums({}))
        .Bind({LedgerAction::Issue, PaperKind::Receipt, LedgerAction::Void})
        .Run();
}

void SqlLedger::CountIntoTotals(const LedgerEntry& e, QMap<QString, MonthTotals>& change) {
    const auto count = [&](const LedgerEntry& row, int sign) {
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
    QSqlQuery voids = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT COUNT(*) FROM ledger_rows WHERE refers_to = ? AND action = ?"))
                          .Bind({*e.refersTo, LedgerAction::Void})
                          .Run();
    const bool first = voids.next() && voids.value(0).toLongLong() == 1;
    if (original && first && original->action == LedgerAction::Issue && original->kind == PaperKind::Receipt) count(*original, -1);
}

void SqlLedger::AddToTotals(const QMap<QString, MonthTotals>& change) {
    for (auto m = change.cbegin(); m != change.cend(); ++m) {
        LedgerQueryRun(Db(), name_, QStringLiteral("INSERT INTO ledger_month_totals (month, slips, amount, standard_net, standard_tax, "
                                                   "reduced_net, reduced_tax) VALUES (?, 0, 0, 0, 0, 0, 0) ON CONFLICT (month) DO NOTHING"))
            .Bind({m.key()})
            .Run();
        LedgerQueryRun(Db(), name_, QStringLiteral("UPDATE ledger_month_totals SET slips = slips + ?, amount = amount + ?, "
                                                   "standard_net = standard_net + ?, standard_tax = standard_tax + ?, "
                                                   "reduced_net = reduced_net + ?, reduced_tax = reduced_tax + ? WHERE month = ?"))
            .Bind({m->slips, m->amount, m->standardNet, m->standardTax, m->reducedNet, m->reducedTax, m.key()})
            .Run();
    }
}

void SqlLedger::Recording(const std::function<void()>& work) {
    QSqlDatabase db = Db();
    if (!db.transaction())
        throw AppError(QStringLiteral("発行台帳 %1 に記録できません\n(%2)").arg(Shown(name_), db.lastError().text()));
    try {
        work();
        TellWatchers();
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
        if (!counter.next()) throw AppError(QStringLiteral("発行台帳 %1 の番号がありません").arg(Shown(name_)));
        qint64 number = counter.value(0).toLongLong() - count;
        QString previous = counter.value(1).toString();
        counter.finish();
        LedgerQueryRun insert(db, name_, InsertRow());
        for (qint64 i = 0; i < count; ++i) {
            LedgerEntry e = next();
            e.number = ++number;
            e.previousHash = previous;
            e.hash = ChainHash(e);
            previous = e.hash;
            insert.Bind(Values(e)).RunAgain();
            CountIntoTotals(e, totals);
            added(e);
        }
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET last_hash = ? WHERE name = ?"))
            .Bind({previous, kCounter})
            .Run();
        AddToTotals(totals);
    });
}

void SqlLedger::TakeOver(SqlLedger& source) {
    QSqlDatabase db = Db();
    Recording([&] {
        // The counter row taken first keeps other PCs from issuing while the rows come in.
        LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = value WHERE name = ?")).Bind({kCounter}).Run();
        QSqlQuery held = LedgerQueryRun(db, name_, QStringLiteral("SELECT (SELECT COUNT(*) FROM ledger_rows), "
                                                                 "(SELECT MAX(value) FROM ledger_counter)")).Run();
        if (held.next() && (held.value(0).toLongLong() > 0 || held.value(1).toLongLong() > 0))
            throw AppError(QStringLiteral("移行先の発行台帳 %1 は空ではありません（%2 行）。\n"
                                          "移行は空の台帳にだけできます。").arg(Shown(name_)).arg(held.value(0).toLongLong()));
        held.finish();
        QSqlQuery rows(source.Db());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT %1 FROM ledger_rows ORDER BY issue_number").arg(Columns())))
            throw AppError(QStringLiteral("発行台帳 %1 を読めません\n(%2)").arg(Shown(source.name_), rows.lastError().text()));
        LedgerQueryRun insert(db, name_, InsertRow());
        while (rows.next()) insert.Bind(Values(EntryOf(rows))).RunAgain();
        QSqlQuery counters =
            LedgerQueryRun(source.Db(), source.name_, QStringLiteral("SELECT name, value, last_hash FROM ledger_counter")).Run();
        while (counters.next())
            LedgerQueryRun(db, name_, QStringLiteral("UPDATE ledger_counter SET value = ?, last_hash = ? WHERE name = ?"))
                .Bind({counters.value(1).toLongLong(), counters.value(2).toString(), counters.value(0).toString()})
                .Run();
        RebuildTotals();
    });
}

namespace {

const QString kNewRows = QStringLiteral("tobaro_ledger_rows");

}  // namespace

void SqlLedger::TellWatchers() {
    // Sent by the server when the transaction commits, to every program listening.
    if (dialect_ == Dialect::Postgres) RunAsIs(Db(), name_, QStringLiteral("NOTIFY %1").arg(kNewRows));
}

bool SqlLedger::WatchNewRows(QObject* context, const std::function<void()>& added) {
    QSqlDriver* driver = Db().driver();
    if (dialect_ != Dialect::Postgres) return false;
    if (!driver->subscribedToNotifications().contains(kNewRows) && !driver->subscribeToNotification(kNewRows)) return false;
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
    QString sql = QStringLiteral("SELECT %1 FROM ledger_rows").arg(Columns());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY issue_number DESC");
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
    if (!q.next()) return std::nullopt;
    return EntryOf(q);
}

QVector<LedgerEntry> SqlLedger::Looked(const QString& sql, const QVariantList& values) {
    std::unique_ptr<QSqlQuery>& q = lookups_[sql];
    const auto fail = [&] {
        const QString why = q->lastError().text();
        q.reset();
        throw AppError(QStringLiteral("発行台帳 %1 を読み書きできません\n(%2)").arg(Shown(name_), why));
    };
    if (!q) {
        q = std::make_unique<QSqlQuery>(Db());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) fail();
    }
    for (int i = 0; i < values.size(); ++i) q->bindValue(i, values[i]);
    if (!q->exec()) fail();
    QVector<LedgerEntry> rows;
    while (q->next()) rows << EntryOf(*q);
    q->finish();  // an open read would hold the file's snapshot
    return rows;
}

QVector<LedgerEntry> SqlLedger::WithSlipNumber(const QString& slipNumber) {
    return Looked(QStringLiteral("SELECT %1 FROM ledger_rows WHERE slip_number = ? AND action <> ? ORDER BY issue_number").arg(Columns()),
                  {slipNumber, LedgerAction::Void});
}

QVector<LedgerEntry> SqlLedger::WithOrderNumber(const QString& orderNumber) {
    return Looked(QStringLiteral("SELECT %1 FROM ledger_rows WHERE order_number = ? AND action <> ? ORDER BY issue_number").arg(Columns()),
                  {orderNumber, LedgerAction::Void});
}

QVector<LedgerEntry> SqlLedger::UnnumberedWithLines(const QString& documentLines) {
    return Looked(Dialected(QStringLiteral("SELECT %1 FROM ledger_rows WHERE {lines} = {lines ?} AND "
                                           "slip_number = ? AND action <> ? ORDER BY issue_number")).arg(Columns()),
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

namespace {

QVector<MonthTotals> MonthsOf(QSqlQuery& q) {
    QVector<MonthTotals> months;
    while (q.next()) {
        months.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                          q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong(),
                          q.value(6).toLongLong()});
    }
    return months;
}

}  // namespace

QVector<MonthTotals> SqlLedger::SummaryOfRows(const QDate& from, const QDate& to) {
    if (from > to) return {};
    QSqlQuery q = LedgerQueryRun(Db(), name_, MonthSums(QStringLiteral("AND document_date >= ? AND document_date <= ?")))
                      .Bind({LedgerAction::Issue, PaperKind::Receipt, IsoDate(from), IsoDate(to), LedgerAction::Void})
                      .Run();
    return MonthsOf(q);
}

QVector<MonthTotals> SqlLedger::Summary(const QDate& from, const QDate& to) {
    // Whole months come from the kept totals; the days of a month cut by either end from the rows.
    const QDate firstWhole = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate lastWhole = to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    if (firstWhole > lastWhole) return SummaryOfRows(from, to);
    QVector<MonthTotals> months = SummaryOfRows(from, firstWhole.addDays(-1));
    QSqlQuery q = LedgerQueryRun(Db(), name_, QStringLiteral("SELECT month, slips, amount, standard_net, standard_tax, reduced_net, "
                                                           "reduced_tax FROM ledger_month_totals WHERE month >= ? AND month <= ? "
                                                           "AND slips <> 0 ORDER BY month"))
                      .Bind({firstWhole.toString(QStringLiteral("yyyy-MM")), lastWhole.toString(QStringLiteral("yyyy-MM"))})
                      .Run();
    months += MonthsOf(q);
    months += SummaryOfRows(lastWhole.addDays(1), to);
    return months;
}

ChainCheck SqlLedger::Verify() {
    // The file's check runs on a thread and a connection of its own while this one walks the chain.
    std::future<QString> fault;
    if (dialect_ == Dialect::SQLite) fault = std::async(std::launch::async, [file = name_] { return CheckFile(file); });
    const auto damage = [&] {
        const QString found = fault.valid() ? fault.get() : QString();
        if (!found.isEmpty()) throw LedgerDamaged(found);
    };
    ChainCheck check;
    try {
        const std::unique_ptr<ChainRows> rows =
            dialect_ == Dialect::SQLite ? FileChainRows(name_, Shown(name_)) : ServerChainRows(Db(), name_);
        check = WalkChain(*rows);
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
            RebuildTotals();
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) throw AppError(QStringLiteral("発行台帳 %1 を更新できません\n(%2)").arg(Shown(name_), db.lastError().text()));
}
