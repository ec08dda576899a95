#pragma once
// Auto- and manual-reset events and a wait on several of them, checked in priority order
// (the serial worker waits on port, transmit and stop in that order).

#include <cstdint>
#include <initializer_list>
#include <vector>

class TEvent {
public:
    explicit TEvent(bool manualReset = false, bool initialState = false);
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits up to timeoutMs (negative: for ever); true when the event was signalled.
    bool Wait(int64_t timeoutMs);

    bool ManualReset() const { return manual_; }

private:
    friend int WaitForEvents(const std::vector<TEvent*>&, int64_t);
    bool manual_;
    bool state_;
};

constexpr int kWaitTimeout = -1;

// Returns the index of the first signalled event in the list's order (an auto-reset event is
// reset by being reported), or kWaitTimeout when none was signalled in time.
int WaitForEvents(const std::vector<TEvent*>& events, int64_t timeoutMs);
