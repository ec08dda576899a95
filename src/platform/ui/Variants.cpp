/*
 * Builds variants whose type code decides which of three fields holds the value: integer and
 * Boolean codes use the 64-bit integer, single, double and date use the double, and text uses the
 * string. AsString and AsDouble branch on that code, and AsBoolean falls back to AsDouble.
 * Equality compares the code and all three fields.
 */
#include "platform/ui/Variants.h"

#include <charconv>
#include <cmath>

#include "platform/core/FloatText.h"
#include "platform/ui/Classes.h"

TVariant TVariant::Null() {
    TVariant v;
    v.type_ = varNull;
    return v;
}

TVariant TVariant::Integer(uint16_t varType, int64_t value) {
    TVariant v;
    v.type_ = varType;
    // The value is narrowed by a cast to the code's width: varByte with 300 stores 44, and
    // varSmallint with 40000 stores -25536.
    switch (varType) {
        case varSmallint:
            v.int_ = static_cast<int16_t>(value);
            break;
        case varInteger:
            v.int_ = static_cast<int32_t>(value);
            break;
        case varShortInt:
            v.int_ = static_cast<int8_t>(value);
            break;
        case varByte:
            v.int_ = static_cast<uint8_t>(value);
            break;
        case varWord:
            v.int_ = static_cast<uint16_t>(value);
            break;
        case varLongWord:
            v.int_ = static_cast<uint32_t>(value);
            break;
        case varBoolean:
            // True is stored as -1, so AsDouble reads a true Boolean as -1.
            v.int_ = value ? -1 : 0;
            break;
        case varInt64:
        case varUInt64:
            v.int_ = value;
            break;
        default:
            // An unknown code, including a float or text code, becomes varInt64 and keeps the full
            // value.
            v.type_ = varInt64;
            v.int_ = value;
            break;
    }
    return v;
}

TVariant TVariant::UInt64(uint64_t value) {
    TVariant v;
    v.type_ = varUInt64;
    // Stored as its bit pattern: 2^64-1 stores -1 and AsUInt64 returns it unchanged.
    v.int_ = static_cast<int64_t>(value);
    return v;
}

TVariant TVariant::Float(uint16_t varType, double value) {
    TVariant v;
    // Any code other than single or date becomes double; a single is rounded through float, so 0.1
    // stores 0.100000001490116...
    v.type_ = varType == varSingle || varType == varDate ? varType : varDouble;
    v.float_ = varType == varSingle ? static_cast<double>(static_cast<float>(value)) : value;
    return v;
}

TVariant TVariant::Boolean(bool value) { return Integer(varBoolean, value ? 1 : 0); }

TVariant TVariant::Text(const std::string& utf8) {
    TVariant v;
    v.type_ = varOleStr;
    v.text_ = utf8;
    return v;
}

bool TVariant::IsInteger() const {
    switch (type_) {
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
        case varUInt64:
            return true;
        default:
            return false;
    }
}

namespace {
double TextToDouble(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    if (b < e && text[b] == '+') ++b;
    double d = 0;
    auto r = std::from_chars(text.data() + b, text.data() + e, d);
    // The whole trimmed text must parse: " +1.5 " gives 1.5, while "1.5x" and an all-blank text
    // throw.
    if (b == e || r.ec != std::errc() || r.ptr != text.data() + e)
        throw EConvertError("Could not convert variant of type (String) into type (Double)");
    return d;
}
}  // namespace

double TVariant::AsDouble() const {
    // Checked before IsInteger, which includes varUInt64, because int_ reads negative above
    // INT64_MAX.
    if (type_ == varUInt64) return static_cast<double>(AsUInt64());
    if (IsInteger() || type_ == varBoolean) return static_cast<double>(int_);
    if (IsFloat()) return float_;
    switch (type_) {
        case varEmpty:
            return 0;
        case varOleStr:
            return TextToDouble(text_);
        default:
            // Null and any code not handled above raise EConvertError.
            throw EConvertError("Could not convert variant of type (Null) into type (Double)");
    }
}

std::string TVariant::AsString() const {
    if (type_ == varUInt64) return std::to_string(AsUInt64());
    if (IsInteger()) return std::to_string(int_);
    if (IsFloat()) return FloatToStrF(float_, ffGeneral, 15, 0);
    // A Boolean stays out of the IsInteger branch, so it shows as a word rather than -1.
    if (type_ == varBoolean) return int_ ? "True" : "False";
    return text_;
}

bool TVariant::AsBoolean() const {
    // "True" and "False" are matched through SameText; any other text is read as a number, so "0"
    // is false, "2" is true and a non-number throws.
    if (type_ == varOleStr) {
        if (SameText(text_, "True")) return true;
        if (SameText(text_, "False")) return false;
    }
    return AsDouble() != 0;
}

bool TVariant::operator==(const TVariant& o) const {
    // NaN never equals itself, so two NaN floats are matched explicitly; a type mismatch is
    // unequal even for the same number.
    return type_ == o.type_ && int_ == o.int_ &&
           (float_ == o.float_ || (std::isnan(float_) && std::isnan(o.float_))) && text_ == o.text_;
}
