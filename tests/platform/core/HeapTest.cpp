#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Heap.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RV350_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RV350_OWN_ALLOCATOR 1
#endif

constexpr std::ptrdiff_t kMiB = 1 << 20;

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The flags the system lists for the mapping that holds `address`; empty when none does.
std::string FlagsOfMappingHolding(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool holding = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            holding = from <= at && at < to;
        } else if (holding && line.rfind("VmFlags:", 0) == 0) {
            return line + ' ';
        }
    }
    return {};
}

}  // namespace

TEST(Heap, GrowsByAReserveAtOnceThatLargePagesBackAndThatCostsNothingUntilUsed) {
#ifdef RV350_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this system has no large pages for ordinary memory";
    const long residentBefore = ResidentBytes();
    char* const endBefore = static_cast<char*>(sbrk(0));

    GrowHeapInLargePages();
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
