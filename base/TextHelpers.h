#pragma once

#include <QString>

#include <optional>

// Small text helpers for user input. A character is one UTF-16 code unit.

// Full-width forms to half-width (ideographic space, ASCII variants, yen and the other signs,
// katakana and Japanese punctuation; ガ becomes ｶﾞ), then blanks and control characters
// (U+0000..U+0020) removed from both ends.
QString ToHalfWidth(const QString& text);

// The reverse mapping (ｶﾞ becomes ガ again), then control characters removed from both ends;
// spaces have become U+3000 by then and stay.
QString ToFullWidth(const QString& text);

// The text without its ASCII blanks (tab, the line ends, vertical tab, form feed, space), the
// characters a \s pattern takes: callers make wider blanks half-width first. A plain loop, as
// header names and captions are compared this way for every file opened.
QString WithoutAsciiBlanks(QString text);

// A column's name in a header row as it is compared with the names a reader looks for: without
// blanks, letters and digits of one width, in lower case ("お届け先 住所1", "お届け先住所１" and
// "ｵ届け先住所1" are one; so are "Shipping Zip" and "shipping zip").
QString HeaderKey(const QString& name);

// The ASCII digits of the text in order; "0" when it has none.
QString DigitsOnly(const QString& text);

// Whether a number field's text ("金額", "代引金額", "数量") is a number as such fields take one:
// digits of either width, thousands commas, yen marks ("\", "¥", "￥", "円"), blanks, and one
// "-" at the end, as the receipt amount is written ("\12,345-"). An empty field is one.
bool IsNumberFieldText(const QString& text);

// Stops a preview or print whose number field, named by its caption, holds anything else, with
// an InputError: 「金額」に数字以外の文字があります：5万5千
void RequireNumberFieldText(const QString& caption, const QString& text);

// The part between the first "年" and the first "月" (everything before "月" without "年").
QString MonthFromDateText(const QString& text);

// The part between the first "月" and the first "日" (everything before "日" without "月").
QString DayFromDateText(const QString& text);

// A whole number with optional sign, spaces allowed around it; nothing when the text is not one
// or does not fit an int.
std::optional<int> ParseWholeNumber(const QString& text);
