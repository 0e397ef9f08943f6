#include "ledger/IndexCheck.h"

#include "ledger/FileSnapshot.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <sqlite3.h>

#include <cstring>
#include <optional>

namespace {

class Statement {
public:
    // `sql` with its one parameter, if any, bound to `name`.
    Statement(sqlite3* db, const QString& sql, const QString& name = {}) : name_(name.toUtf8()) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &s_, nullptr) != SQLITE_OK) throw SqliteFailed(sqlite3_errmsg(db));
        if (sqlite3_bind_parameter_count(s_) == 1) sqlite3_bind_text(s_, 1, name_.constData(), int(name_.size()), SQLITE_STATIC);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Next() {
        const int step = sqlite3_step(s_);
        if (step != SQLITE_ROW && step != SQLITE_DONE) throw SqliteFailed(sqlite3_errmsg(sqlite3_db_handle(s_)));
        return step == SQLITE_ROW;
    }
    QString Text(int column) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s_, column))); }
    int Int(int column) { return sqlite3_column_int(s_, column); }
    sqlite3_stmt* get() const { return s_; }

private:
    QByteArray name_;
    sqlite3_stmt* s_ = nullptr;
};

QString Quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Bytes into the running hash eight at a time (a digest against damage, not against intent).
quint64 Mix(quint64 h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto step = [&h](quint64 word) {
        h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    };
    for (; size >= 8; bytes += 8, size -= 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        step(word);
    }
    // The last bytes with their number in the top byte, so that trailing zero bytes count.
    quint64 tail = quint64(size) << 56;
    for (std::size_t i = 0; i < size; ++i) tail |= quint64(bytes[i]) << (8 * i);
    step(tail);
    return h;
}

// One value as the digest takes it: its type and its bytes (an index holds the table's values as
// stored, so both sides give the same).
quint64 ValueHash(sqlite3_stmt* s, int column, quint64 h) {
    const int type = sqlite3_column_type(s, column);
    h = Mix(h, &type, sizeof type);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, column);
        return Mix(h, &v, sizeof v);
    }
    if (type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(s, column);
        return Mix(h, &v, sizeof v);
    }
    if (type == SQLITE_NULL) return h;
    const void* blob = sqlite3_column_blob(s, column);
    return Mix(h, blob, std::size_t(sqlite3_column_bytes(s, column)));
}

// The digest of the entries of one index: the sum of each entry's hash (the order of the entries
// does not count, a doubled or missing one does) and their number.
struct Digest {
    quint64 sum = 0;
    qint64 entries = 0;
    bool operator==(const Digest&) const = default;
};

// The entry of the statement's row: its `columns`, then its row id in column `rowid`.
void Add(Digest& digest, sqlite3_stmt* s, const QVector<int>& columns, int rowid) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (int c : columns) h = ValueHash(s, c, h);
    h = ValueHash(s, rowid, h);
    h ^= h >> 33, h *= 0xff51afd7ed558ccdULL, h ^= h >> 33;  // spreads the bits before the sum
    digest.sum += h;
    ++digest.entries;
}

// Whether the key columns of two rows are the same non-NULL values (NULLs never clash in SQLite).
bool SameKey(const QVector<QByteArray>& a, const QVector<QByteArray>& b) {
    if (a.isEmpty() || a != b) return false;
    for (const QByteArray& v : a)
        if (v.isNull()) return false;
    return true;
}

QVector<QByteArray> KeyOf(sqlite3_stmt* s, int keys) {
    QVector<QByteArray> key;
    for (int c = 0; c < keys; ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_NULL) {
            key << QByteArray();
            continue;
        }
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(s, c));
        key << QByteArray(blob ? blob : "", sqlite3_column_bytes(s, c)).prepend(char(sqlite3_column_type(s, c)));
    }
    return key;
}

struct Index {
    QString name;
    bool unique = false;
    QStringList keys;    // the columns it orders by
    QVector<int> inRow;  // their places in the table scan's row
    Digest fromTable;
};

// The fault of the table's indexes, empty when they hold; nullopt when one of them is on an
// expression or of part of the rows, which the digest cannot follow.
std::optional<QString> CheckTable(sqlite3* db, const QString& table) {
    QVector<Index> indexes;
    {
        Statement list(db, QStringLiteral("SELECT name, \"unique\", partial FROM pragma_index_list(?)"), table);
        while (list.Next()) {
            if (list.Int(2)) return std::nullopt;
            indexes.push_back({list.Text(0), list.Int(1) != 0, {}, {}, {}});
        }
    }
    if (indexes.isEmpty()) return QString();
    QStringList scanned;  // the table scan's columns after the row id
    for (Index& index : indexes) {
        Statement info(db, QStringLiteral("SELECT cid, name FROM pragma_index_info(?)"), index.name);
        while (info.Next()) {
            if (info.Int(0) < 0) return std::nullopt;  // an expression
            const QString column = Quoted(info.Text(1));
            index.keys << column;
            if (!scanned.contains(column)) scanned << column;
            index.inRow << 1 + int(scanned.indexOf(column));
        }
    }
    Statement rows(db, QStringLiteral("SELECT rowid, %1 FROM %2 NOT INDEXED").arg(scanned.join(u','), Quoted(table)));
    while (rows.Next())
        for (Index& index : indexes) Add(index.fromTable, rows.get(), index.inRow, 0);

    for (const Index& index : indexes) {
        Statement entries(db, QStringLiteral("SELECT %1, rowid FROM %2 INDEXED BY %3").arg(index.keys.join(u','), Quoted(table), Quoted(index.name)));
        QVector<int> columns;
        for (int c = 0; c < index.keys.size(); ++c) columns << c;
        const int rowid = int(index.keys.size());
        Digest fromIndex;
        QVector<QByteArray> previous;
        while (entries.Next()) {
            Add(fromIndex, entries.get(), columns, rowid);
            if (!index.unique) continue;
            QVector<QByteArray> key = KeyOf(entries.get(), rowid);
            if (SameKey(key, previous)) return QStringLiteral("索引 %1 に同じキーが二つあります").arg(index.name);
            previous = std::move(key);
        }
        if (!(fromIndex == index.fromTable)) return QStringLiteral("索引 %1 が表 %2 の行と合いません").arg(index.name, table);
    }
    return QString();
}

}  // namespace

QString IndexFault(const QString& file) {
    try {
        const SqliteConnection connection = OpenSnapshot(file);
        sqlite3* db = connection.get();
        QStringList tables;
        {
            Statement list(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
            while (list.Next()) tables << list.Text(0);
        }
        for (const QString& table : tables) {
            std::optional<QString> fault = CheckTable(db, table);
            if (!fault) {
                Statement whole(db, QStringLiteral("PRAGMA integrity_check(%1)").arg(Quoted(table)));
                fault = whole.Next() && whole.Text(0) != QStringLiteral("ok") ? whole.Text(0) : QString();
            }
            if (!fault->isEmpty()) return *fault;
        }
        return {};
    } catch (const SqliteFailed& e) {
        return QString::fromUtf8(e.what());
    }
}
