#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "LinkTestSupport.h"
#include "SimTransports.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"

namespace {

std::vector<uint8_t> Cmd(uint8_t code) { return CM_MCS_CMD(1, code).Pack(kPackFrame); }

// The serial link on the slave side of a pseudo-terminal whose master the simulated unit
// serves, with the test thread as the GUI thread and time on a manual clock.
class SerialLink : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Start());
        link = std::make_unique<LCommProc>(gui.Target());
        ASSERT_TRUE(link->OpenPath(pty.SlavePath(), kComBaud));
    }
    void TearDown() override {
        if (link) link->Close();
        link.reset();
    }
    void Silence(uint8_t code) {
        TSimFaults f = unit.Faults();
        f.SilentCodes.insert(code);
        unit.SetFaults(f);
    }
    bool UnitGot(size_t n) {
        return PumpUntil(gui, [&] { return unit.FrameCount() >= n; });
    }
    // Real time for a frame that should not come to arrive all the same.
    void Linger() {
        for (int i = 0; i < 20; ++i) {
            gui.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool StepTimeout() { return Step(gui, time, link->Worker(), link->Timeout()); }

    TManualTime time;
    TSimUnit unit;
    TSimPty pty{unit};
    TRecordingTarget gui;
    std::unique_ptr<LCommProc> link;
};

}  // namespace

TEST_F(SerialLink, FrameGoesOutAndItsReplyIsDelivered) {
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(RepliesReach(gui, 1));
    auto messages = gui.Messages();
    EXPECT_EQ(messages[0].Msg, WM_LINK_REPLY);
    auto id = std::string(kSimIdentity);
    EXPECT_EQ(gui.Replies()[0], SimReplyFrame(0x13, std::vector<uint8_t>(id.begin(), id.end())));
    EXPECT_EQ(unit.Frames(), (std::vector<std::vector<uint8_t>>{Cmd(0x13)}));
    EXPECT_TRUE(PumpUntil(gui, [&] { return link->Queue().IsIdle(); }));
}

TEST_F(SerialLink, QueuedFramesGoOutOneAfterEachReply) {
    Silence(0x10);
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(UnitGot(1));
    link->Enqueue(Cmd(0x13), true);
    link->Enqueue(Cmd(0x2C), true);
    Linger();
    EXPECT_EQ(unit.FrameCount(), 1u);  // the scan is still unanswered
    EXPECT_EQ(link->Queue().Size(), 2u);
}

TEST_F(SerialLink, GarbageSplitAndZeroLengthRepliesAreStillDelivered) {
    TSimFaults f;
    f.Apply("garbage=55AA10");
    f.Apply("zero");
    f.Apply("split");
    unit.SetFaults(f);
    link->Enqueue(Cmd(0x10), true);
    link->Enqueue(Cmd(0x12), true);
    ASSERT_TRUE(RepliesReach(gui, 2));
    EXPECT_EQ(gui.Replies()[0], SimReplyFrame(0x10, {}));
    EXPECT_EQ(gui.Replies()[1], SimReplyFrame(0x12, {}));
}

TEST_F(SerialLink, SilentUnitGetsTheFrameMaxPlusOneTimesBeforeEventZero) {
    Silence(0x10);
    link->SetTimeout(100);
    link->SetMaxResends(2);
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(UnitGot(1));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(UnitGot(2));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(UnitGot(3));
    EXPECT_TRUE(gui.Events().empty());
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 1));
    EXPECT_EQ(gui.Events()[0], (std::pair<int, uint32_t>{leNoReply, 1}));
    Linger();
    EXPECT_EQ(unit.FrameCount(), 3u);
    for (const auto& f : unit.Frames()) EXPECT_EQ(f, Cmd(0x10));
    // The counter starts again: the next event 0 comes after another three silent time-outs,
    // and nothing more is written (the frame was given up).
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(StepTimeout());
    EXPECT_EQ(gui.Events().size(), 1u);
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 2));
    EXPECT_EQ(unit.FrameCount(), 3u);
}

TEST_F(SerialLink, FreeRetryResendsWithoutUsingACountedResend) {
    Silence(0x10);
    link->SetTimeout(100);
    link->SetMaxResends(1);
    link->SetFreeRetry(1);
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(UnitGot(1));
    ASSERT_TRUE(StepTimeout());  // free
    ASSERT_TRUE(UnitGot(2));
    EXPECT_EQ(link->FreeRetries(), 0u);
    ASSERT_TRUE(StepTimeout());  // counted
    ASSERT_TRUE(UnitGot(3));
    EXPECT_TRUE(gui.Events().empty());
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 1));
    EXPECT_EQ(unit.FrameCount(), 3u);
}

