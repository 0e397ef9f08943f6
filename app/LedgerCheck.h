#pragma once

#include "ledger/LedgerStore.h"

class QObject;
class QThread;
struct Session;

// The checks of the issue ledger that read its whole file, kept out of the open so that opening
// costs the same at a hundred rows and at a million. A file found damaged stops printing: every
// print is refused with the message, as when the file could not be opened.

// Start-up step once the window is shown: SQLite's check of every page and index of the
// ledger's file runs on a thread of its own while the user works; its end enters the program on
// `context`'s thread (nothing happens when `context` is gone by then), and a damaged file stops
// printing and says so. A ledger on a server, switched off or not opened is not checked. The
// program waits for a check still running when it quits. Returns the check's thread, which is
// deleted once its end has been handled; null when nothing is checked.
QThread* CheckLedgerInBackground(Session& session, QObject* context);

// "台帳の検証": the file's check and the walk along the chain of the session's ledger; a
// damaged file stops printing as above, and the failure reaches the caller.
ChainCheck VerifySessionLedger(Session& session);
