target_sources(core_tests PRIVATE
  session/AddPaperTest.cpp
  session/DataFolderTest.cpp
  session/LoadLayoutTest.cpp
  session/PaperImageTest.cpp
  session/PaperListLoadTest.cpp
)
