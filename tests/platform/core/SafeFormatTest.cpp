/*
 * Tests FormatSafe, a printf-style formatter that takes a vector of typed FormatArg values. An
 * accepted format is appended to the output. A refused one leaves the output as it was and reports
 * the reason in the error text, while the form that returns a string throws EFormatError instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SafeFormat.h"

namespace {

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(SafeFormat, FormatsTheAcceptedConversions) {
    // A whole number may feed %f, surplus values are ignored, and %.0f rounds 37.6 up to 38.
    const Case cases[] = {
        {"%d", {42}, "42"},
        {"%3d", {7}, "  7"},
        {"%02d", {5}, "05"},
        {"%-4d|", {5}, "5   |"},
        {"%+d", {5}, "+5"},
        {"%02X", {0xAB}, "AB"},
        {"%x", {255}, "ff"},
        {"%u", {3u}, "3"},
        {"%ld", {123456789012LL}, "123456789012"},
        {"%4.1f", {-3.25}, "-3.2"},
        {"%+5.1f", {1.0}, " +1.0"},
        {"%.0f%%", {37.6}, "38%"},
        {"%.2f", {3}, "3.00"},  // a whole number may feed a float conversion
        {"%g", {0.5}, "0.5"},
        {"%e", {1000.0}, "1.000000e+03"},
        {"%c", {65}, "A"},
        {"%s dB", {"Gain"}, "Gain dB"},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%-5s]", {"ab"}, "[ab   ]"},
        {"[%.2s]", {"abcdef"}, "[ab]"},
        {"no conversion", {}, "no conversion"},
        {"%d%%", {100}, "100%"},
        {"%d %d", {1, 2, 3}, "1 2"},  // surplus values are ignored
    };
    for (const auto& c : cases) {
        // The "<" prefix shows that the result is appended to the string, not assigned over it.
        std::string out = "<";
        std::string error;
        EXPECT_TRUE(FormatSafe(out, c.format, c.args, &error)) << c.format << ": " << error;
        EXPECT_EQ(out, std::string("<") + c.expected) << c.format;
    }
}

TEST(SafeFormat, RefusesWhatItCannotFormatSafely) {
    // Refused outright are %n, %p and a "*" width, along with a value whose type does not suit the
    // conversion and too few values. A format ending in a lone "%" and a width or precision of 999
    // are refused as well.
    const Case cases[] = {
        {"%n", {1}, "not allowed"},
        {"%p", {1}, "not allowed"},
        {"%s", {1}, "needs a text"},
        {"%d", {1.5}, "needs a whole number"},
        {"%f", {"x"}, "needs a number"},
        {"%d %d", {1}, "needs more values"},
        {"100%", {}, "ends inside"},
        {"%999d", {1}, "width too large"},
        {"%.999f", {1.0}, "precision too large"},
        {"%*d", {3, 4}, "not allowed"},
    };
    for (const auto& c : cases) {
        // A refusal must leave "kept" exactly as it was.
        std::string out = "kept";
        std::string error;
        EXPECT_FALSE(FormatSafe(out, c.format, c.args, &error)) << c.format;
        EXPECT_EQ(out, "kept") << c.format;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.format << ": " << error;
    }
}

TEST(SafeFormat, LongTextsComeThroughWhole) {
    std::string text(5000, 'x');
    EXPECT_EQ(FormatSafe("%s!", {text}), text + "!");
    // Width 255 is accepted and honoured in full, unlike 999 above.
    EXPECT_EQ(FormatSafe("%255.3f", {1.0}).size(), 255u);
}

TEST(SafeFormat, ThrowingFormRaisesTheMessage) {
    EXPECT_EQ(FormatSafe("%d dB", {-3}), "-3 dB");
    EXPECT_THROW(FormatSafe("%n", {1}), EFormatError);
}

}  // namespace
