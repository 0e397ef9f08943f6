// Opening a ledger: a file on this PC or a server's, and the check of a whole file.
#include "ledger/SqlLedger.h"

#include "ledger/IndexCheck.h"
#include "ledger/LedgerSchema.h"
#include "ledger/LedgerSql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <future>

#include <sys/vfs.h>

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

// The check of every page and every index of the file: empty when it holds, else the refusal
// naming the first fault found. It reads the whole file, so it runs only where that is asked for
// (the check of the chain, the check after the window's start-up), never at the open. SQLite's
// quick_check covers the pages and the order in each b-tree; the indexes' content is checked by
// IndexFault, far quicker than integrity_check's look-up of every row in every index. The two
// run at once, each on a connection of its own (SQLite reads a damaged file without harm).
QString IntegrityFault(const QSqlDatabase& db, const QString& file, const QString& shown, const WalkedDigests* walked) {
    std::future<QString> indexes = std::async(std::launch::async, IndexFault, file, walked);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString finding;
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) finding = q.lastError().text();
    else if (q.value(0).toString() != QStringLiteral("ok")) finding = q.value(0).toString();
    q.finish();
    if (finding.isEmpty()) finding = indexes.get();
    if (finding.isEmpty()) return {};
    return FileFault(shown, QStringLiteral("は壊れています（整合性検査の結果：%1）").arg(finding));
}

}  // namespace

QString SqlLedger::CheckFile(const QString& file, const WalkedDigests* walked) {
    const QString connection = NewConnection();
    QString fault;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        const QString shown = LedgerShown(QFileInfo(file).absoluteFilePath());
        fault = db.open() ? IntegrityFault(db, file, shown, walked)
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
    BringSchemaUpToDate(db, name, true);
    // The kept PDF files' folder, made as a file ledger's is; one that cannot be made stops the
    // first print with its own message.
    if (!server.pdfFolder.isEmpty()) QDir().mkpath(server.pdfFolder);
    return ledger;
}

std::unique_ptr<SqlLedger> SqlLedger::OpenFile(const QString& file) {
    const QFileInfo info(file);
    const QString shown = LedgerShown(info.absoluteFilePath());
    const bool existed = info.exists();
    if (OnNetworkFileSystem(info.absolutePath()))
        throw AppError(QStringLiteral("発行台帳 %1 はネットワーク上のフォルダ（NFS・Windows 共有）にあります。\n"
                                      "ネットワーク越しの台帳ファイルは壊れることがあるため使えません。複数の PC で一つの台帳を"
                                      "使うときは、設定ファイルの [Ledger] で PostgreSQL サーバーを指定してください。").arg(shown));
    if (!existed && !QDir().mkpath(info.absolutePath()))
        throw AppError(QStringLiteral("発行台帳のフォルダ %1 を作成できません").arg(LedgerShown(info.absolutePath())));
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

    BringSchemaUpToDate(db, info.absoluteFilePath(), false);
    return ledger;
}
