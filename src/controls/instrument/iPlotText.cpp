/*
 * Turns plot values into text in one of six formats: fixed decimals, exponent, engineering prefix,
 * date-time, 32nds prices and comma-grouped thousands. PlotValueText picks the format from the
 * setting, clamps precision to 0..20, and returns "Error" for non-finite values or a
 * std::exception thrown while formatting. The calendar part counts days with 1970-01-01 at 25569,
 * converts them to and from proleptic Gregorian dates, and renders a date-time picture by matching
 * runs of letters.
 */
#include "controls/instrument/iPlotText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iMath.h"

// Maps the format names used in settings to their enumeration values.
const TEnumNames& PlotTextFormatNames() {
    static const TEnumNames names{
        {"iptfValue", iptfValue},           {"iptfExponent", iptfExponent},
        {"iptfPrefix", iptfPrefix},         {"iptfDateTime", iptfDateTime},
        {"iptfPrice32nds", iptfPrice32nds}, {"iptfThousands", iptfThousands}};
    return names;
}

// Keeps every precision passed to printf within 0..20.
int ClampPrecision(int precision) { return std::clamp(precision, 0, 20); }

namespace {
// Any byte at or below a space counts as blank, so control characters are trimmed too.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}
}  // namespace

// 400 bytes hold the widest "%f" result, about 309 integer digits plus a point and 20 decimals.
std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return "Error";
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", ClampPrecision(decimals), value);
    return buf;
}

// The count is significant digits, so one fewer goes after the point; the exponent is then padded
// to three digits, e.g. 12345 with 3 gives "1.23E+04", then "1.23E+004". The length check keeps
// substr in range if the exponent is missing or cut short.
std::string ExponentText(double value, int significant) {
    if (!std::isfinite(value)) return "Error";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", std::max(ClampPrecision(significant) - 1, 0), value);
    std::string s = buf;
    const size_t e = s.find('E');
    if (e == std::string::npos || e + 2 > s.size()) return s;
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return s.substr(0, e + 2) + digits;
}

// Commas go in every three digits leftward from the decimal point, skipping a leading minus, e.g.
// "-1234567.50" becomes "-1,234,567.50".
std::string ThousandsText(double value, int decimals) {
    std::string s = FixedText(value, decimals);
    if (s == "Error") return s;
    const size_t start = (s[0] == '-') ? 1 : 0;
    size_t point = s.find('.');
    if (point == std::string::npos) point = s.size();
    for (size_t i = point; i > start + 3; i -= 3) s.insert(i - 3, ",");
    return s;
}

// The fraction is counted in 1024ths after adding 1/512, then printed as two-digit 32nds followed
// by one digit of quarter 32nds. E.g. 101.5 gives 101.501953125, a fraction of 514/1024, so 514 /
// 32 = 16 and (514 % 32) / 4 = 0, giving "101.160". Magnitudes over 1e15 give "Error".
std::string Price32ndsText(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return "Error";
    const bool negative = value < 0;
    const double v = std::fabs(value) + 1.0 / 512;
    double whole = std::trunc(v);
    long t = std::lround(std::nearbyint((v - whole) * 1024));
    if (t >= 1024) {  // a fraction that rounds up to a whole 32/32 belongs to the next unit
        t -= 1024;
        whole += 1;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%.0f.%02ld%ld", negative ? "-" : "", whole, t / 32,
                  (t % 32) / 4);
    return buf;
}

// The exponent is a multiple of 3 truncated toward zero, e.g. 12345 gives k = 3, so 12.345 with
// the "K" suffix, while 0.005 gives k = 0 and stays unscaled. Exponents outside ±24 give
// "Unknown". With a span above 1e-10, values within 1e-12 of zero print as "0." plus d zeros.
std::string PrefixText(double value, int precision, TiPrecisionStyle style, double span) {
    static const char* const kSuffix[] = {"y", "z", "a", "f", "p", "n", "?", "m", "",
                                          "K", "M", "G", "T", "P", "E", "Z", "Y"};
    if (!std::isfinite(value)) return "Error";
    int k = 0;
    if (value != 0) k = static_cast<int>(std::trunc(std::log10(std::fabs(value)) / 3)) * 3;
    const double s = value / std::pow(10.0, k);
    const int d = GetDecimalPoints(ClampPrecision(precision), style, 0, s);
    std::string result = "Unknown";
    if (k >= -24 && k <= 24) result = Trim(FixedText(s, d)) + kSuffix[(k + 24) / 3];
    if (span > 1e-10 && value > -1e-12 && value < 1e-12) result = "0." + std::string(d, '0');
    return result;
}

