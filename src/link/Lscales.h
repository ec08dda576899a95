#pragma once
// The value scales of the equaliser. The unit stores every EQ frequency, band gain and Q as a
// small integer step; the editor shows hertz, decibels and Q. These conversions round exactly as
// the unit's own editor always has, so that a value read back from a control and sent again
// lands on the same step instead of drifting by one each time it passes through.
//
//   frequency step 0..300: 1000 Hz x 2^((step - 170) / 30); position = step - 170
//   gain step 0..240:      (step - 120) x 0.1 dB;           position = step - 120 (tenths)
//   Q step 0..100:         QTable[step]
//
// Arguments that have no logarithm (zero, negative, not a number) count as the lowest step, and
// no non-finite or out-of-range double is ever cast to int.

#include <string>

// Frequency of a frequency step, rounded to single precision. No range check: any step works.
float FreqStepToValue(int step);

// Nearest frequency step of a frequency; an exact half rounds down. Not clamped: frequencies
// from about 20393 Hz up give steps above 300, below 19.686 Hz steps of 0 or less.
int FreqToStep(double hz);

// Frequency step of a typed frequency (kilohertz when kHz is non-zero), rounded as FreqToStep
// but in single precision, and clamped to 0..300.
int FreqValueToStep(double value, int kHz);

// Frequency position (step - 170) as the band tables round it; not clamped.
int FreqToPosition(double hz);

// Frequency of a frequency position, 1000 x r^position Hz in double precision (not rounded to
// single precision as FreqStepToValue is).
double PositionToFreq(int position);

// Gain step of a gain: dB x 10 truncated toward zero, + 120; not clamped.
int GainToStep(double dB);

// Gain in dB of a gain step: (step - 120) x 0.1.
double StepToGain(int step);

// Gain position (tenths of a decibel) of a gain: dB x 10 truncated toward zero; not clamped.
int GainToPosition(double dB);

// Gain in dB of a gain position: position x 0.1.
double PositionToGain(int position);

// Q step of a Q: 100 - ln(128 / Q) / ln(1.0596) rounded half up. Not clamped: a Q below 0.4
// gives 0 or less, a Q above 128 gives 100 plus the whole factors of 1.0596 above 128 (Q up to
// 135.6 stays on 100). The step never falls as Q rises.
int QToStep(double q);

// Q of a Q step from the table; a step outside 0..100 takes the nearest end of the table.
double QStepToValue(int step);

// The geometric Q of a step (only its low byte counts): 128 / 1.0594^(100 - step) rounded to two
// decimals. Not the inverse of QToStep and not QTable; only the unused band-table variant reads it.
double StepToQ(int step);

// Display texts of the editors' band display and sliders.
// From 1000 Hz "%4.2f" kHz + "KHz" (1.00KHz), below " %4.1f" + "Hz" (" 19.7Hz", leading blank).
std::string FormatFreqText(double hz);
// Gain step: "+%3.1f" + "dB" from step 120 up (+0.0dB), else "%4.1f" + "dB" (-0.1dB).
std::string FormatGainText(int step);
// Q step: "%3.2f" of QTable[step] (0.40, 128.00); a step outside 0..100 is clamped.
std::string FormatQText(int step);

// Frequency text of the band tables: as FormatFreqText but with no blank before hertz
// (19.7Hz, 977.2Hz, 1.00KHz).
std::string FormatBandFreqText(double hz);
// Gain text of the band tables: the number with the fewest digits that show it, up to 15
// significant, then "dB" (-3.5dB, 0dB, 12dB, 0.3dB).
std::string FormatBandGainText(double dB);
