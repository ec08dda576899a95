#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MemoryMaps.h"
#include "platform/core/Heap.h"

namespace {

constexpr std::ptrdiff_t kMiB = 1 << 20;

// The heap grows once in a process: a test that watches the growth needs a process of its own
// (as the test runner gives each test).
bool grownHere = false;

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The process's private writable memory, what the system's data limit counts.
long DataBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmData:", 0) == 0) return std::stol(line.substr(7)) * 1024;
    return -1;
}

}  // namespace

TEST(Heap, GrowsByAReserveAtOnceThatLargePagesBackAndThatCostsNothingUntilUsed) {
    if (const std::string why = HeapNotWatchable(); !why.empty()) GTEST_SKIP() << why;
    if (grownHere) GTEST_SKIP() << "this process's heap has grown already";
    const long residentBefore = ResidentBytes();
    char* const endBefore = static_cast<char*>(sbrk(0));

    GrowHeapInLargePages();
    grownHere = true;
    char* const endAfter = static_cast<char*>(sbrk(0));
    EXPECT_GE(endAfter - endBefore, 63 * kMiB);
    EXPECT_LT(ResidentBytes() - residentBefore, 8 * kMiB);

    // Small blocks made from here on come from the reserve, under the advice.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 1024; ++i) {
        blocks.push_back(std::make_unique<char[]>(4000));
        blocks.back()[0] = char(i);
    }
    const char* last = blocks.back().get();
    EXPECT_GE(last, endBefore);
    EXPECT_LT(last, endAfter);
    EXPECT_NE(FlagsOfMappingHolding(last).find(" hg "), std::string::npos)
        << FlagsOfMappingHolding(last);

    // Once is enough: a second call leaves the heap where it is.
    GrowHeapInLargePages();
    EXPECT_EQ(static_cast<char*>(sbrk(0)), endAfter);
}

TEST(Heap, WhereALimitRefusesTheReserveTheHeapStillGrowsAsItWould) {
#ifdef RV350_OWN_ALLOCATOR
    GTEST_SKIP() << HeapNotWatchable();
#endif
    if (grownHere) GTEST_SKIP() << "this process's heap has grown already";
    const long data = DataBytes();
    ASSERT_GT(data, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for 32 MiB more: the 64 MiB reserve does not fit, 24 MiB of small blocks do.
        const rlimit limit{rlim_t(data + 32 * kMiB), rlim_t(data + 32 * kMiB)};
        if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(2);
        char* const endBefore = static_cast<char*>(sbrk(0));
        GrowHeapInLargePages();
        if (static_cast<char*>(sbrk(0)) - endBefore >= 32 * kMiB) _exit(3);
        for (int i = 0; i < 24 * 1024; ++i) {
            char* block = static_cast<char*>(malloc(1000));
            if (!block) _exit(4);
            block[0] = 1;
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no limit set, 3: the reserve was taken anyway, "
                                         "4: a small block was refused";
}

// Whatever ran before the start may have freed blocks larger than the room left at the heap's
// end; the start still grows the heap by the reserve, under the advice.
TEST(Heap, RoomFreedBeforeTheStartDoesNotKeepTheHeapFromGrowing) {
    if (const std::string why = HeapNotWatchable(); !why.empty()) GTEST_SKIP() << why;
    if (grownHere) GTEST_SKIP() << "this process's heap has grown already";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Four MiB of small blocks, of which the lower half is freed: a hole far larger than
        // what is left at the heap's end, with blocks still in use above it.
        std::vector<char*> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.push_back(static_cast<char*>(malloc(2000)));
            blocks.back()[0] = 1;
        }
        for (int i = 0; i < 1024; ++i) free(blocks[static_cast<size_t>(i)]);
        if (mallinfo2().fordblks - mallinfo2().keepcost < kMiB) _exit(2);
        char* const endBefore = static_cast<char*>(sbrk(0));
        GrowHeapInLargePages();
        char* const endAfter = static_cast<char*>(sbrk(0));
        if (endAfter - endBefore < 63 * kMiB) _exit(3);
        if (FlagsOfMappingHolding(endAfter - 1).find(" hg ") == std::string::npos) _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no hole was made, 3: the heap did not grow by the "
                                         "reserve, 4: its new end is not under the advice";
}
