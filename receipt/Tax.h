#pragma once

#include <QString>

#include <optional>

// Consumption-tax arithmetic on whole yen and whole percent. Every quotient is rounded from
// its exact rational value, so 123 stays 123 and an exact half is recognised as one.

enum class TaxRounding { Truncate, Up, Nearest };

// The rounding mode a layout value selects: Trunc 0 truncates, 1 rounds up, anything else
// rounds to the nearest, halves to the even neighbour.
TaxRounding RoundingFromLayout(double value);

struct WholeNumber {
    int value = 0;
    bool ok = false;
};

// Leading spaces, an optional sign, then digits up to the end, within the signed 32-bit range.
// When the text is not such a number, `value` holds the digits before the offending character
// without sign (0 when there are none).
WholeNumber ReadWholeNumber(const QString& text);

// numerator / denominator rounded by `mode`; denominator must not be 0.
qint64 RoundTax(qint64 numerator, qint64 denominator, TaxRounding mode);

struct TaxSplit {
    int withoutTax = 0;
    int tax = 0;
};

// The tax contained in an amount with tax: rate × amount / (rate + 100), rounded, and the rest.
// Nothing when the product or a result leaves the signed 32-bit range. The rate must not be -100.
std::optional<TaxSplit> SplitTax(int amountWithTax, int rate, TaxRounding mode);

// The tax on an amount without tax: rate × amount / 100, rounded; nothing when the product
// leaves the signed 32-bit range.
std::optional<int> TaxOnAmount(int amountWithoutTax, int rate, TaxRounding mode);

bool FitsInInt32(qint64 value);
