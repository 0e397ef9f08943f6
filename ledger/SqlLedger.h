#pragma once

#include "ledger/LedgerStore.h"

#include <QSqlDatabase>

// The ledger in a database through Qt SQL, in SQL that both SQLite and a server database read:
// every value bound, never written into a statement; the issue number from a counter row raised
// in the same transaction as the row it numbers.
class SqlLedger : public LedgerStore {
public:
    // Opens the SQLite ledger `file` (made, with its folder, only when no file of that name
    // exists): WAL journal, foreign keys, the integrity check, the schema brought up to date.
    // AppError naming the file when it is not a database, not a ledger, from a newer program,
    // damaged, or cannot be made.
    static std::unique_ptr<SqlLedger> OpenFile(const QString& file);
    ~SqlLedger() override;

    QString Name() const override { return name_; }
    QString Folder() const override { return folder_; }
    void Append(QVector<LedgerEntry>& entries) override;
    void AppendEach(qint64 count, const std::function<LedgerEntry()>& next) override;
    QVector<LedgerEntry> Find(const LedgerQuery& query) override;
    std::optional<LedgerEntry> Row(qint64 number) override;
    QVector<LedgerEntry> WithSlipNumber(const QString& slipNumber) override;
    int HighestSequence(const QDate& date) override;
    bool Voided(qint64 number) override;
    QVector<MonthTotals> Summary(const QDate& from, const QDate& to) override;
    ChainCheck Verify() override;
    qint64 CountBefore(const QDate& date) override;
    void DeleteBefore(const QDate& date) override;

    // The schema version this program writes.
    static int SchemaVersion();

private:
    SqlLedger(const QString& connection, const QString& name, const QString& folder);
    void Migrate();
    QSqlDatabase Db() const;
    // Adds `count` rows from `next` in one transaction, telling `added` of each as numbered.
    void AddRows(qint64 count, const std::function<LedgerEntry()>& next,
                 const std::function<void(const LedgerEntry&)>& added);

    QString connection_;
    QString name_;
    QString folder_;
};
