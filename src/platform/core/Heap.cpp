#include "platform/core/Heap.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdint>

// Start-up makes a few hundred thousand small blocks (components, widgets, palettes, fonts):
// some 25 MB of heap, met a 4 KiB page at a time, each page a fault into the kernel. Those
// faults were a fifth of the start's time. Backed by 2 MiB pages the same heap takes a few
// dozen, and what is never touched is never made resident.
void GrowHeapInLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
    static bool grown = false;
    if (grown) return;
    grown = true;
    constexpr int kReserve = 64 << 20;
    // The C library's defaults. From the map threshold up, a block gets a mapping of its own,
    // and its pages go back to the system when it is freed. The library would raise the
    // threshold as large blocks come and go; once the pad is set it stays where it is put.
    constexpr int kMapThreshold = 128 << 10;
    constexpr int kDefaultPad = 128 << 10;
    // The heap grows by the reserve at once and gives back only what lies beyond it; advice
    // given to a stretch stays with it, where a stretch grown later would come without.
    mallopt(M_TOP_PAD, kReserve);
    // One block larger than what is free at the heap's end, and than any room freed further
    // down, makes it grow now: room freed before the start (the toolkit, or whatever ran
    // first, may have freed blocks larger than the end's) would otherwise take the block and
    // the heap would not grow at all. It is kept under the map threshold for the moment, so
    // that it comes from the heap. It starts where the heap's free end starts, so of the
    // reserve only the page where it ends is touched.
    const struct mallinfo2 info = mallinfo2();
    const size_t atEnd = info.keepcost;
    const size_t freedBelow = info.fordblks - atEnd;
    char* const before = static_cast<char*>(sbrk(0));
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Volatile, or the compiler may drop an allocation it sees freed unused.
    void* volatile block = malloc((atEnd > freedBelow ? atEnd : freedBelow) + 64);
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    free(block);
    char* const after = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || after - before < kReserve / 2) {
        // The system keeps the heap from growing so far (a limit on the process's memory), or
        // the room freed before is too large to step over with a block from the heap: it goes
        // on growing a little at a time, as it would have.
        mallopt(M_TOP_PAD, kDefaultPad);
        return;
    }
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(before) + page - 1) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(after) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}
