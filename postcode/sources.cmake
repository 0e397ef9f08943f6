target_sources(tobaro_core PRIVATE
  postcode/PostcodeData.cpp postcode/PostcodeData.h
  postcode/PostcodeIndex.cpp postcode/PostcodeIndex.h
  postcode/PostcodeIndexFormat.h
  postcode/PostcodeIndexWriter.cpp postcode/PostcodeIndexWriter.h
  postcode/ZipEntries.cpp postcode/ZipEntries.h
)
find_package(ZLIB REQUIRED)
target_link_libraries(tobaro_core PUBLIC ZLIB::ZLIB)

# Builds the index from Japan Post's files: the shipped index, and tests of the converter.
add_executable(postcode-index tools/PostcodeIndexTool.cpp)
target_link_libraries(postcode-index PRIVATE tobaro_core)
target_compile_options(postcode-index PRIVATE -Wall -Wextra)
