#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

struct sqlite3;

// A failure of SQLite read straight, in its own words.
struct SqliteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CloseSqlite {
    void operator()(sqlite3* db) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, CloseSqlite>;

// A read-only connection to a ledger file for the checks that read all of it: of the calling
// thread alone (without SQLite's locking of every call), in one read transaction, so that it reads
// one moment of the file while others record. Its pages are read, not mapped: a disk that fails
// under a mapping ends the program, a read reports. SqliteFailed when the file cannot be read.
SqliteConnection OpenSnapshot(const QString& file);
