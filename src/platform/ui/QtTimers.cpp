#include "platform/ui/QtTimers.h"

#include <QTimer>

TQtTimerService::~TQtTimerService() {
    for (auto& [t, q] : timers_) delete q;
}

void TQtTimerService::Start(TTimer* timer, uint32_t intervalMs) {
    QTimer*& q = timers_[timer];
    if (!q) {
        q = new QTimer();
        q->setTimerType(Qt::PreciseTimer);
        QObject::connect(q, &QTimer::timeout, [timer] { timer->Tick(); });
    }
    q->start(static_cast<int>(intervalMs));
}

void TQtTimerService::Stop(TTimer* timer) {
    auto it = timers_.find(timer);
    if (it == timers_.end()) return;
    // The timer may be stopped from inside its own tick; delete it once the tick is done.
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}
