// OPC value scaling over every variant type, with any factor and term: the result is never
// undefined behaviour, an integer result always fits 32 bits, and a value that is not a number
// passes unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/instrument/iOPCLibrary.h"

namespace {
// Copies up to sizeof(T) bytes and advances past them; when fewer remain, only those fill the
// low-address bytes and the rest stay zero. For example, with 3 bytes left, Take<double> fills 3
// bytes and leaves size at 0, so every later Take returns zero.
template <class T>
T Take(const uint8_t*& data, size_t& size) {
    T v{};
    const size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

// Builds the input variant for the chosen type. Single, double and date carry d, text carries the
// leftover bytes, UInt64 carries i's bits, and null and empty carry nothing. Every other listed
// type is an integer of that type made from i.
TVariant MakeValue(uint16_t type, int64_t i, double d, const std::string& text) {
    switch (type) {
        case varSingle:
        case varDouble:
        case varDate:
            return TVariant::Float(type, d);
        case varOleStr:
            return TVariant::Text(text);
        case varUInt64:
            return TVariant::UInt64(static_cast<uint64_t>(i));
        case varNull:
            return TVariant::Null();
        case varEmpty:
            return {};
        default:
            return TVariant::Integer(type, i);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint16_t kTypes[] = {varEmpty,  varNull, varSmallint, varInteger, varSingle,
                                      varDouble, varDate, varOleStr,   varBoolean, varShortInt,
                                      varByte,   varWord, varLongWord, varInt64,   varUInt64};
    // The first byte picks one of the 15 types by remainder; for example, byte 20 gives 20 % 15 =
    // 5, which is varDouble.
    const uint16_t type = kTypes[Take<uint8_t>(data, size) % std::size(kTypes)];
    // The fields are read in this fixed order, 33 bytes in all counting the type byte, so a short
    // input zeroes the later ones.
    const int64_t i = Take<int64_t>(data, size);
    const double d = Take<double>(data, size);
    const double scalar = Take<double>(data, size);
    const double offset = Take<double>(data, size);
    // Whatever follows the 33 bytes becomes the text, which may be empty.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TVariant in = MakeValue(type, i, d, text);
    const TVariant out = OPCScaleValue(in, scalar, offset);
    if (out.VarType() == varInteger &&
        (out.IntegerValue() < INT32_MIN || out.IntegerValue() > INT32_MAX))
        std::abort();
    // Any input IsInteger rejects that is not single or double must come back equal. This includes
    // date, which MakeValue builds as a float.
    if (!in.IsInteger() && !(type == varSingle || type == varDouble) && !(out == in)) std::abort();
    (void)out.AsString();
    return 0;
}
