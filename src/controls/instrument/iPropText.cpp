#include "controls/instrument/iPropText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>

#include "controls/instrument/iPlotFileText.h"
#include "platform/core/Excerpt.h"
#include "platform/ui/FormLoader.h"

std::string TrimText(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

namespace {

bool IsOrdinal(TPropKind k) {
    return k == TPropKind::Integer || k == TPropKind::Boolean || k == TPropKind::Enumeration ||
           k == TPropKind::Set || k == TPropKind::Color;
}

std::string FullNameOf(const std::string& prefix, const std::string& name) {
    return TrimText(prefix).empty() ? name : prefix + "." + name;
}

TPropObject SubObject(TPropObject object, const TPropInfo& p) {
    if (p.Kind != TPropKind::Class || !p.GetObj || !p.ObjClass) return {};
    return {p.ObjClass, p.GetObj(object.Instance)};
}

// An enumeration of two values 0 and 1 takes any text but "0" as 1.
bool IsTwoValued(const TPropInfo& p) {
    if (p.Kind == TPropKind::Boolean) return true;
    if (p.Kind != TPropKind::Enumeration || !p.Names || p.Names->size() != 2) return false;
    return (*p.Names)[0].second + (*p.Names)[1].second == 1;
}

TTypeKind KindOf(TPropKind k) {
    switch (k) {
        case TPropKind::Integer:
        case TPropKind::Color:
            return tkInteger;
        case TPropKind::Boolean:
        case TPropKind::Enumeration:
            return tkEnumeration;
        case TPropKind::Set:
            return tkSet;
        case TPropKind::Float:
            return tkFloat;
        case TPropKind::String:
            return tkString;
        case TPropKind::Class:
            return tkClass;
        default:
            return tkUnknown;
    }
}

}  // namespace

TPropObject PropObjectOf(TPersistent* instance) {
    if (!instance) return {};
    const TClassInfo& info = instance->ClassInfo();
    return {&info, InstanceOf(info, instance)};
}

namespace {

// Words, not numbers, for what is no finite number: a file shows what the program held.
constexpr std::string_view kNanWord = "NAN", kInfWord = "INF", kMinusInfWord = "-INF";

}  // namespace

std::optional<double> NotFiniteFromStr(std::string_view text) {
    if (text == kNanWord) return std::numeric_limits<double>::quiet_NaN();
    if (text == kInfWord) return std::numeric_limits<double>::infinity();
    if (text == kMinusInfWord) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return std::string(kNanWord);
    if (std::isinf(value)) return std::string(value < 0 ? kMinusInfWord : kInfWord);
    // to_chars never consults the process locale, so a file reads the same on every machine.
    // The shortest text that reads back is all a plain number needs. Where that text would
    // use an exponent, 15 digits (16 or 17 only where needed to read back exactly) choose the
    // notation as the program always wrote it, so 1000000 stays "1000000".
    char buf[40];
    char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    if (std::find(buf, end, 'e') == end) return std::string(buf, end);
    for (int precision = 15; precision <= 17; ++precision) {
        end =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision).ptr;
        double back = 0;
        std::from_chars(buf, end, back);
        if (back == value) break;
    }
    // "1e+30"-style exponents become "1E30", as the program's float texts read.
    std::string s(buf, end);
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    std::string sign;
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
        if (exp[0] == '-') sign = "-";
        exp.erase(0, 1);
    }
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    return mant + "E" + sign + exp;
}

int64_t StrToInt(const std::string& text) {
    const std::string t = TrimText(text);
    const char* b = t.data();
    const char* e = b + t.size();
    bool negative = false;
    if (b < e && (*b == '-' || *b == '+')) negative = *b++ == '-';
    int base = 10;
    if (b < e && *b == '$') {
        base = 16;
        ++b;
    } else if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(b, e, v, base);
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    if (b == e || ec != std::errc() || p != e || v > limit)
        throw EConvertError("'" + Excerpt(text) + "' is not a valid integer value");
    return negative ? int64_t(0 - v) : int64_t(v);
}

double StrToFloat(const std::string& text) {
    std::string t = TrimText(text);
    const size_t comma = t.find(',');
    if (comma != std::string::npos) t[comma] = '.';
    const char* b = t.data();
    const char* e = b + t.size();
    if (b < e && *b == '+') ++b;
    double v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e)
        throw EConvertError("'" + Excerpt(text) + "' is not a valid floating point value");
    return v;
}

