#include "receipt/Tax.h"

#include <cmath>
#include <limits>

TaxRounding RoundingFromLayout(double value) {
    const double mode = std::trunc(value);
    if (mode == 0) return TaxRounding::Truncate;
    if (mode == 1) return TaxRounding::Up;
    return TaxRounding::Nearest;
}

bool FitsInInt32(qint64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

WholeNumber ReadWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') return {int(magnitude), false};
        const qint64 next = magnitude * 10 + (c.unicode() - u'0');
        if (!FitsInInt32(negative ? -next : next)) return {int(magnitude), false};
        magnitude = next;
        anyDigit = true;
    }
    if (!anyDigit) return {0, false};
    return {int(negative ? -magnitude : magnitude), true};
}

qint64 RoundTax(qint64 numerator, qint64 denominator, TaxRounding mode) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const qint64 quotient = numerator / denominator;  // toward zero
    const qint64 remainder = numerator % denominator;  // sign of the numerator
    switch (mode) {
    case TaxRounding::Truncate:
        return quotient;
    case TaxRounding::Up:
        return remainder > 0 ? quotient + 1 : quotient;
    case TaxRounding::Nearest:
        break;
    }
    const qint64 twice = 2 * (remainder < 0 ? -remainder : remainder);
    const qint64 away = quotient + (remainder < 0 ? -1 : 1);
    if (twice > denominator) return away;
    if (twice == denominator) return quotient % 2 == 0 ? quotient : away;
    return quotient;
}

std::optional<TaxSplit> SplitTax(int amountWithTax, int rate, TaxRounding mode) {
    const qint64 product = qint64(rate) * amountWithTax;
    if (!FitsInInt32(product)) return std::nullopt;
    const qint64 tax = RoundTax(product, qint64(rate) + 100, mode);
    const qint64 rest = amountWithTax - tax;
    if (!FitsInInt32(tax) || !FitsInInt32(rest)) return std::nullopt;
    return TaxSplit{int(rest), int(tax)};
}

std::optional<int> TaxOnAmount(int amountWithoutTax, int rate, TaxRounding mode) {
    const qint64 product = qint64(rate) * amountWithoutTax;
    if (!FitsInInt32(product)) return std::nullopt;
    return int(RoundTax(product, 100, mode));
}
