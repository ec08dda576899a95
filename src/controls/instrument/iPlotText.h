#pragma once
// Value texts of the plot's axes: the six label formats, the date-time pictures they use, and
// the calendar arithmetic of the date-time tick ladder. Nothing here builds a printf format
// from data: precisions are clamped and passed as arguments.

#include <cstdint>
#include <string>

#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iTypes.h"

enum TiPlotTextFormat {
    iptfValue,
    iptfExponent,
    iptfPrefix,
    iptfDateTime,
    iptfPrice32nds,
    iptfThousands
};
const TEnumNames& PlotTextFormatNames();

// The settings one text variant of an axis is written with.
struct TiPlotTextSetting {
    TiPlotTextFormat Format = iptfValue;
    std::string DateTimeFormat = "hh:nn:ss";
    double* MinLength = nullptr;  // may grow with AutoAdjust
    bool AutoAdjust = false;
    int Precision = 3;
    TiPrecisionStyle PrecisionStyle = ipsSignificantDigits;
};

// Precision kept within what a number text can show.
int ClampPrecision(int precision);

// "%.<d>f" of value, d clamped to 0..20; a value that is not finite gives "Error".
std::string FixedText(double value, int decimals);
// Mantissa with `significant` digits, "E", sign, at least three exponent digits.
std::string ExponentText(double value, int significant);
// Thousands separated, d decimals.
std::string ThousandsText(double value, int decimals);
// Whole part "." 32nds (two digits) and eighths of a 32nd (one digit); the fraction never
// reaches 32/32: it carries into the whole part. Negative values keep their sign in front.
std::string Price32ndsText(double value);
// SI-prefixed text; "Unknown" outside 10^-24..10^24. span is the axis span.
std::string PrefixText(double value, int precision, TiPrecisionStyle style, double span);

// The date-time picture language: yyyy yy m mm mmm mmmm d dd ddd dddd h hh n nn s ss z zzz
// am/pm, "quoted" and 'quoted' text, anything else as it stands. "m" right after an hour is
// minutes. Raises EiError on a value outside the calendar.
std::string FormatDateTimeText(const std::string& picture, TDateTime value);

// Calendar parts of a date-time (1899-12-30 is day 0).
void DecodeDate(TDateTime value, int& year, int& month, int& day);
TDateTime EncodeDate(int year, int month, int day);
// The same time of day on another date; the day is clamped to the month's length.
TDateTime ReplaceDate(TDateTime value, int year, int month, int day);
TDateTime IncMonth(TDateTime value, int months);

// The whole value-to-text routine without the axis' events: format by setting.
// logScale selects the log axis form of iptfValue.
std::string PlotValueText(const TiPlotTextSetting& setting, double value, double span,
                          bool logScale);
