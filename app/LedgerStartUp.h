#pragma once

#include <QString>

struct Session;

// "[Ledger]" in the settings file: "Record=0" switches the issue ledger off, for a shop that
// keeps its copies otherwise; any other value, or none, keeps it on. Off is only ever chosen
// there: a ledger that cannot be opened never turns it off.
bool LedgerSwitchedOn(const Session& session);

// The ledger's file: the one the session names, else "<data folder>Ledger/ledger.sqlite".
QString LedgerFile(const Session& session);

// Start-up step: opens the ledger and gives the session its issue log. A ledger that cannot be
// opened is reported once here, and every print is refused with the same message until the file
// is mended or moved away.
void OpenIssueLog(Session& session);

// The message of a ledger that could not be opened; empty when it is open or switched off.
QString LedgerFailure(const Session& session);
