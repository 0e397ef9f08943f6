/*
 * Checks the text rules each layout line goes through: splitting it into key and value, trimming
 * blanks, cutting comments, turning a field name into its key, and reading and writing numbers.
 * Each test runs a case table through one function and names the failing input.
 */
#include "base/NumberText.h"
#include "layout/LayoutSyntax.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LayoutSyntax, SplitLayoutLine) {
    // The key is everything before the first comma, untrimmed. The value is the rest, with any
    // '//' comment cut off and blanks, ideographic spaces and control characters trimmed. A line
    // without a comma gives an empty key and the whole line as value.
    struct Case {
        QString line;
        QString key;
        QString value;
    } cases[] = {
        {"[ATENA-X1],12.5", "[ATENA-X1]", "12.5"},
        {"[ATENA-X1],12.5//left edge", "[ATENA-X1]", "12.5"},  // no blank needed before a comment
        {"[ATENA-X1], 12.5 \t// left edge", "[ATENA-X1]", "12.5"},
        {QStringLiteral("[FORM],\u3000用紙\u3000A\u3000"), "[FORM]", QStringLiteral("用紙\u3000A")},
        {"[FORM],a,b, c", "[FORM]", "a,b, c"},                   // later commas belong to the value
        {"[FORM],http://x", "[FORM]", "http:"},                  // a value cannot hold "//"
        {"[MONEY-X],", "[MONEY-X]", ""},
        {"[MONEY-X],// nothing", "[MONEY-X]", ""},
        {" [MONEY-X],1", " [MONEY-X]", "1"},                     // keys are not trimmed
        {"[MONEY-X] ,1", "[MONEY-X] ", "1"},
        {"// [MONEY-X],1", "// [MONEY-X]", "1"},
        {"no comma here", "", "no comma here"},
        {"", "", ""},
        {QString(QChar(0)) + "[A],\x01 1 \x1f", QString(QChar(0)) + "[A]", "1"},
    };
    for (const Case& c : cases) {
        const LayoutLine split = SplitLayoutLine(c.line);
        EXPECT_EQ(split.key, c.key) << c.line.toStdString();
        EXPECT_EQ(split.value, c.value) << c.line.toStdString();
    }
}

TEST(LayoutSyntax, TrimBlanksKeepsInnerBlanks) {
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u3000 a\u3000b \t\u3000")), QStringLiteral("a\u3000b"));
    // A text of blanks alone trims to nothing.
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u3000\u3000")), QString());
    // StripComment cuts at the first '//', not the last, then trims.
    EXPECT_EQ(StripComment(QStringLiteral(" x // y // z")), QStringLiteral("x"));
}

TEST(LayoutSyntax, KeyOfField) {
    // Underscores become hyphens, and the name is put in square brackets.
    EXPECT_EQ(LayoutKeyOf("ATENA_X1"), "[ATENA-X1]");
    EXPECT_EQ(LayoutKeyOf("RECEPTION_DATE_YEAR_X"), "[RECEPTION-DATE-YEAR-X]");
    EXPECT_EQ(LayoutKeyOf("FORM"), "[FORM]");
}

TEST(LayoutSyntax, Numbers) {
    // Only plain half-width decimal text is taken, with optional sign, leading or trailing point
    // and exponent. Commas, units, hex, inf, nan, full-width digits and values that overflow a
    // double give nullopt.
    struct Case {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},
        {"12", 12.0},
        {"-3.25", -3.25},
        {"+4", 4.0},
        {"6.", 6.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"1E+2", 100.0},
        {"", std::nullopt},
        {"12,5", std::nullopt},  // a comma is no decimal separator
        {"1,000", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {QStringLiteral("１２"), std::nullopt},  // full-width digits
        {"12mm", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLayoutNumber(c.text), c.value) << c.text.toStdString();
}

TEST(LayoutSyntax, NotANumberMessage) {
    // A second line says what to write instead, for whoever keeps the layout files.
    EXPECT_EQ(NotANumberMessage("28mm"),
              QStringLiteral("'28mm' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）"));
}

TEST(LayoutSyntax, FormattedNumbersReadBack) {
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so FormatNumber must write
    // enough digits for 1e-7 and pi to read back.
    for (double v : {6.5, -12.75, 1e-7, 3.14159265358979, 1e20, 0.0001})
        EXPECT_DOUBLE_EQ(ParseLayoutNumber(FormatNumber(v)).value(), v) << v;
}
