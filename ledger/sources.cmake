target_sources(tobaro_core PRIVATE
  ledger/ChainReaders.cpp ledger/ChainReaders.h
  ledger/ChainWalk.cpp ledger/ChainWalk.h
  ledger/FileSnapshot.cpp ledger/FileSnapshot.h
  ledger/IndexCheck.cpp ledger/IndexCheck.h
  ledger/HeldRows.cpp ledger/HeldRows.h
  ledger/IssueEntry.cpp ledger/IssueEntry.h
  ledger/LedgerColumns.cpp ledger/LedgerColumns.h
  ledger/LedgerEntry.cpp ledger/LedgerEntry.h
  ledger/LedgerExport.cpp ledger/LedgerExport.h
  ledger/LedgerIssueLog.cpp ledger/LedgerIssueLog.h
  ledger/MoveToServer.cpp ledger/MoveToServer.h
  ledger/LedgerOpen.cpp
  ledger/LedgerSchema.cpp ledger/LedgerSchema.h
  ledger/LedgerSql.cpp ledger/LedgerSql.h
  ledger/LedgerTotals.cpp ledger/LedgerTotals.h
  ledger/LedgerStore.h
  ledger/Retention.cpp ledger/Retention.h
  ledger/SearchKeys.cpp ledger/SearchKeys.h
  ledger/Sha256.cpp ledger/Sha256.h
  ledger/SqlLedger.cpp ledger/SqlLedger.h
)

# The ledger through Qt SQL: a file with the SQLite driver (Debian: libqt6sql6-sqlite), a server
# with the PostgreSQL driver (libqt6sql6-psql).
find_package(Qt6 6.4 REQUIRED COMPONENTS Sql)
target_link_libraries(tobaro_core PUBLIC Qt6::Sql)
# The check of the chain reads a file's rows straight from SQLite, the library Qt's driver uses
# (Debian: libsqlite3-dev).
find_package(SQLite3 REQUIRED)
target_link_libraries(tobaro_core PRIVATE SQLite::SQLite3)
# The rows' hashes with libcrypto's SHA-256, several times quicker than Qt's on a million rows
# (Debian: libssl-dev).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(tobaro_core PRIVATE OpenSSL::Crypto)
