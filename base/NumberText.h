#pragma once

#include <QString>

// A number in its shortest form with "." as decimal separator: 6, 6.5, 0.0001, 1E-5, 1E15.
// Rounded to 15 significant digits; the exponent form only below 0.0001 and from 1E15 on.
QString FormatNumber(double value);
