target_sources(core_tests PRIVATE
  ledger/HeldRowsTest.cpp
  ledger/LedgerStoreTest.cpp
  ledger/LedgerFixture.h
  ledger/LedgerPrintTest.cpp
)
