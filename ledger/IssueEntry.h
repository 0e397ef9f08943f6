#pragma once

#include "ledger/LedgerEntry.h"

#include <QDateTime>

struct Session;

// The row of the slip the page shows, as it is about to be printed on `output`: the fields as
// printed, the issuer as printed, the saved document's lines, the layout and its hash, now with
// its offset, the user and the host. The number and the chain are the ledger's to fill.
LedgerEntry EntryOfPage(const Session& session, const QString& output);

// The time with its offset, as rows keep it: 2026-12-17T10:15:00+09:00.
QString TimeWithOffset(const QDateTime& time);
// The account and the machine the program runs under.
QString CurrentUser();
QString CurrentHost();
