#pragma once

struct Session;

// The main window's creation set-up, in its fixed order. Returns false when the program cannot
// go on (the user has been told); an unexpected failure ends it early by an exception, keeping
// the steps already done.
bool RunStartUp(Session& session);
