#pragma once

struct Session;

// Registers the handlers of every subsystem on the session's controls. The main window calls
// it once; tests call it to work on a whole session.
void RegisterHandlers(Session& session);
