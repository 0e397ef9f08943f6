target_sources(core_tests PRIVATE
  ledger/LedgerStoreTest.cpp
  ledger/LedgerFixture.h
  ledger/LedgerPrintTest.cpp
)
