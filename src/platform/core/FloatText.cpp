/*
 * FloatToStrF converts a double to text in five formats, with "." as the separator. Digits rounds
 * the value to significant digits through to_chars and also returns its decimal exponent. Exponent
 * writes the "E" part, and Grouped puts commas into fixed text. ffGeneral builds fixed or
 * scientific text itself from Digits.
 */
#include "platform/core/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The value's decimal digits rounded to `precision` significant digits, and the power of ten of
// the first one: 3.14159 at 4 gives "3142" and 0.
void Digits(double value, int precision, std::string& digits, int& exponent) {
    // to_chars, unlike printf, never writes the process locale's decimal separator.
    char buf[64];
    // Scientific form with precision-1 decimals holds exactly precision significant digits:
    // 3.14159 at 4 becomes "3.142e+00".
    const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                    std::chars_format::scientific, precision - 1)
                          .ptr;
    const char* e = std::find(static_cast<const char*>(buf), end, 'e');
    exponent = 0;
    // from_chars takes a leading '-' but not a '+', so a '+' after the 'e' is stepped over.
    if (e != end) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    digits.clear();
    for (const char* p = buf; p != e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
}

std::string Exponent(int exponent, int minDigits) {
    std::string n = std::to_string(std::abs(exponent));
    // The exponent is padded with zeros to minDigits: 5 at 4 gives "E+0005", and 5 at 0 gives
    // "E+5".
    if (static_cast<int>(n.size()) < minDigits) n.insert(0, minDigits - n.size(), '0');
    return std::string(exponent < 0 ? "E-" : "E+") + n;
}

std::string Grouped(const std::string& fixed) {
    const size_t dot = fixed.find('.');
    const size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    const size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += fixed[i];
        // The count left is the number of integer digits after position i, and a comma follows
        // when it is a nonzero multiple of 3. "1234567.5" becomes "1,234,567.5".
        const size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + fixed.substr(intEnd);
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    // Zero gets no sign even when it is negative zero.
    const std::string sign = std::signbit(value) && value != 0 ? "-" : "";
    char buf[512];
    switch (format) {
        case ffFixed:
        case ffNumber:
        case ffCurrency: {
            // From 1e18 up, fixed text goes to ffGeneral with no minimum exponent digits: 1e20 at
            // precision 15 gives "1E+20".
            if (std::fabs(value) >= 1e18) return FloatToStrF(value, ffGeneral, precision, 0);
            std::string s(
                buf,
                std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits).ptr);
            // Text made only of '-', '0' and '.' is a value that rounded to zero, so its minus is
            // dropped: -0.001 at 2 digits gives "0.00".
            if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
            return format == ffFixed ? s : Grouped(s);
        }
        case ffExponent: {
            std::string d;
            int e = 0;
            Digits(value, precision, d, e);
            std::string mant = d.substr(0, 1);
            if (d.size() > 1) mant += "." + d.substr(1);
            return sign + mant + Exponent(value == 0 ? 0 : e, digits);
        }
        case ffGeneral:
            break;
    }
    // Zero returns before Digits, which would give it a string of zeros.
    if (value == 0) return "0";
    std::string d;
    int e = 0;
    Digits(value, precision, d, e);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    // Here e is the power of ten of the first digit. At precision 4, 12.5 gives digits "125" with
    // e 1, so "12.5", and 0.0123 gives "0.0123". 123456 gives e 5, which is not below 4, so it
    // becomes "1.235E+5".
    if (e < precision && std::fabs(value) >= 0.00001) {
        std::string s;
        if (e < 0) {
            s = "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
        } else if (static_cast<int>(d.size()) <= e + 1) {
            s = d + std::string(static_cast<size_t>(e + 1) - d.size(), '0');
        } else {
            s = d.substr(0, static_cast<size_t>(e + 1)) + "." +
                d.substr(static_cast<size_t>(e + 1));
        }
        return sign + s;
    }
    std::string mant = d.substr(0, 1);
    if (d.size() > 1) mant += "." + d.substr(1);
    return sign + mant + Exponent(e, digits);
}
