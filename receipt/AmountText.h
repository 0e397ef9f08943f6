#pragma once

#include <QString>

#include <optional>

// "#,##0": thousands grouped by ",", no decimals, "-" before a negative number.
QString FormatGrouped(qint64 value);

// The receipt amount "#,##0-": grouped and followed by "-"; with the yen mark it begins with
// U+005C, which the Japanese fonts show as the yen sign.
QString FormatReceiptAmount(qint64 value, bool yenMark);

// The amount typed into "金額": width-converted, everything but the ASCII digits dropped
// ("0" when none remain), read as a signed 32-bit number. Throws AppError when the digits
// exceed 2147483647.
int ReadAmountDigits(const QString& text);

// The same, with nothing instead of the failure.
std::optional<int> TryReadAmountDigits(const QString& text);
