#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Messages.h"

// Without a toolkit: the test thread owns the queue and dispatches by hand.
TEST(MessageQueue, SendFromTheOwnerThreadIsHandledDirectly) {
    std::vector<uint32_t> seen;
    TMessageQueue q(
        [&](TMessage& m) {
            seen.push_back(m.Msg);
            m.Result = 42;
        },
        [] {});
    LRESULT r = 0;
    EXPECT_TRUE(q.Send(WM_USER + 1, 0, 0, nullptr, &r));
    EXPECT_EQ(r, 42);
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_USER + 1}));
}

TEST(MessageQueue, CancelledChannelRefusesLaterSendsUntilReset) {
    TMessageQueue q([](TMessage&) {}, [] {});
    TSendChannel channel;
    q.CancelSends(channel);
    std::atomic<bool> result{true};
    std::thread worker([&] { result = q.Send(WM_USER, 0, 0, &channel); });
    worker.join();  // must not block: the cancel is sticky
    EXPECT_FALSE(result);
    channel.Reset();
    EXPECT_FALSE(channel.Cancelled());
}

TEST(MessageQueue, CancelledSendIsNeverHandledLater) {
    int handled = 0;
    TMessageQueue q([&](TMessage&) { ++handled; }, [] {});
    TSendChannel channel;
    std::atomic<bool> result{true};
    std::thread worker([&] { result = q.Send(WM_USER, 0, 0, &channel); });
    // Let the worker queue its message, then cancel as a closing link would.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    q.CancelSends(channel);
    worker.join();
    q.Dispatch();
    EXPECT_FALSE(result);
    EXPECT_EQ(handled, 0);
}

TEST(MessageQueue, ThrowingHandlerStillReleasesTheSenderAndLeavesTheRestQueued) {
    std::vector<uint32_t> seen;
    TMessageQueue* queue = nullptr;
    std::atomic<int> wakes{0};
    TMessageQueue q(
        [&](TMessage& m) {
            seen.push_back(m.Msg);
            m.Result = 5;
            if (m.Msg == WM_USER + 1) throw std::runtime_error("handler failed");
        },
        [&] { ++wakes; });
    queue = &q;
    std::atomic<bool> finished{false};
    bool ok = false;
    LRESULT r = 0;
    std::thread worker([&] {
        // The test thread is the owner; a Send from here is queued and waits.
        ok = queue->Send(WM_USER + 1, 0, 0, nullptr, &r);
        finished = true;
    });
    while (wakes.load() == 0) std::this_thread::yield();
    q.Post(WM_USER + 2, 0, 0);
    int wakesBefore = wakes.load();
    EXPECT_THROW(q.Dispatch(), std::runtime_error);
    // A sender left blocked is released by shutting the queue, so the test fails, not hangs.
    for (int i = 0; i < 5000 && !finished; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!finished) q.Shutdown();
    worker.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r, 5);
    // The message behind the failing one is still there, and a wake-up was asked for it.
    EXPECT_EQ(wakes.load(), wakesBefore + 1);
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_USER + 1}));
    q.Dispatch();
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2}));
}
