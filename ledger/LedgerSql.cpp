#include "ledger/LedgerSql.h"

#include <QDir>
#include <QSqlError>

QString LedgerShown(const QString& name) { return QDir::toNativeSeparators(name); }

void RunAsIs(const QSqlDatabase& db, const QString& name, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw AppError(QStringLiteral("発行台帳 %1 を読み書きできません\n(%2)").arg(LedgerShown(name), q.lastError().text()));
}

void InTransaction(QSqlDatabase db, const QString& failure, const std::function<void()>& work) {
    if (!db.transaction()) throw AppError(QStringLiteral("%1\n(%2)").arg(failure, db.lastError().text()));
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        throw AppError(QStringLiteral("%1\n(%2)").arg(failure, why));
    }
}

QString Dialected(QString sql, bool server) {
    // Slip numbers compare byte by byte, whatever collation the server's database was made with.
    sql.replace(QStringLiteral("{bytewise}"), server ? QStringLiteral("COLLATE \"C\"") : QStringLiteral("COLLATE BINARY"));
    // A slip's whole document as an index key: a server's index holds its digest (its entries
    // have a size limit), SQLite's the text.
    sql.replace(QStringLiteral("{lines ?}"), server ? QStringLiteral("md5(?)") : QStringLiteral("?"));
    return sql.replace(QStringLiteral("{lines}"), server ? QStringLiteral("(md5(document_lines))") : QStringLiteral("document_lines"));
}
