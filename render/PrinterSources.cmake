# Printing: the print runs over an abstract printer (core) and the printer over Qt and CUPS (ui).
target_sources(tobaro_core PRIVATE
  render/PrinterHandlers.cpp render/PrinterHandlers.h
  render/PrinterInfo.cpp render/PrinterInfo.h
  render/PrinterJobs.cpp render/PrinterJobs.h
  render/PrinterPort.h
  render/PrinterSelection.cpp render/PrinterSelection.h
)
if(TARGET tobaro_ui)
  target_sources(tobaro_ui PRIVATE
    render/QtPrinterPort.cpp render/QtPrinterPort.h
    render/QtPrinterPortCups.cpp render/QtPrinterPortCups.h
  )
endif()
