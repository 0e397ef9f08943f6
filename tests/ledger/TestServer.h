#pragma once

#include "ledger/SqlLedger.h"

#include <QString>

#include <optional>

// The PostgreSQL server that scripts/start-postgres.sh started for the tests, as its environment
// names it; nothing when there is none (the tests on it skip then, saying so).
std::optional<LedgerServer> TestServer();

// The message a test on the server skips with when there is none.
inline const char* kNoTestServer = "no PostgreSQL server for the tests: run eval \"$(bash scripts/start-postgres.sh)\" first";

// Runs statements on the test server's database behind the program's back; false on a failure.
bool ServerSql(const QStringList& statements);

// Empties the test server's database: the ledger's tables go, the next open makes them anew.
void EmptyServerLedger();
