#pragma once

#include "base/AppError.h"
#include "ledger/IndexCheck.h"
#include "ledger/LedgerStore.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <map>
#include <memory>

// The ledger's file is damaged: nothing more may be issued into it.
class LedgerDamaged : public AppError {
public:
    using AppError::AppError;
};

// A ledger on a PostgreSQL server, as "[Ledger]" in the settings file names it. No password:
// libpq takes it from the user's password file (~/.pgpass, PGPASSFILE) or service file.
struct LedgerServer {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString service;    // a service of the libpq service file, instead of or besides the above
    QString pdfFolder;  // where the kept PDF files go
};

// The ledger in a database through Qt SQL, in SQL that both SQLite and a server database read:
// every value bound, never written into a statement; the issue number from a counter row raised
// in the same transaction as the row it numbers.
class SqlLedger : public LedgerStore {
public:
    // Opens the SQLite ledger `file` (made, with its folder, only when no file of that name
    // exists): WAL journal, foreign keys, the schema brought up to date. AppError naming the file
    // when it is not a database, not a ledger, from a newer program, or cannot be made. The open
    // costs the same however many rows the file holds: damage inside the file is found by
    // CheckFile and Verify, which read all of it.
    static std::unique_ptr<SqlLedger> OpenFile(const QString& file);
    // SQLite's check of every page and index of the ledger `file`, on a read-only connection of
    // its own, so that it can run on a thread of its own while the ledger is in use: empty when
    // the file holds, else the message that refuses printing into it.
    // The index check takes the table's side of the indexes from `walked` when it agrees.
    static QString CheckFile(const QString& file, const WalkedDigests* walked = nullptr);
    // Connects to the server's ledger (the schema made or brought up to date): AppError naming
    // the server and the reason when it cannot be reached, refuses the login, lacks the
    // database or holds a ledger of a newer program.
    static std::unique_ptr<SqlLedger> OpenServer(const LedgerServer& server);
    ~SqlLedger() override;

    QString Name() const override { return name_; }
    QString Folder() const override { return folder_; }
    // The ledger's file; empty for a server's.
    QString File() const { return dialect_ == Dialect::SQLite ? name_ : QString(); }
    void Append(QVector<LedgerEntry>& entries) override;
    void AppendEach(qint64 count, const std::function<LedgerEntry()>& next) override;
    QVector<LedgerEntry> Find(const LedgerQuery& query) override;
    std::optional<LedgerEntry> Row(qint64 number) override;
    QVector<LedgerEntry> WithSlipNumber(const QString& slipNumber) override;
    QVector<LedgerEntry> UnnumberedWithLines(const QString& documentLines) override;
    QVector<LedgerEntry> WithOrderNumber(const QString& orderNumber) override;
    int HighestSequence(const QDate& date) override;
    bool Voided(qint64 number) override;
    QVector<MonthTotals> Summary(const QDate& from, const QDate& to) override;
    // A file is first checked as CheckFile checks it: LedgerDamaged when it fails.
    ChainCheck Verify() override;
    qint64 CountBefore(const QDate& date) override;
    void DeleteBefore(const QDate& date) override;
    bool WatchNewRows(QObject* context, const std::function<void()>& added) override;

    // Copies every row of `source` as it is (issue numbers, times, hashes), with the numbers the
    // chain starts after, in one transaction; AppError when this ledger holds any row. The
    // kept PDF files are not copied here.
    void TakeOver(SqlLedger& source);

    // The schema version this program writes.
    static int SchemaVersion();

    enum class Dialect { SQLite, Postgres };

private:
    SqlLedger(const QString& connection, const QString& name, const QString& folder, Dialect dialect);
    // The change a row just added makes to the per-month totals.
    void CountIntoTotals(const LedgerEntry& row, QMap<QString, MonthTotals>& change);
    QSqlDatabase Db() const;
    // Adds `count` rows from `next` in one transaction, telling `added` of each as numbered.
    void AddRows(qint64 count, const std::function<LedgerEntry()>& next,
                 const std::function<void(const LedgerEntry&)>& added);
    // Runs `work` as one transaction that adds rows, the watchers told on its commit.
    void Recording(const std::function<void()>& work);
    // Tells the programs watching the ledger, once the transaction commits, that rows came.
    void TellWatchers();
    // A statement in this database's words: the few places where the dialects differ.
    QString Dialected(QString sql) const;
    // The rows (not voids) that meet `where`, a look-up every slip makes: its statement prepared once.
    QVector<LedgerEntry> Looked(const QString& where, const QVariantList& values);

    QString connection_;
    QString name_;
    QString folder_;
    Dialect dialect_;
    std::map<QString, std::unique_ptr<QSqlQuery>> lookups_;
};
