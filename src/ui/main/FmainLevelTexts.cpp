/*
 * Turns raw control values into the short display strings of the level editors, each formatted
 * through a 64-byte snprintf buffer; delays convert samples at 48 kHz to milliseconds or to metres
 * of sound.
 */
#include "ui/main/FmainLevelTexts.h"

#include <cstdio>

namespace {

template <class... A>
std::string Printf(const char* format, A... args) {
    // A longer result is cut to 63 characters by snprintf.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// Metres that sound travels in one sample at 48 kHz (344 m/s).
constexpr double kMetresPerSample = (1.0 / 48.0) * 344.0 * 0.001;

}  // namespace

std::string FormatPlainText(int v) { return Printf("%d", v); }
std::string FormatLimitText(int v) { return Printf("%3d", v); }
std::string FormatDelayText(int samples) { return Printf("%4.2f", samples / 48.0) + "ms"; }
std::string FormatDistanceText(int samples) {
    return Printf("%4.2f", samples * kMetresPerSample) + "M";
}
std::string FormatDbText(double db) { return Printf(" %+5.1fdB", db); }

std::string FormatKeyShiftText(int p) {
    // p = 3 gives "b2", p = 7 gives "#2".
    if (p < 5) return Printf("b%d", 5 - p);
    if (p == 5) return "Normal";
    return Printf("#%d", p - 5);
}

std::string FormatReverbTimeText(int p) {
    // p = 2 gives 9, shown "0.9ms"; p = 9 gives 100, "10ms"; p = 99 gives 10000, "1.00s".
    const int squared = (p + 1) * (p + 1);
    const float t = static_cast<float>(squared * 0.1);
    if (t < 1) return Printf("0.%dms", squared);
    if (t < 1000) return Printf("%dms", static_cast<int>(t));
    return Printf("%1.2fs", t * 0.001);
}

std::string FormatMsText(int v) { return Printf("%4d", v) + " ms"; }
// The percent sign is written as it stands, never as part of the pattern.
std::string FormatPercentText(int v) { return Printf("%4d", v) + "%"; }
