target_sources(tobaro_core PRIVATE
  render/BitmapUtils.cpp render/BitmapUtils.h
  render/CellFont.cpp render/CellFont.h
  render/DrawingSurface.h
  render/FitWindow.cpp render/FitWindow.h
  render/Jpeg.cpp render/Jpeg.h
  render/PainterSurface.cpp render/PainterSurface.h
  render/PaperImage.cpp render/PaperImage.h
  render/PreviewSurface.cpp render/PreviewSurface.h
  render/Primitives.cpp render/Primitives.h
  render/RenderContext.h
  render/RenderHandlers.cpp render/RenderHandlers.h
  render/ShrinkRows.cpp render/ShrinkRows.h render/ShrinkRowsImpl.h
  render/Units.cpp render/Units.h
)

# The shrink's sums must round after every product and every addition, exactly as written.
set_source_files_properties(render/ShrinkRows.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")

# On x86-64 the sums also come built for AVX2 and AVX-512; the processor picks at run time.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_sources(tobaro_core PRIVATE render/ShrinkRowsAvx2.cpp render/ShrinkRowsAvx512.cpp)
  target_compile_definitions(tobaro_core PRIVATE TOBARO_X86_VECTOR_UNITS)
  set_source_files_properties(render/ShrinkRowsAvx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2;-ffp-contract=off")
  # (GCC 12 warns about its own AVX-512 headers.)
  set_source_files_properties(render/ShrinkRowsAvx512.cpp PROPERTIES COMPILE_OPTIONS "-mavx512f;-ffp-contract=off;-Wno-maybe-uninitialized")
endif()
