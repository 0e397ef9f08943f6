target_sources(core_tests PRIVATE
  shell/ControlsTest.cpp
  shell/DeveloperModeTest.cpp
  shell/PaperListLoadTest.cpp
  shell/PaperListTest.cpp
  shell/SampleFormsTest.cpp
  shell/ShellFolders.cpp shell/ShellFolders.h
  shell/TextFileTest.cpp
  shell/WindowGeometryTest.cpp
)

if(TARGET ui_tests)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(ui_tests PRIVATE Qt6::Test)
  target_sources(ui_tests PRIVATE
    shell/ControlBindingTest.cpp
    shell/EntryPointTest.cpp
    shell/QtDialogsTest.cpp
    shell/ShellFolders.cpp shell/ShellFolders.h
    shell/TForm1Test.cpp
  )
  # The entry-point test starts the program itself.
  add_dependencies(ui_tests Tobaro_RH)
endif()
