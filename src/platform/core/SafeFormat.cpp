/*
 * Parses a printf-like format one character at a time. Plain text is copied and %% becomes %. For
 * each conversion, the flags, width, precision and length are parsed into a Spec, and the next
 * argument is formatted with a C format rebuilt from that Spec alone. Integer conversions other
 * than %c get an ll length and floating ones none, so snprintf only ever sees the argument type it
 * expects. Text is padded by hand. The output is built in a local string and appended to out only
 * when the whole format succeeds.
 */
#include "platform/core/SafeFormat.h"

#include <cstdio>
#include <vector>

namespace {

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Reads a decimal field; false when it is longer than any format needs.
bool ReadField(std::string_view f, size_t& i, int& value) {
    value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        value = value * 10 + (f[i] - '0');
        // The check comes after each digit, so a long run of digits stops before value can
        // overflow. For example, "300" fails at its third digit because 300 is over
        // kMaxFormatField.
        if (value > kMaxFormatField) return false;
        ++i;
    }
    return true;
}

// Parses one conversion after its '%'; i ends past the conversion character.
bool ParseSpec(std::string_view f, size_t& i, Spec& spec, std::string* error) {
    // Flags are kept in the order written, repeats included, and passed on as they stand.
    while (i < f.size() && std::string_view("-+ 0#").find(f[i]) != std::string_view::npos)
        spec.flags += f[i++];
    // This is only reached when the next character is a digit; a width that is not written stays
    // -1 and is left out of the rebuilt format.
    if (i < f.size() && f[i] >= '0' && f[i] <= '9' && !ReadField(f, i, spec.width))
        return Fail(error, "width too large in format \"" + std::string(f) + "\"");
    if (i < f.size() && f[i] == '.') {
        ++i;
        // A '.' with no digits after it reads as precision 0, as in C.
        if (!ReadField(f, i, spec.precision))
            return Fail(error, "precision too large in format \"" + std::string(f) + "\"");
    }
    while (i < f.size() && (f[i] == 'h' || f[i] == 'l')) ++i;
    if (i >= f.size())
        return Fail(error, "format \"" + std::string(f) + "\" ends inside a conversion");
    // The h and l modifiers were skipped above, any number of them, because CFormat puts back the
    // one length that fits the argument.
    spec.conversion = f[i++];
    // The character is consumed before the allow-list check so that the error message can name it.
    if (std::string_view("diuxXocsfFeEgG").find(spec.conversion) == std::string_view::npos)
        return Fail(error, std::string("conversion '%") + spec.conversion +
                               "' not allowed in format \"" + std::string(f) + "\"");
    return true;
}

// The spec rebuilt from parsed parts only, with the length modifier that matches the argument.
std::string CFormat(const Spec& spec, const char* length) {
    // Example: "%-08.3lf" for a double is rebuilt as "%-08.3f": flags "-0", width 8, precision 3,
    // no length.
    std::string c = "%" + spec.flags;
    if (spec.width >= 0) c += std::to_string(spec.width);
    if (spec.precision >= 0) c += "." + std::to_string(spec.precision);
    c += length;
    c += spec.conversion;
    return c;
}

template <typename T>
void Append(std::string& out, const std::string& cformat, T value) {
    // Width and precision are each at most kMaxFormatField, so this buffer leaves room for two
    // full fields on top of the widest %f.
    char buf[2 * kMaxFormatField + 400];  // widest double in %f is about 320 digits
    int n = std::snprintf(buf, sizeof buf, cformat.c_str(), value);
    // n is the length snprintf would have written. Output past the buffer is cut by the clamp, and
    // a negative n appends nothing.
    if (n > 0) out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

bool Convert(std::string& out, const Spec& spec, const FormatArg& arg, std::string* error) {
    using K = FormatArg::Kind;
    switch (spec.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            if (arg.GetKind() != K::Int)
                return Fail(error, std::string("'%") + spec.conversion + "' needs a whole number");
            // %c takes the argument's low byte as an unsigned char, so 321 prints the character
            // with code 65. The other integer conversions get "ll" because every integer is
            // carried as long long.
            if (spec.conversion == 'c')
                Append(out, CFormat(spec, ""),
                       static_cast<int>(static_cast<unsigned char>(arg.Int())));
            else
                Append(out, CFormat(spec, "ll"), arg.Int());
            return true;
        case 's': {
            if (arg.GetKind() != K::Text) return Fail(error, "'%s' needs a text");
            // Padded here rather than by snprintf, so a text of any length comes through whole.
            std::string_view text = arg.Text();
            // Precision cuts the text and width pads it. Example: "%-6.2s" with "hello" gives "he"
            // followed by four spaces; without '-' the spaces come first.
            if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
                text = text.substr(0, spec.precision);
            size_t pad = spec.width > static_cast<int>(text.size()) ? spec.width - text.size() : 0;
            bool left = spec.flags.find('-') != std::string::npos;
            if (!left) out.append(pad, ' ');
            out += text;
            if (left) out.append(pad, ' ');
            return true;
        }
        default:
            if (arg.GetKind() == K::Text)
                return Fail(error, std::string("'%") + spec.conversion + "' needs a number");
            // An integer given to a floating conversion is widened to double, so "%.1f" with 3
            // prints "3.0".
            Append(out, CFormat(spec, ""),
                   arg.GetKind() == K::Int ? static_cast<double>(arg.Int()) : arg.Float());
            return true;
    }
}

}  // namespace

bool FormatSafe(std::string& out, std::string_view format, std::span<const FormatArg> args,
                std::string* error) {
    // Output is collected apart from out, so a failure partway leaves out untouched.
    std::string result;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            result += format[i++];
            continue;
        }
        ++i;
        // %% emits one percent sign and uses no argument.
        if (i < format.size() && format[i] == '%') {
            result += '%';
            ++i;
            continue;
        }
        Spec spec;
        if (!ParseSpec(format, i, spec, error)) return false;
        // Arguments are consumed in order. Running out is an error, and arguments left over are
        // never looked at.
        if (next >= args.size())
            return Fail(error,
                        "format \"" + std::string(format) + "\" needs more values than given");
        if (!Convert(result, spec, args[next++], error)) return false;
    }
    out += result;
    return true;
}

std::string FormatSafe(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out, error;
    // The initializer list is viewed as a span, so both overloads share one body.
    if (!FormatSafe(out, format, std::span<const FormatArg>(args.begin(), args.size()), &error))
        throw EFormatError(error);
    return out;
}
