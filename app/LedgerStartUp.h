#pragma once

#include "ledger/SqlLedger.h"

#include <QString>

#include <memory>
#include <optional>

class LedgerIssueLog;
struct Session;

// "[Ledger]" in the settings file: "Record=0" switches the issue ledger off, for a shop that
// keeps its copies otherwise; any other value, or none, keeps it on. Off is only ever chosen
// there: a ledger that cannot be opened never turns it off.
bool LedgerSwitchedOn(const Session& session);

// "[Ledger]" Driver=QPSQL with Host, Port (5432), Database and User, or Service (a service of
// libpq's service file), and PdfFolder (the kept PDF files; else the data folder's "Ledger"): the
// ledger on a PostgreSQL server. Nothing when the settings name no server. AppError when the
// section is incomplete or holds a password (that belongs in libpq's password file).
std::optional<LedgerServer> LedgerServerOf(const Session& session);
// The same from the settings file named, the kept PDF files in `pdfFolder` unless it says.
std::optional<LedgerServer> LedgerServerIn(const QString& settingsFile, const QString& pdfFolder);

// The server's ledger when the settings name one, else the file's: never the one in place of the
// other. AppError naming the ledger when it cannot be opened.
std::unique_ptr<SqlLedger> OpenLedger(const Session& session);

// The ledger's file: the one the session names, else "<data folder>Ledger/ledger.sqlite".
QString LedgerFile(const Session& session);

// Start-up step: opens the ledger and gives the session its issue log. A ledger that cannot be
// opened is reported once here, and every print is refused with the same message until the file
// is mended or moved away.
void OpenIssueLog(Session& session);

// The issue log OpenIssueLog gave the session: the one way to the ledger's own calls. Null while
// the ledger is switched off (or the session has another log, as some tests give it).
LedgerIssueLog* LedgerLog(const Session& session);

// The message of a ledger that could not be opened; empty when it is open or switched off.
QString LedgerFailure(const Session& session);
