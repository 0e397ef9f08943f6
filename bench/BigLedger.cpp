#include "BigLedger.h"

#include "ledger/SqlLedger.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

LedgerEntry Generated(int i) {
    LedgerEntry e;
    const QDate date = QDate(2016, 1, 1).addDays(i % 3650);
    e.issuedAt = QDateTime(date, QTime(9, 0)).toString(Qt::ISODate) + QStringLiteral("+09:00");
    e.user = QStringLiteral("shop");
    e.host = QStringLiteral("counter1");
    e.kind = i % 4 == 3 ? QStringLiteral("配送伝票") : QStringLiteral("領収書");
    e.paper = QStringLiteral("領収書（146×103）");
    e.layoutFile = QStringLiteral("forms/receipt_146x103.txt");
    e.layoutSha256 = QString(64, u'a');
    e.output = QStringLiteral("PLQ-20");
    e.slipNumber = date.toString(QStringLiteral("yyMMdd-")) + QString::number(i % 99 + 1);
    e.documentDate = date.toString(Qt::ISODate);
    e.counterpart = QStringLiteral("株式会社お客様%1商店").arg((i * 7919) % 5000);
    e.amount = 100 + (i * 37) % 200000;
    e.standardRate = QStringLiteral("10");
    e.standardNet = *e.amount * 10 / 11;
    e.standardTax = *e.amount - *e.standardNet;
    e.proviso = QStringLiteral("お品代として");
    e.issuerName = QStringLiteral("トバロ商店");
    e.issuerAddress = QStringLiteral("東京都千代田区千代田1-1");
    e.issuerRegistration = QStringLiteral("T1234567890123");
    // A saved receipt's fifteen lines, as a real row holds them.
    e.documentLines = QStringList{e.paper, e.kind, e.counterpart, QStringLiteral("様"), QString::number(*e.amount),
                                  e.proviso, e.documentDate, e.slipNumber, e.issuerName,
                                  QStringLiteral("〒100-0001"), e.issuerAddress, QStringLiteral("03-1234-5678"),
                                  e.issuerRegistration, e.standardRate, QStringLiteral("1")}
                          .join(u'\n');
    return e;
}

namespace {

// The ledger's indexes are dropped while the rows go in and made again after: sorting once is
// far quicker than keeping six indexes up row by row.
QStringList DropIndexes(const QString& file) {
    QStringList made;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generator"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
        QStringList names;
        while (q.next()) names << q.value(0).toString(), made << q.value(1).toString();
        for (const QString& name : names) q.exec(QStringLiteral("DROP INDEX ") + name);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generator"));
    return made;
}

void MakeIndexes(const QString& file, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generator"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA cache_size=-262144"));
        for (const QString& statement : statements) q.exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generator"));
}

}  // namespace

void MakeLedger(const QString& file, int rows) {
    SqlLedger::OpenFile(file);
    const QStringList indexes = DropIndexes(file);
    {
        const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(file);
        int i = 0;
        ledger->AppendEach(rows, [&] { return Generated(i++); });
    }
    MakeIndexes(file, indexes);
}

