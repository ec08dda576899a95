// The level-side display texts.

#include <gtest/gtest.h>

#include "ui/main/FmainLevelTexts.h"

namespace {

TEST(FmainLevelTexts, TextsOfEachRule) {
    struct Case {
        std::string got;
        const char* want;
    };
    // Worked readings: 4800 delay steps read 100.00ms, so one step is 1/48 ms and rounds to
    // 0.02ms; key shift 5 is Normal, with b5..b1 below it and #5 at 10; dB texts always carry a
    // sign and one decimal, padded to eight characters.
    const Case kCases[] = {
        {FormatLimitText(50), " 50"},        {FormatPlainText(7), "7"},
        {FormatDelayText(4800), "100.00ms"}, {FormatDistanceText(4800), "34.40M"},
        {FormatDelayText(1), "0.02ms"},      {FormatDistanceText(1), "0.01M"},
        {FormatDbText(-12.5), " -12.5dB"},   {FormatDbText(0), "  +0.0dB"},
        {FormatDbText(20), " +20.0dB"},      {FormatKeyShiftText(0), "b5"},
        {FormatKeyShiftText(4), "b1"},       {FormatKeyShiftText(5), "Normal"},
        {FormatKeyShiftText(10), "#5"},      {FormatReverbTimeText(0), "0.1ms"},
        {FormatReverbTimeText(1), "0.4ms"},  {FormatReverbTimeText(2), "0.9ms"},
        {FormatReverbTimeText(3), "1ms"},    {FormatReverbTimeText(93), "883ms"},
        {FormatReverbTimeText(99), "1.00s"}, {FormatReverbTimeText(199), "4.00s"},
        {FormatMsText(5), "   5 ms"},        {FormatPercentText(42), "  42%"},
        {FormatPercentText(100), " 100%"},
    };
    // EXPECT_EQ compares the std::string with the C string by content, so a failing row prints
    // both texts.
    for (const Case& c : kCases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
