target_sources(tobaro_core PRIVATE
  editor/BoxFit.cpp editor/BoxFit.h
  editor/LayoutEditor.cpp editor/LayoutEditor.h
  editor/LayoutItems.cpp editor/LayoutItems.h
)