namespace {

// True where the "#" at i is followed by a code the reader takes back: "13", "10" or "35".
bool ReadsAsCode(const std::string& text, size_t i) {
    return text.compare(i + 1, 2, "13") == 0 || text.compare(i + 1, 2, "10") == 0 ||
           text.compare(i + 1, 2, "35") == 0;
}

// CR and LF as #13 and #10 (and, when asked, a tab as #9); everything else as it is but '#'.
// With everyHash a '#' is always #35 (the translation file's form); without, only where the
// two characters after it would read back as a code, so "#13" typed as text reads back as it
// was and "Mic #1" stays as typed.
std::string Escape(const std::string& text, bool escapeTab, bool everyHash) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r')
            out += "#13";
        else if (ch == '\n')
            out += "#10";
        else if (ch == '#' && (everyHash || ReadsAsCode(text, i)))
            out += "#35";
        else if (ch == '\t' && escapeTab)
            out += "#9";
        else
            out += ch;
    }
    return out;
}

// One pass from the left: "#3513" is a "#" followed by "13", never a "#" and a CR. Any other
// "#" reads as itself, whatever follows it.
std::string Unescape(const std::string& text, bool tab) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '#') {
            if (text.compare(i, 3, "#13") == 0) {
                out += '\r';
                i += 3;
                continue;
            }
            if (text.compare(i, 3, "#10") == 0) {
                out += '\n';
                i += 3;
                continue;
            }
            if (text.compare(i, 3, "#35") == 0) {
                out += '#';
                i += 3;
                continue;
            }
            if (tab && text.compare(i, 2, "#9") == 0) {
                out += '\t';
                i += 2;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

std::string EscapeLineBreaks(const std::string& text, bool escapeTab) {
    return Escape(text, escapeTab, true);
}

std::string UnescapeLineBreaks(const std::string& text) { return Unescape(text, true); }

std::string EscapePropertyText(const std::string& text) { return Escape(text, false, false); }

std::string UnescapePropertyText(const std::string& text) { return Unescape(text, false); }

void WritePropertiesToList(TPropObject object, const std::string& prefix, TStrings& lines,
                           const TStringList* skipList, bool onlyNonDefault) {
    if (!object) return;
    for (const TPropInfo& p : object.Info->Props) {
        if (!p.IsStored(object.Instance) || !p.HasSetter()) continue;
        const std::string full = FullNameOf(prefix, p.Name);
        if (skipList && skipList->IndexOf(full) >= 0) continue;
        if (IsOrdinal(p.Kind) && p.GetOrd) {
            const int64_t v = p.GetOrd(object.Instance);
            if (onlyNonDefault && p.HasDefault && v == p.Default) continue;
            lines.Add(full + " = " + std::to_string(v));
        } else if (p.Kind == TPropKind::Float && p.GetFloat) {
            lines.Add(full + " = " + FloatToStr(p.GetFloat(object.Instance)));
        } else if (p.Kind == TPropKind::String && p.GetStr) {
            lines.Add(full + " = " + EscapePropertyText(p.GetStr(object.Instance)));
        } else if (p.Kind == TPropKind::Class) {
            WritePropertiesToList(SubObject(object, p), full, lines, skipList, onlyNonDefault);
        }
    }
}

void WritePropertiesToList(TPersistent* instance, const std::string& prefix, TStrings& lines,
                           const TStringList* skipList, bool onlyNonDefault) {
    WritePropertiesToList(PropObjectOf(instance), prefix, lines, skipList, onlyNonDefault);
}

void SplitAtSeparator(const std::string& text, const std::string& separator, std::string& left,
                      std::string& right) {
    const size_t at = separator.empty() ? std::string::npos : text.find(separator[0]);
    if (at == std::string::npos) {
        left.clear();
        right.clear();
        return;
    }
    left = TrimText(text.substr(0, at));
    right = TrimText(text.substr(at + 1));
}

void StripPropertyPrefix(const std::string& prefix, std::string& name, std::string& foundPrefix) {
    foundPrefix.clear();
    std::string left, right;
    SplitAtSeparator(name, ".", left, right);
    if (!prefix.empty() && !left.empty() && SameText(left, prefix)) {
        foundPrefix = left;
        name = right;
    }
}

namespace {

// The property a dotted name reaches, with object moved to the sub-object that holds it; null
// when the name reaches none.
const TPropInfo* FindPropertyPath(TPropObject& object, std::string name) {
    // An empty line names nothing; a settings file may hold millions of them, and each would
    // otherwise be compared against every property.
    if (name.empty()) return nullptr;
    for (;;) {
        if (!object) return nullptr;
        const size_t dot = name.find('.');
        if (dot == std::string::npos) return object.Info->Find(name);
        const TPropInfo* p = object.Info->Find(name.substr(0, dot));
        if (!p) return nullptr;
        object = SubObject(object, *p);
        name = name.substr(dot + 1);
    }
}

}  // namespace

void CheckPropertyText(TPropObject object, const std::string& name, const std::string& value) {
    const TPropInfo* p = FindPropertyPath(object, name);
    if (!p) return;
    if (IsOrdinal(p->Kind) && p->SetOrd)
        CheckOrdValue(*p, StrToInt(value));
    else if (p->Kind == TPropKind::Float && p->SetFloat)
        StrToFloat(value);
}

void CheckPropertyLines(TPropObject object, const std::string& text, const std::string& fileName) {
    TLoadedArea area(object);
    TTextLineReader lines(text);
    for (std::string line; lines.Next(line);) {
        std::string name, value;
        SplitAtSeparator(line, "=", name, value);
        if (name.empty()) continue;
        try {
            CheckPropertyText(object, name, value);
        } catch (const std::exception& e) {
            throw EConvertError(fileName + ", line " + std::to_string(lines.LineNo()) + ": " +
                                e.what());
        }
        area.Note(name, value);
    }
    try {
        area.Check();
    } catch (const std::exception& e) {
        throw EConvertError(fileName + ": " + e.what());
    }
}

void ReadPropertyLines(TPropObject object, const std::string& text) {
    const std::string separator = FloatToStr(1.1).substr(1, 1);
    TTextLineReader lines(text);
    for (std::string line; lines.Next(line);) {
        std::string name, value;
        SplitAtSeparator(line, "=", name, value);
        if (!name.empty()) ReadPropertyFromText(object, name, value, separator);
    }
}

namespace {

// 0 for Width, 1 for Height, -1 for any other name.
int SideOf(const std::string& name) {
    if (SameText(name, "Width")) return 0;
    if (SameText(name, "Height")) return 1;
    return -1;
}

// The current value of the other side of a sized object, when it has one to read.
std::optional<int64_t> OtherSide(TPropObject object, int side) {
    if (!object) return std::nullopt;
    const TPropInfo* p = object.Info->Find(side == 0 ? "Height" : "Width");
    if (!p || !IsOrdinal(p->Kind) || !p->GetOrd) return std::nullopt;
    return p->GetOrd(object.Instance);
}

// Before a side is set one line at a time: the size it makes with the side already there.
void CheckSideAgainstOther(TPropObject object, const std::string& leaf, int64_t value) {
    const int side = SideOf(leaf);
    if (side < 0) return;
    if (const auto other = OtherSide(object, side))
        side == 0 ? CheckControlArea(value, *other) : CheckControlArea(*other, value);
}

std::string Grouped(int64_t v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

void CheckControlArea(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width * height <= kMaxControlArea) return;
    throw EConvertError("a size of " + std::to_string(width) + " x " + std::to_string(height) +
                        " makes " + Grouped(width * height) + " pixels, more than the " +
                        Grouped(kMaxControlArea) + " a control may have");
}

void TLoadedArea::Note(const std::string& name, const std::string& value) {
    const size_t dot = name.rfind('.');
    const std::string path = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const int side = SideOf(dot == std::string::npos ? name : name.substr(dot + 1));
    if (side < 0) return;
    int64_t v = 0;
    try {
        v = StrToInt(value);
    } catch (const std::exception&) {
        return;
    }
    auto it = std::find_if(sizes_.begin(), sizes_.end(),
                           [&](const TSides& s) { return SameText(s.Path, path); });
    if (it == sizes_.end()) it = sizes_.insert(sizes_.end(), TSides{path, {}, {}});
    (side == 0 ? it->Width : it->Height) = v;
}

void TLoadedArea::Check() const {
    for (const TSides& s : sizes_) {
        TPropObject object = object_;
        // The sized object, reached as the file's dotted names reach it.
        std::string rest = s.Path;
        while (object && !rest.empty()) {
            const size_t dot = rest.find('.');
            object = GetObjectProperty(object, rest.substr(0, dot));
            rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
        }
        const std::optional<int64_t> w = s.Width ? s.Width : OtherSide(object, 1);
        const std::optional<int64_t> h = s.Height ? s.Height : OtherSide(object, 0);
        if (w && h) CheckControlArea(*w, *h);
    }
}

void ReadPropertyFromText(TPropObject object, const std::string& name, const std::string& value,
                          const std::string& decimalSeparator) {
    const TPropInfo* p = FindPropertyPath(object, name);
    if (!p) return;
    if (IsOrdinal(p->Kind) && p->SetOrd) {
        const int64_t v = StrToInt(value);
        CheckOrdValue(*p, v);
        CheckSideAgainstOther(object, p->Name, v);
        p->SetOrd(object.Instance, v);
    } else if (p->Kind == TPropKind::Float && p->SetFloat) {
        // Whatever separator the writing machine used, "." and "," both read as the point;
        // StrToFloat never looks at the machine's own locale.
        (void)decimalSeparator;
        p->SetFloat(object.Instance, StrToFloat(value));
    } else if (p->Kind == TPropKind::String && p->SetStr) {
        p->SetStr(object.Instance, UnescapePropertyText(value));
    }
}

void ReadPropertyFromText(TPersistent* instance, const std::string& name, const std::string& value,
                          const std::string& decimalSeparator) {
    ReadPropertyFromText(PropObjectOf(instance), name, value, decimalSeparator);
}

void ReadPropertiesFromList(TPersistent* instance, const std::string& prefix, TStringList& list) {
    ReadPropertiesFromList(PropObjectOf(instance), prefix, list);
}

void ReadPropertiesFromList(TPropObject object, const std::string& prefix, TStringList& list) {
    const std::string separator = FloatToStr(1.1).substr(1, 1);
    // The lines read leave the list together when the reading stops, at a line of another
    // prefix or at a value that does not convert (which stays). Taken off the front one by
    // one, each moved every line behind it: a long file took hours.
    int read = 0;
    try {
        for (; read < list.Count(); ++read) {
            std::string name, value, found;
            SplitAtSeparator(list[read], "=", name, value);
            StripPropertyPrefix(prefix, name, found);
            if (found != prefix) break;
            ReadPropertyFromText(object, name, value, separator);
        }
    } catch (...) {
        list.DeleteRange(0, read);
        throw;
    }
    list.DeleteRange(0, read);
}

bool ExtractListValue(const std::string& name, std::string& value, TStringList& list) {
    value.clear();
    for (int i = 0; i < list.Count(); ++i) {
        std::string lineName;
        SplitAtSeparator(list[i], "=", lineName, value);
        if (SameText(lineName, name)) {
            list.Delete(i);
            return true;
        }
    }
    return false;
}

TPropObject GetObjectProperty(TPropObject object, const std::string& propName) {
    if (!object) return {};
    const TPropInfo* p = object.Info->Find(propName);
    return p ? SubObject(object, *p) : TPropObject{};
}

namespace {

// Sets the value, or with apply false only raises where setting it would.
void OPCPropertyValue(TPropObject object, const std::string& prefix, const std::string& value,
                      const std::string& propertyName, bool apply) {
    if (!object) return;
    for (const TPropInfo& p : object.Info->Props) {
        if (!p.HasSetter()) continue;
        const std::string full = FullNameOf(prefix, p.Name);
        if (p.Kind == TPropKind::Class) {
            OPCPropertyValue(SubObject(object, p), full, value, propertyName, apply);
            continue;
        }
        if (!SameText(full, propertyName)) continue;
        if (IsOrdinal(p.Kind) && p.SetOrd) {
            std::string text = value;
            if (p.Kind == TPropKind::Boolean || p.Kind == TPropKind::Enumeration) {
                if (SameText(TrimText(text), "True")) text = "1";
                if (SameText(TrimText(text), "False")) text = "0";
                if (IsTwoValued(p) && TrimText(text) != "0") text = "1";
            }
            const int64_t v = StrToInt(text);
            CheckOrdValue(p, v);
            if (apply) {
                CheckSideAgainstOther(object, p.Name, v);
                p.SetOrd(object.Instance, v);
            }
        } else if (p.Kind == TPropKind::Float && p.SetFloat) {
            const double v = StrToFloat(value);
            if (apply) p.SetFloat(object.Instance, v);
        } else if (p.Kind == TPropKind::String && p.SetStr) {
            if (apply) p.SetStr(object.Instance, value);
        }
    }
}

}  // namespace

void OPCSetPropertyValue(TPropObject object, const std::string& prefix, const std::string& value,
                         const std::string& propertyName) {
    OPCPropertyValue(object, prefix, value, propertyName, true);
}

void CheckSchemeValue(TPropObject object, const std::string& prefix, const std::string& value,
                      const std::string& propertyName) {
    OPCPropertyValue(object, prefix, value, propertyName, false);
}

TTypeKind GetPropertyTypeKind(TPropObject object, const std::string& prefix,
                              const std::string& propertyName) {
    if (!object) return tkUnknown;
    for (const TPropInfo& p : object.Info->Props) {
        if (!p.HasSetter()) continue;
        const std::string full = FullNameOf(prefix, p.Name);
        if (p.Kind == TPropKind::Class) {
            const TTypeKind k = GetPropertyTypeKind(SubObject(object, p), full, propertyName);
            if (k != tkUnknown) return k;
            continue;
        }
        if (SameText(full, propertyName)) return KindOf(p.Kind);
    }
    return tkUnknown;
}

void WriteObjectProperties(std::string& writer, TPropObject object, const std::string& indent) {
    if (!object) return;
    try {
        writer += WriteObjectPropertiesText(*object.Info, object.Instance, indent);
    } catch (const std::exception&) {
        // The object's part ends; what the writer held before stays.
    }
}
