target_sources(core_tests PRIVATE
  printing/EscpOutputTest.cpp
  printing/EscpReader.cpp printing/EscpReader.h printing/EscpSampleSlips.h
  printing/PrintFakePort.h
  printing/PrintCorrectionTest.cpp
  printing/PrintInfoTest.cpp
  printing/PrintReceiptRunTest.cpp
  printing/PrintRunTest.cpp
  printing/PrintSheetTest.cpp
)
