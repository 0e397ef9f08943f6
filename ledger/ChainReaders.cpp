#include "ledger/ChainReaders.h"

#include "base/AppError.h"
#include "ledger/FileSnapshot.h"
#include "ledger/LedgerColumns.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <vector>

namespace {

AppError Unreadable(const QString& shown, const QString& why) {
    return AppError(QStringLiteral("発行台帳 %1 を読めません\n(%2)").arg(shown, why));
}

const QString kRows = QStringLiteral("SELECT %1 FROM ledger_rows ORDER BY issue_number");
// Each row's id too, for the index digests: the walk's scan gives the table's side of them.
const QString kStoredRows = QStringLiteral("SELECT %1, rowid FROM ledger_rows NOT INDEXED WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
const char* const kCounters = "SELECT name, value, last_hash FROM ledger_counter";

// The counter rows' numbers and hashes, whichever reader gives them.
void SetEnds(ChainRows& rows, QByteArrayView name, qint64 value, const QByteArray& hash) {
    if (name == "issue") rows.lastNumber = value, rows.lastHash = hash;
    if (name == "purged") rows.purgedNumber = value, rows.purgedHash = hash;
}

std::vector<bool> NumberColumns() {
    std::vector<bool> numbers;
    for (const LedgerColumn& column : LedgerColumns())
        numbers.push_back(!std::holds_alternative<QString LedgerEntry::*>(column.field));
    return numbers;
}

class FileRows : public ChainRows {
public:
    FileRows(const QString& file, const QString& shown, FileOrder order, std::optional<RowIds> stretch,
             std::optional<TableDigests>* digests)
        : shown_(shown), digests_(digests) {
        Start(file, order, stretch.value_or(RowIds{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}));
    }
    ~FileRows() override { sqlite3_finalize(rows_); }
    bool Next() override {
        const int step = sqlite3_step(rows_);
        if (step == SQLITE_ROW) {
            // Before the walk reads the values as text, which changes how SQLite holds numbers.
            if (digests_ && *digests_) (*digests_)->Add(rows_);
            return true;
        }
        if (step != SQLITE_DONE) Fail();
        return false;
    }
    QByteArrayView Text(int column) override {
        // A whole number written out here: SQLite would allocate its text for every row.
        if (numbers_[column] && sqlite3_column_type(rows_, column) == SQLITE_INTEGER) {
            char* digits = digits_[column].data();
            const char* end = std::to_chars(digits, digits + digits_[column].size(), sqlite3_column_int64(rows_, column)).ptr;
            return QByteArrayView(digits, end - digits);
        }
        // No text only for NULL, or when SQLite runs out of memory (its type then says which).
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows_, column));
        if (text) return QByteArrayView(text, sqlite3_column_bytes(rows_, column));
        if (sqlite3_column_type(rows_, column) != SQLITE_NULL) Fail();
        return "-";
    }

private:
    void Start(const QString& file, FileOrder order, RowIds stretch) {
        // The counters and the rows of the same moment, while others record.
        try {
            db_ = OpenSnapshot(file);
        } catch (const SqliteFailed& e) {
            throw Unreadable(shown_, QString::fromUtf8(e.what()));
        }
        sqlite3_stmt* counters = Prepare(kCounters);
        int step;
        while ((step = sqlite3_step(counters)) == SQLITE_ROW)
            SetEnds(*this, Text(counters, 0), sqlite3_column_int64(counters, 1), Text(counters, 2).toByteArray());
        sqlite3_finalize(counters);
        if (step != SQLITE_DONE) Fail();
        rows_ = Prepare((order == FileOrder::AsStored ? kStoredRows : kRows).arg(LedgerColumnList()).toUtf8());
        if (order == FileOrder::AsStored) {
            sqlite3_bind_int64(rows_, 1, stretch.first);
            sqlite3_bind_int64(rows_, 2, stretch.last);
        }
        if (!digests_) return;
        try {
            *digests_ = TableDigests::Of(db_.get(), QString::fromLatin1(kChainTable));
        } catch (const SqliteFailed& e) {
            throw Unreadable(shown_, QString::fromUtf8(e.what()));
        }
    }
    static QByteArrayView Text(sqlite3_stmt* statement, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QByteArrayView(text, sqlite3_column_bytes(statement, column));
    }
    sqlite3_stmt* Prepare(const QByteArray& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) Fail();
        return statement;
    }
    [[noreturn]] void Fail() { throw Unreadable(shown_, QString::fromUtf8(sqlite3_errmsg(db_.get()))); }

    QString shown_;
    std::optional<TableDigests>* digests_;
    // Per column: whether it holds numbers, and room for one written out.
    std::vector<bool> numbers_ = NumberColumns();
    std::vector<std::array<char, 24>> digits_ = std::vector<std::array<char, 24>>(LedgerColumns().size());
    SqliteConnection db_;
    sqlite3_stmt* rows_ = nullptr;
};

