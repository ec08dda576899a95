#pragma once
// The display texts of the level-side editors: volumes, limiters, delays, thresholds, the AGC,
// the key shift and the effect values. Free functions without state, so tests check them alone.

#include <string>

// Plain decimal ("%d"): the volume displays.
std::string FormatPlainText(int v);
// Right-aligned in three places ("%3d"): limiters, balances, pre-gains.
std::string FormatLimitText(int v);
// A delay in samples at 48 kHz as milliseconds ("100.00ms") and as metres of sound ("34.40M").
std::string FormatDelayText(int samples);
std::string FormatDistanceText(int samples);
// A level in dB with its sign, one decimal and a leading blank (" -12.5dB").
std::string FormatDbText(double db);
// Key shift 0..10: "b5" .. "b1", "Normal", "#1" .. "#5".
std::string FormatKeyShiftText(int p);
// Reverb time of slider position p: (p + 1)^2 tenths of a millisecond.
std::string FormatReverbTimeText(int p);
// "%4d ms": echo and reverb delays.
std::string FormatMsText(int v);
// "%4d" and a percent sign: echo repeats and direct sound.
std::string FormatPercentText(int v);
