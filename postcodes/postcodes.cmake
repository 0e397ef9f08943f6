# The shipped postcode index: copied beside the executables at build time (build/bin/postcodes/),
# where the window and tobaro-print look for it after the user's own updated index.
set(postcode_index ${CMAKE_BINARY_DIR}/bin/postcodes/postcode.idx)
add_custom_command(OUTPUT ${postcode_index}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/postcodes/postcode.idx ${postcode_index}
  DEPENDS ${CMAKE_SOURCE_DIR}/postcodes/postcode.idx VERBATIM)
add_custom_target(postcode_index ALL DEPENDS ${postcode_index})
add_dependencies(Tobaro_RH postcode_index)
add_dependencies(tobaro-print postcode_index)
