/*
 * Tests events waited on as a list: WaitForEvents returns the index of the first set event in list
 * order, or kWaitTimeout when none is set. Reporting an auto-reset event clears it, while an event
 * built with true stays set.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Events.h"

TEST(Events, WaitReportsTheFirstSignalledEventInListOrder) {
    TEvent port, transmit, stop(true);
    stop.Set();
    transmit.Set();
    // Both transmit and stop are set, so the lower index, 1, is reported.
    EXPECT_EQ(WaitForEvents({&port, &transmit, &stop}, 0), 1);
    // transmit was auto-reset by being reported; stop is manual and stays set.
    EXPECT_EQ(WaitForEvents({&port, &transmit, &stop}, 0), 2);
    EXPECT_EQ(WaitForEvents({&port, &transmit, &stop}, 0), 2);
}

TEST(Events, TimesOutWhenNothingIsSignalled) {
    TEvent a, b;
    EXPECT_EQ(WaitForEvents({&a, &b}, 10), kWaitTimeout);
}

TEST(Events, SetFromAnotherThreadWakesTheWaiter) {
    TEvent e;
    std::thread t([&] { e.Set(); });
    EXPECT_TRUE(e.Wait(5000));
    t.join();
    // The successful Wait consumed the auto-reset event, so it is clear afterwards.
    EXPECT_FALSE(e.IsSet());
}
