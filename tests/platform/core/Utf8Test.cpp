// Reading UTF-8 one character at a time: well-formed characters of every length, and the bytes
// that start none, which are read alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace {

TEST(Utf8, NextReadsCharactersAndStrayBytesAlone) {
    // Points holds the code point of each well-formed character, or the raw byte value where
    // NextUtf8 returned false; Ok holds those return values in the same order.
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<uint32_t> Points;
        std::vector<bool> Ok;
    } const kCases[] = {
        {"ascii", "ab", {'a', 'b'}, {true, true}},
        {"two to four bytes",
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
         {0xE9, 0x4E2D, 0x1F600},
         {true, true, true}},
        {"stray continuation", "\x80z", {0x80, 'z'}, {false, true}},
        {"cut at the end", "a\xE4\xB8", {'a', 0xE4, 0xB8}, {true, false, false}},
        {"surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}, {false, false, false}},
        {"beyond the last plane",
         "\xF4\x90\x80\x80",
         {0xF4, 0x90, 0x80, 0x80},
         {false, false, false, false}},
        {"no lead byte", "\xFF", {0xFF}, {false}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint32_t> points;
        std::vector<bool> ok;
        size_t i = 0;
        uint32_t cp = 0;
        // NextUtf8 moves i past what it read, a single byte when the byte starts no well-formed
        // character, so the cut, surrogate and out-of-range cases yield one entry per byte.
        while (i < c.Text.size()) {
            ok.push_back(NextUtf8(c.Text, i, cp));
            points.push_back(cp);
        }
        EXPECT_EQ(points, c.Points);
        EXPECT_EQ(ok, c.Ok);
        std::string back;
        for (size_t k = 0; k < points.size(); ++k)
            if (ok[k]) AppendUtf8(back, points[k]);
        // Only a text read wholly as well-formed characters must re-encode to the same bytes,
        // since bad bytes are left out of back.
        if (std::all_of(ok.begin(), ok.end(), [](bool b) { return b; })) {
            EXPECT_EQ(back, c.Text);
        }
    }
}

}  // namespace
