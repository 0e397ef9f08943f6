#pragma once

#include "ledger/LedgerEntry.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class QObject;

// The search keys of the ledger window and of "tobaro-print ledger find|export": any of them
// combined; an empty key does not narrow.
struct LedgerQuery {
    enum class Only { All, Voided, Reissued };
    QDate from, to;  // the document's date, both ends included
    std::optional<qint64> minAmount, maxAmount;
    QString counterpart;  // part of the addressee's or the shipper's name
    QString kind;         // PaperKind::Receipt or PaperKind::Delivery
    Only only = Only::All;
    int limit = 0;        // at most this many rows, the newest first; 0: every row
};

// Per month of the document's date: the slips issued and not voided, with per rate the amounts
// without tax and the taxes (reissues repeat a slip and count once, in their original).
struct MonthTotals {
    QString month;  // yyyy-MM
    qint64 slips = 0;
    qint64 amount = 0;
    qint64 standardNet = 0, standardTax = 0, reducedNet = 0, reducedTax = 0;
};

struct ChainCheck {
    qint64 rows = 0;
    std::optional<qint64> firstBroken;  // the first row whose hash or link does not hold
    QString why;
};

// The ledger's storage: one small interface, so that another database can take the file's place
// without touching the callers. Every failure is an AppError naming the ledger.
class LedgerStore {
public:
    virtual ~LedgerStore() = default;
    // Where the ledger is, as messages name it.
    virtual QString Name() const = 0;
    // The folder the kept PDF files go into.
    virtual QString Folder() const = 0;

    // Adds the rows in one transaction, each with the next issue number and its link in the
    // chain; fills in number, previousHash and hash. Either all are added or none.
    virtual void Append(QVector<LedgerEntry>& entries) = 0;
    // The same for `count` rows that `next` hands over one at a time, so that a long batch need
    // not be in memory at once.
    virtual void AppendEach(qint64 count, const std::function<LedgerEntry()>& next) {
        QVector<LedgerEntry> entries;
        for (qint64 i = 0; i < count; ++i) entries << next();
        Append(entries);
    }
    virtual QVector<LedgerEntry> Find(const LedgerQuery& query) = 0;
    virtual std::optional<LedgerEntry> Row(qint64 number) = 0;
    // The issued rows (and reissues) with that slip number, oldest first.
    virtual QVector<LedgerEntry> WithSlipNumber(const QString& slipNumber) = 0;
    // The issued rows (and reissues) without a slip number whose document is `documentLines`,
    // oldest first.
    virtual QVector<LedgerEntry> UnnumberedWithLines(const QString& documentLines) = 0;
    // The issued rows (and reissues) of the shop's order with that number, oldest first.
    virtual QVector<LedgerEntry> WithOrderNumber(const QString& orderNumber) = 0;
    // The highest sequence of the slip numbers "yymmdd-NN" issued for that date; 0 when none.
    virtual int HighestSequence(const QDate& date) = 0;
    // Whether a void points to the row.
    virtual bool Voided(qint64 number) = 0;
    virtual QVector<MonthTotals> Summary(const QDate& from, const QDate& to) = 0;
    virtual ChainCheck Verify() = 0;
    // The rows whose document date lies before `date`, which the retention rule lets go.
    virtual qint64 CountBefore(const QDate& date) = 0;
    virtual void DeleteBefore(const QDate& date) = 0;

    // Calls `added` (while `context` lives, from its thread's event loop) whenever any program
    // adds rows; false when the database sends no such notice (a file).
    virtual bool WatchNewRows(QObject* context, const std::function<void()>& added) = 0;
};
