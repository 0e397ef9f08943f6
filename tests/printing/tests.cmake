target_sources(core_tests PRIVATE
  printing/PrintFakePort.h
  printing/PrintInfoTest.cpp
  printing/PrintReceiptRunTest.cpp
  printing/PrintRunTest.cpp
)
