/*
 * Tests FloatToStrF against a table of values, formats, precisions and digit counts. The table
 * runs twice, the second time under a locale whose decimal separator is a comma. The expected
 * texts are the same both times, so the output does not follow the process locale.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CommaLocale.h"
#include "platform/core/FloatText.h"

namespace {

TEST(FloatToStrF, FormatsAsTheFrameworkDoes) {
    struct Case {
        double v;
        TFloatFormat f;
        int precision, digits;
        const char* text;
    };
    // In ffGeneral the exponent is padded to at least the digit count: 31415.9265 has five integer
    // digits, more than precision 4, so it becomes 3.142E+0004. With digits 2 the exponent -100
    // still shows all three of its digits.
    const Case cases[] = {
        {18, ffGeneral, 5, 4, "18"},
        {-18, ffGeneral, 5, 4, "-18"},
        {0, ffGeneral, 5, 4, "0"},
        {20, ffGeneral, 4, 4, "20"},
        {1, ffGeneral, 4, 4, "1"},
        {0.5, ffGeneral, 4, 4, "0.5"},
        {3.14159265, ffGeneral, 4, 4, "3.142"},
        {314.159265, ffGeneral, 4, 4, "314.2"},
        {3141.59265, ffGeneral, 4, 4, "3142"},
        {31415.9265, ffGeneral, 4, 4, "3.142E+0004"},
        {3.14159265e100, ffGeneral, 4, 4, "3.142E+0100"},
        {3.14159265e-100, ffGeneral, 4, 2, "3.142E-100"},
        {0.00000314, ffGeneral, 4, 0, "3.14E-6"},
        {0.000314, ffGeneral, 4, 0, "0.000314"},
        {1234.5, ffFixed, 4, 2, "1234.50"},
        {1234567.5, ffNumber, 10, 1, "1,234,567.5"},
        {-0.001, ffFixed, 4, 1, "0.0"},
        {1234.5, ffExponent, 3, 2, "1.23E+03"},
    };
    // The same texts whatever the process locale's decimal separator.
    for (bool useComma : {false, true}) {
        // Held in an optional so the comma locale is in force only during the second pass and is
        // undone when the iteration's scope ends.
        std::optional<ScopedCommaLocale> comma;
        if (useComma) {
            comma.emplace();
            ASSERT_TRUE(comma->Active());
        }
        for (const Case& c : cases)
            EXPECT_EQ(FloatToStrF(c.v, c.f, c.precision, c.digits), c.text)
                << c.v << (useComma ? " under a comma locale" : "");
    }
}

}  // namespace
