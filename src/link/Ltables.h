#pragma once
// Constant tables that every unit of the program shares: the value scales of the equaliser, the
// cut-filter slopes with their prototype coefficients and the colours of the response curves.
// Plain data, usable at compile time; no GUI types (colours are 0x00BBGGRR values).

#include <array>
#include <cstdint>

// One frequency step is 1/30 octave. Every copy of the program holds this exact double, so the
// step conversions of the editor and the band tables agree bit for bit.
inline constexpr double kFreqStepRatio = 1.023373891996775;

// Frequency steps run 0..300 (19.686 Hz .. 20158.7 Hz); step 170 is 1000 Hz.
inline constexpr int kFreqStepMin = 0;
inline constexpr int kFreqStepMax = 300;
inline constexpr int kFreqStepOneKHz = 170;

// Gain steps run 0..240 in tenths of a decibel; step 120 is 0 dB.
inline constexpr int kGainStepMin = 0;
inline constexpr int kGainStepMax = 240;
inline constexpr int kGainStepZero = 120;

// Q steps run 0..100 and index QTable.
inline constexpr int kQStepMin = 0;
inline constexpr int kQStepMax = 100;

// The Q of each Q step. Rounded by hand (it is not a formula: step 21 is 1.3), so it must be
// kept exactly as the unit knows it.
inline constexpr std::array<double, 101> QTable{
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56,  0.59,  0.63,  0.67,   // 0-9
    0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1.0,   1.06,  1.12,  1.19,   // 10-19
    1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,   1.9,   2.0,   2.1,    // 20-29
    2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,   3.4,   3.6,   3.8,    // 30-39
    4.0,  4.2,  4.5,  4.8,  5.0,  5.3,  5.7,   6.0,   6.3,   6.7,    // 40-49
    7.1,  7.6,  8.0,  8.5,  9.0,  9.5,  10.1,  10.7,  11.3,  12.0,   // 50-59
    12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0,  19.0,  20.0,  21.0,   // 60-69
    23.0, 24.0, 25.0, 27.0, 29.0, 30.0, 32.0,  34.0,  36.0,  38.0,   // 70-79
    40.0, 43.0, 45.0, 48.0, 51.0, 54.0, 57.0,  60.0,  64.0,  68.0,   // 80-89
    72.0, 76.0, 81.0, 85.0, 91.0, 96.0, 102.0, 108.0, 114.0, 121.0,  // 90-99
    128.0};

// Filter-row code of each cut-filter slope index (the slope byte of the low-cut and high-cut
// commands). Codes 1..8: Butterworth of that order; 9..16: Bessel of order code - 8;
// 17 and 18: Linkwitz-Riley of order 2 and 4; 0: no filter.
//   0 bypass, 1 BW -6, 2 Bessel -6, 3 BW -12, 4 Bessel -12, 5 LR -12,
//   6 BW -18, 7 Bessel -18, 8 BW -24, 9 Bessel -24, 10 LR -24 (dB/oct)
inline constexpr std::array<int, 11> SlopeTable{0, 1, 9, 2, 10, 17, 3, 11, 4, 12, 18};
inline constexpr int kSlopeCount = static_cast<int>(SlopeTable.size());

inline constexpr int kFilterRowNone = 0;
inline constexpr int kFilterRowButterworthFirst = 1;
inline constexpr int kFilterRowButterworthLast = 8;
inline constexpr int kFilterRowBesselFirst = 9;
inline constexpr int kFilterRowBesselLast = 16;
inline constexpr int kFilterRowLinkwitzRiley2 = 17;
inline constexpr int kFilterRowLinkwitzRiley4 = 18;

// Normalised Butterworth low-pass prototypes, orders 1..8 (row = order - 1). Entry 0 is 1.0 when
// the order is odd (a first-order section 1/(1 + s)); entries 1..4 are the a_i of the
// second-order sections 1/(1 + a_i s + s^2), 2 sin((2i - 1) pi / 2n) to four decimals, 0 = none.
inline constexpr float kButterworthPrototype[8][5] = {
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},        {0.0f, 1.4142f, 0.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 0.0f, 0.0f},        {0.0f, 0.7654f, 1.8478f, 0.0f, 0.0f},
    {1.0f, 0.618f, 1.618f, 0.0f, 0.0f},    {0.0f, 0.5176f, 1.4142f, 1.9319f, 0.0f},
    {1.0f, 0.445f, 1.247f, 1.8019f, 0.0f}, {0.0f, 0.3902f, 1.1111f, 1.6629f, 1.9616f},
};

// Normalised Bessel low-pass prototypes, orders 1..8 (row = order - 1), as five pairs (a, b):
// pair 0 is the first-order section 1/(1 + a s) (none when a is 0; b is always 0), pairs 1..4
// the second-order sections 1/(1 + a s + b s^2) (none when a is 0).
inline constexpr float kBesselPrototype[8][10] = {
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.3617f, 0.618f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.756f, 0.0f, 0.9996f, 0.4772f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.3397f, 0.4889f, 0.7743f, 0.389f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.6656f, 0.0f, 1.1402f, 0.4128f, 0.6216f, 0.3245f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.2217f, 0.3887f, 0.9686f, 0.3505f, 0.5131f, 0.2756f, 0.0f, 0.0f},
    {0.5937f, 0.0f, 1.0944f, 0.3395f, 0.8304f, 0.3011f, 0.4332f, 0.2381f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.1112f, 0.3126f, 0.9754f, 0.2979f, 0.7202f, 0.2621f, 0.3728f, 0.2087f},
};

// Colours of the band markers and band numbers, by band (section) number: 14 colours, three
// times over.
inline constexpr std::array<int32_t, 42> BandColorTable{
    0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6, 0x800080, 0x808000,
    0x000080, 0xF0FBFF, 0x008080, 0x808080, 0x800000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00,
    0x00FF00, 0xFF0000, 0xF0CAA6, 0x800080, 0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080,
    0x800000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6, 0x800080,
    0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0x800000,
};

// Colours of the total curve, one per channel tag 0..10; all the same.
inline constexpr std::array<int32_t, 11> SumCurveColorTable{
    0xF0CAA6, 0xF0CAA6, 0xF0CAA6, 0xF0CAA6, 0xF0CAA6, 0xF0CAA6,
    0xF0CAA6, 0xF0CAA6, 0xF0CAA6, 0xF0CAA6, 0xF0CAA6,
};

// Filter-row code of a slope index; a slope index outside the table selects no filter.
int SlopeFilterRow(int slopeIndex);

// Colour of band marker `index`; indices past the table continue its 14-colour pattern and a
// negative index takes the first colour.
int32_t BandColor(int index);
