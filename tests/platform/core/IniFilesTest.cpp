/*
 * Tests TIniFile on real files in a per-process temporary folder. Values round-trip, and section
 * and key lookups ignore case. The file is written with CRLF line ends and a blank line after each
 * section. An object that is only read creates no file, a failed write keeps the old value, and
 * integer texts that are malformed or outside 32 bits read as the default.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <filesystem>

#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"

namespace fs = std::filesystem;

namespace {
// Builds a path in a folder named from the process id and removes any file already there, so each
// test starts without it.
std::string TempPath(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("rv350-ini-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path p = dir / name;
    fs::remove(p);
    return p.string();
}
}  // namespace

TEST(IniFile, RoundTripKeepsOrderEqualsSignsAndNonAsciiText) {
    std::string p = TempPath("round.ini");
    TIniFile ini(p);
    ASSERT_TRUE(ini.WriteString("Net", "Address", "127.0.0.1"));
    ASSERT_TRUE(ini.WriteInteger("Net", "Port", 9761));
    ASSERT_TRUE(ini.WriteString("Names", "Expr", "a=b=c"));
    ASSERT_TRUE(ini.WriteString("Names", "Preset", "卡拉OK 歌厅"));
    // Rewriting an existing key keeps its position, so the expected text below still has Address
    // before Port.
    ASSERT_TRUE(ini.WriteString("Net", "Address", "127.0.0.2"));  // replaced in place

    TIniFile again(p);
    // Lookups ignore case: "net" and "ADDRESS" find the values written under "Net" and "Address".
    EXPECT_EQ(again.ReadString("net", "ADDRESS", ""), "127.0.0.2");
    EXPECT_EQ(again.ReadInteger("Net", "Port", 0), 9761);
    EXPECT_EQ(again.ReadString("Names", "Expr", ""), "a=b=c");
    EXPECT_EQ(again.ReadString("Names", "Preset", ""), "卡拉OK 歌厅");
    EXPECT_EQ(again.ReadInteger("Names", "Missing", -7), -7);
    // Sections and keys come back in the order they were first written, not sorted.
    EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"Net", "Names"}));
    EXPECT_EQ(again.ReadSection("Net"), (std::vector<std::string>{"Address", "Port"}));

    auto bytes = ReadAllBytes(p);
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    // Only the first '=' separates key from value, so "a=b=c" is stored as written, and non-ASCII
    // text passes through as its UTF-8 bytes.
    EXPECT_EQ(text,
              "[Net]\r\nAddress=127.0.0.2\r\nPort=9761\r\n\r\n"
              "[Names]\r\nExpr=a=b=c\r\nPreset=卡拉OK 歌厅\r\n\r\n");
}

TEST(IniFile, ObjectThatIsNeverWrittenCreatesNoFile) {
    std::string p = TempPath("never.ini");
    TIniFile ini(p);
    EXPECT_EQ(ini.ReadString("A", "B", "d"), "d");
    // Reading alone never touches the disk.
    EXPECT_FALSE(FileExists(p));
}

TEST(IniFile, FailedWriteLeavesTheOldFile) {
    // The temporary sibling of a 250-byte name cannot be created, even by root.
    std::string p = TempPath(std::string(250, 'i'));
    {
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f) GTEST_SKIP() << "file system refuses 250-byte names";
        std::fputs("[S]\r\nK=old\r\n", f);
        std::fclose(f);
    }
    TIniFile ini(p);
    // The write fails because the temporary sibling of a 250-byte name cannot be made, and the
    // following read still returns "old".
    EXPECT_FALSE(ini.WriteString("S", "K", "new"));
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");
}

TEST(IniFile, EraseSectionAndDeleteKey) {
    std::string p = TempPath("erase.ini");
    TIniFile ini(p);
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    ini.DeleteKey("A", "x");
    ini.EraseSection("B");
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "y"));
    EXPECT_FALSE(ini.SectionExists("B"));
}

TEST(IniFile, IntegersBeyondThirtyTwoBitsReadAsTheDefault) {
    struct Case {
        const char* text;
        int expected;
    } const kCases[] = {
        {"2147483647", 2147483647},   {"-2147483648", INT32_MIN},     {"2147483648", -7},
        {"-2147483649", -7},          {"4294967296", -7},             {"99999999999999999999", -7},
        {"$7FFFFFFF", 2147483647},    {"$FFFFFFFF", -1},              {"$100000000", -7},
        {"+12", 12},                  {"12x", -7},                    {"-", -7},
        {"$", -7},                    {"0x10", -7},                   {"- 5", -7},
    };
    const std::string p = TempPath("range.ini");
    TIniFile ini(p);
    for (const Case& c : kCases) {
        // Every case rewrites the same key, so each read sees only that case's text.
        ASSERT_TRUE(ini.WriteString("S", "K", c.text));
        EXPECT_EQ(ini.ReadInteger("S", "K", -7), c.expected) << c.text;
    }
}

TEST(IniFile, AFifoAFolderOrADeviceReadsAsAnEmptyFileAtOnce) {
    const std::string fifo = TempPath("pipe.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = TempPath("folder.ini");
    fs::create_directories(folder);
    // Opening the FIFO for reading would wait for a writer that never comes.
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("S", "K", 42), 42) << path;
        EXPECT_TRUE(ini.ReadSections().empty()) << path;
    }
    fs::remove(fifo);
    fs::remove(folder);
}
