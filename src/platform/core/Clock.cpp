/*
 * Reads steady-clock nanoseconds and keeps the installed clock in an atomic pointer that starts at
 * the system clock.
 */
#include "platform/core/Clock.h"

#include <chrono>

int64_t TSystemClock::Counter() const {
    // Nanoseconds, matching the 1000000000 ticks that Frequency reports.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {
TSystemClock gSystemClock;
std::atomic<TClock*> gClock{&gSystemClock};
}  // namespace

TClock& Clock() { return *gClock.load(); }

void SetClock(TClock* clock) { gClock.store(clock ? clock : &gSystemClock); }
