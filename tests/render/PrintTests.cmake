if(TARGET ui_tests)
  target_sources(ui_tests PRIVATE
    render/PrintCupsTest.cpp
    render/PrintPages.cpp render/PrintPages.h
  )
endif()
