target_sources(tobaro_core PRIVATE
  render/DrawingSurface.h
  render/RenderContext.h
)