// A time-out after a good reply used to write the last command again (a store, a recall, a
// download packet repeated) - and on the serial link it wrote the unit's own reply, which the
// transmit buffer had taken over, back to it.
TEST_F(SerialLink, TimeOutsAfterAGoodReplyWriteNothingButStillCount) {
    link->SetTimeout(100);
    link->SetMaxResends(2);
    link->Enqueue(Cmd(0x21), true);
    ASSERT_TRUE(RepliesReach(gui, 1));
    EXPECT_EQ(link->TransmitBuffer(), Cmd(0x21));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(StepTimeout());
    EXPECT_EQ(link->TransmitBuffer(), Cmd(0x21));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 1));
    Linger();
    EXPECT_EQ(unit.Frames(), (std::vector<std::vector<uint8_t>>{Cmd(0x21)}));
    EXPECT_EQ(unit.BytesReceived(), Cmd(0x21).size());
}

// After event 0 gave the frame up, a free retry granted later used to write the buffer
// whatever it held.
TEST_F(SerialLink, FreeRetryAfterEventZeroWritesNothing) {
    Silence(0x10);
    link->SetTimeout(100);
    link->SetMaxResends(0);
    link->Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(UnitGot(1));
    ASSERT_TRUE(StepTimeout());
    ASSERT_TRUE(EventsReach(gui, 1));
    link->SetFreeRetry(1);
    ASSERT_TRUE(StepTimeout());
    Linger();
    EXPECT_EQ(unit.FrameCount(), 1u);
    // Not even the given-up buffer's bytes (which no frame search would recognise) went out.
    EXPECT_EQ(unit.BytesReceived(), Cmd(0x10).size());
    EXPECT_EQ(link->FreeRetries(), 0u);
}

TEST_F(SerialLink, KeepAliveGoesOutTwoSecondsAfterTheLastEnqueueOnlyWhenIdle) {
    link->SetTimeout(60000);
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(RepliesReach(gui, 1));
    time.Timers().Advance(1500);
    link->Enqueue(Cmd(0x2C), true);  // restarts the keep-alive
    ASSERT_TRUE(RepliesReach(gui, 2));
    time.Timers().Advance(1999);
    Linger();
    EXPECT_TRUE(unit.FramesWithCode(0x12).empty());
    time.Timers().Advance(1);
    ASSERT_TRUE(PumpUntil(gui, [&] { return unit.FramesWithCode(0x12).size() == 1; }));
    EXPECT_EQ(unit.FramesWithCode(0x12)[0], Cmd(0x12));
    EXPECT_EQ(link->Timeout(), 2000u);

    // Busy (a frame unanswered, another queued): the keep-alive stays quiet.
    ASSERT_TRUE(PumpUntil(gui, [&] { return link->Queue().IsIdle(); }));
    Silence(0x10);
    link->Enqueue(Cmd(0x10), true);
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(UnitGot(4));
    link->SetTimeout(60000);
    time.Timers().Advance(2000);
    time.Timers().Advance(2000);
    Linger();
    EXPECT_EQ(unit.FramesWithCode(0x12).size(), 1u);

    // Paused: quiet as well.
    link->Close();
    ASSERT_TRUE(link->OpenPath(pty.SlavePath(), kComBaud));
    link->SetKeepAlivePaused(true);
    time.Timers().Advance(4000);
    Linger();
    EXPECT_EQ(unit.FramesWithCode(0x12).size(), 1u);
}

TEST_F(SerialLink, OpenArmsTheKeepAliveWithoutAnyEnqueue) {
    ASSERT_NE(link->KeepAliveTimer(), nullptr);
    EXPECT_TRUE(link->KeepAliveTimer()->Enabled());
    EXPECT_TRUE(time.Timers().IsRunning(link->KeepAliveTimer()));
    time.Timers().Advance(kKeepAliveIntervalMs - 1);
    Linger();
    EXPECT_EQ(unit.FrameCount(), 0u);
    time.Timers().Advance(1);
    ASSERT_TRUE(UnitGot(1));
    EXPECT_EQ(unit.Frames()[0], Cmd(0x12));
    EXPECT_EQ(link->Timeout(), 2000u);
    // Closing switches it off with the link.
    link->Close();
    EXPECT_EQ(link->KeepAliveTimer(), nullptr);
}

