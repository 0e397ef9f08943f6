target_sources(core_tests PRIVATE
  printing/PrintFakePort.h
  printing/PrintCorrectionTest.cpp
  printing/PrintInfoTest.cpp
  printing/PrintReceiptRunTest.cpp
  printing/PrintRunTest.cpp
  printing/PrintSheetTest.cpp
)
