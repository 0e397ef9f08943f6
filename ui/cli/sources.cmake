# tobaro-print: slips printed without the window, on QtGui and libcups (no widgets, no Qt Print Support).
if(NOT TOBARO_CORE_ONLY)
  add_executable(tobaro-print
    ui/cli/main.cpp
    ui/cli/BatchRun.cpp ui/cli/BatchRun.h
    ui/cli/CliOptions.cpp ui/cli/CliOptions.h
    ui/cli/CliTexts.cpp ui/cli/CliTexts.h
    ui/cli/LedgerRun.cpp ui/cli/LedgerRun.h
    ui/cli/Progress.cpp ui/cli/Progress.h
    ui/cli/StopSignal.cpp ui/cli/StopSignal.h
    ui/cli/SystemPrinter.cpp ui/cli/SystemPrinter.h
    ui/cli/WatchRun.cpp ui/cli/WatchRun.h
  )
  target_link_libraries(tobaro-print PRIVATE tobaro_core tobaro_cups Qt6::Gui)
  target_compile_options(tobaro-print PRIVATE -Wall -Wextra)
endif()
