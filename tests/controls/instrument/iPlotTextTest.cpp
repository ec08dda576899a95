/*
 * Checks how PlotValueText turns a value into text for each TiPlotTextFormat, how it holds up
 * under extreme precision and non-finite input, and how the date-time picture formatter and the
 * calendar helpers behave. Each row of a case table fills a fresh TiPlotTextSetting, so no setting
 * carries over from one row to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/instrument/iPlotText.h"

TEST(PlotValueText, EveryFormatWritesTheExpectedText) {
    struct Case {
        TiPlotTextFormat format;
        int precision;
        TiPrecisionStyle style;
        // span is the range the value is shown against. With ipsSignificantDigits the cases take
        // their decimals from it: -40 over a span of 60 reads -40 at precision 2 and -40.0 at
        // precision 3.
        double value, span;
        // Only iptfDateTime reads the picture. Day 0 is 30 Dec 1899 and the fraction is the time
        // of day, so 2.75 is day 2 at 18:00.
        const char* picture;
        // log marks a logarithmic axis, on which a value of 0 gives Unknown.
        bool log;
        const char* text;
    } const kCases[] = {
        {iptfValue, 2, ipsSignificantDigits, -40, 60, "", false, "-40"},
        {iptfValue, 2, ipsSignificantDigits, 0.25, 0.6, "", false, "0.25"},
        {iptfValue, 3, ipsSignificantDigits, -40, 60, "", false, "-40.0"},
        {iptfValue, 2, ipsFixedDecimalPoints, 1.5, 60, "", false, "1.50"},
        {iptfValue, 3, ipsSignificantDigits, 1000, 999, "", true, "1000"},
        {iptfValue, 3, ipsSignificantDigits, 0.05, 999, "", true, "0.050"},
        {iptfValue, 3, ipsSignificantDigits, 0, 999, "", true, "Unknown"},
        {iptfExponent, 3, ipsSignificantDigits, 3456.7, 100, "", false, "3.46E+003"},
        {iptfExponent, 2, ipsFixedDecimalPoints, -0.00123, 100, "", false, "-1.23E-003"},
        {iptfPrefix, 3, ipsSignificantDigits, 1500, 100, "", false, "1.50K"},
        {iptfPrefix, 3, ipsSignificantDigits, 0.0005, 100, "", false, "0.500m"},
        {iptfPrefix, 3, ipsSignificantDigits, 0, 100, "", false, "0.0"},
        {iptfPrefix, 3, ipsSignificantDigits, 3e-13, 100, "", false, "0.000"},
        {iptfPrefix, 3, ipsSignificantDigits, 2.5e-6, 100, "", false, "0.00250m"},
        {iptfPrefix, 3, ipsSignificantDigits, 2.5e-7, 100, "", false, "0.250?"},
        {iptfPrefix, 3, ipsSignificantDigits, 1e30, 100, "", false, "Unknown"},
        {iptfDateTime, 3, ipsSignificantDigits, 2.75, 1, "Jhh:nn", false, "2 18:00"},
        {iptfDateTime, 3, ipsSignificantDigits, 0.5, 1, "hh:nn:ss", false, "12:00:00"},
        {iptfDateTime, 3, ipsSignificantDigits, 45000.25, 1, "yyyy-mm-dd hh:nn", false,
         "2023-03-15 06:00"},
        {iptfDateTime, 3, ipsSignificantDigits, 1e300, 1, "hh:nn", false, "Error"},
        {iptfPrice32nds, 3, ipsSignificantDigits, 101.515625, 1, "", false, "101.164"},
        {iptfPrice32nds, 3, ipsSignificantDigits, 99.99, 1, "", false, "99.316"},
        // A fraction that rounds to 32/32 carries into the whole part.
        {iptfPrice32nds, 3, ipsSignificantDigits, 0.998, 1, "", false, "1.000"},
        {iptfPrice32nds, 3, ipsSignificantDigits, -101.515625, 1, "", false, "-101.164"},
        {iptfThousands, 3, ipsSignificantDigits, 1234567.891, 100, "", false, "1,234,568"},
        {iptfThousands, 3, ipsSignificantDigits, -1234.5, 1, "", false, "-1,234.50"},
    };
    for (const auto& c : kCases) {
        TiPlotTextSetting s;
        s.Format = c.format;
        s.Precision = c.precision;
        s.PrecisionStyle = c.style;
        s.DateTimeFormat = c.picture;
        // The value and format are streamed so that a failing row names itself.
        EXPECT_EQ(PlotValueText(s, c.value, c.span, c.log), c.text) << c.value << " " << c.format;
    }
}

TEST(PlotValueText, HugePrecisionAndNonFiniteValuesStayBounded) {
    TiPlotTextSetting s;
    // A precision of 100000 fixed decimals comes back with just 20 zeros, so the text stays
    // bounded.
    s.Precision = 100000;
    s.PrecisionStyle = ipsFixedDecimalPoints;
    const std::string text = PlotValueText(s, 1.0, 1, false);
    EXPECT_EQ(text, "1." + std::string(20, '0'));
    // Each of the six formats answers NaN and infinity with Error rather than a number.
    for (auto f :
         {iptfValue, iptfExponent, iptfPrefix, iptfDateTime, iptfPrice32nds, iptfThousands}) {
        s.Format = f;
        EXPECT_EQ(PlotValueText(s, std::numeric_limits<double>::quiet_NaN(), 1, false), "Error");
        EXPECT_EQ(PlotValueText(s, std::numeric_limits<double>::infinity(), 1, false), "Error");
    }
    s.Format = iptfPrice32nds;
    // A finite but huge value is Error for 32nds too, as 1e300 is for a date-time picture.
    EXPECT_EQ(PlotValueText(s, 1e300, 1, false), "Error");
}

TEST(PlotDateTime, PicturesAndCalendarArithmetic) {
    // A picture is only ever read as a picture: printf directives stay plain text.
    EXPECT_EQ(FormatDateTimeText("%x%i hh", 0.25), "%x%i 06");
    // Quoted text is copied without its quotes, and am/pm puts h on a 12-hour clock: 0.75 of a day
    // is 18:00, shown as 6:00 PM.
    EXPECT_EQ(FormatDateTimeText("\"at\" h:mm am/pm", 0.75), "at 6:00 PM");
    EXPECT_EQ(FormatDateTimeText("dd mmm yyyy", 0), "30 Dec 1899");
    int y, m, d;
    // IncMonth clamps the day to the length of the target month: 31 Jan 2024 plus one month is 29
    // Feb, since 2024 is a leap year.
    DecodeDate(IncMonth(EncodeDate(2024, 1, 31), 1), y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2024, 2, 29}));
    // Negative steps cross year ends: 15 months back from March 2024 is December 2022.
    DecodeDate(IncMonth(EncodeDate(2024, 3, 15), -15), y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2022, 12, 15}));
    // EncodeDate throws EiError for a day the month lacks, because 2023 is not a leap year.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EiError);
}
