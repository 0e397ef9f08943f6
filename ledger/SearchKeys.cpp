#include "ledger/SearchKeys.h"

#include "base/TextHelpers.h"
#include "base/WrittenDate.h"

#include <QRegularExpression>

std::optional<QDate> SearchDate(const QString& text) {
    const std::optional<WrittenDate> written = ReadWrittenDate(text);
    return written ? std::optional<QDate>(written->date) : std::nullopt;
}

std::optional<qint64> SearchAmount(const QString& text) {
    QString digits = ToHalfWidth(text);
    digits.remove(u',');
    static const QRegularExpression number(QStringLiteral("^\\d{1,15}$"));
    if (!number.match(digits).hasMatch()) return std::nullopt;
    return digits.toLongLong();
}
