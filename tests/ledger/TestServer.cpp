/*
 * Reads the test PostgreSQL server's address from environment variables and runs SQL on it over a
 * short-lived Qt connection, so tests can change or wipe the ledger's tables directly. ServerSql
 * and EmptyServerLedger both start from TestServer, so with no host set they do nothing and report
 * failure.
 */
#include "ledger/TestServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>

std::optional<LedgerServer> TestServer() {
    const QString host = qEnvironmentVariable("TOBARO_TEST_PGHOST");
    // An unset or empty host means there is no server.
    if (host.isEmpty()) return std::nullopt;
    LedgerServer server;
    server.host = host;
    // An unset or non-numeric port reads as 0.
    server.port = qEnvironmentVariableIntValue("TOBARO_TEST_PGPORT");
    server.database = qEnvironmentVariable("TOBARO_TEST_PGDATABASE");
    server.user = qEnvironmentVariable("TOBARO_TEST_PGUSER");
    return server;
}

bool ServerSql(const QStringList& statements) {
    const std::optional<LedgerServer> server = TestServer();
    if (!server) return false;
    bool ok = true;
    {
        // The block ends db and q before removeDatabase, which must not run while the connection
        // is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("test-server"));
        db.setHostName(server->host);
        db.setPort(server->port);
        db.setDatabaseName(server->database);
        db.setUserName(server->user);
        ok = db.open();
        QSqlQuery q(db);
        // The && stops the remaining statements after the first failure, and after a failed open.
        for (const QString& statement : statements) ok = ok && q.exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-server"));
    return ok;
}

void EmptyServerLedger() {
    ServerSql({QStringLiteral("DROP TABLE IF EXISTS ledger_month_totals, ledger_rows, ledger_counter, ledger_migrations CASCADE")});
}
