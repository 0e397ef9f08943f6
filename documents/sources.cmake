target_sources(tobaro_core PRIVATE
  documents/ChoiceLine.cpp documents/ChoiceLine.h
  documents/CompanyRecords.cpp documents/CompanyRecords.h
  documents/SavedDocument.cpp documents/SavedDocument.h
  documents/CsvRecords.cpp documents/CsvRecords.h
  documents/CsvSlips.cpp documents/CsvSlips.h
  documents/FontList.cpp documents/FontList.h
  documents/TextHelperHandlers.cpp documents/TextHelperHandlers.h
)

# The system's standard Japanese serif face is the one fontconfig picks, and a face's names in
# every language are the ones fontconfig knows, where there is fontconfig.
find_package(Fontconfig)
if(Fontconfig_FOUND)
  target_link_libraries(tobaro_core PRIVATE Fontconfig::Fontconfig)
  set_property(SOURCE documents/FontList.cpp render/FontFamilies.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               TOBARO_HAVE_FONTCONFIG)
endif()
