#pragma once
// Timers with the semantics the program was written against: enabling a running timer does not
// restart it (a burst of requests gives one tick), switching it off and on restarts the count,
// and a new interval on a running timer restarts it. Ticks arrive on the GUI thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class TTimer;

// Runs the ticks. The Qt backend lives in the GUI layer; TManualTimerService serves tests.
class ITimerService {
public:
    virtual ~ITimerService() = default;
    virtual void Start(TTimer* timer, uint32_t intervalMs) = 0;
    virtual void Stop(TTimer* timer) = 0;
};

// The service new timers use; nullptr restores the default (the GUI backend once installed).
ITimerService& TimerService();
void SetTimerService(ITimerService* service);

class TTimer {
public:
    using TNotifyEvent = std::function<void(void* sender)>;

    explicit TTimer(ITimerService* service = nullptr);
    virtual ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t ms);

    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // A timer without a handler never runs; assigning one starts it when enabled.
    void SetOnTimer(TNotifyEvent handler);
    void* Sender = this;  // what handlers receive; a form's timer component points it at itself

    // Called by the service when the interval has elapsed.
    void Tick();

private:
    void Update(bool restart);

    ITimerService* service_;
    TNotifyEvent onTimer_;
    bool enabled_ = true;
    bool running_ = false;
    uint32_t interval_ = 1000;
};

// Fires due timers in time order as a test advances time; shares the time of a manual clock
// when given one.
class TManualClock;
class TManualTimerService : public ITimerService {
public:
    explicit TManualTimerService(TManualClock* clock = nullptr);
    void Start(TTimer* timer, uint32_t intervalMs) override;
    void Stop(TTimer* timer) override;

    // Moves time on by ms, firing every tick that falls due, in time order.
    void Advance(int64_t ms);
    int64_t NowMs() const { return now_; }
    bool IsRunning(const TTimer* timer) const;

private:
    struct Entry {
        int64_t Due;
        uint32_t Interval;
        uint64_t Seq;
    };
    TManualClock* clock_;
    int64_t now_ = 0;
    uint64_t seq_ = 0;
    std::map<TTimer*, Entry> running_;
};
