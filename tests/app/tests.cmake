target_sources(core_tests PRIVATE
  app/BatchLoopTest.cpp
  app/DeveloperModeTest.cpp
  app/DocumentMenuTest.cpp
  app/FolderWatchTest.cpp
  app/PaperSelectionTest.cpp
  app/PdfExportTest.cpp
  app/PostcodePageTest.cpp
  app/SettingsTest.cpp
  app/SampleFormsTest.cpp
  app/WindowGeometryTest.cpp
)
