# The recording surface serves the tests of every composition chain, with and without windows.
foreach(target core_tests ui_tests)
  if(TARGET ${target})
    target_sources(${target} PRIVATE render/RecordingSurface.cpp render/RecordingSurface.h)
  endif()
endforeach()

target_sources(core_tests PRIVATE
  render/BitmapUtilsTest.cpp
  render/CellFontTest.cpp
  render/FitWindowTest.cpp
  render/JpegTest.cpp
  render/PainterSurfaceTest.cpp
  render/PreviewSurfaceTest.cpp
  render/PrimitivesTest.cpp
  render/UnitsTest.cpp
)
