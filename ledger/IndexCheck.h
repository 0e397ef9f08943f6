#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <future>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The digest of the entries of one index: the sum of each entry's hash (the order of the entries
// does not count, a doubled or missing one does) and their number.
struct IndexDigest {
    quint64 sum = 0;
    qint64 entries = 0;
    bool operator==(const IndexDigest&) const = default;
};

// What each index of a table should hold, as the table's rows give it: fed row by row by any scan
// of the table that reads the row id and every indexed column (found by their names); scans of
// parts of the table add up.
class TableDigests {
public:
    struct Index {
        QString name;
        bool unique = false;
        QStringList columns;  // the columns it orders by, as named in the table
        QStringList keys;     // the same, quoted for a statement
        IndexDigest fromTable;
    };
    // The indexes of `table` in the file of `db`; nullopt when one is on an expression or of
    // part of the rows, which the digest cannot follow. SqliteFailed when the file cannot be read.
    static std::optional<TableDigests> Of(sqlite3* db, const QString& table);

    const QString& Table() const { return table_; }
    const QVector<Index>& Indexes() const { return indexes_; }
    // Every indexed column once, quoted for a statement.
    QStringList Columns() const;
    // The entries of the statement's current row.
    void Add(sqlite3_stmt* row);
    TableDigests& operator+=(const TableDigests& part);
    // The first index whose entries, as read from the index, differ from the rows'; -1 when all agree.
    int FirstMismatch(const QVector<IndexDigest>& fromIndexes) const;

private:
    QString table_;
    QVector<Index> indexes_;
    sqlite3_stmt* boundTo_ = nullptr;  // the statement whose columns places_ holds
    QVector<QVector<int>> places_;     // per index, its columns' places in that statement's row
    int rowidPlace_ = -1;
    bool unreadable_ = false;          // a scan lacked a column: its digests count for nothing
};

// The table side of the digests of `table` from the chain's walk over the same file, once the walk
// is over: nothing when it gave none. Only the check of that table waits for them.
struct WalkedDigests {
    QString table;
    std::shared_future<std::optional<TableDigests>> digests;
};

// What SQLite's quick_check leaves out, checked the cheap way: every index of every table holds
// exactly the table's rows (an order-independent digest of each entry's columns and row id, read
// from the index alone and from a scan of the table, and the entry count), and a unique index
// holds no two equal keys (neighbours in index order). Empty when all hold, else what is wrong.
// An index on an expression or of part of the rows has its table checked by integrity_check.
// The SQLite file `file` is read on a read-only connection of its own, in one transaction; the
// table side of a table the walk read comes from `walked` when it agrees.
QString IndexFault(const QString& file, const WalkedDigests* walked = nullptr);