// ---- calendar ----

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, putting the leap day last, and split into 400-year eras of
    // 146097 days; the constant moves the count so that 1970-01-01 is day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    // Reverses DaysFromCivil with the same March-based eras, e.g. day 0 gives 1970-01-01.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
constexpr int64_t kEpochOffset = 25569;            // 1970-01-01 as a date-time day number
constexpr double kMaxDateTime = 2958465.99999999;  // 9999-12-31
constexpr double kMinDateTime = -693593;           // 0001-01-01

// Non-finite values and days outside years 1..9999 throw EiError.
void CheckRange(TDateTime value) {
    if (!std::isfinite(value) || value < kMinDateTime || value > kMaxDateTime)
        throw EiError("Invalid date-time value");
}
// m must already be 1..12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}
}  // namespace

// Uses floor rather than truncation, so -0.5 falls on day -1, the day before day 0; the time part
// is ignored.
void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    CheckRange(value);
    CivilFromDays(static_cast<int64_t>(std::floor(value)) - kEpochOffset, year, month, day);
}

// Invalid dates throw rather than roll over, e.g. 2024-02-30; 1970-01-01 gives 25569.
TDateTime EncodeDate(int year, int month, int day) {
    if (month < 1 || month > 12 || year < 1 || year > 9999 || day < 1 ||
        day > DaysInMonth(year, month))
        throw EiError("Invalid date-time value");
    return static_cast<double>(DaysFromCivil(year, month, day) + kEpochOffset);
}

// Keeps the time of day and clamps each part instead of throwing, e.g. 31 April becomes 30 April.
TDateTime ReplaceDate(TDateTime value, int year, int month, int day) {
    CheckRange(value);
    const double time = value - std::floor(value);
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, DaysInMonth(year, month));
    return EncodeDate(year, month, day) + time;
}

// Counts months since year 0 and splits them back, e.g. 2024-01-31 plus 1 month gives February
// 2024, and ReplaceDate clamps day 31 to 29.
TDateTime IncMonth(TDateTime value, int months) {
    int y, m, d;
    DecodeDate(value, y, m, d);
    const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    const int64_t ny = std::clamp<int64_t>(total / 12, 1, 9999);
    return ReplaceDate(value, static_cast<int>(ny), static_cast<int>(total % 12) + 1, d);
}

