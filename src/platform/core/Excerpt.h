#pragma once
// The part of a text that a message quotes. A field read from a file may be megabytes long (a
// data row of millions of columns, a settings value without a line end), and the message that
// quotes it ends up in a dialog box: the start of the field tells the user which it is.

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes of a quoted text a message carries.
inline constexpr size_t kMaxExcerptBytes = 60;

// The text itself when it is short; else its first kMaxExcerptBytes bytes, cut before a UTF-8
// character they would split, followed by "...".
inline std::string Excerpt(std::string_view text) {
    if (text.size() <= kMaxExcerptBytes) return std::string(text);
    size_t n = kMaxExcerptBytes;
    // A continuation byte belongs to the character before it: cut before that character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n)) + "...";
}
