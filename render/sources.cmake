target_sources(tobaro_core PRIVATE
  render/BitmapUtils.cpp render/BitmapUtils.h
  render/CellFont.cpp render/CellFont.h
  render/DrawingSurface.h
  render/FitWindow.cpp render/FitWindow.h
  render/FontFamilies.cpp render/FontFamilies.h
  render/Jpeg.cpp render/Jpeg.h
  render/LineFinder.cpp render/LineFinder.h
  render/PainterSurface.cpp render/PainterSurface.h
  render/PreviewSurface.cpp render/PreviewSurface.h
  render/PrinterPort.cpp render/PrinterPort.h render/PrinterSheet.h
  render/Primitives.cpp render/Primitives.h
  render/RenderContext.h
  render/ShrinkKernels.cpp render/ShrinkKernels.h render/ShrinkKernelsImpl.h
  render/Units.cpp render/Units.h
)

# The shrink's exact sums must round after every product and every addition, as written.
set_source_files_properties(render/BitmapUtils.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
set_source_files_properties(render/ShrinkKernels.cpp PROPERTIES COMPILE_OPTIONS "-Wno-psabi")

# On x86-64 the shrink's kernels also come built for AVX2 and AVX-512; the processor picks at
# run time. (GCC 12 warns about its own AVX-512 headers.)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_sources(tobaro_core PRIVATE render/ShrinkKernelsAvx2.cpp render/ShrinkKernelsAvx512.cpp)
  target_compile_definitions(tobaro_core PRIVATE TOBARO_X86_VECTOR_UNITS)
  set_source_files_properties(render/ShrinkKernelsAvx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma;-Wno-psabi")
  set_source_files_properties(render/ShrinkKernelsAvx512.cpp PROPERTIES COMPILE_OPTIONS
    "-mavx512f;-mavx512vl;-mavx512bw;-mfma;-Wno-maybe-uninitialized")
endif()
