#pragma once
// The toolkit's own texts in the interface's language: what the toolkit draws itself, its file
// dialogs' labels and buttons above all, come from its translation catalogues, not from the
// program's language tables.

#include <string>

// Puts the toolkit's texts into a language ("zh_CN", "zh_TW"); "" or "en" brings back its
// English. Any earlier catalogue is dropped first, so switching back and forth at run time
// leaves one in force at most. False when the catalogue for the language is missing: the toolkit
// then speaks English.
bool SetToolkitLanguage(const std::string& locale);
