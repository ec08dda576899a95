/*
 * Drops the string's last two characters once for each unit text it contains.
 */
#include "link/Ldefine.h"

std::string DropDecibelUnit(std::string text) {
    for (std::string_view unit : kDecibelUnitTexts) {
        if (text.find(unit) != std::string::npos) text.resize(text.size() - 2);
    }
    return text;
}
