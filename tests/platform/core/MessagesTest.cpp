#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Messages.h"

// Without a toolkit: the test thread owns the queue and dispatches by hand.
TEST(MessageQueue, SendFromTheOwnerThreadIsHandledDirectly) {
    std::vector<uint32_t> seen;
    TMessageQueue q([&](TMessage& m) {
        seen.push_back(m.Msg);
        m.Result = 42;
    }, [] {});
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
