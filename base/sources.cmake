target_sources(tobaro_core PRIVATE
  base/Allocator.cpp base/Allocator.h
  base/AppError.h
  base/Controls.cpp base/Controls.h
  base/Dialogs.cpp base/Dialogs.h
  base/Guarded.h
  base/IniFile.cpp base/IniFile.h
  base/NumberText.cpp base/NumberText.h
  base/TextDocument.cpp base/TextDocument.h
  base/TextFile.cpp base/TextFile.h
  base/TextHelpers.cpp base/TextHelpers.h
  base/WindowHost.h
  base/WrittenDate.cpp base/WrittenDate.h
)

# The control names come from the main window's form, so that a name the form lacks fails at once.
set(form_control_names ${CMAKE_BINARY_DIR}/generated/FormControlNames.cpp)
add_custom_command(OUTPUT ${form_control_names}
  COMMAND ${CMAKE_COMMAND} -DFORM=${CMAKE_SOURCE_DIR}/ui/TForm1.ui -DOUT=${form_control_names}
    -P ${CMAKE_SOURCE_DIR}/cmake/FormControlNames.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/ui/TForm1.ui ${CMAKE_SOURCE_DIR}/cmake/FormControlNames.cmake
  COMMENT "Control names from the main window's form")
target_sources(tobaro_core PRIVATE ${form_control_names})
