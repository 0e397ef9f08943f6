target_sources(tobaro_core PRIVATE
  documents/TextHelperHandlers.cpp documents/TextHelperHandlers.h
)
