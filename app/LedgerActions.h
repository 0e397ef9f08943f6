#pragma once

#include "ledger/LedgerEntry.h"

#include <QString>

class LedgerStore;
struct Session;

// What the ledger window does with a row, through the session's issue log.

// The session's ledger; AppError when it is switched off or could not be opened.
LedgerStore& SessionLedger(Session& session);

// The row's saved document on its page, as "開く" opens a file.
void OpenLedgerRow(Session& session, const LedgerEntry& row);

// The row's document printed once more on the listed printer as a reissue of its original, with
// the "再発行" mark; a void row or a voided original is refused.
void ReprintAsReissue(Session& session, const LedgerEntry& row);

// "台帳をサーバーへ移行": the ledger file copied into the empty ledger of the server the
// settings name, after the user agreed; what was done, for the status line. AppError when the
// settings name no server, the server's ledger holds rows or the copy fails.
QString MigrateLedgerToServer(Session& session);

// The kept PDF of the row; AppError when it has none or the file is missing or changed.
QString KeptPdfOf(Session& session, const LedgerEntry& row);
