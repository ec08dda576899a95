/*
 * Builds the preset list rows. Control bytes in a name become blanks before the code-page
 * conversion, and the number text is F01 for preset 0 or below, otherwise U and two digits.
 */
#include "ui/dialogs/Fpresetrows.h"

#include <cstdio>

#include "platform/core/CodePage.h"

std::string PresetNameShown(const std::string& name) {
    std::string bytes = name;
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return AnsiToUtf8(bytes);
}

std::string PresetRowText(const std::string& number, const std::string& name) {
    return "     " + number + "=  " + PresetNameShown(name);
}

std::string PresetNumberText(int preset) {
    char text[16];
    if (preset <= 0)
        std::snprintf(text, sizeof text, "F01");
    else
        std::snprintf(text, sizeof text, "U%02d", preset);
    return text;
}
