#pragma once
// Text in the system code page (GBK unless RV350_CODEPAGE names another). The unit stores
// preset names in it; everything inside the program is UTF-8.

#include <string>

// The code page in use, e.g. "GBK".
std::string SystemCodePage();
// UTF-8 to code-page bytes; what the code page cannot hold becomes '?'.
std::string Utf8ToAnsi(const std::string& utf8);
// Code-page bytes to UTF-8; bytes that form no character become U+FFFD.
std::string AnsiToUtf8(const std::string& ansi);
// At most maxBytes of code-page text, never splitting a double-byte character.
std::string CutAnsi(const std::string& ansi, size_t maxBytes);
