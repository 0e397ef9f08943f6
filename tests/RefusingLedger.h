#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// The ledger file takes `rows` rows, then refuses every insert as a full disk would. Why it could
// not be set so; empty when it is.
inline QString RefuseLedgerRowsAfter(const QString& ledgerFile, int rows) {
    const QString connection = QStringLiteral("refusing");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(ledgerFile);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ledger_rows "
                                       "WHEN (SELECT COUNT(*) FROM ledger_rows) >= %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                            .arg(rows)))
                error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}
