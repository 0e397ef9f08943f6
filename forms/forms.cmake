# The sample paper forms: copied beside the executable at build time (DirList.txt into the
# working folder of scripts/run.sh), and the program that draws them again.
file(GLOB sample_form_files CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/forms/*.jpg ${CMAKE_SOURCE_DIR}/forms/*.txt)
list(FILTER sample_form_files EXCLUDE REGEX "/DirList\\.txt$")
set(sample_form_outputs)
foreach(source ${sample_form_files})
  get_filename_component(name ${source} NAME)
  set(target ${CMAKE_BINARY_DIR}/bin/forms/${name})
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND sample_form_outputs ${target})
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/forms/DirList.txt)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/DirList.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/forms/DirList.txt ${CMAKE_BINARY_DIR}/bin/DirList.txt
    DEPENDS ${CMAKE_SOURCE_DIR}/forms/DirList.txt VERBATIM)
  list(APPEND sample_form_outputs ${CMAKE_BINARY_DIR}/bin/DirList.txt)
endif()
add_custom_target(sample_forms ALL DEPENDS ${sample_form_outputs})
# scripts/run.sh builds only the program; it starts beside the forms all the same.
add_dependencies(Tobaro_RH sample_forms)

add_executable(FormGenerator
  tools/FormGenerator.cpp
  tools/FormSheet.cpp tools/FormSheet.h
  tools/LayoutFile.cpp tools/LayoutFile.h
  tools/SampleForms.cpp tools/SampleForms.h
  tools/ReceiptForm.cpp
  tools/DeliveryForm.cpp)
target_link_libraries(FormGenerator PRIVATE tobaro_core)
target_compile_options(FormGenerator PRIVATE -Wall -Wextra)

# The committed layouts and paper list must be what the generator writes today.
add_test(NAME SampleForms.MatchTheirGenerator
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:FormGenerator> -DSOURCE=${CMAKE_SOURCE_DIR}/forms
          -DOUTPUT=${CMAKE_BINARY_DIR}/forms-regenerated -P ${CMAKE_SOURCE_DIR}/forms/CompareGenerated.cmake)
set_tests_properties(SampleForms.MatchTheirGenerator PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
