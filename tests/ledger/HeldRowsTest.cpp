#include "ledger/HeldRows.h"

#include "base/AppError.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Rows read back are the rows held, in their order, those of a long run kept in memory and those
// written to the temporary file alike: every field takes part in the hash.
TEST(HeldRows, GivesBackEveryFieldInOrder) {
    LedgerEntry full;
    full.issuedAt = QStringLiteral("2026-12-17T10:15:00+09:00");
    full.user = QStringLiteral("山田");
    full.kind = QStringLiteral("領収書");
    full.refersTo = 7;
    full.amount = 12345;
    full.standardTax = 0;
    full.slipNumber = QStringLiteral("261217-04");
    full.documentLines = QStringLiteral("一\n二\n\n三");
    full.pdfPage = 3;
    full.receiptComplete = false;
    LedgerEntry bare;
    bare.slipNumber = QStringLiteral("261217-12");

    HeldRows held;
    constexpr int kRows = 5000;  // more than a usual run keeps in memory
    for (int i = 0; i < kRows; ++i) held.Add(i % 2 ? bare : full);
    EXPECT_EQ(held.Size(), kRows);
    EXPECT_EQ(held.HighestSequence(QStringLiteral("261217-")), 12);
    const std::unique_ptr<HeldRows::Reader> rows = held.Take();
    EXPECT_EQ(held.Size(), 0);
    for (int i = 0; i < kRows; ++i) {
        const LedgerEntry row = rows->Next();
        const LedgerEntry& expected = i % 2 ? bare : full;
        ASSERT_EQ(ChainHash(row), ChainHash(expected)) << i;
        EXPECT_EQ(row.receiptComplete, expected.receiptComplete);
    }
    EXPECT_THROW(rows->Next(), AppError);
}

}  // namespace
