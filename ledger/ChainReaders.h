#pragma once

#include "ledger/ChainWalk.h"
#include "ledger/IndexCheck.h"

#include <QSqlDatabase>

#include <memory>
#include <optional>
#include <vector>

// The table of the ledger's rows, whose indexes' digests a walk over a file may give.
constexpr char kChainTable[] = "ledger_rows";

// In which order a file's rows are read: as stored, which is the order of their numbers in a
// ledger the program wrote (and far quicker than the number's index), or by their numbers.
enum class FileOrder { AsStored, ByNumber };

// The row ids of a stretch of a file's rows, both ends included.
struct RowIds {
    qint64 first = 0;
    qint64 last = 0;
};

// The rows of the SQLite ledger `file` for the walk, straight from SQLite on a read-only
// connection of its own: no value goes through Qt's types. AppError naming `shown` when the file
// cannot be read. Rows as stored may be limited to `stretch`; each row read is also added to
// `digests` (made for the ledger's table on the reader's connection), when given.
std::unique_ptr<ChainRows> FileChainRows(const QString& file, const QString& shown, FileOrder order,
                                         std::optional<RowIds> stretch = std::nullopt,
                                         std::optional<TableDigests>* digests = nullptr);

// The row ids of the ledger file's rows split into `parts` stretches of about the same size (fewer
// for a file of few rows). AppError naming `shown` when the file cannot be read.
std::vector<RowIds> SplitRowIds(const QString& file, const QString& shown, int parts);

// The rows of a server's ledger for the walk, through `db` in a transaction that sees one
// snapshot; the transaction ends with the reader.
std::unique_ptr<ChainRows> ServerChainRows(const QSqlDatabase& db, const QString& shown);
