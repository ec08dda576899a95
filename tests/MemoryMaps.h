#pragma once
// What the system says of the process's memory: the mapping that holds an address, whether the
// process may back its heap with large pages at all, and what its allocations hold.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RV350_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RV350_OWN_ALLOCATOR 1
#endif

#ifdef RV350_OWN_ALLOCATOR
#include <cstddef>
// Declared here rather than through <sanitizer/allocator_interface.h>: gcc's sanitizer runtime
// provides the function but Debian ships that header only with clang.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The bytes the process's live allocations hold now, small and large, whichever allocator serves
// them: what a store that never lets go of anything adds to.
inline long long HeapInUseBytes() {
#ifdef RV350_OWN_ALLOCATOR
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// Why the heap cannot be watched here, or empty when it can: a sanitizer's allocator keeps a
// heap of its own, and a system without large pages for ordinary memory takes no advice.
inline std::string HeapNotWatchable() {
#ifdef RV350_OWN_ALLOCATOR
    return "the sanitizer's allocator keeps a heap of its own";
#else
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        return "this system has no large pages for ordinary memory";
    return {};
#endif
}

// The flags the system lists for the mapping that holds `address`, each followed by a space;
// empty when no mapping holds it.
inline std::string FlagsOfMappingHolding(const void* address) {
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
