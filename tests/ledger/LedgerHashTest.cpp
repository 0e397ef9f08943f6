#include "ledger/LedgerEntry.h"

#include "ledger/FullRow.h"

#include <gtest/gtest.h>

namespace {

// The hashes rows were recorded with stay what they were, by each version: a ledger written by
// any earlier program keeps verifying (the first three figures also worked out apart from the
// program, from the fields joined by U+001F).
TEST(LedgerHash, EveryVersionGivesTheHashItAlwaysGave) {
    LedgerEntry third = FullRow();
    LedgerEntry second = third;
    second.hashVersion = 2;
    second.issuerPhone.clear();
    second.issuerFax.clear();
    second.registrationShown.reset();
    LedgerEntry first = second;
    first.hashVersion = 1;
    first.orderNumber.clear();
    LedgerEntry bare;
    bare.hashVersion = 1;
    const struct {
        const char* what;
        LedgerEntry row;
        const char* hash;
    } cases[] = {
        {"version 1", first, "1417bf69cdf86d384989c94c3b9a5de6c7bcaeb1378ada753e04a673bce8766a"},
        {"version 2", second, "2f1fdb73ea82e7e78a6496a9d17f140dccb6c3007e07f36b586015adeee65b61"},
        {"version 3", third, "e4cd9d29199d90e3ed1aa849fc436a5759ec9df726a13feb3a78fcd2590526bf"},
        {"version 1 with every optional field empty", bare, "e10b0cfb0fe84c5c6a49148e15acf1ae383908aa41d11139b0721f1a7becf710"},
        {"version 1 with an order number", [&] { LedgerEntry e = first; e.orderNumber = QStringLiteral("#1"); return e; }(), ""},
        {"version 2 with a fax", [&] { LedgerEntry e = second; e.issuerFax = QStringLiteral("1"); return e; }(), ""},
        {"an unknown version", [&] { LedgerEntry e = third; e.hashVersion = 4; return e; }(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChainHash(c.row), QString::fromLatin1(c.hash)) << c.what;
}

}  // namespace
