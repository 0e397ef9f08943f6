/*
 * Checks FormatNumber against a table. Values are rounded to 15 significant digits and trailing
 * zeros and negative zero disappear. Exponent form with a capital E is used from 1E15 upward and
 * below 0.0001.
 */
#include "base/NumberText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberText, FormatNumberShortestForm) {
    struct Case {
        double value;
        QString text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {6, "6"},
        {6.5, "6.5"},
        {-6.5, "-6.5"},
        {10, "10"},
        {0.1, "0.1"},
        {8.25, "8.25"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-0.000012, "-1.2E-5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},  // rounded to 15 digits, as a user would write it
        {99.9999999999999999, "100"},
    };
    // The failure message prints the raw value, so a wrong row can be found.
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

