target_sources(tobaro_core PRIVATE
  shell/AppError.h
  shell/Controls.cpp shell/Controls.h
  shell/DeveloperMode.cpp shell/DeveloperMode.h
  shell/Dialogs.cpp shell/Dialogs.h
  shell/Guarded.h
  shell/Handlers.cpp shell/Handlers.h
  shell/HelpAbout.cpp shell/HelpAbout.h
  shell/MakerInfo.cpp shell/MakerInfo.h
  shell/PaperList.cpp shell/PaperList.h
  shell/PaperListLoad.cpp shell/PaperListLoad.h
  shell/Session.h
  shell/ShellHandlers.cpp shell/ShellHandlers.h
  shell/SizeReport.cpp shell/SizeReport.h
  shell/StartUp.cpp shell/StartUp.h
  shell/TextFile.cpp shell/TextFile.h
  shell/WindowGeometry.cpp shell/WindowGeometry.h
  shell/WindowHost.h
)

# The maker shown in the information panel, the help and the about box.
set(TOBARO_MAKER_NAME "トバロ・ソフトウェア" CACHE STRING "Maker's name shown by the program")
set(TOBARO_MAKER_URL "https://www.example.com/" CACHE STRING "Maker's web page, opened from the information panel")
set_property(SOURCE shell/MakerInfo.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "TOBARO_MAKER_NAME=\"${TOBARO_MAKER_NAME}\"" "TOBARO_MAKER_URL=\"${TOBARO_MAKER_URL}\"")

if(TARGET tobaro_ui)
  target_sources(tobaro_ui PRIVATE
    shell/ControlBinding.cpp shell/ControlBinding.h
    shell/ImageView.cpp shell/ImageView.h
    shell/QtDialogs.cpp shell/QtDialogs.h
    shell/TForm1.cpp shell/TForm1.h shell/TForm1.ui
    shell/TForm1Preview.cpp
    shell/TForm2.cpp shell/TForm2.h
    shell/UiFont.cpp shell/UiFont.h
    shell/UpDownWidget.cpp shell/UpDownWidget.h
  )
endif()