std::string FormatDateTimeText(const std::string& picture, TDateTime value) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    int y, mo, d;
    DecodeDate(value, y, mo, d);
    const double frac = value - std::floor(value);
    // Capped so a fraction that rounds to a whole day shows 23:59:59.999 instead of rolling to a
    // 24th hour.
    const int64_t ms = std::min<int64_t>(std::llround(frac * 86400000.0), 86399999);
    std::string lowerPicture = picture;
    for (auto& ch : lowerPicture)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // One "am/pm" anywhere in the picture, in any case, switches every hour to 12-hour form, with
    // 0 shown as 12.
    const bool twelveHour = lowerPicture.find("am/pm") != std::string::npos;
    const int h24 = static_cast<int>(ms / 3600000), n = static_cast<int>(ms / 60000 % 60);
    const int h = twelveHour ? (h24 % 12 == 0 ? 12 : h24 % 12) : h24;
    const int s = static_cast<int>(ms / 1000 % 60), z = static_cast<int>(ms % 1000);
    const int64_t dayNumber = static_cast<int64_t>(std::floor(value)) - kEpochOffset;
    // Index 0 is Sunday; day 0 is a Thursday, hence the +4, and the +7 keeps negative remainders
    // non-negative.
    const int weekDay = static_cast<int>(((dayNumber % 7) + 7 + 4) % 7);  // 1970-01-01: Thu
    auto two = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    std::string out;
    bool afterHour = false;
    size_t i = 0;
    // Length of the run of letter c, in either case, from the current position.
    auto run = [&](char c) {
        size_t k = i;
        while (k < picture.size() && std::tolower(static_cast<unsigned char>(picture[k])) == c) ++k;
        return k - i;
    };
    while (i < picture.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(picture[i])));
        // Quoted text is copied without its quotes; a quote with no match runs to the end of the
        // picture.
        if (c == '"' || c == '\'') {
            const size_t end = picture.find(picture[i], i + 1);
            const size_t stop = end == std::string::npos ? picture.size() : end;
            out += picture.substr(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Only all-lower or all-upper "am/pm" is a token; mixed case falls through and is copied
        // letter by letter.
        if (picture.compare(i, 5, "am/pm") == 0 || picture.compare(i, 5, "AM/PM") == 0) {
            out += h24 < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        const size_t len =
            (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's' || c == 'z')
                ? run(c)
                : 0;
        if (len == 0) {
            out += picture[i++];
            continue;
        }
        i += len;
        switch (c) {
            case 'y':
                // One or two y's give a two-digit year, three or more the full year.
                out += len <= 2 ? two(y % 100) : std::to_string(y);
                break;
            case 'm':
                // m or mm right after an hour token means minutes. afterHour is set only after a
                // letter token, so literals such as ":" keep it, e.g. "hh:mm" shows minutes.
                if (afterHour && len <= 2)
                    out += len == 1 ? std::to_string(n) : two(n);
                else if (len == 1)
                    out += std::to_string(mo);
                else if (len == 2)
                    out += two(mo);
                else if (len == 3)
                    out += std::string(kMonths[mo - 1]).substr(0, 3);
                else
                    out += kMonths[mo - 1];
                break;
            case 'd':
                if (len == 1)
                    out += std::to_string(d);
                else if (len == 2)
                    out += two(d);
                else if (len == 3)
                    out += std::string(kDays[weekDay]).substr(0, 3);
                else
                    out += kDays[weekDay];
                break;
            case 'h':
                out += len == 1 ? std::to_string(h) : two(h);
                break;
            case 'n':
                out += len == 1 ? std::to_string(n) : two(n);
                break;
            case 's':
                out += len == 1 ? std::to_string(s) : two(s);
                break;
            // z gives milliseconds; three or more z's pad them to three digits.
            case 'z': {
                char b[16];
                std::snprintf(b, sizeof b, len >= 3 ? "%03d" : "%d", z);
                out += b;
                break;
            }
        }
        afterHour = c == 'h';
    }
    return out;
}

std::string PlotValueText(const TiPlotTextSetting& setting, double value, double span,
                          bool logScale) {
    const int precision = ClampPrecision(setting.Precision);
    if (!std::isfinite(value)) return "Error";
    try {
        switch (setting.Format) {
            case iptfValue: {
                int d;
                // On a linear scale the decimals follow the span; on a log scale they follow the
                // value's own size, e.g. precision 3 and value 250 give 3 − 2 − 1 = 0 decimals.
                // Non-positive values on a log scale give "Unknown".
                if (!logScale) {
                    d = GetDecimalPoints(precision, setting.PrecisionStyle, 0, span);
                } else {
                    if (!(value > 0)) return "Unknown";
                    d = setting.PrecisionStyle == ipsFixedDecimalPoints
                            ? precision
                            : std::max(
                                  precision - static_cast<int>(std::trunc(std::log10(value))) - 1,
                                  0);
                }
                return Trim(FixedText(value, d));
            }
            case iptfExponent:
                // With significant digits the precision is the digit count; otherwise it is the
                // number of decimals after the point, hence the extra digit.
                return Trim(ExponentText(value, setting.PrecisionStyle == ipsSignificantDigits
                                                    ? precision
                                                    : precision + 1));
            case iptfPrefix:
                return PrefixText(value, precision, setting.PrecisionStyle, span);
            case iptfDateTime: {
                const std::string& f = setting.DateTimeFormat;
                // A leading J prints the whole day count, then the rest of the picture, e.g.
                // "Jhh:nn" with 3.5 gives "3 12:00".
                if (!f.empty() && std::toupper(static_cast<unsigned char>(f[0])) == 'J') {
                    if (std::fabs(value) > 1e15) return "Error";
                    const long long days = static_cast<long long>(std::trunc(value));
                    return Trim(std::to_string(days) + " " +
                                FormatDateTimeText(f.substr(1), value));
                }
                return Trim(FormatDateTimeText(f, value));
            }
            case iptfPrice32nds:
                return Price32ndsText(value);
            case iptfThousands:
                return Trim(ThousandsText(
                    value, GetDecimalPoints(precision, setting.PrecisionStyle, 0, span)));
        }
    } catch (const std::exception&) {
        return "Error";
    }
    // Reached only for a format value with no case above.
    return "Unknown";
}
