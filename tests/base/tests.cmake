target_sources(core_tests PRIVATE
  base/ControlsTest.cpp
  base/IniFileTest.cpp
  base/NumberTextTest.cpp
  base/TextFileTest.cpp
  base/TextHelpersTest.cpp
  base/WrittenDateTest.cpp
)
