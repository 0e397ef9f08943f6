target_sources(core_tests PRIVATE
  postcode/PostcodeTest.cpp
)
