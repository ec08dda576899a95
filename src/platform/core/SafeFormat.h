#pragma once
// printf-style formatting for formats that do not come from the program's own code: track bar
// labels, progress texts and splash lines read from window descriptions or typed by a user. Only
// the conversions such formats need are accepted; anything else is reported, never passed on to
// the C library, so a stray "%s" or "%n" in a caption cannot read or write arbitrary memory.
//
// Accepted: %d %i %u %x %X %o %c %s %f %F %e %E %g %G and %%, with the flags - + space 0 #, a
// width and a precision (each at most kMaxFormatField), and the length modifiers h, l, ll, which
// are ignored because every argument is carried at full width.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr int kMaxFormatField = 255;

class FormatArg {
  public:
    enum class Kind { Int, Float, Text };
    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Int), i_(static_cast<long long>(v)) {}
    FormatArg(double v) : kind_(Kind::Float), f_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

    Kind GetKind() const { return kind_; }
    long long Int() const { return i_; }
    double Float() const { return f_; }
    std::string_view Text() const { return s_; }

  private:
    Kind kind_;
    long long i_ = 0;
    double f_ = 0;
    std::string_view s_;
};

class EFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Appends the formatted text to out. On a refused format or a missing or mismatched argument it
// returns false, leaves out as it was and, when error is given, says what is wrong. Integers may
// feed float conversions; floats never feed integer ones. Surplus arguments are ignored, as printf
// does.
bool FormatSafe(std::string& out, std::string_view format, std::span<const FormatArg> args,
                std::string* error = nullptr);

// The same, raising EFormatError instead of returning false.
std::string FormatSafe(std::string_view format, std::initializer_list<FormatArg> args);
