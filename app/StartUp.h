#pragma once

struct Session;

// The main window's creation set-up, in its fixed order. Returns false when the program cannot
// go on (the user has been told). A layout or scan that cannot be read is shown and the set-up
// goes on; any other unexpected failure ends it early by an exception, keeping the steps done.
bool RunStartUp(Session& session);
