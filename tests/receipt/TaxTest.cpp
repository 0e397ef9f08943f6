/*
 * Pins down the receipt's money arithmetic and its amount text with table-driven cases, each row
 * carrying its own expected results and streaming its input so a failure names the row. Tax
 * rounding is checked on exact integer quotients, the layout number that picks a rounding mode,
 * whole-number parsing and where it stops, and the 32-bit range that SplitTax and TaxOnAmount
 * keep. The last two tests format amounts with grouping and the receipt marks, then read such text
 * back and refuse anything that is not plain digits.
 */
#include "receipt/AmountText.h"
#include "receipt/Tax.h"

#include "base/AppError.h"

#include <gtest/gtest.h>

namespace {

TEST(Tax, RoundTaxFollowsExactQuotients) {
    struct Case {
        qint64 numerator, denominator;
        qint64 truncated, up, nearest;
    };
    // Up is a ceiling, so a negative quotient such as -4.56 goes to -4, just as truncation toward
    // zero does; Nearest sends exact halves to the even neighbour, 12.5 to 12 and -5.5 to -6.
    const Case cases[] = {
        {12300, 100, 123, 123, 123},  // exact: never 124
        {12340, 110, 112, 113, 112},  // 112.18
        {12380, 110, 112, 113, 113},  // 112.545
        {504, 112, 4, 5, 4},          // 4.5: to the even neighbour
        {1350, 100, 13, 14, 14},      // 13.5
        {1250, 100, 12, 13, 12},      // 12.5
        {0, 7, 0, 0, 0},
        {-450, 100, -4, -4, -4},      // -4.5
        {-550, 100, -5, -5, -6},      // -5.5
        {-456, 100, -4, -4, -5},
        {450, -100, -4, -4, -4},      // negative divisor
        {8000, 108, 74, 75, 74},      // 74.07
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundTax(c.numerator, c.denominator, TaxRounding::Truncate), c.truncated) << c.numerator;
        EXPECT_EQ(RoundTax(c.numerator, c.denominator, TaxRounding::Up), c.up) << c.numerator;
        EXPECT_EQ(RoundTax(c.numerator, c.denominator, TaxRounding::Nearest), c.nearest) << c.numerator;
    }
}

TEST(Tax, RoundingModeFromLayoutValue) {
    // The layout number is cut toward zero before it picks a mode: 0.9 and -0.5 count as 0
    // (Truncate), 1.7 as 1 (Up), and both 2 and -1 give Nearest.
    EXPECT_EQ(RoundingFromLayout(0), TaxRounding::Truncate);
    EXPECT_EQ(RoundingFromLayout(0.9), TaxRounding::Truncate);
    EXPECT_EQ(RoundingFromLayout(-0.5), TaxRounding::Truncate);
    EXPECT_EQ(RoundingFromLayout(1.7), TaxRounding::Up);
    EXPECT_EQ(RoundingFromLayout(2), TaxRounding::Nearest);
    EXPECT_EQ(RoundingFromLayout(-1), TaxRounding::Nearest);
}

