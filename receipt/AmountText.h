#pragma once

#include <QString>

#include <optional>

// "#,##0": thousands grouped by ",", no decimals, "-" before a negative number.
QString FormatGrouped(qint64 value);

// The receipt amount "#,##0-": grouped and followed by "-"; with the yen mark it begins with
// U+005C, which the faces of the system the forms were made for show as the yen sign. Fields
// and saved documents keep U+005C, which other copies of the program read.
QString FormatReceiptAmount(qint64 value, bool yenMark);

// The amount as drawn: U+005C becomes "¥" (U+00A5), since many faces here show it as a backslash.
QString AmountAsDrawn(const QString& amount);

inline const QString kAmountCaption = QStringLiteral("金額");

// The amount typed into "金額": a number as IsNumberFieldText takes one, read by its digits
// ("0" when there are none) as a signed 32-bit number. Throws InputError when the text holds
// anything else ("5万5千", "12.5", "-500"), AppError when the digits exceed 2147483647.
int ReadAmountDigits(const QString& text);

// The same, with nothing instead of either failure.
std::optional<int> TryReadAmountDigits(const QString& text);
