/*
 * Backs the property tables at run time with a registry of classes by name, property lookup by
 * name, and conversion of ordinal values between numbers and text. TextToOrd reads booleans,
 * enumeration names, bracketed sets, colour names and numbers, and OrdToText writes the same
 * forms. OrdValueError and CheckOrdValue test a number against a property's kind, names and
 * [OrdMin, OrdMax]. Colour names come from one fixed table searched both ways, and numbers go
 * through ParseInt.
 */
#include "platform/ui/TypInfo.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/core/Excerpt.h"

namespace {

std::map<std::string, const TClassInfo*, TextLess>& Registry() {
    static std::map<std::string, const TClassInfo*, TextLess> registry;
    return registry;
}

struct TColorName {
    const char* Name;
    int64_t Value;
};

// The standard colour names; system colours carry 0xFF in the top byte and their index below.
constexpr int64_t Sys(int index) { return int64_t(int32_t(0xFF000000u | uint32_t(index))); }
// Red sits in the low byte (clRed 0x0000FF, clBlue 0xFF0000). Sys passes through int32, so system
// colours are negative: clWindow, Sys(5), is 0xFF000005, stored as -16777211.
const TColorName kColorNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", Sys(0)},
    {"clBackground", Sys(1)},
    {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)},
    {"clMenu", Sys(4)},
    {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)},
    {"clMenuText", Sys(7)},
    {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)},
    {"clActiveBorder", Sys(10)},
    {"clInactiveBorder", Sys(11)},
    {"clAppWorkSpace", Sys(12)},
    {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)},
    {"clBtnShadow", Sys(16)},
    {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)},
    {"clInactiveCaptionText", Sys(19)},
    {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)},
    {"cl3DLight", Sys(22)},
    {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)},
    {"clHotLight", Sys(26)},
    {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)},
    {"clMenuHighlight", Sys(29)},
    {"clMenuBar", Sys(30)},
};

// The cast to unsigned char keeps isspace defined for bytes above 127, such as those of UTF-8
// text.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Decimal, or hexadecimal after '$' or "0x"; the whole text must be the number.
bool ParseInt(const std::string& text, int64_t& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    bool neg = false;
    size_t i = 0;
    // One sign only, before any prefix: "-$10" gives -16 and "+-5" fails.
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    int base = 10;
    // A prefix needs digits after it: "$" or "0x" alone fails at the check below.
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
            d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        } else {
            return false;
        }
        v = v * base + d;
        // At most 48 bits (0xFFFFFFFFFFFF), so v cannot overflow on the next multiply and the
        // negation below stays in range.
        if (v > 0xFFFFFFFFFFFFull) return false;
    }
    value = neg ? -int64_t(v) : int64_t(v);
    return true;
}

}  // namespace

// The first property in table order, inherited ones first, whose name SameText matches.
const TPropInfo* TClassInfo::Find(const std::string& name) const {
    for (const TPropInfo& p : Props)
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &other) return true;
    return false;
}

void RegisterClass(const TClassInfo& info) { Registry()[info.Name] = &info; }

