target_sources(core_tests PRIVATE
  receipt/ReceiptChainTest.cpp
  receipt/ReceiptDateTest.cpp
  receipt/ReceiptNotesTest.cpp
  receipt/ReceiptOnPaperTest.cpp
  receipt/SampleReceipt.h
  receipt/RegistrationNumberTest.cpp
  receipt/SimplifiedInvoiceTest.cpp
  receipt/SizeFieldsTest.cpp
  receipt/StampDutyTest.cpp
  receipt/TaxHandlersTest.cpp
  receipt/TaxTest.cpp
)
