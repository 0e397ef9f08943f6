#include "layout/LayoutSyntax.h"

#include <charconv>
#include <cmath>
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
    return QStringLiteral("'%1' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）").arg(value);
}

std::optional<QString> OutOfRangeProblem(const QString& value, double number) {
    if (std::fabs(number) <= kFarthestLayoutMm) return std::nullopt;
    return QStringLiteral("位置または大きさの値 '%1' が範囲を超えています").arg(value);
}