TEST(Tax, ReadWholeNumber) {
    struct Case {
        const char16_t* text;
        int value;
        bool ok;
    };
    // On failure value keeps what was read before the stop, without its sign: 2147483648 stops at
    // 214748364, one digit before overflowing, -5x leaves 5 and 1,000 leaves 1; leading blanks are
    // skipped but a trailing one fails, and full-width digits do not count.
    const Case cases[] = {
        {u"10", 10, true},           {u"  8", 8, true},         {u"+7", 7, true},
        {u"-3", -3, true},           {u"-2147483648", -2147483648, true},
        {u"2147483647", 2147483647, true},
        {u"2147483648", 214748364, false},
        {u"10.5", 10, false},        {u"10 ", 10, false},       {u"-5x", 5, false},
        {u"", 0, false},             {u"   ", 0, false},        {u"-", 0, false},
        {u"１０", 0, false},          {u"100円", 100, false},     {u"1,000", 1, false},
    };
    for (const Case& c : cases) {
        const WholeNumber n = ReadWholeNumber(QString::fromUtf16(c.text));
        EXPECT_EQ(n.value, c.value) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(n.ok, c.ok) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Tax, SplitAndAddStayWithin32Bits) {
    // SplitTax treats the amount as tax-inclusive: 1234 × 10 / 110 = 112.18 truncates to 112,
    // leaving 1122 without tax; an empty result means a 32-bit step left the int range.
    ASSERT_TRUE(SplitTax(1234, 10, TaxRounding::Truncate));
    EXPECT_EQ(SplitTax(1234, 10, TaxRounding::Truncate)->tax, 112);
    EXPECT_EQ(SplitTax(1234, 10, TaxRounding::Truncate)->withoutTax, 1122);
    // 214748364 × 10 = 2147483640 still fits, and 2147483640 / 110 = 19522578.5 truncates.
    EXPECT_EQ(SplitTax(214748364, 10, TaxRounding::Truncate)->tax, 19522578);
    EXPECT_FALSE(SplitTax(214748365, 10, TaxRounding::Truncate));  // 10 × amount wraps
    EXPECT_FALSE(SplitTax(2000000000, -50, TaxRounding::Truncate));
    EXPECT_FALSE(SplitTax(2147483647, -1, TaxRounding::Truncate));  // rest beyond the range
    EXPECT_EQ(TaxOnAmount(1000, 10, TaxRounding::Up), 100);
    // 125 × 10 / 100 = 12.5, and Nearest takes the even 12; 300000000 × 8 below passes the int
    // range.
    EXPECT_EQ(TaxOnAmount(125, 10, TaxRounding::Nearest), 12);
    EXPECT_FALSE(TaxOnAmount(300000000, 8, TaxRounding::Truncate));
}

TEST(AmountText, Formats) {
    // The receipt form adds a trailing dash to the grouped number and, with the yen flag, a
    // leading backslash that sits even before a minus sign.
    const std::tuple<qint64, const char*, const char*, const char*> cases[] = {
        {0, "0", "0-", "\\0-"},
        {999, "999", "999-", "\\999-"},
        {1000, "1,000", "1,000-", "\\1,000-"},
        {12345, "12,345", "12,345-", "\\12,345-"},
        {2147483647, "2,147,483,647", "2,147,483,647-", "\\2,147,483,647-"},
        {-1234567, "-1,234,567", "-1,234,567-", "\\-1,234,567-"},
    };
    for (const auto& [value, grouped, amount, yen] : cases) {
        EXPECT_EQ(FormatGrouped(value), QString::fromLatin1(grouped));
        EXPECT_EQ(FormatReceiptAmount(value, false), QString::fromLatin1(amount));
        EXPECT_EQ(FormatReceiptAmount(value, true), QString::fromLatin1(yen));
    }
}

TEST(AmountText, ReadsTheDigitsOfTheAmountField) {
    // Full-width digits and commas, the yen sign, and the backslash and trailing dash of the
    // receipt format are all passed over; an empty field reads as 0.
    EXPECT_EQ(ReadAmountDigits(QStringLiteral("１，１００円")), 1100);
    EXPECT_EQ(ReadAmountDigits(QStringLiteral("\\12,345-")), 12345);
    EXPECT_EQ(ReadAmountDigits(QString()), 0);
    // A decimal point, a sign or words are no amount: a word, not a guess.
    for (const char* words : {"12.5", "-500", "5万5千", "abc"}) {
        try {
            ReadAmountDigits(QString::fromUtf8(words));
            ADD_FAILURE() << words;
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("「金額」に数字以外の文字があります：") + QString::fromUtf8(words));
        }
        // TryReadAmountDigits gives the same verdict as an empty result instead of an exception.
        EXPECT_FALSE(TryReadAmountDigits(QString::fromUtf8(words)));
    }
    EXPECT_EQ(ReadAmountDigits(QStringLiteral("2,147,483,647")), 2147483647);
    // One past the int range fails with the whole-number message, quoting the digits with the
    // commas already dropped.
    try {
        ReadAmountDigits(QStringLiteral("2,147,483,648"));
        FAIL() << "no failure";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'2147483648' は正しい整数値ではありません"));
    }
}

}  // namespace
