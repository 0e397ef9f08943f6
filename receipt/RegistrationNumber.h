#pragma once

#include <QString>

// The form of an invoice registration number: "T" and 13 digits, the first of which is the
// check digit of the other twelve. Full-width input is read as half-width.
enum class RegistrationNumberForm { Valid, NotTAndThirteenDigits, CheckDigitMismatch };

RegistrationNumberForm CheckRegistrationNumber(const QString& text);

// The check digit of twelve digits: 9 - (sum of Pn x Qn mod 9), Pn the n-th digit from the
// lowest, Qn 1 at odd and 2 at even n.
int RegistrationCheckDigit(const QString& twelveDigits);