TEST_F(SerialLink, CloseReleasesAWorkerBlockedInDelivery) {
    link->Enqueue(Cmd(0x13), true);
    // The worker has handed the reply over; the GUI thread has not taken it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (gui.Wakes() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(gui.Wakes(), 1);
    link->Close();
    EXPECT_FALSE(link->IsOpen());
    gui.Pump();
    EXPECT_TRUE(gui.Replies().empty());
    EXPECT_TRUE(gui.Events().empty());
}

TEST_F(SerialLink, CloseFromInsideTheReplyHandlerDoesNotDeadlock) {
    gui.OnReply = [&](const TRecordedMessage&) { link->Close(); };
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(PumpUntil(gui, [&] { return !link->IsOpen(); }));
    EXPECT_EQ(gui.Replies().size(), 1u);
}

TEST_F(SerialLink, CloseWritesTheFramesQueuedBehindAnUnansweredOne) {
    // The level request goes unanswered; the log-outs queue behind it and the close follows.
    Silence(kCmdLevels);
    link->Enqueue(Cmd(kCmdLevels), false);
    ASSERT_TRUE(UnitGot(1));
    link->Enqueue(CM_MCS_CMD(255, kCmdLogOut).Pack(kPackFrame), true);
    link->Enqueue(Cmd(kCmdLogOut), true);
    link->Close();
    ASSERT_TRUE(UnitGot(3));
    Linger();
    EXPECT_EQ(unit.Frames(),
              (std::vector<std::vector<uint8_t>>{
                  Cmd(kCmdLevels), CM_MCS_CMD(255, kCmdLogOut).Pack(kPackFrame), Cmd(kCmdLogOut)}));
}

TEST_F(SerialLink, AFrameSentJustBeforeTheCloseReachesTheUnitOnce) {
    // As a disconnect does it: the log-out on an idle link, the close on the next line; the
    // port opened again each round, as the next connection would.
    for (int round = 1; round <= 20; ++round) {
        link->Enqueue(Cmd(kCmdLogOut), true);
        link->Close();
        ASSERT_TRUE(UnitGot(static_cast<size_t>(round))) << "round " << round;
        ASSERT_TRUE(link->OpenPath(pty.SlavePath(), kComBaud));
    }
    Linger();
    EXPECT_EQ(unit.FramesWithCode(kCmdLogOut).size(), 20u);
    EXPECT_EQ(unit.FrameCount(), 20u);
}

TEST_F(SerialLink, ClosedLinkIgnoresFrames) {
    link->Close();
    link->Enqueue(Cmd(0x13), true);
    link->SendVector(Cmd(0x13));
    Linger();
    EXPECT_EQ(unit.FrameCount(), 0u);
}

TEST(SerialLinkOpen, PortNumberAndRateOutsideWhatOpenAcceptsGiveFalse) {
    TSimUnit unit;
    TSimPty pty(unit);
    ASSERT_TRUE(pty.Start());
    const char* old = std::getenv("RV350_SERIAL_PORTS");
    std::string saved = old ? old : "";
    setenv("RV350_SERIAL_PORTS", pty.SlavePath().c_str(), 1);
    TRecordingTarget gui;
    struct Case {
        int port, baud;
    } refused[] = {{0, 115200}, {-1, 115200}, {99, 115200}, {1000, 115200},
                   {1, 1199},   {1, 128001},  {1, 0},       {2, 115200}};
    for (const auto& c : refused) {
        LCommProc link(gui.Target());
        EXPECT_FALSE(link.Open(c.port, c.baud)) << c.port << " " << c.baud;
        EXPECT_FALSE(link.IsOpen());
    }
    {
        LCommProc link(gui.Target());
        EXPECT_TRUE(link.Open(1, 115200));
        LCommProc second(gui.Target());
        EXPECT_FALSE(second.Open(1, 115200));  // the port is taken
    }
    setenv("RV350_SERIAL_PORTS", saved.c_str(), 1);
}

TEST(SerialLinkOpen, RepliesAtAnotherRateUseTheAlternativeMessage) {
    TManualTime time;
    TSimUnit unit;
    TSimPty pty(unit);
    ASSERT_TRUE(pty.Start());
    TRecordingTarget gui;
    LCommProc link(gui.Target());
    ASSERT_TRUE(link.OpenPath(pty.SlavePath(), 9600));
    link.Enqueue(Cmd(0x10), true);
    ASSERT_TRUE(RepliesReach(gui, 1));
    EXPECT_EQ(gui.Messages()[0].Msg, WM_LINK_REPLY_ALT);
    link.Close();
}

