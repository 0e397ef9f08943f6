#pragma once

#include "ledger/ChainWalk.h"

#include <QSqlDatabase>

#include <memory>

// In which order a file's rows are read: as stored, which is the order of their numbers in a
// ledger the program wrote (and far quicker than the number's index), or by their numbers.
enum class FileOrder { AsStored, ByNumber };

// The rows of the SQLite ledger `file` for the walk, straight from SQLite on a read-only
// connection of its own: no value goes through Qt's types. AppError naming `shown` when the file
// cannot be read.
std::unique_ptr<ChainRows> FileChainRows(const QString& file, const QString& shown, FileOrder order);

// The rows of a server's ledger for the walk, through `db` in a transaction that sees one
// snapshot; the transaction ends with the reader.
std::unique_ptr<ChainRows> ServerChainRows(const QSqlDatabase& db, const QString& shown);
