#pragma once

#include "base/TextDocument.h"

#include <QString>

// Changes values of a layout file in place: only the value of the key's line is replaced, its
// comment, the other lines, unknown keys, the encoding and the line ends stay as they were.

// The line of `key`: the last one, since the loader applies lines in order and the last wins;
// -1 when the file has none.
int FindLayoutKeyLine(const TextDocument& document, const QString& key);

// The value of `key` as the loader takes it; empty when the file has none.
QString LayoutValue(const TextDocument& document, const QString& key);

// `line` with its value replaced by `value`. Blanks around the value stay; a comment after it
// keeps its column while the blanks before it allow.
QString WithLayoutValue(const QString& line, const QString& value);

// Sets the value of `key`: in its line, or in a new line "key,value" at the end.
void SetLayoutValue(TextDocument& document, const QString& key, const QString& value);

// A layout number as a person writes it: rounded to a hundredth of a millimetre (a dot at 180 dpi
// is 0.14 mm), no trailing
// zeros, "." before the fraction ("28.1", "6", "-0.5").
QString LayoutNumberText(double value);
