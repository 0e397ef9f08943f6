/*
 * Formats receipt amounts with thousands grouping and a trailing "-", and reads typed amounts back
 * as whole numbers. Either function can be used alone.
 */
#include "receipt/AmountText.h"

#include "base/AppError.h"
#include "base/TextHelpers.h"

QString FormatGrouped(qint64 value) {
    // Grouping works on the digits of the magnitude; the sign is added back at the end.
    const QString digits = QString::number(value < 0 ? -value : value);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that leaves a multiple of three digits: "1234567" becomes
        // "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u',';
        grouped += digits.at(i);
    }
    return value < 0 ? u'-' + grouped : grouped;
}

QString FormatReceiptAmount(qint64 value, bool yenMark) {
    // For example, 55000 with the yen mark gives "\55,000-".
    return (yenMark ? QStringLiteral("\\") : QString()) + FormatGrouped(value) + u'-';
}

std::optional<int> TryReadAmountDigits(const QString& text) {
    if (!IsNumberFieldText(text)) return std::nullopt;
    bool ok = false;
    // Digits that overflow int make toInt fail, which gives nullopt.
    const int value = DigitsOnly(ToHalfWidth(text)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int ReadAmountDigits(const QString& text) {
    RequireNumberFieldText(kAmountCaption, text);
    const std::optional<int> value = TryReadAmountDigits(text);
    if (!value) throw AppError(QStringLiteral("'%1' は正しい整数値ではありません").arg(DigitsOnly(ToHalfWidth(text))));
    return *value;
}

QString AmountAsDrawn(const QString& amount) {
    QString drawn = amount;
    return drawn.replace(u'\\', QChar(0x00A5));
}
