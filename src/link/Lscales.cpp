#include "link/Lscales.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "link/Ltables.h"

// Texts are written and read with std::to_chars / std::from_chars: they always use "." as the
// decimal point, whatever locale the GUI toolkit has switched the C library to.

static constexpr double kMaxDouble = std::numeric_limits<double>::max();
static constexpr double kMinNormal = std::numeric_limits<double>::min();
// Every finite double handed to a cast is first held inside this range, so a cast never
// overflows; real values stay far inside it.
static constexpr double kCastLimit = 1e9;
static constexpr double kQBase = 1.0596;
static constexpr double kStepToQBase = 1.0594;

static int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kCastLimit, kCastLimit));
}

// A positive argument of a logarithm, with +infinity taken as the largest double.
static double FinitePositive(double v) { return std::min(v, kMaxDouble); }

// Frequency steps above 1000 Hz: ln(hz / 1000) / ln(r), the fractional step before rounding.
static double StepsFromOneKHz(double hz) {
    return std::log(FinitePositive(hz) * 0.001) / std::log(kFreqStepRatio);
}

static std::string Fixed(double v, int decimals, int width = 0) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string s(buf, res.ptr);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

// The integer part and the first decimal of a number as a decimal text shows it.
struct DecimalDigits {
    int64_t whole = 0;  // magnitude of the integer part
    int firstDecimal = 0;
    bool negative = false;
};

// `v` written with `significant` significant digits in plain (not exponent) notation.
static DecimalDigits SignificantDigits(double v, int significant) {
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    DecimalDigits d;
    d.negative = !text.empty() && text.front() == '-';
    if (d.negative) text.remove_prefix(1);
    std::string digits;
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // Digit k of `digits` stands for 10^(exponent - k).
    for (int k = 0; k <= exponent && k < static_cast<int>(digits.size()); ++k)
        d.whole = d.whole * 10 + (digits[static_cast<size_t>(k)] - '0');
    for (int k = static_cast<int>(digits.size()); k <= exponent; ++k) d.whole *= 10;
    int first = exponent + 1;
    if (first >= 0 && first < static_cast<int>(digits.size()))
        d.firstDecimal = digits[static_cast<size_t>(first)] - '0';
    return d;
}

// `v` rounded to `decimals` decimals, exact halves away from zero, from its exact decimal value.
static DecimalDigits RoundedHalfAway(double v, int decimals) {
    DecimalDigits d;
    d.negative = v < 0;
    // A double below 1e9 has a finite decimal expansion; 60 digits reach past every place that
    // can decide a rounding to two decimals.
    std::string text = Fixed(std::fabs(v), 60);
    size_t point = text.find('.');
    int64_t scaled = 0;
    for (size_t i = 0; i < point; ++i) scaled = scaled * 10 + (text[i] - '0');
    for (int k = 1; k <= decimals; ++k)
        scaled = scaled * 10 + (text[point + static_cast<size_t>(k)] - '0');
    if (text[point + static_cast<size_t>(decimals) + 1] >= '5') ++scaled;
    int64_t unit = 1;
    for (int k = 0; k < decimals; ++k) unit *= 10;
    d.whole = scaled / unit;
    d.firstDecimal = decimals > 0 ? static_cast<int>((scaled / (unit / 10)) % 10) : 0;
    return d;
}

float FreqStepToValue(int step) {
    double e = static_cast<double>(step) - kFreqStepOneKHz;
    return static_cast<float>(std::pow(kFreqStepRatio, e) * 1000.0);
}

int FreqToStep(double hz) {
    if (!(hz > 0)) return kFreqStepMin;
    double a = std::clamp(StepsFromOneKHz(hz) + kFreqStepOneKHz, -kCastLimit, kCastLimit);
    int s = TruncToInt(a);
    return a - s > 0.5 ? s + 1 : s;
}

