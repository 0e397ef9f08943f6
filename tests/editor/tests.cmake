target_sources(core_tests PRIVATE
  editor/EditorGeometryTest.cpp
  editor/LayoutEditorTest.cpp
)
