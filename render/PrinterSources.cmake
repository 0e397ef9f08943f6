# Printing: the print runs over an abstract printer (core) and the printer over Qt and CUPS (ui).
target_sources(tobaro_core PRIVATE
  render/PrinterPort.h
)
if(TARGET tobaro_ui)
  target_sources(tobaro_ui PRIVATE
    render/QtPrinterPortCups.cpp render/QtPrinterPortCups.h
  )
endif()
