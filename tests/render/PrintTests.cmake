target_sources(core_tests PRIVATE
  render/PrintFakePort.h
  render/PrintRunTest.cpp
  render/PrintInfoTest.cpp
  render/PrintReceiptRunTest.cpp
)
if(TARGET ui_tests)
  target_sources(ui_tests PRIVATE
    render/PrintCupsTest.cpp
    render/PrintPageTest.cpp
    render/PrintPortTest.cpp
    render/PrintReceiptTest.cpp
    render/PrintPages.cpp render/PrintPages.h
  )
endif()
