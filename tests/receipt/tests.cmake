target_sources(core_tests PRIVATE
  receipt/ReceiptDateTest.cpp
  receipt/SizeFieldsTest.cpp
  receipt/TaxHandlersTest.cpp
  receipt/TaxTest.cpp
)
