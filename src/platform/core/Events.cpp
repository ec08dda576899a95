/*
 * Every event shares one mutex and one condition variable. Set raises a flag and wakes all
 * waiters, and each waiter rechecks its own list under the lock. WaitForEvents returns the first
 * raised event in list order and clears it when it is auto-reset. Wait is a one-event
 * WaitForEvents.
 */
#include "platform/core/Events.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// One lock and one condition for all events keeps a multi-event wait simple; the program has
// a handful of events and they change rarely.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::condition_variable& Changed() {
    static std::condition_variable c;
    return c;
}
}  // namespace

TEvent::TEvent(bool manualReset, bool initialState) : manual_(manualReset), state_(initialState) {}

void TEvent::Set() {
    {
        std::lock_guard<std::mutex> g(Lock());
        state_ = true;
    }
    // All waiters share one condition, so notify_one could wake a thread waiting on other events.
    // Waking all of them lets each one recheck its own list.
    Changed().notify_all();
}

void TEvent::Reset() {
    std::lock_guard<std::mutex> g(Lock());
    state_ = false;
}

bool TEvent::IsSet() const {
    std::lock_guard<std::mutex> g(Lock());
    return state_;
}

bool TEvent::Wait(int64_t timeoutMs) { return WaitForEvents({this}, timeoutMs) == 0; }

int WaitForEvents(const std::vector<TEvent*>& events, int64_t timeoutMs) {
    std::unique_lock<std::mutex> g(Lock());
    // This stays kWaitTimeout unless the predicate finds a raised event. After a timeout, wait_for
    // checks the predicate one last time.
    int found = kWaitTimeout;
    auto ready = [&] {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i]->state_) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    if (timeoutMs < 0) {
        Changed().wait(g, ready);
    } else {
        Changed().wait_for(g, std::chrono::milliseconds(timeoutMs), ready);
    }
    // The event is cleared while the lock is still held, so one Set releases only one waiter of an
    // auto-reset event. With two threads waiting on it, both wake, the first to relock takes it,
    // and the second finds it cleared and waits on.
    if (found >= 0 && !events[found]->manual_) events[found]->state_ = false;
    return found;
}
