# The printer over CUPS with QtGui alone: no widgets, no Qt Print Support.
if(TARGET tobaro_cups)
  target_sources(tobaro_cups PRIVATE
    ui/CupsJobs.cpp ui/CupsJobs.h
    ui/CupsPrinterPort.cpp ui/CupsPrinterPort.h
    ui/CupsPrinters.cpp ui/CupsPrinters.h
  )
endif()

# Everything that links QtWidgets or Qt Print Support.
if(TARGET tobaro_ui)
  target_sources(tobaro_ui PRIVATE
    ui/AddPaperDialog.cpp ui/AddPaperDialog.h
    ui/ControlBinding.cpp ui/ControlBinding.h
    ui/FontItemDelegate.cpp ui/FontItemDelegate.h
    ui/ImageView.cpp ui/ImageView.h
    ui/ImportModel.cpp ui/ImportModel.h
    ui/ImportWindow.cpp ui/ImportWindow.h
    ui/LedgerModel.cpp ui/LedgerModel.h
    ui/LedgerWindow.cpp ui/LedgerWindow.h
    ui/MappingDialog.cpp ui/MappingDialog.h
    ui/MonthChart.cpp ui/MonthChart.h
    ui/PaperEditor.cpp ui/PaperEditor.h
    ui/PrintCorrectionDialog.cpp ui/PrintCorrectionDialog.h
    ui/QtDialogs.cpp ui/QtDialogs.h
    ui/QtPrinterPort.cpp ui/QtPrinterPort.h
    ui/QtTranslations.cpp ui/QtTranslations.h
    ui/ScrollingColumn.cpp ui/ScrollingColumn.h
    ui/TForm1.cpp ui/TForm1.h ui/TForm1.ui
    ui/TForm1Preview.cpp
    ui/TForm2.cpp ui/TForm2.h
    ui/UiFont.cpp ui/UiFont.h
    ui/UpDownWidget.cpp ui/UpDownWidget.h
  )
endif()
include(ui/cli/sources.cmake)
