target_sources(core_tests PRIVATE
  documents/TextHelperHandlersTest.cpp
)
