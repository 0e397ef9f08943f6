target_sources(core_tests PRIVATE
  receipt/ReceiptChainTest.cpp
  receipt/ReceiptDateTest.cpp
  receipt/ReceiptOnPaperTest.cpp
  receipt/SizeFieldsTest.cpp
  receipt/TaxHandlersTest.cpp
  receipt/TaxTest.cpp
)
