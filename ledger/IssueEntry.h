#pragma once

#include "ledger/LedgerEntry.h"

#include <QDateTime>
#include <QTimeZone>

struct Session;

// The row of the slip the page shows, as it is about to be printed on `output`: the fields as
// printed, the issuer as printed, the saved document's lines, the layout and its hash, now with
// its offset, the user and the host. The number and the chain are the ledger's to fill.
LedgerEntry EntryOfPage(const Session& session, const QString& output);
// The row of the slip the page shows now, with the time, user, host, paper, layout and output
// of `stamp`: a slip printed after it was prepared is the same issue, stamped once.
LedgerEntry ContentOfPage(const Session& session, const LedgerEntry& stamp);
// The time, user, host, paper, layout and output of `stamp` given to `entry`.
void TakeStamp(LedgerEntry& entry, const LedgerEntry& stamp);

// Whether two rows hold the same slip, as the ledger keeps it: the same kind, the saved
// document line by line with its amounts, rates and counts compared as numbers ("3300" and
// "\\3,300-" alike) and its postcodes and telephone numbers in either width, and the same issuer
// as printed. How the page happened to show a number makes no other slip.
bool SameContent(const LedgerEntry& a, const LedgerEntry& b);

// The time with its offset, as rows keep it: 2026-12-17T10:15:00+09:00.
QString TimeWithOffset(const QDateTime& time);
// A row's time as the ledger window shows it, in `zone` (the machine's own): 2026-12-17 16:36.
// A text that is no such time is shown as it is.
QString TimeAsShown(const QString& issuedAt, const QTimeZone& zone);
// The account and the machine the program runs under.
QString CurrentUser();
QString CurrentHost();
