target_sources(core_tests PRIVATE
  ledger/HeldRowsTest.cpp
  ledger/FullRow.h
  ledger/LedgerHashTest.cpp
  ledger/LedgerStoreTest.cpp
  ledger/LedgerFixture.h
  ledger/LedgerPrintTest.cpp
  ledger/TestServer.cpp ledger/TestServer.h
)
if(TARGET ui_tests)
  target_sources(ui_tests PRIVATE ledger/TestServer.cpp ledger/TestServer.h)
endif()
