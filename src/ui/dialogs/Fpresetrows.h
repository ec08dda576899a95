#pragma once
// The rows of the two preset lists, built from a preset number and its name. A row is rebuilt
// whole every time, so a name with multibyte or control characters never shifts another row's
// text, and the name shows whatever bytes it holds.

#include <string>

// "     U05=  Vocal  ": five blanks, the number, "=", two blanks, the name shown.
std::string PresetRowText(const std::string& number, const std::string& name);
// The name as a list shows it: control bytes as blanks, the code page turned into text.
std::string PresetNameShown(const std::string& name);
// "F01" for row 0 of the recall list, "U01".."U16" for user presets 1..16.
std::string PresetNumberText(int preset);
