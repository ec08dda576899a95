#pragma once
// What the three link workers share: time-outs measured on the program's clock, and the end of
// a worker that may be blocked handing a reply to the GUI thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/core/Events.h"
#include "platform/core/Messages.h"

// A worker's wait of timeoutMs on the program's clock. Each call to Next asks for the next
// slice to wait in real time (0 once the deadline has passed). With the system clock a slice
// is the whole remainder; with a test's manual clock it is short, so the worker notices soon
// when the test moves time on.
class LWaitDeadline {
  public:
    explicit LWaitDeadline(uint32_t timeoutMs);
    int64_t Next() const;

  private:
    int64_t deadline_;
    bool manual_;
};

// The worker thread of a link, with what a test needs to step it.
class LWorkerThread {
  public:
    ~LWorkerThread();
    bool Start(std::function<void()> body);
    bool Joinable() const { return thread_.joinable(); }
    // Called by the worker body when it leaves.
    void MarkEnded() { ended_.Set(); }
    // Waits at most waitMs for the body to leave; false when it is still running.
    bool WaitEnded(uint32_t waitMs) { return !thread_.joinable() || ended_.Wait(waitMs); }
    // Waits for the body to leave, however long it takes: a link is never freed under a
    // running worker.
    void Join();

    // The worker counts the waits it starts and says whether it is in one, so a test can move
    // time only while the worker waits on it.
    void EnterWait() {
        ++waits_;
        waiting_ = true;
    }
    void LeaveWait() { waiting_ = false; }
    uint64_t Waits() const { return waits_; }
    bool Waiting() const { return waiting_; }

  private:
    std::thread thread_;
    TEvent ended_{true};
    std::atomic<uint64_t> waits_{0};
    std::atomic<bool> waiting_{false};
};
