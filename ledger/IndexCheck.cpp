#include "ledger/IndexCheck.h"

#include "ledger/FileSnapshot.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <variant>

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

// The entry of the statement's row: its `columns`, then its row id in column `rowid`.
void AddEntry(IndexDigest& digest, sqlite3_stmt* s, const QVector<int>& columns, int rowid) {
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

// The index side of each index of `digests`, read from the index alone, in the order of
// digests.Indexes(); a unique index's clashing keys end it with the fault.
std::variant<QVector<IndexDigest>, QString> FromIndexes(sqlite3* db, const TableDigests& digests) {
    QVector<IndexDigest> found;
    for (const TableDigests::Index& index : digests.Indexes()) {
        Statement entries(db, QStringLiteral("SELECT %1, rowid FROM %2 INDEXED BY %3")
                                  .arg(index.keys.join(u','), Quoted(digests.Table()), Quoted(index.name)));
        QVector<int> columns;
        for (int c = 0; c < index.keys.size(); ++c) columns << c;
        const int rowid = int(index.keys.size());
        IndexDigest fromIndex;
        QVector<QByteArray> previous;
        while (entries.Next()) {
            AddEntry(fromIndex, entries.get(), columns, rowid);
            if (!index.unique) continue;
            QVector<QByteArray> key = KeyOf(entries.get(), rowid);
            if (SameKey(key, previous)) return QStringLiteral("索引 %1 に同じキーが二つあります").arg(index.name);
            previous = std::move(key);
        }
        found << fromIndex;
    }
    return found;
}

// The fault of the table's indexes, empty when they hold; nullopt when one of them is on an
// expression or of part of the rows, which the digest cannot follow. The table side comes from
// the walk's scan when it gave one that agrees; one that does not (rows recorded between the
// two reads, or damage) is settled by a scan of this connection's own moment.
std::optional<QString> CheckTable(sqlite3* db, const QString& table, const WalkedDigests* walked) {
    std::optional<TableDigests> own = TableDigests::Of(db, table);
    if (!own) return std::nullopt;
    if (own->Indexes().isEmpty()) return QString();
    std::variant<QVector<IndexDigest>, QString> fromIndexes = FromIndexes(db, *own);
    if (const QString* fault = std::get_if<QString>(&fromIndexes)) return *fault;
    const QVector<IndexDigest>& entries = std::get<QVector<IndexDigest>>(fromIndexes);
    if (walked && walked->table == table && walked->digests.valid()) {
        const std::optional<TableDigests>& scanned = walked->digests.get();
        if (scanned && scanned->FirstMismatch(entries) == -1) return QString();
    }
    Statement rows(db, QStringLiteral("SELECT rowid, %1 FROM %2 NOT INDEXED").arg(own->Columns().join(u','), Quoted(table)));
    while (rows.Next()) own->Add(rows.get());
    if (const int index = own->FirstMismatch(entries); index >= 0)
        return QStringLiteral("索引 %1 が表 %2 の行と合いません").arg(own->Indexes()[index].name, table);
    return QString();
}

}  // namespace

std::optional<TableDigests> TableDigests::Of(sqlite3* db, const QString& table) {
    TableDigests digests;
    digests.table_ = table;
    {
        Statement list(db, QStringLiteral("SELECT name, \"unique\", partial FROM pragma_index_list(?)"), table);
        while (list.Next()) {
            if (list.Int(2)) return std::nullopt;
            digests.indexes_.push_back({list.Text(0), list.Int(1) != 0, {}, {}, {}});
        }
    }
    for (Index& index : digests.indexes_) {
        Statement info(db, QStringLiteral("SELECT cid, name FROM pragma_index_info(?)"), index.name);
        while (info.Next()) {
            if (info.Int(0) < 0) return std::nullopt;  // an expression
            index.columns << info.Text(1);
            index.keys << Quoted(info.Text(1));
        }
    }
    return digests;
}

QStringList TableDigests::Columns() const {
    QStringList columns;
    for (const Index& index : indexes_)
        for (const QString& key : index.keys)
            if (!columns.contains(key)) columns << key;
    return columns;
}

void TableDigests::Add(sqlite3_stmt* row) {
    if (row != boundTo_) {
        boundTo_ = row;
        const auto place = [row](const QString& name) {
            for (int c = 0; c < sqlite3_column_count(row); ++c)
                if (name.compare(QString::fromUtf8(sqlite3_column_name(row, c)), Qt::CaseInsensitive) == 0) return c;
            return -1;
        };
        rowidPlace_ = place(QStringLiteral("rowid"));
        unreadable_ = unreadable_ || rowidPlace_ < 0;
        places_.clear();
        for (const Index& index : indexes_) {
            QVector<int> places;
            for (const QString& column : index.columns) {
                places << place(column);
                unreadable_ = unreadable_ || places.last() < 0;
            }
            places_ << places;
        }
    }
    if (unreadable_) return;
    for (int i = 0; i < indexes_.size(); ++i) AddEntry(indexes_[i].fromTable, row, places_[i], rowidPlace_);
}

TableDigests& TableDigests::operator+=(const TableDigests& part) {
    unreadable_ = unreadable_ || part.unreadable_ || part.indexes_.size() != indexes_.size();
    for (int i = 0; !unreadable_ && i < indexes_.size(); ++i) {
        unreadable_ = part.indexes_[i].name != indexes_[i].name || part.indexes_[i].columns != indexes_[i].columns;
        indexes_[i].fromTable.sum += part.indexes_[i].fromTable.sum;
        indexes_[i].fromTable.entries += part.indexes_[i].fromTable.entries;
    }
    return *this;
}

int TableDigests::FirstMismatch(const QVector<IndexDigest>& fromIndexes) const {
    for (int i = 0; i < indexes_.size(); ++i)
        if (unreadable_ || i >= fromIndexes.size() || !(fromIndexes[i] == indexes_[i].fromTable)) return i;
    return -1;
}

QString IndexFault(const QString& file, const WalkedDigests* walked) {
    try {
        const SqliteConnection connection = OpenSnapshot(file);
        sqlite3* db = connection.get();
        QStringList tables;
        {
            Statement list(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
            while (list.Next()) tables << list.Text(0);
        }
        for (const QString& table : tables) {
            std::optional<QString> fault = CheckTable(db, table, walked);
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
