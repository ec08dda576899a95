#pragma once
// Fixtures for the link tests: a message target the test thread pumps (it plays the GUI
// thread), the manual clock with its timer service, and stepping a worker's time-outs.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/Lcmd.h"
#include "link/Llink.h"
#include "link/Lworker.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Timer.h"

struct TRecordedMessage {
    uint32_t Msg;
    WPARAM WParam;
    LPARAM LParam;
    std::vector<uint8_t> Frame;  // copy of the delivered frame for replies
};

class TRecordingTarget {
  public:
    TRecordingTarget() : queue_([this](TMessage& m) { Handle(m); }, [this] { ++wakes_; }) {}
    // Messages posted or sent so far, handled or not.
    int Wakes() const { return wakes_; }
    IMessageTarget* Target() { return &queue_; }
    void Pump() { queue_.Dispatch(); }

    std::vector<TRecordedMessage> Messages() {
        std::lock_guard<std::mutex> g(lock_);
        return messages_;
    }
    std::vector<std::vector<uint8_t>> Replies() {
        std::vector<std::vector<uint8_t>> out;
        for (auto& m : Messages()) {
            if (m.Msg == WM_LINK_REPLY || m.Msg == WM_LINK_REPLY_ALT) out.push_back(m.Frame);
        }
        return out;
    }
    std::vector<std::pair<int, uint32_t>> Events() {
        std::vector<std::pair<int, uint32_t>> out;
        for (auto& m : Messages()) {
            if (m.Msg == WM_LINK_EVENT) out.push_back({int(m.WParam), uint32_t(m.LParam)});
        }
        return out;
    }
    // Runs inside each reply's handling (the main window's dispatch).
    std::function<void(const TRecordedMessage&)> OnReply;

  private:
    void Handle(TMessage& m) {
        TRecordedMessage r{m.Msg, m.WParam, m.LParam, {}};
        if (m.Msg == WM_LINK_REPLY || m.Msg == WM_LINK_REPLY_ALT) {
            r.Frame = *reinterpret_cast<const std::vector<uint8_t>*>(m.WParam);
        }
        {
            std::lock_guard<std::mutex> g(lock_);
            messages_.push_back(r);
        }
        if (OnReply && (m.Msg == WM_LINK_REPLY || m.Msg == WM_LINK_REPLY_ALT)) OnReply(r);
    }

    std::atomic<int> wakes_{0};
    TMessageQueue queue_;
    std::mutex lock_;
    std::vector<TRecordedMessage> messages_;
};

// Installs a manual clock and timer service for the test's lifetime.
class TManualTime {
  public:
    TManualTime() : service_(&clock_) {
        SetClock(&clock_);
        SetTimerService(&service_);
    }
    ~TManualTime() {
        SetTimerService(nullptr);
        SetClock(nullptr);
    }
    TManualClock& Clock() { return clock_; }
    TManualTimerService& Timers() { return service_; }

  private:
    TManualClock clock_;
    TManualTimerService service_;
};

// Pumps the target until pred holds or five seconds of real time passed.
inline bool PumpUntil(TRecordingTarget& target, const std::function<bool()>& pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        target.Pump();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Pumps the target until it has had n replies, or n link events.
inline bool RepliesReach(TRecordingTarget& target, size_t n) {
    return PumpUntil(target, [&] { return target.Replies().size() == n; });
}
inline bool EventsReach(TRecordingTarget& target, size_t n) {
    return PumpUntil(target, [&] { return target.Events().size() == n; });
}

// Waits until the worker sits in a wait it has not left since `after` waits.
inline bool WorkerWaiting(TRecordingTarget& target, const LWorkerThread& w, uint64_t after = 0) {
    return PumpUntil(target, [&] { return w.Waiting() && w.Waits() > after; });
}

// Moves time on by ms while the worker waits, and lets it act on what fell due.
inline bool Step(TRecordingTarget& target, TManualTime& time, const LWorkerThread& w, int64_t ms) {
    if (!WorkerWaiting(target, w)) return false;
    uint64_t n = w.Waits();
    time.Timers().Advance(ms);
    return WorkerWaiting(target, w, n);
}

// What a unit that answered only a transfer's first step received, up to the end of the link
// that gave up on it: that step; the unanswered one and its resends; then, once each as the link
// closed, what the program had queued behind it, the log-out last. The program never moved on
// past a step the unit did not take. Empty when so, else what was wrong.
inline std::string SilentUnitFault(const std::vector<std::vector<uint8_t>>& frames,
                                   uint8_t firstCode) {
    if (frames.size() < 2) return "fewer than two frames";
    auto code = [&](size_t i) { return frames[i].size() > 5 ? int{frames[i][5]} : -1; };
    if (code(0) != firstCode) return "the first frame has code " + std::to_string(code(0));
    const int pending = code(1);
    size_t i = 1;
    while (i < frames.size() && code(i) == pending) ++i;
    std::set<int> written;
    for (; i < frames.size(); ++i) {
        if (!written.insert(code(i)).second)
            return "frame " + std::to_string(i) + " (code " + std::to_string(code(i)) +
                   ") came again after the unanswered step";
    }
    if (code(frames.size() - 1) != kCmdLogOut)
        return "the last frame has code " + std::to_string(code(frames.size() - 1)) +
               ", not the log-out";
    return "";
}
