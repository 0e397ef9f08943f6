target_sources(core_tests PRIVATE
  session/LoadLayoutTest.cpp
  session/PaperImageTest.cpp
  session/PaperListLoadTest.cpp
)
