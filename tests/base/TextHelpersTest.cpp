/*
 * Tests the text helpers used on form fields: conversion between half-width and full-width forms,
 * removal of ASCII-style blanks, digit extraction, number-field checks, and taking month and day
 * out of Japanese dates. The width test compares every Basic Multilingual Plane character with
 * pairs built from the system's UnicodeData.txt, so that file must be installed. Most cases are
 * tables run in loops that print the input on failure.
 */
#include "base/TextHelpers.h"

#include "TestSupport.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// One row holds an input and what ToHalfWidth and ToFullWidth must each return for it.
struct ConversionCase {
    const char16_t* input;
    const char16_t* half;
    const char16_t* full;
};

TEST(TextHelpers, WidthConversions) {
    // The rows show that ToHalfWidth trims spaces, tabs and line breaks at both ends. ToFullWidth
    // turns spaces into U+3000 and drops the control characters. Hiragana, kanji and ヶ are left
    // alone.
    const ConversionCase cases[] = {
        {u"", u"", u""},
        {u"\u3000ＴＯＢＡＲＯ　Ｃｏ．\u3000", u"TOBARO Co.", u"\u3000ＴＯＢＡＲＯ　Ｃｏ．\u3000"},
        {u" abc ", u"abc", u"\u3000ａｂｃ\u3000"},
        {u"\t\r\nabc\n", u"abc", u"ａｂｃ"},
        {u"ガ", u"ｶﾞ", u"ガ"},
        {u"ｶﾞ", u"ｶﾞ", u"ガ"},
        {u"パピプペポ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"パピプペポ"},
        {u"ヴ", u"ｳﾞ", u"ヴ"},
        {u"カ\u3099", u"ｶﾞ", u"カ\u3099"},            // decomposed text
        {u"ｱﾞ", u"ｱﾞ", u"ア゛"},                       // no precomposed form
        {u"ﾞ", u"ﾞ", u"゛"},                           // a lone mark
        {u"ひらがな漢字ヶ", u"ひらがな漢字ヶ", u"ひらがな漢字ヶ"},
        {u"が", u"が", u"が"},
        {u"。「ア」、・ー", u"｡｢ｱ｣､･ｰ", u"。「ア」、・ー"},
        {u"￥１，２３４－", u"¥1,234-", u"￥１，２３４－"},
        {u"\\12,345-", u"\\12,345-", u"＼１２，３４５－"},
        {u"￠￡￢￣￤￦", u"¢£¬¯¦₩", u"￠￡￢￣￤￦"},
        {u"ｶﾟ", u"ｶﾟ", u"カ゜"},
    };
    for (const ConversionCase& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(ToHalfWidth(input), QString::fromUtf16(c.half)) << input.toStdString();
        EXPECT_EQ(ToFullWidth(input), QString::fromUtf16(c.full)) << input.toStdString();
    }
}

// Header names and captions used to lose their blanks by a \s pattern: every character of the
// Basic Multilingual Plane is taken out exactly when that pattern takes it out (U+3000 and U+00A0 stay).
TEST(TextHelpers, WithoutAsciiBlanksTakesWhatABlankPatternTakes) {
    const QRegularExpression blank(QStringLiteral("\\s"));
    QString all;
    // Code 0 is left out and surrogates are skipped, so the string holds every other BMP unit
    // once.
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (!QChar::isSurrogate(c)) all += QChar(char16_t(c));  // the pattern refuses a lone surrogate
    // remove works on a copy, so both sides start from the same full string.
    EXPECT_EQ(WithoutAsciiBlanks(all), QString(all).remove(blank));
    // The U+3000 at the end survives, while the ASCII space, tab, CR and LF go wherever they
    // stand.
    EXPECT_EQ(WithoutAsciiBlanks(QStringLiteral(" お届け先\t郵便\r\n番号\u3000")), QStringLiteral("お届け先郵便番号\u3000"));
}

TEST(TextHelpers, DigitsOnly) {
    // Only ASCII 0 to 9 are kept and full-width digits count as none; a result with no digits is
    // "0", not empty.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"\\1,234-", u"1234"}, {u"", u"0"}, {u"円", u"0"}, {u"１２３", u"0"}, {u"-12.5", u"125"},
        {u"a0b0", u"00"},
    };
    for (const auto& [input, digits] : cases)
        EXPECT_EQ(DigitsOnly(QString::fromUtf16(input)), QString::fromUtf16(digits));
}

