#pragma once
// The clipboard: pictures and the program's own data formats, each registered by name once.

#include <cstdint>
#include <string>
#include <vector>

// A format number for the name; the same name answers the same number for the whole run.
unsigned RegisterClipboardFormat(const std::string& name);
// Replaces the clipboard's contents with the bytes under the format; false when there is no
// clipboard (no application, or an unknown format).
bool ClipboardSetData(unsigned format, const std::vector<uint8_t>& bytes);
bool ClipboardHasFormat(unsigned format);
// The bytes under the format; false when the clipboard holds none.
bool ClipboardGetData(unsigned format, std::vector<uint8_t>& bytes);
