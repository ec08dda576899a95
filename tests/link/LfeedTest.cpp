// The USB and TCP links share one worker; these tests drive it through LUsbProc and LNetProc
// with a recording write hook, feeding replies as the main window's HID and socket events do.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LinkTestSupport.h"
#include "SimUnit.h"
#include "link/Lcmd.h"
#include "link/Lnet.h"
#include "link/Ltraffic.h"
#include "link/Lusb.h"
#include "platform/core/ErrorLog.h"

namespace {

std::vector<uint8_t> Cmd(uint8_t code, uint8_t address = 1) {
    return CM_MCS_CMD(address, code).Pack(kPackFrame);
}

// The write hook: records every frame the worker writes.
class TWrites {
  public:
    LFeedWorker::TWriteFrame Hook() {
        return [this](const uint8_t* b, size_t n) {
            std::lock_guard<std::mutex> g(lock_);
            frames_.emplace_back(b, b + n);
            return true;
        };
    }
    std::vector<std::vector<uint8_t>> Frames() {
        std::lock_guard<std::mutex> g(lock_);
        return frames_;
    }
    size_t Count() { return Frames().size(); }

  private:
    std::mutex lock_;
    std::vector<std::vector<uint8_t>> frames_;
};

class UsbLink : public ::testing::Test {
  protected:
    void SetUp() override {
        link = std::make_unique<LUsbProc>(gui.Target(), writes.Hook());
        ASSERT_TRUE(link->Open());
    }
    void TearDown() override {
        link->Close();
        link.reset();
    }
    void Feed(const std::vector<uint8_t>& bytes) { link->FeedBytes(bytes.data(), bytes.size()); }
    // A request out on the line, so the next reply answers it: replies to nothing are dropped.
    bool Out(uint8_t code) {
        const size_t before = writes.Count();
        link->Enqueue(Cmd(code), true);
        return Wrote(before + 1);
    }
    bool Wrote(size_t n) {
        return PumpUntil(gui, [&] { return writes.Count() >= n; });
    }
    bool StepTimeout() { return Step(gui, time, link->Worker(), link->Timeout()); }
    // Steps n time-outs; true when every step was taken.
    bool StepTimeouts(int n) {
        for (int i = 0; i < n; ++i) {
            if (!StepTimeout()) return false;
        }
        return true;
    }
    void Linger() {
        for (int i = 0; i < 20; ++i) {
            gui.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TManualTime time;
    TRecordingTarget gui;
    TWrites writes;
    std::unique_ptr<LUsbProc> link;
};

}  // namespace

TEST_F(UsbLink, FrameGoesOutThroughTheHookAndTheFedReplyIsDelivered) {
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(Wrote(1));
    EXPECT_EQ(writes.Frames()[0], Cmd(0x10));
    Feed(SimReplyFrame(0x10, {}));
    ASSERT_TRUE(RepliesReach(gui, 1));
    EXPECT_EQ(gui.Replies()[0], SimReplyFrame(0x10, {}));
    EXPECT_EQ(gui.Messages()[0].Msg, WM_LINK_REPLY);
}

TEST_F(UsbLink, TwoFramesInOneChunkAreTwoRepliesInOrder) {
    ASSERT_TRUE(Out(0x10));
    auto a = SimReplyFrame(0x10, {});
    auto b = SimReplyFrame(kNoticeCompLeds, {});
    std::vector<uint8_t> chunk = a;
    chunk.insert(chunk.end(), b.begin(), b.end());
    ASSERT_EQ(chunk.size(), 18u);
    Feed(chunk);
    ASSERT_TRUE(RepliesReach(gui, 2));
    EXPECT_EQ(gui.Replies(), (std::vector<std::vector<uint8_t>>{a, b}));
}

TEST_F(UsbLink, AChunkEndingMidFrameIsCompletedByTheNext) {
    ASSERT_TRUE(Out(0x13));
    auto r = SimReplyFrame(0x13, std::vector<uint8_t>{'Q', 'E', 'X', 'O'});
    std::vector<uint8_t> garbage = {0x55, 0x10, 0xAA};
    std::vector<uint8_t> first = garbage;
    first.insert(first.end(), r.begin(), r.begin() + 7);
    Feed(first);
    Linger();
    EXPECT_TRUE(gui.Replies().empty());
    Feed(std::vector<uint8_t>(r.begin() + 7, r.end()));
    ASSERT_TRUE(RepliesReach(gui, 1));
    EXPECT_EQ(gui.Replies()[0], r);
}

// Chunks fed while the worker is busy handing a reply over used to overwrite each other.
TEST_F(UsbLink, ChunksFedWhileTheWorkerIsBusyAreAllKept) {
    // The answer to the request out, then the unit's own notices.
    ASSERT_TRUE(Out(kCmdRecall));
    std::vector<std::vector<uint8_t>> replies = {SimReplyFrame(kReplyAck, std::vector<uint8_t>{0})};
    for (uint8_t c = 1; c < 8; ++c)
        replies.push_back(
            SimReplyFrame(c % 2 ? kNoticeCompLeds : kNoticeInputFlags, std::vector<uint8_t>{c}));
    Feed(replies[0]);
    // The worker is now blocked handing the first reply to the GUI thread, which is busy here.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (gui.Wakes() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (size_t i = 1; i < replies.size(); ++i) Feed(replies[i]);
    ASSERT_TRUE(RepliesReach(gui, replies.size()));
    EXPECT_EQ(gui.Replies(), replies);
}

// A zero-length frame used to stall this assembler for good: every later reply was swallowed.
TEST_F(UsbLink, ZeroLengthFrameDoesNotSwallowTheReplyAfterIt) {
    ASSERT_TRUE(Out(0x21));
    std::vector<uint8_t> bytes = {0x10, 0x02, 0x01, 0x01, 0x00, 0x10, 0x03, 0x11};
    auto ack = SimReplyFrame(0x01, {});
    bytes.insert(bytes.end(), ack.begin(), ack.end());
    Feed(bytes);
    ASSERT_TRUE(RepliesReach(gui, 1));
    EXPECT_EQ(gui.Replies()[0], ack);
}

TEST_F(UsbLink, SilentUnitRaisesEventZeroOnTheMaxPlusFifthTimeOut) {
    link->SetTimeout(100);
    link->SetMaxResends(3);
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(Wrote(1));
    ASSERT_TRUE(StepTimeouts(3));
    ASSERT_TRUE(Wrote(4));
    ASSERT_TRUE(StepTimeouts(4));
    Linger();
    EXPECT_TRUE(gui.Events().empty());
    ASSERT_TRUE(StepTimeout());  // the 8th
    ASSERT_TRUE(EventsReach(gui, 1));
    EXPECT_EQ(gui.Events()[0], (std::pair<int, uint32_t>{leNoReply, 1}));
    EXPECT_EQ(writes.Count(), 4u);
    // Then the cycle repeats every max + 5 time-outs, writing nothing: the frame was given up.
    ASSERT_TRUE(StepTimeouts(7));
    Linger();
    EXPECT_EQ(gui.Events().size(), 1u);
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 2));
    EXPECT_EQ(writes.Count(), 4u);
}

