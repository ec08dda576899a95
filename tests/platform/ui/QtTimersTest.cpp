#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/ui/QtTimers.h"

// One smoke test with real toolkit timers; the rules themselves are tested on the manual service.
TEST(QtTimers, RealTimerTicksOnTheGuiThreadAndStopsFromItsOwnTick) {
    TQtTimerService service;
    TTimer t(&service);
    t.SetEnabled(false);
    t.SetInterval(5);
    int ticks = 0;
    t.SetOnTimer([&](void*) {
        if (++ticks == 3) t.SetEnabled(false);
    });
    t.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ticks, 3);
}