// The standard classes are registered before every lookup, so their names resolve with no earlier
// call; an unknown name gives nullptr.
const TClassInfo* FindClass(const std::string& name) {
    RegisterStandardClasses();
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// For tables TClassBuilder made, Cast is a dynamic_cast, so an object that is neither of that
// class nor of one below it gives null.
void* InstanceOf(const TClassInfo& info, TObject* object) { return info.Cast(object); }

bool IdentToColor(const std::string& ident, int64_t& color) {
    for (const auto& c : kColorNames) {
        if (SameText(c.Name, ident)) {
            color = c.Value;
            return true;
        }
    }
    return false;
}

bool ColorToIdent(int64_t color, std::string& ident) {
    for (const auto& c : kColorNames) {
        if (c.Value == color) {
            ident = c.Name;
            return true;
        }
    }
    return false;
}

std::string OrdToText(const TPropInfo& prop, int64_t value) {
    switch (prop.Kind) {
        case TPropKind::Boolean:
            return value ? "True" : "False";
        case TPropKind::Enumeration:
            if (prop.Names) {
                // The first name with the value wins; an unnamed value is written as its number,
                // which TextToOrd reads back when the enumeration holds it.
                for (const auto& [name, v] : *prop.Names)
                    if (v == value) return name;
            }
            return std::to_string(value);
        case TPropKind::Set: {
            std::string r = "[";
            bool first = true;
            if (prop.Names) {
                // Names go in table order and bits without a name are dropped: names {a,0} and
                // {b,2} with value 7 give "[a, b]".
                for (const auto& [name, bit] : *prop.Names) {
                    if (!(value & (int64_t(1) << bit))) continue;
                    if (!first) r += ", ";
                    r += name;
                    first = false;
                }
            }
            return r + "]";
        }
        case TPropKind::Color: {
            std::string ident;
            if (ColorToIdent(value, ident)) return ident;
            // A value in no table entry goes out in decimal: 0x123456 is written 1193046.
            return std::to_string(value);
        }
        default:
            return std::to_string(value);
    }
}

namespace {

// A name-only enumeration holds just the listed values, and none when it has no names; a ranged
// one holds all of [OrdMin, OrdMax].
bool EnumHolds(const TPropInfo& prop, int64_t v) {
    if (!prop.NamedValuesOnly) return v >= prop.OrdMin && v <= prop.OrdMax;
    if (!prop.Names) return false;
    for (const auto& named : *prop.Names)
        if (named.second == v) return true;
    return false;
}

}  // namespace

// Left and Top must match whole, while the endings match by SameText on the name's tail, so
// "TabWidth" and "ItemCount" match and "Indent" does not. The two exclusions are tested first, or
// "BufferSize" would match by its Size ending.
bool IsExtentName(const std::string& name) {
    // Positions, and every width, height, length, margin, size and count of drawn parts: none
    // can be more pixels or items than a screen shows. An edit's MaxLength counts characters
    // and a buffer's size points held, neither anything drawn.
    static const char* const kNames[] = {"Left", "Top"};
    static const char* const kEndings[] = {"Width",  "Height", "Length",
                                           "Margin", "Size",   "Count"};
    if (SameText(name, "MaxLength")) return false;
    if (name.size() >= 10 && SameText(name.substr(name.size() - 10), "BufferSize")) return false;
    for (const char* n : kNames)
        if (SameText(name, n)) return true;
    for (const char* ending : kEndings) {
        const size_t n = std::char_traits<char>::length(ending);
        if (name.size() >= n && SameText(name.substr(name.size() - n), ending)) return true;
    }
    return false;
}

std::string OrdValueError(const TPropInfo& prop, int64_t v) {
    switch (prop.Kind) {
        case TPropKind::Boolean:
            return v == 0 || v == 1 ? std::string() : "0 or 1";
        case TPropKind::Enumeration: {
            // A name-only enumeration without names is left unchecked; a ranged one that fails
            // goes on to the range test at the end.
            if (EnumHolds(prop, v) || (prop.NamedValuesOnly && !prop.Names)) return {};
            if (!prop.NamedValuesOnly) break;
            // top is the largest listed value, never below 0: names valued 0, 1 and 4 give "a
            // value from 0 to 4".
            int64_t top = 0;
            if (prop.Names)
                for (const auto& named : *prop.Names) top = std::max<int64_t>(top, named.second);
            return "a value from 0 to " + std::to_string(top);
        }
        case TPropKind::Set: {
            if (!prop.Names) return {};
            int64_t mask = 0;
            // Bits 0, 1 and 3 make mask 11, so v = 4, outside it, gets "a set within 11".
            for (const auto& named : *prop.Names) mask |= int64_t(1) << named.second;
            return v & ~mask ? "a set within " + std::to_string(mask) : std::string();
        }
        case TPropKind::Color:
            // Spans negative system colours down to INT32_MIN and unsigned 32-bit values up to
            // 0xFFFFFFFF.
            return v < INT32_MIN || v > UINT32_MAX ? "a colour" : std::string();
        default:
            break;
    }
    // Integer, ranged enumerations and other kinds land here. A Width with an int setter is
    // narrowed to [-8192, 8192], so 9000 gets "a number from -8192 to 8192".
    if (!prop.NamedValuesOnly && (v < prop.OrdMin || v > prop.OrdMax))
        return "a number from " + std::to_string(prop.OrdMin) + " to " +
               std::to_string(prop.OrdMax);
    return {};
}

// 9000 for Width throws "Width: expected a number from -8192 to 8192, not 9000".
void CheckOrdValue(const TPropInfo& prop, int64_t value) {
    const std::string fault = OrdValueError(prop, value);
    if (!fault.empty())
        throw EConvertError(prop.Name + ": expected " + fault + ", not " + std::to_string(value));
}

int64_t TextToOrd(const TPropInfo& prop, const std::string& text) {
    std::string s = Trim(text);
    int64_t v = 0;
    switch (prop.Kind) {
        case TPropKind::Boolean:
            // Names only here; a number written for a Boolean is taken at the end without the
            // 0-or-1 test.
            if (SameText(s, "True")) return 1;
            if (SameText(s, "False")) return 0;
            break;
        case TPropKind::Enumeration:
            if (prop.Names) {
                for (const auto& [name, value] : *prop.Names)
                    if (SameText(name, s)) return value;
            }
            break;
        case TPropKind::Set: {
            // A set without brackets is refused, since the number fallback below excludes sets.
            if (s.size() < 2 || s.front() != '[' || s.back() != ']') break;
            std::string body = s.substr(1, s.size() - 2);
            size_t i = 0;
            // An empty element is allowed only last, so "[]" gives 0 and "[a,]" reads as "[a]",
            // while "[,a]" throws.
            while (i <= body.size()) {
                size_t j = body.find(',', i);
                if (j == std::string::npos) j = body.size();
                std::string item = Trim(body.substr(i, j - i));
                i = j + 1;
                if (item.empty()) {
                    if (j == body.size()) break;
                    throw EConvertError("empty element in set " + Excerpt(s));
                }
                bool found = false;
                if (prop.Names) {
                    for (const auto& [name, bit] : *prop.Names) {
                        if (SameText(name, item)) {
                            v |= int64_t(1) << bit;
                            found = true;
                        }
                    }
                }
                if (!found)
                    throw EConvertError("\"" + Excerpt(item) + "\" is not an element of " +
                                        prop.Name);
            }
            return v;
        }
        case TPropKind::Color:
            // A colour name first, then any number, with no range check here.
            if (IdentToColor(s, v)) return v;
            if (ParseInt(s, v)) return v;
            break;
        default:
            // Only Integer is range-checked on reading; other kinds reaching this branch return
            // the number as read.
            if (ParseInt(s, v)) {
                if (prop.Kind == TPropKind::Integer) CheckOrdValue(prop, v);
                return v;
            }
            break;
    }
    // Ordinal kinds also take their number, as property text writes them; an enumeration only
    // one it can hold.
    if (prop.Kind == TPropKind::Enumeration && ParseInt(s, v)) {
        if (EnumHolds(prop, v)) return v;
        throw EConvertError("\"" + Excerpt(s) + "\" is not a value of " + prop.Name);
    }
    // Boolean and Color text that matched no name ends here and takes any number.
    if (prop.Kind != TPropKind::Set && ParseInt(s, v)) return v;
    throw EConvertError("\"" + Excerpt(s) + "\" is not a valid value for " + prop.Name);
}