TEST(TextHelpers, NumberFieldText) {
    // Accepted: the empty text, and plain or full-width digits with commas or a space, a leading
    // yen sign, and a trailing 円 or single minus. Refused: decimals, a leading or inner minus,
    // letters, kanji numerals, a doubled minus and the long-vowel mark.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"", true},          {u"12345", true},      {u"１２，３４５", true},  {u"\\12,345-", true},
        {u"￥1,000", true},    {u"¥1 000", true},     {u"1100円", true},       {u"　１２　", true},
        {u"5万5千", false},    {u"abc", false},       {u"12.5", false},        {u"-500", false},
        {u"1-2", false},      {u"12--", false},      {u"１２ー", false},       {u"1e3", false},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(IsNumberFieldText(QString::fromUtf16(text)), number) << QString::fromUtf16(text).toStdString();
}

TEST(TextHelpers, MonthAndDayFromDateText) {
    struct Case {
        const char16_t* text;
        const char16_t* month;
        const char16_t* day;
    };
    // Month is what lies between 年, or the start when there is none, and 月. Day is what lies
    // between 月, or the start, and 日. A 月 before 年 gives no month, while a 日 before 月 stays inside
    // the month text.
    const Case cases[] = {
        {u"2024年1月15日", u"1", u"15"},
        {u"令和6年12月3日", u"12", u"3"},
        {u"1月15日", u"1", u"15"},
        {u"月日", u"", u""},
        {u"", u"", u""},
        {u"2024年1", u"", u""},
        {u"5月2024年", u"", u""},       // 月 before 年
        {u"日15月", u"日15", u""},       // 日 before 月
        {u"15日", u"", u"15"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(MonthFromDateText(text), QString::fromUtf16(c.month)) << text.toStdString();
        EXPECT_EQ(DayFromDateText(text), QString::fromUtf16(c.day)) << text.toStdString();
    }
}

// The width pairs must be exactly the <wide> and <narrow> decompositions of the Unicode data
// for the ideographic space, U+FF01..U+FF5E, U+FFE0..U+FFE6 and U+FF61..U+FF9F, plus the
// katakana made of such a letter and a sound mark; everything else stays as it is.
TEST(TextHelpers, WidthPairsFollowUnicodeData) {
    // This fixed system path must exist, or the test stops with a message.
    QFile file(QStringLiteral("/usr/share/unicode/UnicodeData.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "unicode-data is not installed";

    QHash<char16_t, char16_t> fullToHalf;
    QHash<char16_t, QString> canonical;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Each record is split on semicolons: field 0 is the code in hex and field 5 the
        // decomposition, tagged <wide> or <narrow> for width forms and untagged for canonical
        // ones.
        const QStringList f = in.readLine().split(u';');
        bool ok = false;
        const uint code = f.value(0).toUInt(&ok, 16);
        // Only single UTF-16 units are compared, so codes above U+FFFF are skipped.
        if (!ok || code > 0xFFFF) continue;
        const QStringList decomposition = f.value(5).split(u' ', Qt::SkipEmptyParts);
        if (decomposition.isEmpty()) continue;
        const auto inRange = [code](uint first, uint last) { return code >= first && code <= last; };
        // Wide forms map full to half as read. Narrow forms are stored the other way round, since
        // their decomposition is the full-width letter, so fullToHalf is keyed by the full-width
        // character in every case.
        if (decomposition.size() == 2 && decomposition[0] == u"<wide>" &&
            (code == 0x3000 || inRange(0xFF01, 0xFF5E) || inRange(0xFFE0, 0xFFE6)))
            fullToHalf.insert(char16_t(code), char16_t(decomposition[1].toUInt(nullptr, 16)));
        else if (decomposition.size() == 2 && decomposition[0] == u"<narrow>" && inRange(0xFF61, 0xFF9F))
            fullToHalf.insert(char16_t(decomposition[1].toUInt(nullptr, 16)), char16_t(code));
        else if (!decomposition[0].startsWith(u'<')) {
            QString parts;
            for (const QString& d : decomposition) parts += QChar(char16_t(d.toUInt(nullptr, 16)));
            canonical.insert(char16_t(code), parts);
        }
    }
    // 1 for U+3000, 94 for U+FF01..U+FF5E, 7 for U+FFE0..U+FFE6 and 63 for U+FF61..U+FF9F: every
    // code in those ranges must have given a pair.
    ASSERT_EQ(fullToHalf.size(), 1 + 94 + 7 + 63);

    // The half-width sound marks decompose to the combining marks; Japanese text uses the
    // spacing ゛ and ゜, which map both ways as well.
    QHash<char16_t, char16_t> halfToFull;
    for (auto it = fullToHalf.cbegin(); it != fullToHalf.cend(); ++it) halfToFull.insert(it.value(), it.key());
    // Overwriting here makes ToFullWidth turn ﾞ into ゛, while U+3099 still maps to ﾞ in the half
    // direction.
    halfToFull[0xFF9E] = 0x309B;
    halfToFull[0xFF9F] = 0x309C;
    fullToHalf[0x309B] = 0xFF9E;
    fullToHalf[0x309C] = 0xFF9F;

    QHash<char16_t, QString> voiced;  // ガ -> ｶﾞ
    for (auto it = canonical.cbegin(); it != canonical.cend(); ++it) {
        const QString& parts = it.value();
        // A katakana whose canonical decomposition is a letter and a mark that both have half
        // forms becomes that two-character pair; for example ガ, made of カ and U+3099, gives ｶﾞ.
        if (it.key() >= 0x30A0 && it.key() <= 0x30FF && parts.size() == 2 &&
            fullToHalf.contains(parts[0].unicode()) && fullToHalf.contains(parts[1].unicode()))
            voiced.insert(it.key(), QString(QChar(fullToHalf[parts[0].unicode()])) +
                                        QChar(fullToHalf[parts[1].unicode()]));
    }
    EXPECT_EQ(voiced.size(), 25 + 3);  // the カ..ホ rows, ヴ, ヷ, ヺ

    const QString edge = QStringLiteral("漢");
    // Each character is wrapped in 漢 on both sides, and 漢 is expected to stay unchanged, so
    // trimming or merging with neighbours shows as a mismatch.
    const auto wrapped = [&edge](const QString& s) { return edge + s + edge; };
    for (uint code = 1; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        const char16_t c = char16_t(code);
        const QString one(QChar{c});
        QString half = one;
        if (fullToHalf.contains(c))
            half = QString(QChar(fullToHalf[c]));
        else if (voiced.contains(c))
            half = voiced[c];
        // ASSERT stops at the first wrong code, printed in hex, instead of reporting thousands of
        // failures.
        ASSERT_EQ(ToHalfWidth(wrapped(one)), wrapped(half)) << std::hex << code;
        // Characters with no half-to-full pair must come back unchanged, which also catches
        // conversions of characters outside the tables.
        const QString full = halfToFull.contains(c) ? QString(QChar(halfToFull[c])) : one;
        ASSERT_EQ(ToFullWidth(wrapped(one)), wrapped(full)) << std::hex << code;
    }
    // The voiced pairs must also join back into the single precomposed katakana in the full
    // direction.
    for (auto it = voiced.cbegin(); it != voiced.cend(); ++it)
        EXPECT_EQ(ToFullWidth(it.value()), QString(QChar(it.key()))) << std::hex << int(it.key());
}

}  // namespace
