target_sources(tobaro_core PRIVATE
  session/AddPaper.cpp session/AddPaper.h
  session/ReissueMark.cpp session/ReissueMark.h
  session/DataFolder.cpp session/DataFolder.h
  session/FormsFolder.cpp session/FormsFolder.h
  session/IssueLog.cpp session/IssueLog.h
  session/LoadLayout.cpp session/LoadLayout.h
  session/PaperImage.cpp session/PaperImage.h
  session/PaperNotLoaded.cpp session/PaperNotLoaded.h
  session/PaperListLoad.cpp session/PaperListLoad.h
  session/ProposedName.cpp session/ProposedName.h
  session/Session.h
)
