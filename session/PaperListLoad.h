#pragma once

#include "layout/PaperList.h"

struct Session;

// True when the list holds at least one paper of each kind.
bool HasBothKinds(const PaperList& papers);

// Rebuilds the paper list and the paper selector from the paper list file, reporting and
// skipping bad lines, and selects the first paper (no handler runs). When the accepted lines
// leave no paper of one kind, says so and keeps the list as it was; returns false then.
bool LoadPaperList(Session& session);
