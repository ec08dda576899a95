/*
 * Tests the manual timer service driven by a manual clock: advancing the service moves time
 * forward and fires each enabled timer whose interval has elapsed. The cases pin down when the
 * count restarts (off and on, new interval) and when it does not (enabling again), that a zero
 * interval or a missing handler gives no ticks, that ticks come in time order, and that an
 * installed manual clock is what the program reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

namespace {

struct TimerFixture : ::testing::Test {
    TManualClock clock;
    TManualTimerService service{&clock};
    std::vector<int64_t> ticks;

    // Switches the timer off first so the count starts only when the test itself enables it; the
    // handler records the service time of each tick.
    void Arm(TTimer& t, uint32_t interval) {
        t.SetEnabled(false);
        t.SetInterval(interval);
        t.SetOnTimer([this](void*) { ticks.push_back(service.NowMs()); });
    }
};

TEST_F(TimerFixture, TicksEveryIntervalOnceEnabled) {
    TTimer t(&service);
    Arm(t, 300);
    t.SetEnabled(true);
    service.Advance(1000);
    // With interval 300 over 1000 ms, ticks fall at 300, 600 and 900; the next, at 1200, lies
    // beyond.
    EXPECT_EQ(ticks, (std::vector<int64_t>{300, 600, 900}));
    EXPECT_EQ(clock.NowMs(), 1000);
}

TEST_F(TimerFixture, EnablingARunningTimerDoesNotRestartIt) {
    TTimer t(&service);
    Arm(t, 300);
    t.SetEnabled(true);
    service.Advance(200);
    t.SetEnabled(true);  // a burst of requests must still tick at 300
    service.Advance(100);
    EXPECT_EQ(ticks, (std::vector<int64_t>{300}));
}

TEST_F(TimerFixture, SwitchingOffAndOnRestartsTheCount) {
    TTimer t(&service);
    Arm(t, 300);
    t.SetEnabled(true);
    service.Advance(200);
    t.SetEnabled(false);
    t.SetEnabled(true);
    // The count restarted at 200, so the first tick is due at 500; nothing has fired by 400.
    service.Advance(200);
    EXPECT_TRUE(ticks.empty());
    service.Advance(100);
    EXPECT_EQ(ticks, (std::vector<int64_t>{500}));
}

TEST_F(TimerFixture, NewIntervalOnARunningTimerRestartsIt) {
    TTimer t(&service);
    Arm(t, 300);
    t.SetEnabled(true);
    service.Advance(200);
    t.SetInterval(100);
    service.Advance(100);
    // The new interval counts from 200, so the single tick lands at 300.
    EXPECT_EQ(ticks, (std::vector<int64_t>{300}));
}

TEST_F(TimerFixture, DisabledOrHandlerlessTimerNeverTicks) {
    TTimer noHandler(&service);
    noHandler.SetInterval(10);
    // A timer with an interval but no handler is not registered as running.
    EXPECT_FALSE(service.IsRunning(&noHandler));
    TTimer zero(&service);
    Arm(zero, 0);
    zero.SetEnabled(true);
    service.Advance(100);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerFixture, HandlerThatSwitchesItsTimerOffTicksOnce) {
    TTimer t(&service);
    t.SetEnabled(false);
    t.SetInterval(1);
    int count = 0;
    t.SetOnTimer([&](void*) {
        t.SetEnabled(false);
        ++count;
    });
    t.SetEnabled(true);
    // An interval of 1 over 50 ms would tick 50 times; the handler switching its timer off stops
    // it after the first.
    service.Advance(50);
    EXPECT_EQ(count, 1);
}

TEST_F(TimerFixture, TimersFireInTimeOrder) {
    TTimer a(&service), b(&service);
    std::vector<char> order;
    a.SetEnabled(false);
    b.SetEnabled(false);
    a.SetInterval(300);
    b.SetInterval(200);
    a.SetOnTimer([&](void*) { order.push_back('a'); });
    b.SetOnTimer([&](void*) { order.push_back('b'); });
    a.SetEnabled(true);
    b.SetEnabled(true);
    service.Advance(600);
    // b is due at 200, 400 and 600, a at 300 and 600; at the shared 600 the expected order has b
    // before a.
    EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'b', 'a', 'b'}));
}

TEST(ClockTest, InstalledManualClockIsWhatTheProgramReads) {
    TManualClock manual;
    SetClock(&manual);
    manual.Advance(1234);
    EXPECT_EQ(Clock().NowMs(), 1234);
    EXPECT_EQ(Clock().NowUs(), 1234000);
    // Clearing the installed clock goes back to a clock other than the manual one.
    SetClock(nullptr);
    EXPECT_NE(&Clock(), static_cast<TClock*>(&manual));
}

}  // namespace