TEST_F(UsbLink, WithNoResendsEveryFurtherTimeOutRaisesEventZeroAgain) {
    link->SetTimeout(4000);
    link->SetMaxResends(0);
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(Wrote(1));
    ASSERT_TRUE(StepTimeouts(4));
    Linger();
    EXPECT_TRUE(gui.Events().empty());
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 1));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 2));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 3));
    EXPECT_EQ(writes.Count(), 1u);
}

// A time-out after a good reply used to write the last command again: a store, a recall or a
// download packet was repeated.
TEST_F(UsbLink, TimeOutsAfterAGoodReplyWriteNothing) {
    link->SetTimeout(100);
    link->SetMaxResends(2);
    link->Enqueue(CM_MCS_CMD(1, 0x21, 5).Pack(kPackFrame), true);
    ASSERT_TRUE(Wrote(1));
    Feed(SimReplyFrame(0x01, {}));
    ASSERT_TRUE(RepliesReach(gui, 1));
    ASSERT_TRUE(StepTimeouts(7));
    ASSERT_TRUE(EventsReach(gui, 1));
    EXPECT_EQ(writes.Count(), 1u);
}

TEST_F(UsbLink, UnansweredFrameIsResentButAnAnsweredOneIsNot) {
    link->SetTimeout(100);
    link->SetMaxResends(2);
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(Wrote(1));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(Wrote(2));
    EXPECT_EQ(writes.Frames()[1], Cmd(0x13));
    Feed(SimReplyFrame(0x13, {}));
    ASSERT_TRUE(RepliesReach(gui, 1));
    ASSERT_TRUE(StepTimeout());
    Linger();
    EXPECT_EQ(writes.Count(), 2u);
}

