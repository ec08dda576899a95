/*
 * Checks the conversions between frequency, gain and Q values and their integer steps, positions
 * and display texts, including the edge cases. Frequency steps are geometric: step 170 is 1000 Hz
 * and every 30 steps double the frequency, so step 140 is 500 Hz and step 200 is 2000 Hz; a
 * position is a step counted from 170. Gain steps are tenths of a decibel with step 120 at 0 dB,
 * and Q steps index QTable from 0.4 at step 0 to 128 at step 100. Round-trip tests walk each whole
 * range, case tables pin the rounding at its boundaries, and the last tests cover a decimal-comma
 * locale and zero, negative and non-finite inputs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "link/Lscales.h"
#include "link/Ltables.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reads a band table's frequency text back the way the table's entry does: the number, in
// kilohertz when the text ends in "KHz".
int TypeBackBandFreqText(const std::string& text) {
    // The unit is three characters for "KHz" and two for "Hz", so "2.52KHz" leaves "2.52" with
    // unit flag 1 and "435.3Hz" leaves "435.3" with flag 0.
    bool kHz = text.ends_with("KHz");
    std::string number = text.substr(0, text.size() - (kHz ? 3 : 2));
    double value = 0;
    // from_chars ignores the C locale and leaves value at 0 when nothing parses, so a malformed
    // text falls to whatever FreqValueToStep makes of 0.
    std::from_chars(number.data(), number.data() + number.size(), value);
    return FreqValueToStep(value, kHz ? 1 : 0);
}

}  // namespace

// Each step's float frequency must lead back to the same step through every entry: plain hertz,
// typed hertz, typed kilohertz, position and the band table's rounded text.
TEST(ValueScales, EveryFrequencyStepRoundTripsThroughItsFrequency) {
    for (int s = kFreqStepMin; s <= kFreqStepMax; ++s) {
        float hz = FreqStepToValue(s);
        EXPECT_EQ(FreqToStep(hz), s);
        EXPECT_EQ(FreqValueToStep(hz, 0), s);
        EXPECT_EQ(FreqValueToStep(hz * 0.001, 1), s);
        // FreqToPosition(1000) is 0 while FreqToStep(1000) is 170, so a position is always the
        // step minus 170.
        EXPECT_EQ(FreqToPosition(hz), s - kFreqStepOneKHz);
        EXPECT_EQ(FreqToPosition(PositionToFreq(s - kFreqStepOneKHz)), s - kFreqStepOneKHz);
        // The band text is rounded (step 134 prints "435.3Hz"), so this shows the printed digits
        // are always enough to find the step again.
        EXPECT_EQ(TypeBackBandFreqText(FormatBandFreqText(hz)), s) << FormatBandFreqText(hz);
    }
}

// Step 155, for example, is +3.5 dB and position 35; PositionToGain must give the very same double
// as StepToGain.
TEST(ValueScales, EveryGainStepRoundTripsThroughItsGain) {
    for (int s = kGainStepMin; s <= kGainStepMax; ++s) {
        double dB = StepToGain(s);
        EXPECT_EQ(GainToStep(dB), s);
        EXPECT_EQ(GainToPosition(dB), s - kGainStepZero);
        EXPECT_EQ(GainToPosition(PositionToGain(s - kGainStepZero)), s - kGainStepZero);
        EXPECT_EQ(PositionToGain(s - kGainStepZero), dB);
    }
}

// Both the table value and QStepToValue's copy of it must map back through QToStep's formula to
// their own index.
TEST(ValueScales, EveryQStepRoundTripsThroughTheTable) {
    for (int s = kQStepMin; s <= kQStepMax; ++s) {
        EXPECT_EQ(QToStep(QTable[static_cast<size_t>(s)]), s) << QTable[static_cast<size_t>(s)];
        EXPECT_EQ(QToStep(QStepToValue(s)), s);
    }
}

// Step 171 is 1000 · 2^(1/30) ≈ 1023.374 Hz, one step above 1 kHz; the expected values are the
// exact floats produced.
TEST(ValueScales, FrequencyOfAStep) {
    struct Case {
        int step;
        float hz;
    };
    const Case kCases[] = {
        {0, 19.68626594543457f}, {87, 146.9434814453125f}, {118, 300.7562561035156f},
        {140, 500.0f},           {170, 1000.0f},           {171, 1023.3739013671875f},
        {300, 20158.736328125f}};
    for (const Case& c : kCases) EXPECT_EQ(FreqStepToValue(c.step), c.hz) << c.step;
    // No range check: the scale simply goes on.
    EXPECT_FLOAT_EQ(FreqStepToValue(200), 2000.0f);
    // Step -30 is one doubling below step 0: 19.686 / 2 ≈ 9.843 Hz.
    EXPECT_NEAR(FreqStepToValue(-30), 9.8431f, 1e-4);
    EXPECT_EQ(PositionToFreq(0), 1000.0);
    EXPECT_NEAR(PositionToFreq(30), 2000.0, 1e-9);
}

// The step is 170 + 30 · log2(hz / 1000): 300.8 Hz gives about 117.99, hence 118; 20390 Hz gives
// about 300.49 and stays on 300, while 20400 Hz gives about 300.52 and moves to 301.
TEST(ValueScales, StepOfAFrequency) {
    struct Case {
        double hz;
        int step;
    };
    const Case kCases[] = {{19.7, 0},    {20, 1},      {300.8, 118}, {500, 140},  {1000, 170},
                           {20160, 300}, {48000, 338}, {20390, 300}, {20400, 301}};
    for (const Case& c : kCases) EXPECT_EQ(FreqToStep(c.hz), c.step) << c.hz;
    // Below the scale the step is truncated, not clamped.
    EXPECT_LT(FreqToStep(5), 0);
    EXPECT_EQ(FreqToStep(19.5), 0);   // a = -0.41 truncates toward zero
    EXPECT_EQ(FreqToStep(19.0), -1);  // a = -1.54 is not rounded
}

// FreqValueToStep clamps to the scale: 5 Hz gives 0 and 30000 Hz gives 300. 440 Hz lands at about
// 134.47, hence 134; 2.5 kHz at about 209.66, hence 210.
TEST(ValueScales, StepOfATypedFrequencyIsClampedToTheScale) {
    struct Case {
        double value;
        int kHz;
        int step;
    };
    const Case kCases[] = {{5, 0, 0},      {30000, 0, 300}, {20000, 0, 300}, {20.16, 1, 300},
                           {1.02, 1, 171}, {1, 1, 170},     {1000, 0, 170},  {440, 0, 134},
                           {2.5, 1, 210},  {0.5, 1, 140}};
    for (const Case& c : kCases)
        EXPECT_EQ(FreqValueToStep(c.value, c.kHz), c.step) << c.value << " " << c.kHz;
    // Step 134 prints as 435.3 Hz, not the typed 440, because the typed value was snapped to a
    // step.
    EXPECT_EQ(FormatBandFreqText(FreqStepToValue(134)), "435.3Hz");
    EXPECT_EQ(FormatBandFreqText(FreqStepToValue(210)), "2.52KHz");
}

// The position t is first written with the band table's precision, two decimals below 10, one
// below 100 and whole numbers from 100, and only a first decimal of 6 or more moves it to the next
// whole position. So 12.54 (written 12.5) stays 12, while 12.56 (written 12.6) becomes 13.
TEST(ValueScales, FrequencyPositionRoundsAsTheBandTablesDo) {
    struct Case {
        double hz;
        int position;
    };
    const Case kCases[] = {
        {300.8, -52},  // t = -51.99, written -52.0
        {1000, 0},
        {1023.3739, 1},
        // t = 0.55 and 0.6: a first decimal of 5 keeps the position, 6 moves it on.
        {1000 * std::pow(kFreqStepRatio, 0.55), 0},
        {1000 * std::pow(kFreqStepRatio, 0.6), 1},
        {1000 * std::pow(kFreqStepRatio, -0.6), -1},
        {1000 * std::pow(kFreqStepRatio, -0.55), 0},
        // Two decimals below 10: 0.596 is written 0.60.
        {1000 * std::pow(kFreqStepRatio, 0.596), 1},
        // One decimal from 10: 12.56 is written 12.6, 12.54 as 12.5.
        {1000 * std::pow(kFreqStepRatio, 12.56), 13},
        {1000 * std::pow(kFreqStepRatio, 12.54), 12},
        // Whole numbers from 100: 100.5 is written 101 (halves away from zero).
        {1000 * std::pow(kFreqStepRatio, 100.5), 101},
        {1000 * std::pow(kFreqStepRatio, -100.5), -101},
        {1000 * std::pow(kFreqStepRatio, 100.4), 100},
    };
    for (const Case& c : kCases) EXPECT_EQ(FreqToPosition(c.hz), c.position) << c.hz;
}

// Gain is counted in tenths and cut toward zero: -0.35 dB is -3.5 tenths, cut to -3, giving step
// 117; 0.09 dB is 0.9 tenths, cut to 0, giving 120. There is no clamp: 13 dB gives 250, past step
// 240 at +12 dB.
TEST(ValueScales, GainStepTruncatesTowardZero) {
    struct Case {
        double dB;
        int step;
    };
    const Case kCases[] = {{0, 120},    {-12, 0},     {12, 240},   {-0.35, 117},
                           {0.3, 123},  {-0.25, 118}, {0.25, 122}, {-0.1, 119},
                           {0.09, 120}, {-0.09, 120}, {13, 250},   {-13, -10}};
    for (const Case& c : kCases) EXPECT_EQ(GainToStep(c.dB), c.step) << c.dB;
    // 34.5 tenths is cut to 34, and -34.5 to -34.
    EXPECT_EQ(GainToPosition(3.45), 34);
    EXPECT_EQ(GainToPosition(-3.45), -34);
    EXPECT_DOUBLE_EQ(StepToGain(120), 0.0);
    EXPECT_DOUBLE_EQ(StepToGain(0), -12.0);
    EXPECT_DOUBLE_EQ(StepToGain(240), 12.0);
    // Exact equality: the step must come back as the same double a user typing 0.3 gets.
    EXPECT_EQ(StepToGain(123), 0.3);  // the double nearest 0.3, as typed
    EXPECT_EQ(PositionToGain(-7), -0.7);
}

// With b = ln(128 / Q) / ln(1.0596), the step is 100 - b rounded half up: Q 1.3 gives b ≈ 79.28,
// so 20.72 and step 21; Q 1.28 gives b ≈ 79.55, so 20.45 and step 20.
TEST(ValueScales, QStepRoundsHalfUp) {
    struct Case {
        double q;
        int step;
    };
    const Case kCases[] = {{128, 100}, {0.4, 0},   {1.0, 16}, {1.3, 21},  {1.28, 20},
                           {1.32, 21}, {0.71, 10}, {3.0, 35}, {1.26, 20}, {2.0, 28}};
    for (const Case& c : kCases) EXPECT_EQ(QToStep(c.q), c.step) << c.q;
    // Not clamped: callers clamp first.
    EXPECT_GE(QToStep(200), 100);
    EXPECT_LT(QToStep(0.3), 0);
}

// Q 135.7 gives b ≈ -1.01 and step 101; Q 135.6 gives b ≈ -0.997 and stays on 100; Q 200 gives b ≈
// -7.71 and step 107.
TEST(ValueScales, QAbove128CountsWholeStepsBeyond100) {
    struct Case {
        double q;
        int step;
    };
    // b = ln(128 / Q) / ln(1.0596) is below zero here: (-1, 0) up to Q 135.6 stays on 100,
    // including the fractions from -0.5 on that a plain round-up would take to 99.
    const Case kCases[] = {{128.5, 100}, {131, 100},   {131.8, 100}, {132, 100}, {134, 100},
                           {135, 100},   {135.6, 100}, {135.7, 101}, {136, 101}, {139.7, 101},
                           {140, 101},   {143, 101},   {144, 102},   {200, 107}};
    for (const Case& c : kCases) EXPECT_EQ(QToStep(c.q), c.step) << c.q;
}

// Q runs from 0.301 to 200.0 in steps of 0.001. The step may stay or rise by one but never fall or
// jump, and this holds across the change of rule at Q 128.
TEST(ValueScales, QStepNeverFallsAsQRises) {
    int previous = QToStep(0.3);
    for (int i = 1; i <= 199700; ++i) {
        double q = 0.3 + i * 0.001;
        int step = QToStep(q);
        ASSERT_GE(step, previous) << q;
        ASSERT_LE(step, previous + 1) << q;
        previous = step;
    }
    EXPECT_EQ(previous, QToStep(200));
}

TEST(ValueScales, QOfAStep) {
    // These exact comparisons read QTable's ends and step 21 directly.
    EXPECT_EQ(QStepToValue(0), 0.4);
    EXPECT_EQ(QStepToValue(100), 128.0);
    EXPECT_EQ(QStepToValue(21), 1.3);
    // An index outside the table takes its nearest end instead of reading past it.
    EXPECT_EQ(QStepToValue(-1), 0.4);
    EXPECT_EQ(QStepToValue(101), 128.0);
    EXPECT_EQ(QStepToValue(1 << 30), 128.0);
}

// StepToQ derives Q geometrically rather than reading QTable, so step 50 gives 7.15 where the
// table holds 7.1. It uses only the low byte of the step, so 306 (0x132) acts as 50.
TEST(ValueScales, GeometricQOfAStepIsRoundedToTwoDecimals) {
    struct Case {
        int step;
        double q;
    };
    const Case kCases[] = {{100, 128.0}, {99, 120.82}, {50, 7.15},
                           {16, 1.01},   {0, 0.40},    {256 + 50, 7.15}};  // low byte only
    for (const Case& c : kCases) EXPECT_EQ(StepToQ(c.step), c.q) << c.step;
}

// FormatFreqText pads to seven characters and gives one decimal in hertz below 1000 Hz, then
// kilohertz with two decimals; the band variant has no padding.
TEST(ValueScales, DisplayTexts) {
    struct Case {
        double value;
        const char* text;
    };
    const Case kFreq[] = {{19.686, " 19.7Hz"},  {FreqStepToValue(0), " 19.7Hz"},
                          {999.9, " 999.9Hz"},  {500, " 500.0Hz"},
                          {5, "  5.0Hz"},       {1000, "1.00KHz"},
                          {20158.7, "20.16KHz"}};
    for (const Case& c : kFreq) EXPECT_EQ(FormatFreqText(c.value), c.text) << c.value;
    const Case kBandFreq[] = {
        {19.7, "19.7Hz"}, {977.2, "977.2Hz"}, {1000, "1.00KHz"}, {20158.7, "20.16KHz"}};
    for (const Case& c : kBandFreq) EXPECT_EQ(FormatBandFreqText(c.value), c.text) << c.value;

    // The fewest digits that show the number, up to 15 significant; never "-0".
    const Case kBandGain[] = {{-3.5, "-3.5dB"},
                              {0, "0dB"},
                              {-0.0, "0dB"},
                              {12, "12dB"},
                              {0.3, "0.3dB"},
                              {PositionToGain(-117), "-11.7dB"},
                              {1.0 / 3, "0.333333333333333dB"}};
    for (const Case& c : kBandGain) EXPECT_EQ(FormatBandGainText(c.value), c.text) << c.value;

    struct StepCase {
        int step;
        const char* text;
    };
    // FormatGainText always shows a sign and one decimal, even "+0.0dB" for step 120.
    const StepCase kGain[] = {
        {120, "+0.0dB"}, {119, "-0.1dB"}, {0, "-12.0dB"}, {240, "+12.0dB"}, {155, "+3.5dB"}};
    for (const StepCase& c : kGain) EXPECT_EQ(FormatGainText(c.step), c.text) << c.step;
    // FormatQText prints two decimals of the table value, taking the nearest table end for a step
    // outside 0..100.
    const StepCase kQ[] = {
        {0, "0.40"}, {20, "1.26"}, {100, "128.00"}, {-5, "0.40"}, {500, "128.00"}};
    for (const StepCase& c : kQ) EXPECT_EQ(FormatQText(c.step), c.text) << c.step;
}

// The GUI toolkit switches the C library to the user's locale; the texts must keep their
// decimal point regardless. A German locale is compiled into a temporary folder when the
// machine has none installed.
class CommaLocale {
  public:
    // The locale name is copied at once, because a later setlocale call may overwrite the string
    // the returned pointer names.
    CommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
        // The process id in the folder name keeps test processes running at the same time apart.
        dir_ =
            std::filesystem::temp_directory_path() / ("rv350-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The single quotes keep the path one shell word; the tool's output is discarded.
        std::string cmd =
            "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // If compiling fails, the numeric locale stays as it was, Active reports false and the
        // test skips.
        if (std::system(cmd.c_str()) != 0) return;
        ::setenv("LOCPATH", dir_.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale() {
        // The locale is restored before the folder it may come from is removed.
        std::setlocale(LC_NUMERIC, previous_.c_str());
        if (!dir_.empty()) {
            ::unsetenv("LOCPATH");
            std::error_code ec;
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::filesystem::remove_all(dir_, ec);
        }
    }
    // This checks the decimal point actually in effect, whichever way the constructor got there.
    bool Active() const { return std::localeconv()->decimal_point[0] == ','; }

  private:
    std::string previous_;
    std::filesystem::path dir_;
};

// Every formatting and parsing helper must give the same results under a decimal comma as in the
// plain-locale tests above.
TEST(ValueScales, TextsIgnoreTheNumericLocale) {
    CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_EQ(FormatFreqText(1000), "1.00KHz");
    EXPECT_EQ(FormatFreqText(19.686), " 19.7Hz");
    EXPECT_EQ(FormatGainText(119), "-0.1dB");
    EXPECT_EQ(FormatQText(20), "1.26");
    EXPECT_EQ(FormatBandGainText(-3.5), "-3.5dB");
    EXPECT_EQ(StepToQ(99), 120.82);
    EXPECT_EQ(QToStep(1.3), 21);
    EXPECT_EQ(FreqToPosition(300.8), -52);
}

// Arguments without a logarithm count as the lowest step; nothing non-finite is ever cast.
TEST(ValueScales, ZeroNegativeAndNonFiniteArgumentsGiveTheLowestStep) {
    // Each of these must give the lowest step, whether or not the function clamps.
    for (double bad : {0.0, -0.0, -5.0, -kInf, kNaN}) {
        EXPECT_EQ(FreqToStep(bad), kFreqStepMin) << bad;
        EXPECT_EQ(FreqValueToStep(bad, 0), kFreqStepMin) << bad;
        EXPECT_EQ(FreqValueToStep(bad, 1), kFreqStepMin) << bad;
        EXPECT_EQ(FreqToPosition(bad), kFreqStepMin - kFreqStepOneKHz) << bad;
        EXPECT_EQ(QToStep(bad), kQStepMin) << bad;
    }
    // The top of the scale: an infinite frequency is as high as the largest one.
    EXPECT_EQ(FreqToStep(kInf), FreqToStep(std::numeric_limits<double>::max()));
    EXPECT_GT(FreqToStep(kInf), 30000);
    EXPECT_EQ(FreqValueToStep(kInf, 0), kFreqStepMax);
    EXPECT_EQ(FreqValueToStep(1e308, 1), kFreqStepMax);  // overflows to infinity in kHz
    EXPECT_GT(FreqToPosition(kInf), 30000);
    EXPECT_GE(QToStep(kInf), 100);
    // The tiniest positive values stay on their (very low) side of the scale.
    double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_LT(FreqToStep(tiny), -30000);
    EXPECT_EQ(FreqValueToStep(tiny, 0), kFreqStepMin);
    EXPECT_LT(FreqToPosition(tiny), -30000);
    EXPECT_LT(QToStep(tiny), -12000);
}

// A NaN gain lands on the 0 dB step, and infinities land past the ends exactly as ±1e300 do.
TEST(ValueScales, NonFiniteGainsNeverReachACast) {
    EXPECT_EQ(GainToStep(kNaN), kGainStepZero);
    EXPECT_EQ(GainToPosition(kNaN), 0);
    EXPECT_GT(GainToStep(kInf), kGainStepMax);
    EXPECT_LT(GainToStep(-kInf), kGainStepMin);
    EXPECT_EQ(GainToStep(1e300), GainToStep(kInf));
    EXPECT_EQ(GainToPosition(-1e300), GainToPosition(-kInf));
}
