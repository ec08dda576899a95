#pragma once
// A value of one of the framework's variant types: empty, null, the signed and unsigned integers
// up to 64 bits, single and double floats, a date-time, a Boolean or a text. The type code is
// kept as it came, so a 16-bit value read from a server stays a 16-bit value until the program
// changes it.

#include <cstdint>
#include <string>

// The variant type codes.
constexpr uint16_t varEmpty = 0;
constexpr uint16_t varNull = 1;
constexpr uint16_t varSmallint = 2;  // 16-bit signed
constexpr uint16_t varInteger = 3;   // 32-bit signed
constexpr uint16_t varSingle = 4;
constexpr uint16_t varDouble = 5;
constexpr uint16_t varDate = 7;  // days since 30 December 1899, as a double
constexpr uint16_t varOleStr = 8;
constexpr uint16_t varBoolean = 11;
constexpr uint16_t varShortInt = 16;  // 8-bit signed
constexpr uint16_t varByte = 17;
constexpr uint16_t varWord = 18;
constexpr uint16_t varLongWord = 19;
constexpr uint16_t varInt64 = 20;
constexpr uint16_t varUInt64 = 21;

class TVariant {
  public:
    TVariant() = default;
    static TVariant Null();
    // The integer is narrowed to the type's width the way the type stores it.
    static TVariant Integer(uint16_t varType, int64_t value);
    static TVariant UInt64(uint64_t value);
    static TVariant Float(uint16_t varType, double value);
    static TVariant Boolean(bool value);
    static TVariant Text(const std::string& utf8);
    explicit TVariant(int32_t value) : TVariant(Integer(varInteger, value)) {}
    explicit TVariant(double value) : TVariant(Float(varDouble, value)) {}

    uint16_t VarType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsInteger() const;
    bool IsFloat() const { return type_ == varSingle || type_ == varDouble || type_ == varDate; }
    // The stored integer (integer and Boolean types); a varUInt64 above INT64_MAX reads through
    // AsUInt64 only.
    int64_t IntegerValue() const { return int_; }
    uint64_t AsUInt64() const { return static_cast<uint64_t>(int_); }
    double FloatValue() const { return float_; }
    const std::string& TextValue() const { return text_; }

    // The value as a number: integers exactly (unsigned 64-bit ones too), Booleans as 0 and -1,
    // texts read with "." as the separator. Empty reads 0; null and a text that is no number
    // raise the conversion error.
    double AsDouble() const;
    // The value as text: integers in decimal, floats in the general format, Booleans "True" and
    // "False", empty and null as "".
    std::string AsString() const;
    bool AsBoolean() const;

    bool operator==(const TVariant& o) const;

  private:
    uint16_t type_ = varEmpty;
    int64_t int_ = 0;
    double float_ = 0;
    std::string text_;
};
