target_sources(core_tests PRIVATE
  shell/ControlsTest.cpp
  shell/PaperListTest.cpp
  shell/SampleFormsTest.cpp
  shell/TextFileTest.cpp
)
