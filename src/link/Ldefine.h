#pragma once
// Constants every unit of the program shares: the program's title and version, the unit's
// default network address, the compressor ratios, the EQ type names, the level-meter
// thresholds, the band counts, the delay step and a few constants of the main window's editors.
// The EQ tables (Q table, cut-filter slopes and prototypes, the frequency-step ratio, curve
// colours) come with it from Ltables.h.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "link/Ltables.h"

// The main window's caption is the title, a blank and the version.
inline constexpr std::string_view kProgramTitle = "RV350 Zovozor Uzuvara Redaza";
inline constexpr std::string_view kVersionText = "V1.1";
// The TCP link's unit address when none is stored.
inline constexpr std::string_view kDefaultDeviceAddress = "192.168.2.1";

// One delay step is one sample at 48 kHz; the delay editors show n steps as n x these.
inline constexpr double kDelayStepMs = 1.0 / 48;
inline constexpr float kSpeedOfSound = 344.0f;  // m/s
inline constexpr double kDelayStepMetres = kSpeedOfSound * (1.0 / 48) * 0.001;

// Unit texts the AGC value edit strips before reading the number, tried in this order.
inline constexpr std::array<std::string_view, 4> kDecibelUnitTexts = {"dB", "DB", "db", "Db"};
// The typed AGC text without its unit: the last two characters go for each unit text it holds.
std::string DropDecibelUnit(std::string text);

// Q limits of the PEQ table: a shelf or cut band never goes above 3.0, and a band that becomes
// a shelf or cut starts at 0.71.
inline constexpr double kNonPeakMaxQ = 3.0;
inline constexpr double kTypeChangeQ = 0.71;
// The curve views' left margin, taken off the mouse x before it is mapped to the grid.
inline constexpr double kCurveMouseOffsetX = 42.0;

// Compressor ratios by the ratio word of the compressor command; "Limit" counts as 20.1.
struct RatioEntry {
    std::string_view Text;
    double Value;
};
inline constexpr std::array<RatioEntry, 16> RatioTable = {{
    {"1.0", 1.0},
    {"1.1", 1.1},
    {"1.3", 1.3},
    {"1.5", 1.5},
    {"1.7", 1.7},
    {"2.0", 2.0},
    {"2.5", 2.5},
    {"3.0", 3.0},
    {"3.5", 3.5},
    {"4.0", 4.0},
    {"5.0", 5.0},
    {"6.0", 6.0},
    {"8.0", 8.0},
    {"10.0", 10.0},
    {"20.0", 20.0},
    {"Limit", 20.1},
}};

// PEQ type names by type, each exactly 12 characters so the band tables line up.
inline constexpr std::array<std::string_view, 6> EqTypeNames = {
    " Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ", " High Cut   ", "   BYPASS   ",
};
inline constexpr size_t kEqTypeNameLength = 12;

// Level-meter segment thresholds in dB: a level lights every segment whose t - 12 is below it.
inline constexpr std::array<float, 10> LevelMeterThresholds = {-60, -40, -25, -15, -10,
                                                               -5,  0,   5,   9,   12};

// PEQ bands by channel: mic A, mic B, music, Out1..Out4, echo, reverb.
inline constexpr std::array<int, 9> PeqBandCount = {20, 20, 10, 9, 6, 5, 6, 5, 5};
