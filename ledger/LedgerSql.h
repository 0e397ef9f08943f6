#pragma once

#include "base/AppError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

// How the ledger's parts speak to its database.

// A ledger's file or server as messages name it.
QString LedgerShown(const QString& name);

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
        throw AppError(QStringLiteral("発行台帳 %1 を読み書きできません\n(%2)").arg(LedgerShown(name_), query_.lastError().text()));
    }
    QSqlQuery query_;
    QString name_;
};

// A statement run as it is, without values: a server prepares no schema statements.
void RunAsIs(const QSqlDatabase& db, const QString& name, const QString& sql);

// Runs `work` as one transaction: committed when it returns, rolled back when it throws. When
// the transaction cannot begin or commit, AppError `failure` with the database's reason.
void InTransaction(QSqlDatabase db, const QString& failure, const std::function<void()>& work);

// A statement in the words of a server's database or of SQLite: the few places they differ.
QString Dialected(QString sql, bool server);
