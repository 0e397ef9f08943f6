/*
 * Builds a ledger row with every field set to a value of its own, and compares two rows field by
 * field so that a field lost or swapped on a round trip is named in the failure. The hash test
 * uses this row as its version 3 case and derives versions 2 and 1 from it by clearing fields.
 */
#pragma once

#include "ledger/LedgerEntry.h"

#include <gtest/gtest.h>

// A row of the newest hash version whose every field holds a value of its own (no two alike, none
// empty), so that two fields swapped anywhere on their way show.
inline LedgerEntry FullRow() {
    // hashVersion is not set, so the row keeps LedgerEntry's default version, which ExpectSameRow
    // still compares.
    LedgerEntry e;
    e.number = 41;
    e.issuedAt = QStringLiteral("2026-12-17T10:15:00+09:00");
    e.user = QStringLiteral("山田");
    e.host = QStringLiteral("counter2");
    e.action = LedgerAction::Reissue;
    e.refersTo = 17;
    e.kind = QStringLiteral("領収書");
    e.paper = QStringLiteral("領収書（146×103）");
    e.layoutFile = QStringLiteral("forms/receipt.txt");
    // The four 64-character digests use different letters (b, c, d, e), so a layout hash read back
    // into the PDF or chain slots fails the comparison.
    e.layoutSha256 = QString(64, u'b');
    e.output = QStringLiteral("PLQ-20");
    e.slipNumber = QStringLiteral("261217-04");
    e.documentDate = QStringLiteral("2026-12-16");
    e.counterpart = QStringLiteral("佐藤商事");
    e.shipper = QStringLiteral("鈴木物産");
    e.amount = 12100;
    // Rates are text and the four net and tax figures are distinct integers, so a standard and
    // reduced swap always changes a compared value.
    e.standardRate = QStringLiteral("10");
    e.standardNet = 10001;
    e.standardTax = 1002;
    e.reducedRate = QStringLiteral("8");
    e.reducedNet = 1003;
    e.reducedTax = 94;
    // The comma and double quotes check that the text survives any splitting or quoting on its way
    // through storage.
    e.proviso = QStringLiteral("お品代, \"特選\"");
    e.issuerName = QStringLiteral("トバロ商店");
    e.issuerAddress = QStringLiteral("東京都千代田区千代田1-1");
    e.issuerRegistration = QStringLiteral("T1234567890123");
    e.issuerPhone = QStringLiteral("03-1234-5678");
    e.issuerFax = QStringLiteral("03-1234-5679");
    e.registrationShown = true;
    // The empty line between two others fails a reader that drops or collapses blank lines.
    e.documentLines = QStringLiteral("一\n二\n\n三");
    e.pdfFile = QStringLiteral("pdf/2026-12/41.pdf");
    e.pdfSha256 = QString(64, u'c');
    e.pdfPage = 3;
    e.reason = QStringLiteral("書き損じ");
    e.operatorName = QStringLiteral("田中");
    // This flag is false while registrationShown is true, so an exchange of the two flags shows.
    e.receiptComplete = false;
    e.orderNumber = QStringLiteral("#1001");
    e.previousHash = QString(64, u'd');
    e.hash = QString(64, u'e');
    return e;
}

// Every field of the two rows alike, each named when it is not.
inline void ExpectSameRow(const LedgerEntry& a, const LedgerEntry& b) {
// EXPECT_EQ does not stop the test, so every field is checked even after one differs, and the
// streamed name tells which one; the macro is undefined at the end so it does not leak into
// including files.
#define TOBARO_SAME(field) EXPECT_EQ(a.field, b.field) << #field
    TOBARO_SAME(number); TOBARO_SAME(issuedAt); TOBARO_SAME(user); TOBARO_SAME(host); TOBARO_SAME(action);
    TOBARO_SAME(refersTo); TOBARO_SAME(kind); TOBARO_SAME(paper); TOBARO_SAME(layoutFile); TOBARO_SAME(layoutSha256);
    TOBARO_SAME(output); TOBARO_SAME(slipNumber); TOBARO_SAME(documentDate); TOBARO_SAME(counterpart);
    TOBARO_SAME(shipper); TOBARO_SAME(amount); TOBARO_SAME(standardNet); TOBARO_SAME(standardTax);
    TOBARO_SAME(reducedNet); TOBARO_SAME(reducedTax); TOBARO_SAME(standardRate); TOBARO_SAME(reducedRate);
    TOBARO_SAME(proviso); TOBARO_SAME(issuerName); TOBARO_SAME(issuerAddress); TOBARO_SAME(issuerRegistration);
    TOBARO_SAME(issuerPhone); TOBARO_SAME(issuerFax); TOBARO_SAME(registrationShown); TOBARO_SAME(documentLines);
    TOBARO_SAME(pdfFile); TOBARO_SAME(pdfSha256); TOBARO_SAME(pdfPage); TOBARO_SAME(reason); TOBARO_SAME(operatorName);
    TOBARO_SAME(receiptComplete); TOBARO_SAME(orderNumber); TOBARO_SAME(hashVersion); TOBARO_SAME(previousHash);
    TOBARO_SAME(hash);
#undef TOBARO_SAME
}