int FreqValueToStep(double value, int kHz) {
    if (kHz != 0) value *= 1000.0;
    if (!(value > 0)) return kFreqStepMin;
    float x = static_cast<float>(std::log(FinitePositive(value) * 0.001));
    float y = static_cast<float>(std::log(kFreqStepRatio));
    // The quotient and the offset are formed in extended precision and rounded once to single.
    float a = static_cast<float>(static_cast<long double>(x) / y + kFreqStepOneKHz);
    a = std::clamp(a, -1.0f, static_cast<float>(kFreqStepMax + 2));
    int s = static_cast<int>(a);
    if (a - static_cast<float>(s) > 0.5f) ++s;
    return std::clamp(s, kFreqStepMin, kFreqStepMax);
}

int FreqToPosition(double hz) {
    if (!(hz > 0)) return kFreqStepMin - kFreqStepOneKHz;
    double t = std::clamp(StepsFromOneKHz(hz), -kCastLimit, kCastLimit);
    // Three significant digits, at most two decimals.
    double magnitude = std::fabs(t);
    int decimals = magnitude < 10 ? 2 : magnitude < 100 ? 1 : 0;
    DecimalDigits u = RoundedHalfAway(t, decimals);
    // Only a first decimal above 5 moves the position on; 5 itself does not.
    int64_t position = u.whole + (u.firstDecimal >= 6 ? 1 : 0);
    return static_cast<int>(u.negative ? -position : position);
}

double PositionToFreq(int position) { return 1000.0 * std::pow(kFreqStepRatio, position); }

int GainToPosition(double dB) {
    if (std::isnan(dB)) return 0;
    return TruncToInt(dB * 10.0);
}

int GainToStep(double dB) { return GainToPosition(dB) + kGainStepZero; }

double PositionToGain(int position) {
    // A tenth held in extended precision, so a whole number of tenths ends on the double
    // nearest to it, from which GainToPosition reads the same tenths back.
    return static_cast<double>(static_cast<long double>(position) * 0.1L);
}

double StepToGain(int step) {
    return static_cast<double>((static_cast<long double>(step) - kGainStepZero) * 0.1L);
}

int QToStep(double q) {
    if (!(q > 0)) return kQStepMin;
    double ratio = std::clamp(128.0 / q, kMinNormal, kMaxDouble);
    double b = std::log(ratio) / std::log(kQBase);
    // Rounded half up as the number reads with 15 significant digits, so that a quotient that
    // misses a half or a whole number only in its last bits rounds as its text does.
    DecimalDigits d = SignificantDigits(b, 15);
    if (!d.negative) {
        int64_t steps = d.whole + (d.firstDecimal >= 5 ? 1 : 0);
        return static_cast<int>(kQStepMax - steps);
    }
    // A Q above 128 gives a b below zero, whose fraction is dropped: b in (-1, 0) stays on step
    // 100, and each whole factor of 1.0596 above 128 adds one step. Adding the round-up to a b
    // below -1 as well would send the step back down (Q 140 to 100 after Q 136 on 101).
    return static_cast<int>(kQStepMax + d.whole);
}

double QStepToValue(int step) {
    return QTable[static_cast<size_t>(std::clamp(step, kQStepMin, kQStepMax))];
}

double StepToQ(int step) {
    int b = step & 0xFF;
    double q = 128.0 / std::pow(kStepToQBase, 100 - b);
    std::string text = Fixed(q, 2);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string FormatFreqText(double hz) {
    if (hz >= 1000) return Fixed(hz * 0.001, 2, 4) + "KHz";
    return " " + Fixed(hz, 1, 4) + "Hz";
}

std::string FormatBandFreqText(double hz) {
    if (hz >= 1000) return Fixed(hz * 0.001, 2, 4) + "KHz";
    return Fixed(hz, 1, 4) + "Hz";
}

std::string FormatBandGainText(double dB) {
    if (dB == 0) dB = 0;  // no "-0dB"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, dB, std::chars_format::general, 15);
    return std::string(buf, res.ptr) + "dB";
}

std::string FormatGainText(int step) {
    double dB = (static_cast<double>(step) - kGainStepZero) * 0.1;
    if (step >= kGainStepZero) return "+" + Fixed(dB, 1, 3) + "dB";
    return Fixed(dB, 1, 4) + "dB";
}

std::string FormatQText(int step) { return Fixed(QStepToValue(step), 2, 3); }
