target_sources(tobaro_core PRIVATE
  shell/AppError.h
  shell/Controls.cpp shell/Controls.h
  shell/Dialogs.cpp shell/Dialogs.h
  shell/Guarded.h
  shell/Handlers.cpp shell/Handlers.h
  shell/PaperList.cpp shell/PaperList.h
  shell/Session.h
  shell/TextFile.cpp shell/TextFile.h
  shell/WindowHost.h
)
