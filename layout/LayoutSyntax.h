#pragma once

#include <QString>

#include <optional>

// The syntax shared by receipt and delivery-slip layout files: one "[KEY],value // comment" per
// line. Keys are taken exactly as written; values are cut at "//" and trimmed.

struct LayoutLine {
    QString key;    // everything before the first comma, untrimmed; empty without a comma
    QString value;  // after the first comma, comment cut off, blanks trimmed
};

LayoutLine SplitLayoutLine(const QString& line);

// Cuts `text` before its first "//", then trims it.
QString StripComment(const QString& text);

// Removes U+0000..U+0020 and the ideographic space U+3000 from both ends.
QString TrimBlanks(const QString& text);

// The key of a layout field: "ATENA_X1" -> "[ATENA-X1]".
QString LayoutKeyOf(const char* fieldName);

// A layout number: optional sign, digits with an optional "." fraction, optional exponent.
// Nothing for anything else, the empty text and values beyond the range of a double included.
std::optional<double> ParseLayoutNumber(const QString& text);

// Why a value was refused, as the user sees it (the full stop is added when it is shown), with a
// second line on how to write it: "'28mm' は浮動小数点数ではありません\r\n数値は半角の数字で…".
QString NotANumberMessage(const QString& value);

// The farthest a layout number may lie from 0, in millimetres for positions and sizes: far beyond
// any paper, yet near enough that every conversion to dots stays a whole number.
inline constexpr double kFarthestLayoutMm = 100000;
// The problem with a number beyond kFarthestLayoutMm either way; nothing for one within.
std::optional<QString> OutOfRangeProblem(const QString& value, double number);
