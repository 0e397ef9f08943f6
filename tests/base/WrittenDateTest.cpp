/*
 * Checks ReadWrittenDate against a table of written dates. Each row gives the text, the date it
 * must yield (an invalid QDate means the text must be refused) and whether the result is flagged
 * as a 令和 date. Year() must then report the year as written, 6 for the era form and 2024 for the
 * plain one.
 */
#include "base/WrittenDate.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    QDate date;  // invalid: refused
    bool reiwa = false;
};

// Every form the slip CSV, the order lists and the ledger's search took before they shared one
// reader, and what none of them takes.
TEST(WrittenDate, ReadsEveryFormTheReadersTookAndRefusesTheRest) {
    const QDate may17(2024, 5, 17);
    const DateCase cases[] = {
        {"2024/5/17", may17},           {"2024-05-17", may17},        {"2024.5.17", may17},
        {"2024年5月17日", may17},       {"2024年5月17", may17},       {"2024-5-17日", may17},
        {"令和6年5月17日", may17, true}, {"令和6/5/17", may17, true},  {"20240517", may17},
        {"２０２４／５／１７", may17},  {" 2024/5/17 ", may17},       {"６年５月１７日", QDate(6, 5, 17)},
        {"2024/2/29", QDate(2024, 2, 29)},
        {"2023/2/29", {}},              {"令和0年5月17日", {}},       {"2024/13/1", {}},
        {"20240230", {}},               {"240517", {}},               {"2024/5", {}},
        {"2024/5/17/1", {}},            {"", {}},                     {"平成6年5月17日", {}},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WrittenDate> read = ReadWrittenDate(QString::fromUtf8(c.text));
        // A refused text must give no value at all. For example, "2023/2/29" fails because 2023
        // has no 29 February, and the six digits of "240517" are refused where the eight of
        // "20240517" are read.
        ASSERT_EQ(read.has_value(), c.date.isValid());
        if (!read) continue;
        EXPECT_EQ(read->date, c.date);
        EXPECT_EQ(read->reiwa, c.reiwa);
    }
    EXPECT_EQ(ReadWrittenDate(QStringLiteral("令和6年5月17日"))->Year(), 6);
    EXPECT_EQ(ReadWrittenDate(QStringLiteral("2024/5/17"))->Year(), 2024);
}

}  // namespace
