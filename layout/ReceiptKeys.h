#pragma once

#include "layout/LayoutKeys.h"
#include "layout/ReceiptElement.h"

#include <optional>

// Every scalar number key of a receipt layout, "[TEXT]" and "[LINE]" included, in the record's
// order. The free texts and lines have numbered keys of their own ("[TEXT_1-H]", "[LINE_12-X2]").
const NumberKeyTable<ReceiptElement>& ReceiptNumberKeys();

// The most free texts, and the most free lines, that a layout may ask for.
inline constexpr int kMaxLayoutCount = 10000;

// Applies one key line of a receipt layout: the field of its key, the counters for "[TEXT]" and
// "[LINE]", the cover offsets for "[COV-X]" and "[COV-Y]". Unknown keys, and numbered keys whose
// count has not come yet or is smaller, are ignored. A value that cannot be taken changes nothing
// and comes back as the problem to report.
std::optional<QString> ApplyReceiptKey(ReceiptElement& element, LayoutCounters& counters, CoverOffsets& cover,
                                       const QString& key, const QString& value);

// The number keys of free text or free line `entry` (from 1), in the record's order:
// "[TEXT_1-H]", "[TEXT_1-X]", "[TEXT_1-Y]"; "[LINE_1-PEN]" ... "[LINE_1-Y2]".
QStringList FreeTextKeys(int entry);
QStringList FreeLineKeys(int entry);

// The key of a free text's words: "[TEXT_1-STR]".
QString FreeTextWordsKey(int entry);
// The words that a "[TEXT_n-STR]" key fills; nullptr for any other key or an entry the record
// does not have.
QString* FreeTextWordsField(ReceiptElement& element, const QString& key);

// The field that a numbered number key of a free text or line fills ("[TEXT_2-X]" -> TEXT_X[1]);
// nullptr for any other key or an entry the record does not have.
double* NumberedReceiptField(ReceiptElement& element, const QString& key);
