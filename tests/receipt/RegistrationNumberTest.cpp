#include "receipt/RegistrationNumber.h"

#include <gtest/gtest.h>

namespace {

using Form = RegistrationNumberForm;

const QString kAgency = QStringLiteral("T7000012050002");  // the National Tax Agency's own number

}  // namespace

TEST(RegistrationNumber, CheckDigitOfTwelveDigits) {
    EXPECT_EQ(RegistrationCheckDigit(QStringLiteral("000012050002")), 7);
    EXPECT_EQ(RegistrationCheckDigit(QStringLiteral("180301018771")), 1);
    EXPECT_EQ(RegistrationCheckDigit(QStringLiteral("000000000000")), 9);  // a sum that divides by 9
}

TEST(RegistrationNumber, WellFormedNumbersPass) {
    for (const QString& number : {kAgency, QStringLiteral("T1180301018771"), QStringLiteral("T9000000000000"),
                                  QStringLiteral("Ｔ７００００１２０５０００２"), QStringLiteral(" T7000012050002　")})
        EXPECT_EQ(CheckRegistrationNumber(number), Form::Valid) << number.toStdString();
}

TEST(RegistrationNumber, NumbersNotOfTheFormAreToldApart) {
    for (const QString& number :
         {QString(), QStringLiteral("T"), QStringLiteral("7000012050002"), QStringLiteral("T700001205000"),
          QStringLiteral("T70000120500021"), QStringLiteral("t7000012050002"), QStringLiteral("TT7000012050002"),
          QStringLiteral("T 7000012050002"), QStringLiteral("T7000-0120-50002"), QStringLiteral("T700001205000X"),
          QStringLiteral("T７000012050002x")})
        EXPECT_EQ(CheckRegistrationNumber(number), Form::NotTAndThirteenDigits) << number.toStdString();
}

// Every single-digit change fails, except a 0 and a 9 swapped among the twelve lower digits:
// their weights 1 and 2 times 9 leave the sum mod 9 unchanged, so the check digit cannot see it.
TEST(RegistrationNumber, EverySingleDigitChangeFailsButThoseTheCheckCannotSee) {
    int unseen = 0;
    for (qsizetype i = 1; i < kAgency.size(); ++i) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            if (kAgency.at(i) == digit) continue;
            QString changed = kAgency;
            changed[i] = QChar(digit);
            const QChar was = kAgency.at(i);
            const bool swapOfZeroAndNine = i >= 2 && ((was == u'0' && digit == u'9') || (was == u'9' && digit == u'0'));
            EXPECT_EQ(CheckRegistrationNumber(changed), swapOfZeroAndNine ? Form::Valid : Form::CheckDigitMismatch)
                << changed.toStdString();
            unseen += swapOfZeroAndNine;
        }
    }
    EXPECT_EQ(unseen, 8);  // the eight zeros among 000012050002
}
