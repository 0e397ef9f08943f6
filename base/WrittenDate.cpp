#include "base/WrittenDate.h"

#include "base/TextHelpers.h"

#include <QRegularExpression>

std::optional<WrittenDate> ReadWrittenDate(const QString& text) {
    static const QRegularExpression written(
        QStringLiteral("^(令和)?(\\d{1,4})(?:年|/|-|\\.)(\\d{1,2})(?:月|/|-|\\.)(\\d{1,2})日?$"));
    // As a spreadsheet may leave it.
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString half = ToHalfWidth(text).trimmed();
    QRegularExpressionMatch m = written.match(half);
    const bool spelled = m.hasMatch();
    if (!spelled) m = digits.match(half);
    if (!m.hasMatch()) return std::nullopt;
    const bool reiwa = spelled && m.hasCaptured(1);
    const int first = spelled ? 2 : 1;  // the year's group
    const int year = m.captured(first).toInt();
    if (reiwa && year < 1) return std::nullopt;
    const QDate date(reiwa ? 2018 + year : year, m.captured(first + 1).toInt(), m.captured(first + 2).toInt());
    if (!date.isValid()) return std::nullopt;
    return WrittenDate{date, reiwa};
}
