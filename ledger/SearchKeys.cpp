#include "ledger/SearchKeys.h"

#include "base/TextHelpers.h"

#include <QRegularExpression>

std::optional<QDate> SearchDate(const QString& text) {
    static const QRegularExpression date(QStringLiteral("^(\\d{4})[-/年](\\d{1,2})[-/月](\\d{1,2})日?$"));
    const QRegularExpressionMatch m = date.match(ToHalfWidth(text));
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<qint64> SearchAmount(const QString& text) {
    QString digits = ToHalfWidth(text);
    digits.remove(u',');
    static const QRegularExpression number(QStringLiteral("^\\d{1,15}$"));
    if (!number.match(digits).hasMatch()) return std::nullopt;
    return digits.toLongLong();
}
