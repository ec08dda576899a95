/*
 * Tests the whole-file helpers. Written bytes read back unchanged, and a failed write keeps the
 * old file and leaves no temporary beside it. Reads give nothing for a FIFO, a folder, a device or
 * a file longer than the byte limit, and none of these blocks the caller. Each test works in its
 * own temporary folder, removed when the test ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/core/Files.h"

namespace fs = std::filesystem;

// Gives each test a fresh folder named from the process id and the test's name, so runs and tests
// do not share files; the destructor deletes it with everything inside.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("rv350-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left from an earlier run that had the same process id and test name.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Files, WriteThenReadGivesTheSameBytes) {
    TempDir dir;
    std::string p = (dir.path / "a.bin").string();
    std::vector<uint8_t> bytes{0, 1, 2, 0xFF, 0x0D, 0x0A};
    ASSERT_TRUE(WriteAllBytes(p, bytes));
    EXPECT_EQ(ReadAllBytes(p), bytes);
    EXPECT_EQ(FileLength(p), 6);
    EXPECT_TRUE(FileExists(p));
    EXPECT_EQ(fs::directory_iterator(dir.path) == fs::directory_iterator(), false);
    // Exactly one entry remains, the file itself, so the write left no temporary sibling behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(Files, MissingFileReadsAsNothing) {
    EXPECT_FALSE(ReadAllBytes("/nonexistent/rv350/x").has_value());
    EXPECT_EQ(FileLength("/nonexistent/rv350/x"), -1);
}

TEST(Files, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    // A name so long that its temporary sibling cannot be created, even for root.
    std::string p = (dir.path / std::string(250, 'n')).string();
    {
        std::ofstream old(p, std::ios::binary);
        old.write("\x01\x02\x03", 3);
    }
    // Skips rather than fails where the 250-byte name itself is refused, since the test would then
    // prove nothing.
    if (!FileExists(p)) GTEST_SKIP() << "file system refuses 250-byte names";
    EXPECT_FALSE(WriteAllBytes(p, {9, 9}));
    EXPECT_EQ(ReadAllBytes(p), (std::vector<uint8_t>{1, 2, 3}));
    // Still one entry: the failed write left no temporary behind and did not replace the old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(Files, ProgramFolderEndsWithASlash) {
    std::string f = ProgramFolder();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.back(), '/');
}

TEST(Files, OnlyARegularFileIsReadAndNothingWaitsOnAFifo) {
    TempDir dir;
    const std::string fifo = (dir.path / "pipe").string();
    // The FIFO gets no writer, so the test would hang rather than fail if a read opened it and
    // waited for data.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = (dir.path / "five").string();
    ASSERT_TRUE(WriteAllBytes(file, {1, 2, 3, 4, 5}));
    struct Case {
        const char* what;
        std::string path;
        size_t maxBytes;
        std::optional<std::vector<uint8_t>> expected;
    } const kCases[] = {
        {"a FIFO without a writer", fifo, kMaxReadFileBytes, std::nullopt},
        {"a folder", dir.path.string(), kMaxReadFileBytes, std::nullopt},
        {"a device without end", "/dev/zero", kMaxReadFileBytes, std::nullopt},
        {"a device without data", "/dev/null", kMaxReadFileBytes, std::nullopt},
        {"a file longer than the limit", file, 4, std::nullopt},
        {"a file as long as the limit", file, 5, std::vector<uint8_t>{1, 2, 3, 4, 5}},
    };
    // The last two cases show the limit is inclusive: a 5-byte file is refused with a limit of 4
    // but read whole with a limit of 5.
    for (const Case& c : kCases) EXPECT_EQ(ReadAllBytes(c.path, c.maxBytes), c.expected) << c.what;
    // The head of a file is its first bytes, however long the file is.
    EXPECT_EQ(ReadFileHead(file, 2), (std::vector<uint8_t>{1, 2}));
    // ReadFileHead likewise returns nothing for the FIFO instead of waiting on it.
    EXPECT_FALSE(ReadFileHead(fifo, 2).has_value());
}