TEST_F(UsbLink, KeepAliveUsesAddressOneAndAllowsFiveSeconds) {
    time.Timers().Advance(kKeepAliveIntervalMs);
    ASSERT_TRUE(Wrote(1));
    EXPECT_EQ(writes.Frames()[0], Cmd(0x12, 1));
    EXPECT_EQ(link->Timeout(), 5000u);
}

TEST_F(UsbLink, KeepAliveIsQuietWhileBusyOrQueued) {
    link->SetTimeout(60000);
    link->Enqueue(Cmd(0x10), true);
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(Wrote(1));
    time.Timers().Advance(kKeepAliveIntervalMs * 3);
    Linger();
    EXPECT_EQ(writes.Frames(), (std::vector<std::vector<uint8_t>>{Cmd(0x10)}));
    Feed(SimReplyFrame(0x10, {}));
    ASSERT_TRUE(Wrote(2));
    Feed(SimReplyFrame(0x13, {}));
    ASSERT_TRUE(PumpUntil(gui, [&] { return link->Queue().IsIdle(); }));
    time.Timers().Advance(kKeepAliveIntervalMs);
    ASSERT_TRUE(Wrote(3));
    EXPECT_EQ(writes.Frames()[2], Cmd(0x12));
}

TEST_F(UsbLink, CloseReleasesAWorkerBlockedInDelivery) {
    ASSERT_TRUE(Out(0x10));
    Feed(SimReplyFrame(0x10, {}));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (gui.Wakes() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(gui.Wakes(), 1);
    link->Close();
    EXPECT_FALSE(link->IsOpen());
    gui.Pump();
    EXPECT_TRUE(gui.Replies().empty());
}

TEST_F(UsbLink, ClosedLinkIgnoresFramesAndCanOpenAgain) {
    link->Close();
    link->Enqueue(Cmd(0x10), true);
    link->SendVector(Cmd(0x10));
    Feed(SimReplyFrame(0x10, {}));
    Linger();
    EXPECT_EQ(writes.Count(), 0u);
    EXPECT_TRUE(gui.Replies().empty());
    ASSERT_TRUE(link->Open());
    EXPECT_FALSE(link->Open());
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(Wrote(1));
    // Only what is fed to the open link counts; the reply fed while closed is gone.
    const std::vector<uint8_t> answer = SimReplyFrame(0x10, std::vector<uint8_t>{1});
    Feed(answer);
    ASSERT_TRUE(RepliesReach(gui, 1));
    Linger();
    EXPECT_EQ(gui.Replies(), (std::vector<std::vector<uint8_t>>{answer}));
}

TEST(NetLink, KeepAliveGoesToTheAddressGivenAtCreation) {
    TManualTime time;
    TRecordingTarget gui;
    TWrites writes;
    uint8_t deviceAddress = 7;
    LNetProc link(gui.Target(), writes.Hook(), deviceAddress);
    deviceAddress = 1;  // the main window's address changes later; the keep-alive stays
    ASSERT_TRUE(link.Open());
    time.Timers().Advance(kKeepAliveIntervalMs);
    ASSERT_TRUE(PumpUntil(gui, [&] { return writes.Count() == 1; }));
    EXPECT_EQ(writes.Frames()[0], Cmd(0x12, 7));
    EXPECT_EQ(link.Timeout(), 5000u);
    link.Close();
}

// A worker stuck in its write hook: Close reports it after the wait limit, and still does not
// return (so the link is not freed) until the worker has really ended.
TEST(FeedLinkClose, WorkerThatDoesNotEndInTimeRaisesEventFiveAndIsStillJoined) {
    TRecordingTarget gui;
    std::atomic<bool> release{false};
    std::atomic<bool> inHook{false};
    std::atomic<bool> hookDone{false};
    LUsbProc link(gui.Target(), [&](const uint8_t*, size_t) {
        inHook = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        hookDone = true;
        return true;
    });
    ASSERT_TRUE(link.Open());
    link.Enqueue(Cmd(0x10), true);
    while (!inHook) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Released only once Close has given up waiting and reported it.
    std::thread releaser([&] {
        while (gui.Wakes() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        release = true;
    });
    link.Close();
    EXPECT_TRUE(hookDone);
    releaser.join();
    gui.Pump();
    EXPECT_EQ(gui.Events(), (std::vector<std::pair<int, uint32_t>>{{leCloseTimeout, 0}}));
    EXPECT_FALSE(link.IsOpen());
}

namespace {

// Either kind of fed link, made with a write hook.
struct TFeedKind {
    const char* Name;
    std::function<std::unique_ptr<LFeedLink>(IMessageTarget*, LFeedWorker::TWriteFrame)> Make;
};

const TFeedKind kFeedKinds[] = {
    {"USB", [](IMessageTarget* t,
               LFeedWorker::TWriteFrame w) { return std::make_unique<LUsbProc>(t, std::move(w)); }},
    {"TCP",
     [](IMessageTarget* t, LFeedWorker::TWriteFrame w) {
         return std::make_unique<LNetProc>(t, std::move(w), 1);
     }},
};

}  // namespace

// A log-out queued behind a request the unit has not answered yet, then the close: the close
// writes it (and what was queued with it, in order) before it lets go.
TEST(FeedLinkClose, FramesQueuedBehindAnUnansweredOneAreWrittenInOrder) {
    for (const TFeedKind& kind : kFeedKinds) {
        SCOPED_TRACE(kind.Name);
        TRecordingTarget gui;
        TWrites writes;
        auto link = kind.Make(gui.Target(), writes.Hook());
        ASSERT_TRUE(link->Open());
        link->Enqueue(Cmd(kCmdLevels), false);
        ASSERT_TRUE(PumpUntil(gui, [&] { return writes.Count() == 1; }));
        link->Enqueue(Cmd(kCmdLogOut, 255), true);
        link->Enqueue(Cmd(kCmdLogOut), true);
        link->Close();
        EXPECT_EQ(writes.Frames(), (std::vector<std::vector<uint8_t>>{
                                       Cmd(kCmdLevels), Cmd(kCmdLogOut, 255), Cmd(kCmdLogOut)}));
        EXPECT_FALSE(link->IsOpen());
        // Closed is closed: a second close writes nothing again.
        link->Close();
        EXPECT_EQ(writes.Count(), 3u);
    }
}

// The log-out goes out on an idle link and the close follows on the next line, as a disconnect
// does: the frame is written exactly once, by the worker or by the close, whichever comes first.
TEST(FeedLinkClose, AFrameSentJustBeforeTheCloseIsWrittenOnce) {
    for (const TFeedKind& kind : kFeedKinds) {
        SCOPED_TRACE(kind.Name);
        for (int round = 0; round < 50; ++round) {
            TRecordingTarget gui;
            TWrites writes;
            auto link = kind.Make(gui.Target(), writes.Hook());
            ASSERT_TRUE(link->Open());
            link->Enqueue(Cmd(kCmdLogOut), true);
            link->Close();
            ASSERT_EQ(writes.Frames(), (std::vector<std::vector<uint8_t>>{Cmd(kCmdLogOut)}))
                << "round " << round;
        }
    }
}

// A frame the hook cannot write at the close is not silently lost: the log says which and why,
// and the frames after it are still tried.
TEST(FeedLinkClose, AFrameThatCannotBeWrittenIsLoggedWithTheReason) {
    std::vector<std::string> logged;
    TErrorLogSink old = SetErrorLogSink([&](const std::string& line) { logged.push_back(line); });
    TRecordingTarget gui;
    TWrites writes;
    const LFeedWorker::TWriteFrame record = writes.Hook();
    LUsbProc link(gui.Target(), [&](const uint8_t* b, size_t n) {
        // The device is gone by the time of the log-out to 255.
        if (n > kFrameAddressPos && b[kFrameAddressPos] == 255) return false;
        return record(b, n);
    });
    ASSERT_TRUE(link.Open());
    link.Enqueue(Cmd(kCmdLevels), false);
    ASSERT_TRUE(PumpUntil(gui, [&] { return writes.Count() == 1; }));
    link.Enqueue(Cmd(kCmdLogOut, 255), true);
    link.Enqueue(Cmd(kCmdLogOut), true);
    link.Close();
    SetErrorLogSink(old);
    EXPECT_EQ(writes.Frames(),
              (std::vector<std::vector<uint8_t>>{Cmd(kCmdLevels), Cmd(kCmdLogOut)}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("closing: frame " + HexBytes(Cmd(kCmdLogOut, 255)) +
                             "not written: the write failed"),
              std::string::npos)
        << logged[0];
}
