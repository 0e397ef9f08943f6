#pragma once

#include <QString>

struct Session;

// A paper whose layout or scan did not load is not loaded: drawn, it would print a blank or
// half-placed slip, so its preview and print are refused with the load's own message until a
// load of it succeeds. The status bar says which file was not loaded.

// The layout load failed with `message` (already shown to the user).
void MarkLayoutNotLoaded(Session& session, const QString& message);
// The scan load failed with `message`: the preview shows no scan, none of another paper.
void MarkScanNotLoaded(Session& session, const QString& message);

// Throws AppError with the load's message while the selected paper is not loaded.
void RequirePaperLoaded(const Session& session);
