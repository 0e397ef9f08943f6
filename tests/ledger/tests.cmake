target_sources(core_tests PRIVATE
  ledger/LedgerStoreTest.cpp
  ledger/LedgerPrintTest.cpp
)
