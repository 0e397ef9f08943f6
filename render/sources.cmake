target_sources(tobaro_core PRIVATE
  render/CellFont.cpp render/CellFont.h
  render/DrawingSurface.h
  render/PainterSurface.cpp render/PainterSurface.h
  render/Primitives.cpp render/Primitives.h
  render/RenderContext.h
  render/Units.cpp render/Units.h
)
