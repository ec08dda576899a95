#pragma once
// What the three link workers share: time-outs measured on the program's clock, and the end of
// a worker that may be blocked handing a reply to the GUI thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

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
    // When the wait ends, on the program's clock.
    int64_t AtMs() const { return deadline_; }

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

    // The worker counts the waits it starts and says whether it is in one and when it ends, so
    // a test can move time only while the worker waits on it, and not past the wait's end
    // before the worker has acted on it.
    void EnterWait(int64_t untilMs) {
        ++waits_;
        waitUntil_ = untilMs;
        waiting_ = true;
    }
    void LeaveWait() { waiting_ = false; }
    uint64_t Waits() const { return waits_; }
    bool Waiting() const { return waiting_; }
    int64_t WaitUntilMs() const { return waitUntil_; }

  private:
    std::thread thread_;
    TEvent ended_{true};
    std::atomic<uint64_t> waits_{0};
    std::atomic<bool> waiting_{false};
    std::atomic<int64_t> waitUntil_{0};
};

// The frames handed to a worker and the one it wrote last, which a time-out writes again until
// it is answered or given up. A frame handed while the one before it has not gone out yet waits
// behind it: no frame is ever written over before the worker has written it. Not locked itself:
// the link guards it with its own lock.
class LTransmitFrames {
  public:
    // A new frame for the worker.
    void Hand(const uint8_t* bytes, size_t count) { handed_.emplace_back(bytes, bytes + count); }
    // What the worker writes now. Without resend: the frames handed since it last looked,
    // oldest first; the last becomes the frame a time-out writes again, unanswered. With
    // resend: that frame again while it is pending.
    std::vector<std::vector<uint8_t>> TakeToWrite(bool resend);
    // Handed and not taken (what a close still owes the unit), oldest first.
    std::vector<std::vector<uint8_t>> TakeWaiting();
    // The frame a time-out writes again: written, not answered and not given up; empty if none.
    std::vector<uint8_t> Pending() const;
    void MarkAnswered() { answered_ = true; }
    // No reply came in time after the last resend: later time-outs write nothing.
    void GiveUp() {
        if (!written_.empty()) written_[0] = 0;
    }
    // A byte of the frame written last (0 past its end), for the events that name it.
    uint8_t Byte(size_t at) const { return at < written_.size() ? written_[at] : 0; }
    // The newest frame the worker was given: the one waiting last, else the one written last.
    std::vector<uint8_t> Newest() const { return handed_.empty() ? written_ : handed_.back(); }
    void Clear();

  private:
    std::deque<std::vector<uint8_t>> handed_;
    std::vector<uint8_t> written_;
    bool answered_ = false;
};
