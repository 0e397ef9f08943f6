target_sources(core_tests PRIVATE
  layout/LayoutSyntaxTest.cpp
)
