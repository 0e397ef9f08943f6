# Tests of the windows and of the printer over Qt and CUPS.
if(TARGET ui_tests)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(ui_tests PRIVATE Qt6::Test)
  target_sources(ui_tests PRIVATE
    ui/ControlBindingTest.cpp
    ui/EntryPointTest.cpp
    ui/ImportWindowTest.cpp
    ui/LedgerWindowTest.cpp
    ui/PaperEditorTest.cpp
    ui/PreviewWindowsTest.cpp
    ui/QtDialogsTest.cpp
    ui/TForm1Test.cpp
    ui/TobaroPrintTest.cpp
    ui/TobaroWatchTest.cpp
    ui/WindowFitTest.cpp
    printing/EscpReader.cpp printing/EscpReader.h printing/EscpSampleSlips.h
    printing/PrintCorrectionCupsTest.cpp
    printing/PrintCupsPortTest.cpp
    printing/PrintCupsTest.cpp
    printing/PrintDocumentTest.cpp
    printing/PrintEscpCupsTest.cpp
    printing/PrintFontTest.cpp
    printing/PrintPageTest.cpp
    printing/PrintPortTest.cpp
    printing/PrintReceiptTest.cpp
    printing/PrintSystemFullTest.cpp
    printing/PrivateCups.cpp printing/PrivateCups.h
    printing/PrintPages.cpp printing/PrintPages.h
  )
  # The entry-point test starts the program itself.
  add_dependencies(ui_tests Tobaro_RH tobaro-print)
endif()