// The conversation that reads the unit's settings after connecting, driven as the reply
// decoder drives it: each reply's handler queues the next request while the link is still busy
// with the reply, and the link sends it once the handler has returned.
TEST_F(SerialLink, ParameterUploadConversationRunsToTheEnd) {
    link->SetTimeout(5000);
    std::vector<uint8_t> slot;
    bool done = false;
    gui.OnReply = [&](const TRecordedMessage& m) {
        LCmd reply(m.Frame, true);
        const auto& p = reply.GetPayload();
        auto next = [&](uint8_t code, int arg) {
            link->Enqueue(arg < 0 ? CM_MCS_CMD(1, code).Pack(kPackFrame)
                                  : CM_MCS_CMD(1, code, arg).Pack(kPackFrame),
                          true);
        };
        switch (reply.GetCode()) {
            case 0x22:
                next(0x14, -1);
                break;
            case 0x14:
                next(0x29, 0);
                break;
            case 0x29:
                if (p[0] + 1 < 16) {
                    next(0x29, p[0] + 1);
                } else {
                    next(0x27, 0);
                }
                break;
            case 0x24:
                slot.insert(slot.end(), p.begin() + 1, p.end());
                if (p[0] < 31) {
                    next(0x27, p[0] + 1);
                } else {
                    done = true;
                }
                break;
        }
    };
    link->Enqueue(CM_MCS_CMD(1, 0x22).Pack(kPackFrame), true);
    ASSERT_TRUE(PumpUntil(gui, [&] { return done; }));
    ASSERT_EQ(slot.size(), kSlotImageSize);
    EXPECT_EQ(slot[0], 0xFF);
    EXPECT_TRUE(std::equal(slot.begin() + 1, slot.end(), DefaultUnitImage.begin() + 1));
    EXPECT_EQ(unit.FrameCount(), 1u + 1u + 16u + 32u);
    EXPECT_TRUE(gui.Events().empty());
}

TEST(SerialLinkFailure, FarEndGoingAwayRaisesPortErrorAndEndsTheWorker) {
    TManualTime time;
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);  // the link opens its own
    ASSERT_EQ(fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK), 0);
    TRecordingTarget gui;
    LCommProc link(gui.Target());
    ASSERT_TRUE(link.OpenPath(name, kComBaud));
    const std::vector<uint8_t> frame = CM_MCS_CMD(7, 0x13).Pack(kPackFrame);
    link.Enqueue(frame, true);
    std::vector<uint8_t> got(frame.size());
    size_t have = 0;
    ASSERT_TRUE(PumpUntil(gui, [&] {
        ssize_t n = ::read(master, got.data() + have, got.size() - have);
        if (n > 0) have += static_cast<size_t>(n);
        return have == got.size();
    }));
    EXPECT_EQ(got, frame);

    // The unit is unplugged while its reply is awaited.
    ::close(master);
    ASSERT_TRUE(PumpUntil(gui, [&] { return !gui.Events().empty(); }));
    ASSERT_TRUE(PumpUntil(gui, [&] { return !link.IsOpen(); }));
    // Event 1 carries byte 2 of the pending frame (its direction), not the address event 6 uses.
    EXPECT_EQ(gui.Events(), (std::vector<std::pair<int, uint32_t>>{{lePortError, 0x00}}));

    // The worker has ended: Close joins it at once, so no close time-out (event 5) follows, and
    // frames are no longer taken.
    link.Close();
    link.Enqueue(frame, true);
    gui.Pump();
    EXPECT_EQ(gui.Events(), (std::vector<std::pair<int, uint32_t>>{{lePortError, 0x00}}));
    EXPECT_FALSE(link.IsOpen());
}

TEST(SerialLinkFailure, EachFailedWaitRaisesItsOwnEvent) {
    struct Case {
        TSerialWait result;
        std::optional<int> code;
        size_t paramPos;
    };
    const Case kCases[] = {
        {TSerialWait::Error, lePortError, kFrameDirectionPos},
        {TSerialWait::WaitFailed, leWaitFailed, kFrameAddressPos},
        {TSerialWait::Received, std::nullopt, 0},
        {TSerialWait::Transmit, std::nullopt, 0},
        {TSerialWait::Stop, std::nullopt, 0},
        {TSerialWait::Timeout, std::nullopt, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        std::optional<LSerialFailure> f = SerialFailure(c.result);
        ASSERT_EQ(f.has_value(), c.code.has_value());
        if (!f) continue;
        EXPECT_EQ(f->Code, *c.code);
        EXPECT_EQ(f->ParamPos, c.paramPos);
    }
}
