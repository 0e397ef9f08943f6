#include "receipt/RegistrationNumber.h"

#include "base/TextHelpers.h"

namespace {

bool AllAsciiDigits(QStringView text) {
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

}  // namespace

int RegistrationCheckDigit(const QString& twelveDigits) {
    int sum = 0;
    for (qsizetype n = 1; n <= twelveDigits.size(); ++n) {
        const int digit = twelveDigits.at(twelveDigits.size() - n).unicode() - u'0';
        sum += digit * (n % 2 == 1 ? 1 : 2);
    }
    return 9 - sum % 9;
}

RegistrationNumberForm CheckRegistrationNumber(const QString& text) {
    const QString number = ToHalfWidth(text);
    const QStringView digits = QStringView(number).mid(1);
    if (number.size() != 14 || number.at(0) != u'T' || !AllAsciiDigits(digits))
        return RegistrationNumberForm::NotTAndThirteenDigits;
    const int checkDigit = digits.at(0).unicode() - u'0';
    return checkDigit == RegistrationCheckDigit(digits.mid(1).toString()) ? RegistrationNumberForm::Valid
                                                                            : RegistrationNumberForm::CheckDigitMismatch;
}