class ServerRows : public ChainRows {
public:
    ServerRows(const QSqlDatabase& db, const QString& shown) : db_(db), rows_(db), shown_(shown) {
        // A snapshot for the whole walk, so that rows recorded meanwhile neither show nor break it.
        if (!db_.transaction()) throw Unreadable(shown_, db_.lastError().text());
        try {
            Start();
        } catch (...) {
            rows_.finish();
            db_.rollback();
            throw;
        }
    }
    ~ServerRows() override {
        rows_.finish();
        db_.rollback();  // it only read
    }
    bool Next() override {
        if (!rows_.next()) return false;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const QVariant value = rows_.value(int(i));
            texts_[i] = value.isNull() ? QByteArray("-") : value.toString().toUtf8();
        }
        return true;
    }
    QByteArrayView Text(int column) override { return texts_[column]; }

private:
    void Start() {
        QSqlQuery counters(db_);
        if (!counters.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")) ||
            !counters.exec(QString::fromLatin1(kCounters)))
            Fail(counters);
        while (counters.next())
            SetEnds(*this, counters.value(0).toString().toUtf8(), counters.value(1).toLongLong(), counters.value(2).toString().toUtf8());
        rows_.setForwardOnly(true);
        if (!rows_.exec(kRows.arg(LedgerColumnList()))) Fail(rows_);
        texts_.resize(LedgerColumns().size());
    }
    [[noreturn]] void Fail(const QSqlQuery& q) { throw Unreadable(shown_, q.lastError().text()); }

    QSqlDatabase db_;
    QSqlQuery rows_;
    QString shown_;
    std::vector<QByteArray> texts_;
};

}  // namespace

std::unique_ptr<ChainRows> FileChainRows(const QString& file, const QString& shown, FileOrder order,
                                         std::optional<RowIds> stretch, std::optional<TableDigests>* digests) {
    return std::make_unique<FileRows>(file, shown, order, stretch, digests);
}

std::vector<RowIds> SplitRowIds(const QString& file, const QString& shown, int parts) {
    qint64 first = 0, last = 0;
    try {
        const SqliteConnection db = OpenSnapshot(file);
        sqlite3_stmt* ends = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT MIN(rowid), MAX(rowid) FROM ledger_rows", -1, &ends, nullptr) != SQLITE_OK ||
            sqlite3_step(ends) != SQLITE_ROW) {
            sqlite3_finalize(ends);
            throw SqliteFailed(sqlite3_errmsg(db.get()));
        }
        first = sqlite3_column_int64(ends, 0);
        last = sqlite3_column_int64(ends, 1);
        sqlite3_finalize(ends);
    } catch (const SqliteFailed& e) {
        throw Unreadable(shown, QString::fromUtf8(e.what()));
    }
    // A stretch of a few thousand rows at least: below that a thread of its own costs more than it saves.
    constexpr qint64 kLeastRows = 4096;
    const __int128 span = __int128(last) - first + 1;  // row ids a damaged file holds may span any range
    parts = int(std::clamp<__int128>(span / kLeastRows, 1, std::max(parts, 1)));
    std::vector<RowIds> stretches;
    qint64 start = std::numeric_limits<qint64>::min();
    for (int i = 1; i < parts; ++i) {
        const auto end = qint64(first + span * i / parts - 1);
        stretches.push_back({start, end});
        start = end + 1;
    }
    // The last stretch takes every row recorded after the split as well.
    stretches.push_back({start, std::numeric_limits<qint64>::max()});
    return stretches;
}

std::unique_ptr<ChainRows> ServerChainRows(const QSqlDatabase& db, const QString& shown) {
    return std::make_unique<ServerRows>(db, shown);
}
