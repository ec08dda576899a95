#pragma once
// The high-resolution clock every time-out, resend and throttle reads. Tests swap in a manual
// clock so that time only moves when they say.

#include <atomic>
#include <cstdint>

class TClock {
public:
    virtual ~TClock() = default;
    // Ticks since an arbitrary start, and ticks per second (as the links read them).
    virtual int64_t Counter() const = 0;
    virtual int64_t Frequency() const = 0;

    int64_t NowMs() const { return Counter() / (Frequency() / 1000); }
    int64_t NowUs() const { return Counter() / (Frequency() / 1000000); }
};

// Monotonic system time in nanoseconds.
class TSystemClock : public TClock {
public:
    int64_t Counter() const override;
    int64_t Frequency() const override { return 1000000000; }
};

// Time that moves only on Advance; counts microseconds.
class TManualClock : public TClock {
public:
    int64_t Counter() const override { return now_.load(); }
    int64_t Frequency() const override { return 1000000; }
    void AdvanceUs(int64_t us) { now_ += us; }
    void Advance(int64_t ms) { now_ += ms * 1000; }
    void SetMs(int64_t ms) { now_ = ms * 1000; }

private:
    std::atomic<int64_t> now_{0};
};

// The clock the program reads; the system clock unless a test installed another.
TClock& Clock();
// Installs a clock (nullptr restores the system clock). The caller keeps it alive.
void SetClock(TClock* clock);
