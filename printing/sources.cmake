target_sources(tobaro_core PRIVATE
  printing/IssueLog.cpp printing/IssueLog.h
  printing/MeasuringPort.cpp printing/MeasuringPort.h
  printing/PdfPagesPort.cpp printing/PdfPagesPort.h
  printing/PrinterHandlers.cpp printing/PrinterHandlers.h
  printing/PrinterInfo.cpp printing/PrinterInfo.h
  printing/PrinterJobs.cpp printing/PrinterJobs.h
  printing/PrinterPort.h
  printing/PrinterSelection.cpp printing/PrinterSelection.h
  printing/PrinterSheets.cpp printing/PrinterSheets.h
  printing/PrintCorrection.cpp printing/PrintCorrection.h
  printing/TestSheet.cpp printing/TestSheet.h
)
