/*
 * Opens a ledger file read-only and begins a read transaction, returning a connection whose close
 * ends that transaction.
 */
#include "ledger/FileSnapshot.h"

#include <QFile>

#include <sqlite3.h>

void CloseSqlite::operator()(sqlite3* db) const { sqlite3_close(db); }  // the read transaction ends with it

SqliteConnection OpenSnapshot(const QString& file) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(file).constData(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is owned before the result is checked, so it is still closed when a throw
    // follows.
    SqliteConnection db(opened);
    if (!db) throw SqliteFailed("out of memory");
    if (result != SQLITE_OK) throw SqliteFailed(sqlite3_errmsg(db.get()));
    // Waits up to ten seconds for a writer's lock before reporting busy.
    sqlite3_busy_timeout(db.get(), 10000);
    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) throw SqliteFailed(sqlite3_errmsg(db.get()));
    return db;
}
