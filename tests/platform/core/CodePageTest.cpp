/*
 * Tests conversion between UTF-8 and the system ANSI code page, which is GBK when the variable is
 * unset. Text that cannot be converted becomes '?' toward GBK and U+FFFD toward UTF-8, and cutting
 * to a byte limit keeps double-byte characters whole.
 */
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"

TEST(CodePage, DefaultsToGbk) {
    unsetenv("RV350_CODEPAGE");
    EXPECT_EQ(SystemCodePage(), "GBK");
}

TEST(CodePage, AsciiAndChineseRoundTripThroughGbk) {
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"KTV1", "KTV1"},
        {"中文", "\xD6\xD0\xCE\xC4"},
        {"歌厅A", "\xB8\xE8\xCC\xFC" "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(AnsiToUtf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(CodePage, UnconvertibleTextBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a\xF0\x9F\x98\x80" "b"), "a?b");           // an emoji GBK lacks
    EXPECT_EQ(Utf8ToAnsi("x\xFFy"), "x?y");                          // not UTF-8 at all
    EXPECT_EQ(AnsiToUtf8("A\xFF"), "A\xEF\xBF\xBD");                  // a lone lead byte
    EXPECT_EQ(AnsiToUtf8(std::string("\x81", 1)), "\xEF\xBF\xBD");  // truncated pair
}

TEST(CodePage, CutNeverSplitsADoubleByteCharacter) {
    std::string name = Utf8ToAnsi("AB中文字");  // 2 + 3*2 bytes
    // "AB" plus three two-byte characters is 8 bytes; a limit of 7 would end inside the third
    // character, so the cut drops back to 6.
    EXPECT_EQ(CutAnsi(name, 7), std::string("AB\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(CutAnsi(name, 8), name);
    EXPECT_EQ(CutAnsi("KTV1", 7), "KTV1");
    EXPECT_EQ(CutAnsi(name, 0), "");
}
