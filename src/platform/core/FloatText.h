#pragma once
// Numbers as the framework's float-to-text conversion writes them, with "." as the decimal
// separator whatever the machine's locale.

#include <string>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral: the shortest text with at most `precision` significant digits, fixed notation while
// the exponent is below the precision and the value is at least 0.00001, else scientific with at
// least `digits` exponent digits ("3.142E+0100"). ffExponent: scientific with `precision`
// significant digits. ffFixed: `digits` decimals. ffNumber and ffCurrency: as ffFixed with
// thousands separated by ",". Precision is taken in 1..18 and digits in 0..18.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
