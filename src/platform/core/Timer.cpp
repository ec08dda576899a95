/*
 * Keeps one process-wide timer service, an idle manual one until another is installed, plus TTimer
 * objects that start and stop themselves on their service as their enabled flag, interval and
 * handler change. Update decides from those three whether the timer should run, and restarts it
 * when asked to. TManualTimerService stores each running timer's next due time and, in Advance,
 * fires the due timers in time order. It reschedules each one before its handler runs, so the
 * handler may stop or restart it.
 */
#include "platform/core/Timer.h"

#include "platform/core/Clock.h"

namespace {
// Until the GUI installs its backend, timers run on a manual service nobody advances.
TManualTimerService gIdleService;
// Timers made before any service is installed start on the idle service and stay there.
ITimerService* gService = &gIdleService;
}  // namespace

ITimerService& TimerService() { return *gService; }
void SetTimerService(ITimerService* service) { gService = service ? service : &gIdleService; }

// The service is fixed when the timer is made; a service installed later reaches only timers made
// after it.
TTimer::TTimer(ITimerService* service) : service_(service ? service : &TimerService()) {}

TTimer::~TTimer() {
    if (running_) service_->Stop(this);
}

void TTimer::SetEnabled(bool value) {
    // Setting the value a timer already has does nothing, so enabling a running timer leaves its
    // count alone.
    if (value == enabled_) return;
    enabled_ = value;
    Update(true);
}

void TTimer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Update(true);
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    // Assigning any handler, even the same one again, restarts a running timer's count.
    Update(true);
}

void TTimer::Update(bool restart) {
    // A timer runs only when it is enabled, has a nonzero interval and has a handler.
    bool shouldRun = enabled_ && interval_ > 0 && onTimer_;
    if (running_ && (!shouldRun || restart)) {
        service_->Stop(this);
        running_ = false;
    }
    if (shouldRun && !running_) {
        service_->Start(this, interval_);
        running_ = true;
    }
}

void TTimer::Tick() {
    // A tick that arrives after the timer stopped, or once its handler is cleared, is dropped.
    if (!running_ || !onTimer_) return;
    auto handler = onTimer_;  // the handler may replace itself
    handler(Sender);
}

TManualTimerService::TManualTimerService(TManualClock* clock) : clock_(clock) {
    if (clock_) now_ = clock_->NowMs();
}

void TManualTimerService::Start(TTimer* timer, uint32_t intervalMs) {
    // The due time counts from the service's current time. Starting a timer that is already
    // running replaces its entry and gives it a new sequence number.
    running_[timer] = Entry{now_ + intervalMs, intervalMs, seq_++};
}

void TManualTimerService::Stop(TTimer* timer) { running_.erase(timer); }

bool TManualTimerService::IsRunning(const TTimer* timer) const {
    return running_.count(const_cast<TTimer*>(timer)) != 0;
}

void TManualTimerService::Advance(int64_t ms) {
    const int64_t target = now_ + ms;
    for (;;) {
        // The earliest due timer; ties go to the one started first.
        TTimer* next = nullptr;
        Entry best{};
        for (auto& [t, e] : running_) {
            if (e.Due > target) continue;
            // Example: timers of 100 and 150 ms started in that order, then Advance(300). The
            // ticks fall at 100, 150 and 200, and at 300 the 150 ms timer goes first, because its
            // last tick took an earlier sequence number.
            if (!next || e.Due < best.Due || (e.Due == best.Due && e.Seq < best.Seq)) {
                next = t;
                best = e;
            }
        }
        if (!next) break;
        if (clock_) clock_->AdvanceUs((best.Due - now_) * 1000);
        now_ = best.Due;
        auto& entry = running_[next];
        // The timer is rescheduled before its tick, so a stop or restart made by its own handler
        // overrides this entry.
        entry.Due += entry.Interval;
        entry.Seq = seq_++;
        // The handler may stop, restart or delete timers; nothing here is used after it.
        next->Tick();
    }
    if (clock_) clock_->AdvanceUs((target - now_) * 1000);
    now_ = target;
}
