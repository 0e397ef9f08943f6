target_sources(core_tests PRIVATE
  documents/CompanyRecordsTest.cpp
  documents/CsvSlipsTest.cpp
  documents/FontListTest.cpp
  documents/TextHelperHandlersTest.cpp
)
