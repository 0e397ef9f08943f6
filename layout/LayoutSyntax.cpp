#include "layout/LayoutSyntax.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool IsLayoutBlank(QChar c) { return c.unicode() <= 0x0020 || c.unicode() == 0x3000; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; returns how many there were.
int SkipDigits(const std::string& s, size_t& i) {
    const size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return int(i - start);
}

// Checks the shape of a number; from_chars alone would also take "inf", "nan" and hex forms.
bool HasNumberShape(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = SkipDigits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits += SkipDigits(s, i);
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (SkipDigits(s, i) == 0) return false;
    }
    return i == s.size();
}

}  // namespace

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsLayoutBlank(text[begin])) ++begin;
    while (end > begin && IsLayoutBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

QString StripComment(const QString& text) {
    const qsizetype comment = text.indexOf(QStringLiteral("//"));
    return TrimBlanks(comment < 0 ? text : text.left(comment));
}

LayoutLine SplitLayoutLine(const QString& line) {
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0) return {QString(), StripComment(line)};
    return {line.left(comma), StripComment(line.mid(comma + 1))};
}

QString LayoutKeyOf(const char* fieldName) {
    return u'[' + QString::fromLatin1(fieldName).replace(u'_', u'-') + u']';
}

std::optional<double> ParseLayoutNumber(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return std::nullopt;
    std::string s = text.toStdString();
    if (!HasNumberShape(s)) return std::nullopt;
    // from_chars takes no leading plus; it never depends on the process's locale.
    const size_t start = s[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + start, s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString NotANumberMessage(const QString& value) {
    return QStringLiteral("'%1' は浮動小数点数ではありません").arg(value);
}

QString FormatNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");

    // 15 significant digits in scientific form: "-d.dddddddddddddde+XX".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string scientific = buffer;
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (IsDigit(scientific[i])) digits += scientific[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::stoi(scientific.substr(e + 1));

    std::string text = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text += '.' + digits.substr(1);
        text += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        text += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        text += digits.substr(0, size_t(exponent) + 1) + '.' + digits.substr(size_t(exponent) + 1);
    }
    return QString::fromStdString(text);
}
