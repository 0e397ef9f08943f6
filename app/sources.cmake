target_sources(tobaro_core PRIVATE
  app/Batch.cpp app/Batch.h
  app/FolderWatch.cpp app/FolderWatch.h
  app/BatchLoop.cpp app/BatchLoop.h
  app/BatchOutputs.cpp app/BatchOutputs.h
  app/DeveloperMode.cpp app/DeveloperMode.h
  app/DocumentMenu.cpp app/DocumentMenu.h
  app/Handlers.cpp app/Handlers.h
  app/HelpAbout.cpp app/HelpAbout.h
  app/LedgerActions.cpp app/LedgerActions.h
  app/LedgerCheck.cpp app/LedgerCheck.h
  app/LedgerStartUp.cpp app/LedgerStartUp.h
  app/MakerInfo.cpp app/MakerInfo.h
  app/OrderImport.cpp app/OrderImport.h
  app/PaperSelection.cpp app/PaperSelection.h
  app/PdfExport.cpp app/PdfExport.h
  app/PostcodeHandlers.cpp app/PostcodeHandlers.h
  app/PreviewHandlers.cpp app/PreviewHandlers.h
  app/ShellHandlers.cpp app/ShellHandlers.h
  app/Settings.cpp app/Settings.h
  app/SizeReport.cpp app/SizeReport.h
  app/StartUp.cpp app/StartUp.h
  app/WindowGeometry.cpp app/WindowGeometry.h
)

# The maker shown in the information panel, the help and the about box.
set(TOBARO_MAKER_NAME "トバロ・ソフトウェア" CACHE STRING "Maker's name shown by the program")
set(TOBARO_MAKER_URL "https://www.example.com/" CACHE STRING "Maker's web page, opened from the information panel")
set_property(SOURCE app/MakerInfo.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "TOBARO_MAKER_NAME=\"${TOBARO_MAKER_NAME}\"" "TOBARO_MAKER_URL=\"${TOBARO_MAKER_URL}\""
  "TOBARO_VERSION=\"${PROJECT_VERSION}\"")
