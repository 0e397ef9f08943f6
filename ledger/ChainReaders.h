#pragma once

#include "ledger/ChainWalk.h"

#include <QSqlDatabase>

#include <memory>

// The rows of the SQLite ledger `file` for the walk, straight from SQLite on a read-only
// connection of its own: no value goes through Qt's types. AppError naming `shown` when the file
// cannot be read.
std::unique_ptr<ChainRows> FileChainRows(const QString& file, const QString& shown);

// The rows of a server's ledger for the walk, through `db` in a transaction that sees one
// snapshot; the transaction ends with the reader.
std::unique_ptr<ChainRows> ServerChainRows(const QSqlDatabase& db, const QString& shown);
