#pragma once
// Toolkit fonts of installed families (platform layer only).

#include <string>

class QFont;

// A toolkit font of an installed family (as MapFontName gives), with the CJK face behind it.
QFont FamilyQFont(const std::string& family);
