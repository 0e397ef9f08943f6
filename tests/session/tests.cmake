target_sources(core_tests PRIVATE
  session/DataFolderTest.cpp
  session/FormsFolderTest.cpp
  session/LoadLayoutTest.cpp
  session/PaperImageTest.cpp
  session/PaperListLoadTest.cpp
)
