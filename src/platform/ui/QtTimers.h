#pragma once
// The GUI thread's timer backend: one toolkit timer per running TTimer.

#include <map>

#include "platform/core/Timer.h"

class QTimer;

class TQtTimerService : public ITimerService {
public:
    TQtTimerService() = default;
    ~TQtTimerService() override;
    void Start(TTimer* timer, uint32_t intervalMs) override;
    void Stop(TTimer* timer) override;

private:
    std::map<TTimer*, QTimer*> timers_;
};
