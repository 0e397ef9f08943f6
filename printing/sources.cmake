target_sources(tobaro_core PRIVATE
  printing/EscpEncoder.cpp printing/EscpEncoder.h
  printing/EscpPort.cpp printing/EscpPort.h
  printing/EscpText.cpp printing/EscpText.h
  printing/MeasuringPort.cpp printing/MeasuringPort.h
  printing/PdfPagesPort.cpp printing/PdfPagesPort.h
  printing/PrinterHandlers.cpp printing/PrinterHandlers.h
  printing/PrinterInfo.cpp printing/PrinterInfo.h
  printing/PrinterJobs.cpp printing/PrinterJobs.h
  printing/PrinterSelection.cpp printing/PrinterSelection.h
  printing/PrinterSheets.cpp printing/PrinterSheets.h
  printing/PrintMethod.cpp printing/PrintMethod.h
  printing/PrintCorrection.cpp printing/PrintCorrection.h
  printing/RoutedPrinterPort.cpp printing/RoutedPrinterPort.h
  printing/TestSheet.cpp printing/TestSheet.h
)
