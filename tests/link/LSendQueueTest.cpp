#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/LSendQueue.h"
#include "link/Lcmd.h"
#include "link/Llink.h"
#include "platform/core/Clock.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Peq(uint32_t channel, uint32_t band, uint16_t gain, uint8_t address = 1) {
    return CM_MCS_PEQ(address, channel, band, PeqBandRecord{gain, 170, 50, 0}).Pack(kPackFrame);
}
Bytes Gain(uint32_t channel, uint32_t gain) {
    return CM_MCS_GAIN(1, channel, gain).Pack(kPackFrame);
}
Bytes Mute(uint32_t id, uint32_t on) { return CM_MCS_MUTE(1, id, on).Pack(kPackFrame); }
Bytes Delay(uint32_t id, uint32_t d) { return CM_MCS_DELAY(1, id, d).Pack(kPackFrame); }
Bytes Bal(uint32_t out, uint32_t src, uint32_t v) {
    return CM_MCS_BAL(1, out, src, v).Pack(kPackFrame);
}
Bytes Xover(uint32_t ch, uint32_t sub, uint32_t gain) {
    return CM_MCS_BBE_XOVER(1, ch, gain, 100, sub).Pack(kPackFrame);
}
Bytes FbEq(uint32_t band, uint32_t f) {
    return CM_MCS_ECHO_FB_EQ(1, band, 0, f, 2).Pack(kPackFrame);
}
Bytes HighPass(uint32_t ch, uint32_t f) { return CM_MCS_HIGH_PASS(1, ch, f, 3).Pack(kPackFrame); }
Bytes LowPass(uint32_t ch, uint32_t f) { return CM_MCS_LOW_PASS(1, ch, f, 3).Pack(kPackFrame); }
Bytes Comp(uint32_t ch, uint16_t ratio) {
    return CM_MCS_COMP(1, ch, CompRecord{ratio, 1, 2, 3}).Pack(kPackFrame);
}
Bytes Echo(uint16_t delay) {
    EchoRecord r;
    r.Delay = delay;
    return CM_MCS_ECHO(1, r).Pack(kPackFrame);
}
Bytes Dsp(uint32_t dspAddress, uint32_t v) {
    return CM_MCS_WRITE_DSP_DIR(1, dspAddress, v).Pack(kPackFrame);
}
Bytes DspThousand(uint32_t dspAddress, uint32_t v) {
    return CM_MCS_DSP_THOUSAND(1, dspAddress, v).Pack(kPackFrame);
}
Bytes Cmd(uint8_t code) { return CM_MCS_CMD(1, code).Pack(kPackFrame); }
Bytes Cmd(uint8_t code, uint32_t b1, uint32_t b2) {
    return CM_MCS_CMD(1, code, b1, b2).Pack(kPackFrame);
}

// A frame already out, so that the queue is busy when a case starts.
const Bytes kInFlight = Cmd(0x40);

struct Step {
    enum Kind { kEnqueue, kSendNext } Op;
    Bytes Frame;
    bool Force;
};
Step Unforced(Bytes f) { return {Step::kEnqueue, std::move(f), false}; }
Step Forced(Bytes f) { return {Step::kEnqueue, std::move(f), true}; }
Step Next() { return {Step::kSendNext, {}, false}; }

struct QueueCase {
    const char* name;
    bool startBusy;
    std::vector<Step> steps;
    std::vector<Bytes> queued;
    std::optional<size_t> mark;
    std::vector<Bytes> sentAfterStart;  // frames handed to the link after the in-flight one
};

const QueueCase kQueueCases[] = {
    {"three unforced PEQ frames for one band leave the last",
     true,
     {Unforced(Peq(0, 1, 100)), Unforced(Peq(0, 1, 110)), Unforced(Peq(0, 1, 120))},
     {Peq(0, 1, 120)},
     0,
     {}},
    {"alternating codes are all kept",
     true,
     {Unforced(Peq(0, 1, 100)), Unforced(Gain(0, 5)), Unforced(Peq(0, 1, 110))},
     {Peq(0, 1, 100), Gain(0, 5), Peq(0, 1, 110)},
     2,
     {}},
    {"forced frames of one code are all queued",
     true,
     {Forced(Peq(0, 1, 100)), Forced(Peq(0, 1, 110)), Forced(Peq(0, 1, 120))},
     {Peq(0, 1, 100), Peq(0, 1, 110), Peq(0, 1, 120)},
     std::nullopt,
     {}},
    {"a forced frame is never overwritten by an unforced one",
     true,
     {Forced(Peq(0, 1, 100)), Unforced(Peq(0, 1, 110))},
     {Peq(0, 1, 100), Peq(0, 1, 110)},
     1,
     {}},
    {"an unforced frame then a forced one for the same target",
     true,
     {Unforced(Peq(0, 1, 100)), Forced(Peq(0, 1, 110)), Unforced(Peq(0, 1, 120))},
     {Peq(0, 1, 100), Peq(0, 1, 110), Peq(0, 1, 120)},
     2,
     {}},
    {"unforced PEQ, forced GAIN, unforced GAIN: three frames, the last marked",
     true,
     {Unforced(Peq(0, 1, 100)), Forced(Gain(3, 7)), Unforced(Gain(3, 8))},
     {Peq(0, 1, 100), Gain(3, 7), Gain(3, 8)},
     2,
     {}},
    {"PEQ bands 1 and 2 both reach the unit",
     true,
     {Unforced(Peq(0, 1, 100)), Unforced(Peq(0, 2, 110))},
     {Peq(0, 1, 100), Peq(0, 2, 110)},
     1,
     {}},
    {"PEQ of one band on two channels both reach the unit",
     true,
     {Unforced(Peq(0, 1, 100)), Unforced(Peq(1, 1, 110))},
     {Peq(0, 1, 100), Peq(1, 1, 110)},
     1,
     {}},
    {"only the last queued frame is replaced",
     true,
     {Unforced(Peq(0, 1, 100)), Unforced(Peq(0, 2, 100)), Unforced(Peq(0, 1, 120))},
     {Peq(0, 1, 100), Peq(0, 2, 100), Peq(0, 1, 120)},
     2,
     {}},
    {"gain of one channel coalesces",
     true,
     {Unforced(Gain(3, 1)), Unforced(Gain(3, 2))},
     {Gain(3, 2)},
     0,
     {}},
    {"gain of two channels",
     true,
     {Unforced(Gain(3, 1)), Unforced(Gain(4, 2))},
     {Gain(3, 1), Gain(4, 2)},
     1,
     {}},
    {"mute of one id: latest wins",
     true,
     {Unforced(Mute(1, 1)), Unforced(Mute(1, 0))},
     {Mute(1, 0)},
     0,
     {}},
    {"mutes of two ids",
     true,
     {Unforced(Mute(1, 1)), Unforced(Mute(2, 1))},
     {Mute(1, 1), Mute(2, 1)},
     1,
     {}},
    {"delays of two ids",
     true,
     {Unforced(Delay(0, 10)), Unforced(Delay(1, 10))},
     {Delay(0, 10), Delay(1, 10)},
     1,
     {}},
    {"balance by output and source",
     true,
     {Unforced(Bal(3, 0, 1)), Unforced(Bal(3, 1, 1)), Unforced(Bal(3, 1, 2))},
     {Bal(3, 0, 1), Bal(3, 1, 2)},
     1,
     {}},
    {"enhancer crossover by channel and sub-band",
     true,
     {Unforced(Xover(2, 4, 1)), Unforced(Xover(2, 1, 1)), Unforced(Xover(2, 1, 2))},
     {Xover(2, 4, 1), Xover(2, 1, 2)},
     1,
     {}},
    {"echo feedback EQ by band",
     true,
     {Unforced(FbEq(0, 10)), Unforced(FbEq(1, 10))},
     {FbEq(0, 10), FbEq(1, 10)},
     1,
     {}},
    {"cut filters by channel",
     true,
     {Unforced(HighPass(0, 10)), Unforced(HighPass(1, 10)), Unforced(HighPass(1, 20))},
     {HighPass(0, 10), HighPass(1, 20)},
     1,
     {}},
    {"high and low cut are different commands",
     true,
     {Unforced(HighPass(0, 10)), Unforced(LowPass(0, 10))},
     {HighPass(0, 10), LowPass(0, 10)},
     1,
     {}},
    {"compressor by channel",
     true,
     {Unforced(Comp(3, 1)), Unforced(Comp(4, 1))},
     {Comp(3, 1), Comp(4, 1)},
     1,
     {}},
    {"a command without selector coalesces by code",
     true,
     {Unforced(Echo(1)), Unforced(Echo(2))},
     {Echo(2)},
     0,
     {}},
    {"generic commands coalesce by code",
     true,
     {Unforced(Cmd(0x40)), Unforced(Cmd(0x40)), Unforced(Cmd(0x12))},
     {Cmd(0x40), Cmd(0x12)},
     1,
     {}},
    {"EQ bypass of two channels both reach the unit",
     true,
     {Unforced(Cmd(0x4B, 0, 1)), Unforced(Cmd(0x4B, 1, 1)), Unforced(Cmd(0x4B, 1, 0))},
     {Cmd(0x4B, 0, 1), Cmd(0x4B, 1, 0)},
     1,
     {}},
    {"frames to two addresses",
     true,
     {Unforced(Peq(0, 1, 100, 1)), Unforced(Peq(0, 1, 100, 2))},
     {Peq(0, 1, 100, 1), Peq(0, 1, 100, 2)},
     1,
     {}},
    {"idle: the first frame goes out at once",
     false,
     {Unforced(Peq(0, 1, 100))},
     {},
     std::nullopt,
     {Peq(0, 1, 100)}},
    {"idle: a forced first frame goes out at once too",
     false,
     {Forced(Peq(0, 1, 100)), Unforced(Peq(0, 1, 110))},
     {Peq(0, 1, 110)},
     0,
     {Peq(0, 1, 100)}},
    {"SendNext sends the oldest and keeps the mark on the newest",
     true,
     {Unforced(Gain(3, 1)), Unforced(Peq(0, 1, 100)), Next(), Unforced(Peq(0, 1, 110))},
     {Peq(0, 1, 110)},
     0,
     {Gain(3, 1)}},
    {"a marked frame that has left the queue is never written over",
     true,
     {Unforced(Peq(0, 1, 100)), Next(), Unforced(Peq(0, 1, 110))},
     {Peq(0, 1, 110)},
     0,
     {Peq(0, 1, 100)}},
    {"DSP writes to two addresses both reach the unit",
     true,
     {Unforced(Dsp(0xB2512, 1000)), Unforced(Dsp(0xB21D5, 1)), Unforced(DspThousand(0xB24EF, 400)),
      Unforced(DspThousand(0xB25EF, 400))},
     {Dsp(0xB2512, 1000), Dsp(0xB21D5, 1), DspThousand(0xB24EF, 400), DspThousand(0xB25EF, 400)},
     3,
     {}},
    {"a dragged DSP slider leaves its last word",
     true,
     {Unforced(Dsp(0xB2512, 1000)), Unforced(Dsp(0xB2512, 1001)),
      Unforced(DspThousand(0xB24EF, 400)), Unforced(DspThousand(0xB24EF, 410))},
     {Dsp(0xB2512, 1001), DspThousand(0xB24EF, 410)},
     1,
     {}},
    {"SendNext on an empty queue makes it idle; the next frame goes out at once",
     true,
     {Next(), Unforced(Peq(0, 1, 100)), Unforced(Peq(0, 1, 110))},
     {Peq(0, 1, 110)},
     0,
     {Peq(0, 1, 100)}},
    {"forced frames keep their order through SendNext",
     true,
     {Forced(Cmd(0x27)), Forced(Cmd(0x29)), Next(), Forced(Cmd(0x27))},
     {Cmd(0x29), Cmd(0x27)},
     std::nullopt,
     {Cmd(0x27)}},
};

struct Recorder {
    std::recursive_mutex lock;
    std::vector<Bytes> sent;
    LSendQueue queue{lock, [this](const Bytes& f) { sent.push_back(f); }};
};

TEST(SendQueue, EnqueueSequencesGiveTheExpectedQueue) {
    for (const auto& c : kQueueCases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        if (c.startBusy) r.queue.Enqueue(kInFlight, false);
        for (const auto& s : c.steps) {
            if (s.Op == Step::kSendNext)
                r.queue.SendNext();
            else
                r.queue.Enqueue(s.Frame, s.Force);
        }
        EXPECT_EQ(r.queue.Frames(), c.queued);
        EXPECT_EQ(r.queue.Mark(), c.mark);
        std::vector<Bytes> expectSent = c.sentAfterStart;
        if (c.startBusy) expectSent.insert(expectSent.begin(), kInFlight);
        EXPECT_EQ(r.sent, expectSent);
        EXPECT_TRUE(r.queue.Busy());
        ASSERT_EQ(c.steps.back().Op, Step::kEnqueue);
        EXPECT_EQ(r.queue.LastCode(), FrameCode(c.steps.back().Frame));
    }
}

TEST(SendQueue, BusyUntilTheQueueDrains) {
    Recorder r;
    EXPECT_FALSE(r.queue.Busy());
    EXPECT_TRUE(r.queue.IsIdle());
    EXPECT_EQ(r.queue.LastCode(), -1);
    r.queue.Enqueue(Peq(0, 1, 100), false);
    r.queue.Enqueue(Gain(3, 1), false);
    EXPECT_TRUE(r.queue.Busy());
    EXPECT_FALSE(r.queue.IsIdle());
    EXPECT_EQ(r.queue.LastCode(), CM_MCS_GAIN::kCode);
    r.queue.SendNext();  // reply to the PEQ: the GAIN goes
    EXPECT_TRUE(r.queue.Busy()) << "the GAIN frame is out and unanswered";
    EXPECT_EQ(r.queue.Size(), 0u);
    r.queue.SendNext();  // reply to the GAIN
    EXPECT_FALSE(r.queue.Busy());
    EXPECT_TRUE(r.queue.IsIdle());
    EXPECT_EQ(r.sent, (std::vector<Bytes>{Peq(0, 1, 100), Gain(3, 1)}));
}

TEST(SendQueue, ClearDropsQueuedFramesAndBusy) {
    Recorder r;
    r.queue.Enqueue(Peq(0, 1, 100), false);
    r.queue.Enqueue(Peq(0, 2, 100), false);
    r.queue.Enqueue(Gain(3, 1), true);
    r.queue.Clear();
    EXPECT_EQ(r.queue.Size(), 0u);
    EXPECT_EQ(r.queue.Mark(), std::nullopt);
    EXPECT_FALSE(r.queue.Busy());
    r.queue.SendNext();
    EXPECT_EQ(r.sent.size(), 1u) << "nothing queued survives Clear";
}

// Each frame taken gets the next number; one that replaces a queued frame takes over its
// number; the frame that went out last is the one a reply handed over now answers.
TEST(SendQueue, FramesAreNumberedAsTakenAndTheSentOneIsKnown) {
    Recorder r;
    EXPECT_EQ(r.queue.NewestTicket(), 0u);
    EXPECT_EQ(r.queue.SentTicket(), 0u);
    r.queue.Enqueue(kInFlight, false);  // 1, out at once
    EXPECT_EQ(r.queue.NewestTicket(), 1u);
    EXPECT_EQ(r.queue.SentTicket(), 1u);
    r.queue.Enqueue(Peq(0, 1, 100), true);   // 2
    r.queue.Enqueue(Peq(0, 1, 110), false);  // 3: a forced frame is never replaced
    r.queue.Enqueue(Peq(0, 1, 120), false);  // replaces 3
    EXPECT_EQ(r.queue.NewestTicket(), 3u);
    r.queue.Enqueue(Cmd(kCmdLevels), false);  // 4
    EXPECT_EQ(r.queue.NewestTicket(), 4u);
    struct Reply {
        uint64_t Sent;  // the number of the frame that goes out on it
        Bytes Frame;
    };
    for (const Reply& s :
         {Reply{2, Peq(0, 1, 100)}, Reply{3, Peq(0, 1, 120)}, Reply{4, Cmd(kCmdLevels)}}) {
        EXPECT_EQ(r.queue.SentTicket(), s.Sent - 1);
        r.queue.SendNext();
        EXPECT_EQ(r.queue.SentTicket(), s.Sent);
        EXPECT_EQ(r.sent.back(), s.Frame);
    }
    // Idle again: the numbers go on, and a stray reply leaves the last one sent.
    r.queue.SendNext();
    EXPECT_EQ(r.queue.SentTicket(), 4u);
    r.queue.Clear();
    r.queue.Enqueue(Gain(3, 1), false);
    EXPECT_EQ(r.queue.NewestTicket(), 5u);
    EXPECT_EQ(r.queue.SentTicket(), 5u);
}

class ManualClockTest : public ::testing::Test {
  protected:
    void SetUp() override { SetClock(&clock_); }
    void TearDown() override { SetClock(nullptr); }
    TManualClock clock_;
};

using SendQueueTime = ManualClockTest;

// Which frame each reply answers, as the worker asks while it takes replies. A reply answers
// the frame out only when it says what that frame's answer says: its reply code and, for a
// block, name or packet request, the number asked for. A frame the worker wrote again may be
// answered once for each time it went out, or once: the first answer moves the queue on; what
// the other writes are owed, by code and number, answers nothing whenever it comes. A reply
// that fits the frame out and could be owed is in doubt: an acknowledgement is taken as owed
// (the frame waits for its own), any other is held: the reply right behind it shows it was
// owed, none within the grace shows it was the frame's answer. A reply while nothing of ours
// is on the line answers none of ours; the unit's notices are handed over and move nothing.
TEST_F(SendQueueTime, EachReplyIsMatchedToTheFrameItAnswers) {
    using R = LSendQueue::TReply;
    constexpr uint32_t kGrace = 100;
    struct Op {
        char Kind;     // 'e' enqueue Frame, 'w' the worker writes the frame out, 'b' a reply
                       // begins, 'r' a reply (begun at 'b', else now), 't' Ms pass and the
                       // worker looks at the held reply
        int Code = 0;  // of the reply
        // 't': Answer when the held reply is taken for the answer now, Held when it is still
        // held, Unsought when none is.
        R Want = R::Answer;
        uint64_t Ticket = 0;  // the frame the reply is handed over as answering
        Bytes Frame = {};
        int64_t Ms = 0;
        int Number = -1;  // payload byte 0 of the reply (-1: no payload)
    };
    auto e = [](Bytes f) { return Op{'e', 0, R::Answer, 0, std::move(f)}; };
    const Op w{'w'}, b{'b'};
    auto r = [](int code, R want, uint64_t ticket = 0) { return Op{'r', code, want, ticket}; };
    // A reply carrying a number: a block, a name, a packet.
    auto rn = [](int code, int number, R want, uint64_t ticket = 0) {
        return Op{'r', code, want, ticket, {}, 0, number};
    };
    auto t = [](int64_t ms, R want, uint64_t ticket = 0) {
        return Op{'t', 0, want, ticket, {}, ms};
    };
    const int kAck = 0x01;
    const Bytes levels = Cmd(kCmdLevels), levels2 = Cmd(kCmdLevels, 1, 0);
    auto block = [](uint32_t n) { return CM_MCS_CMD(1, kCmdReadBlock, n).Pack(kPackFrame); };
    auto gain = [](uint8_t ch) { return CM_MCS_GAIN(1, ch, 100).Pack(kPackFrame); };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<Bytes> sent;
    } const kCases[] = {
        {"answered once for each time it went out, in one batch",
         {e(levels), w, e(Cmd(kCmdMicLink)), w, r(kCmdLevels, R::Answer, 1),
          r(kCmdLevels, R::Duplicate), e(levels), w, r(kAck, R::Answer, 2), w,
          r(kCmdLevels, R::Answer, 3)},
         {levels, Cmd(kCmdMicLink), levels}},
        {"the owed answers after the next frame went out, of another code than its answer",
         {e(levels), w, w, w, e(Cmd(kCmdMicLink)), r(kCmdLevels, R::Answer, 1), w,
          r(kCmdLevels, R::Duplicate), r(kCmdLevels, R::Duplicate), r(kAck, R::Answer, 2)},
         {levels, Cmd(kCmdMicLink)}},
        {"the owed answer after the next frame went out, then its answer of the same code",
         {e(levels), w, w, e(levels2), r(kCmdLevels, R::Answer, 1), w, r(kCmdLevels, R::Held),
          t(kGrace / 2, R::Held), r(kCmdLevels, R::Answer, 2), t(kGrace, R::Unsought)},
         {levels, levels2}},
        {"notices, and replies while nothing of ours is on the line",
         {r(kNoticeCompLeds, R::Notice, 0), e(levels), r(kNoticeCompLeds, R::Notice, 0),
          r(kCmdLevels, R::Unsought, 0), w, r(kCmdLevels, R::Answer, 1),
          r(kNoticeInputFlags, R::Notice, 1), e(Cmd(kCmdMicLink)), w, r(kAck, R::Answer, 2),
          r(kAck, R::Unsought, 2)},
         {levels, Cmd(kCmdMicLink)}},
        {"a notice while an edit is out does not answer it",
         {e(Cmd(kCmdMicLink)), w, e(Cmd(kCmdRecall)), r(kNoticeCompLeds, R::Notice, 0),
          r(kAck, R::Answer, 1), w, r(kAck, R::Answer, 2)},
         {Cmd(kCmdMicLink), Cmd(kCmdRecall)}},
        // The unit heard only one of the two writes.
        {"a resend the unit did not hear, the next frame of another code",
         {e(levels), w, w, e(Cmd(kCmdMicLink)), r(kCmdLevels, R::Answer, 1), w,
          r(kAck, R::Answer, 2), r(kCmdLevels, R::Duplicate)},
         {levels, Cmd(kCmdMicLink)}},
        {"a resend the unit did not hear, the next frames of the same code",
         {e(levels), w, w, e(levels2), r(kCmdLevels, R::Answer, 1), w, r(kCmdLevels, R::Held),
          t(kGrace - 1, R::Held), r(kNoticeInputFlags, R::Notice, 1), t(1, R::Answer, 2), e(levels),
          w, r(kCmdLevels, R::Answer, 3), e(levels2), w, r(kCmdLevels, R::Answer, 4)},
         {levels, levels2, levels, levels2}},
        {"a unit that answers every frame twice",
         {e(levels), e(Cmd(kCmdMicLink)), w, r(kCmdLevels, R::Answer, 1),
          r(kCmdLevels, R::Unsought, 1), w, r(kAck, R::Answer, 2), r(kAck, R::Unsought, 2)},
         {levels, Cmd(kCmdMicLink)}},
        {"a second answer that began before the next frame was written",
         {e(levels), e(Cmd(kCmdMicLink)), w, r(kCmdLevels, R::Answer, 1), b, w,
          r(kCmdLevels, R::Unsought, 1), b, r(kAck, R::Answer, 2)},
         {levels, Cmd(kCmdMicLink)}},
        // A unit answering level requests late, each on its own timer: their answers keep
        // coming while the transfer's frames are out.
        {"late answers of another code while a frame waits for its own",
         {e(levels), w, e(Cmd(kCmdFactoryDefault)), r(kCmdLevels, R::Answer, 1), w,
          r(kCmdLevels, R::Unsought, 1), r(kCmdLevels, R::Unsought, 1), r(kAck, R::Answer, 2),
          e(Cmd(CM_MCS_READ_EEPROM::kCode)), w, r(kAck, R::Unsought, 2),
          r(kCmdLevels, R::Unsought, 2), r(CM_MCS_READ_EEPROM::kCode, R::Answer, 3)},
         {levels, Cmd(kCmdFactoryDefault), Cmd(CM_MCS_READ_EEPROM::kCode)}},
        {"an owed answer to block n after block n+1 was asked, before its own",
         {e(block(3)), w, w, e(block(4)), rn(kReplyParamBlock, 3, R::Answer, 1), w,
          rn(kReplyParamBlock, 3, R::Duplicate), t(kGrace, R::Unsought),
          rn(kReplyParamBlock, 4, R::Answer, 2)},
         {block(3), block(4)}},
        {"an owed answer to block n after block n+1's own",
         {e(block(3)), w, w, e(block(4)), rn(kReplyParamBlock, 3, R::Answer, 1), w,
          rn(kReplyParamBlock, 4, R::Answer, 2), rn(kReplyParamBlock, 3, R::Duplicate)},
         {block(3), block(4)}},
        {"a block answer with another number answers nothing",
         {e(block(5)), w, rn(kReplyParamBlock, 6, R::Unsought, 0), r(kReplyParamBlock, R::Unsought),
          rn(kCmdReadSlotBlock, 5, R::Unsought), rn(kReplyParamBlock, 5, R::Answer, 1)},
         {block(5)}},
        // An edit written twice, and an acknowledgement after the next edit went out: either the
        // unit heard both writes and that next edit was lost on the line, or it heard one write
        // and this is the next edit's own. Taken as owed, the next edit goes again after its
        // wait: the unit makes it either way. What it took as owed is not owed again, so the
        // edit after it is answered at once.
        {"an acknowledgement that may be owed after the next edit went out",
         {e(gain(3)), w, w, e(gain(4)), r(kAck, R::Answer, 1), w, r(kAck, R::Duplicate),
          t(kGrace, R::Unsought), w, r(kAck, R::Answer, 2), e(gain(5)), w, r(kAck, R::Answer, 3)},
         {gain(3), gain(4), gain(5)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Recorder rec;
        std::optional<uint64_t> began;
        for (size_t i = 0; i < c.ops.size(); ++i) {
            const Op& op = c.ops[i];
            if (op.Kind == 'e') rec.queue.Enqueue(op.Frame, true);
            if (op.Kind == 'w') rec.queue.NoteWritten();
            if (op.Kind == 'b') began = rec.queue.WriteMark();
            R got;
            if (op.Kind == 'r') {
                const Bytes reply =
                    op.Number < 0
                        ? CM_MCS_CMD(1, uint8_t(op.Code)).Pack(kPackFrame)
                        : CM_MCS_CMD(1, uint8_t(op.Code), uint32_t(op.Number)).Pack(kPackFrame);
                got = rec.queue.TakeReply(reply, kGrace, began.value_or(rec.queue.WriteMark()));
                began.reset();
            } else if (op.Kind == 't') {
                clock_.Advance(op.Ms);
                got = rec.queue.SettleHeld() ? R::Answer
                      : rec.queue.Holding()  ? R::Held
                                             : R::Unsought;
            } else {
                continue;
            }
            EXPECT_EQ(got, op.Want) << "op " << i;
            if (got != R::Notice) EXPECT_EQ(rec.queue.Holding(), got == R::Held) << "op " << i;
            if (got == R::Answer || (op.Kind == 'r' && (got == R::Notice || got == R::Unsought))) {
                EXPECT_EQ(rec.queue.ReplyTicket(), op.Ticket) << "op " << i;
            }
            if (got == R::Answer) rec.queue.SendNext();
        }
        EXPECT_EQ(rec.sent, c.sent);
    }
}

// What answers each request the program sends: its reply code and, for a block, a name or a
// download packet, the number it asked for.
TEST(SendQueue, EachRequestAwaitsTheReplyTheUnitGivesIt) {
    struct Case {
        Bytes Request;
        int Code, Number;
    } const kCases[] = {
        {Cmd(kCmdScan), kCmdScan, -1},
        {Cmd(kCmdIdentity), kCmdIdentity, -1},
        {Cmd(kCmdCurrentPreset), kCmdCurrentPreset, -1},
        {CM_MCS_READ_EEPROM(1, 0, 19).Pack(kPackFrame), CM_MCS_READ_EEPROM::kCode, -1},
        {Cmd(kCmdStartUpload), kCmdStartUpload, -1},
        {CM_MCS_CMD(1, kCmdReadBlock, 7).Pack(kPackFrame), kReplyParamBlock, 7},
        {CM_MCS_CMD(1, kCmdReadSlotBlock, 31).Pack(kPackFrame), kCmdReadSlotBlock, 31},
        {CM_MCS_CMD(1, kCmdReadPresetName, 15).Pack(kPackFrame), kCmdReadPresetName, 15},
        {CM_MCS_DOWNLOAD(1, 4, 30, 50, Bytes(50, 9)).Pack(kPackFrame), CM_MCS_DOWNLOAD::kCode, 30},
        {Cmd(kCmdStatus), kCmdStatus, -1},
        {CM_MCS_PASS_SUBMIT(1, 0, "1234").Pack(kPackFrame), CM_MCS_PASS_SUBMIT::kCode, -1},
        {Cmd(kCmdLevels), kCmdLevels, -1},
        // Acknowledged: the transfer commands and every edit.
        {CM_MCS_CMD(1, kCmdRecall, 3).Pack(kPackFrame), kReplyAck, -1},
        {CM_MCS_CMD(1, kCmdStore, 3).Pack(kPackFrame), kReplyAck, -1},
        {Cmd(kCmdFactoryDefault), kReplyAck, -1},
        {CM_MCS_CMD(1, kCmdSelectSlot, 2).Pack(kPackFrame), kReplyAck, -1},
        {CM_MCS_WRITE_EEPROM(1, 0, 19, Bytes(19, 1)).Pack(kPackFrame), kReplyAck, -1},
        {CM_MCS_GAIN(1, 3, 100).Pack(kPackFrame), kReplyAck, -1},
        {CM_MCS_CMD(1, kCmdEqBypass, 2, 1).Pack(kPackFrame), kReplyAck, -1},
        // Left open by the unit's protocol: any reply may answer them.
        {Cmd(kCmdPoll), -1, -1},
        {Cmd(kCmdLogOut), -1, -1},
        {Cmd(kCmdKeepAlive), -1, -1},
        {CM_MCS_MCU_RESET(1).Pack(kPackFrame), -1, -1},
        {Bytes{0x10, 0x02}, -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "code " << FrameCode(c.Request));
        const TAwaitedReply a = AwaitedReply(c.Request);
        EXPECT_EQ(a.Code, c.Code);
        EXPECT_EQ(a.Number, c.Number);
        // The same request as a command not yet packed awaits the same.
        if (c.Request.size() > kFrameCodePos) {
            const TAwaitedReply unpacked = AwaitedReply(LCmd(c.Request, true));
            EXPECT_EQ(unpacked.Code, c.Code);
            EXPECT_EQ(unpacked.Number, c.Number);
        }
    }
}

TEST(SendQueue, AHeldReplyIsDueWithinAGraceWellUnderTheWait) {
    for (uint32_t wait : {100u, 800u, 1000u, 5000u, 10000u}) {
        EXPECT_GE(HoldGraceMs(wait), 1u) << wait;
        EXPECT_LE(HoldGraceMs(wait) * 4, wait) << wait;
    }
}

TEST(SendQueue, ShortFramesNeverCoalesce) {
    Recorder r;
    r.queue.Enqueue(kInFlight, false);
    r.queue.Enqueue(Bytes{0x10, 0x02}, false);
    r.queue.Enqueue(Bytes{0x10, 0x02}, false);
    EXPECT_EQ(r.queue.Size(), 2u);
    EXPECT_EQ(r.queue.LastCode(), -1);
}

TEST_F(SendQueueTime, ReplyTimeCountsFromTheFrameThatWentOut) {
    Recorder r;
    clock_.SetMs(1000);
    r.queue.Enqueue(Peq(0, 1, 100), false);
    r.queue.Enqueue(Gain(3, 1), false);
    clock_.Advance(1234);
    EXPECT_EQ(r.queue.ReplyTimeMs(), 1234u);
    r.queue.SendNext();  // the GAIN goes out now
    clock_.AdvanceUs(56'700);
    EXPECT_EQ(r.queue.ReplyTimeMs(), 56u);
}

TEST_F(SendQueueTime, ReplyTimeOf49Point7DaysOrMoreIsCapped) {
    struct Case {
        int64_t ms;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFFFFFELL, 0xFFFFFFFEu},
        {0xFFFFFFFFLL, 0xFFFFFFFFu},
        {0x100000000LL, 0xFFFFFFFFu},
        {200LL * 24 * 3600 * 1000, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        Recorder r;
        clock_.SetMs(5);
        r.queue.Enqueue(Peq(0, 1, 100), false);
        clock_.Advance(c.ms);
        EXPECT_EQ(r.queue.ReplyTimeMs(), c.expected) << c.ms;
    }
}

TEST(ElapsedMs, NeverOverflowsAtNanosecondResolution) {
    const int64_t ns = 1'000'000'000;
    EXPECT_EQ(ElapsedMs(0, 1'500'000, ns), 1u);
    EXPECT_EQ(ElapsedMs(0, 49LL * 86400 * ns, ns), 49u * 86400 * 1000);
    EXPECT_EQ(ElapsedMs(0, 200LL * 86400 * ns, ns), 0xFFFFFFFFu) << "200 days in ns";
    EXPECT_EQ(ElapsedMs(0, INT64_MAX, ns), 0xFFFFFFFFu);
    EXPECT_EQ(ElapsedMs(10, 5, ns), 0u) << "a counter that went backwards";
    EXPECT_EQ(ElapsedMs(0, 10, 0), 0u);
}

// A paced link as the real ones are built: its plain send fills the transmit buffer under the
// link's own lock, from inside the queue's locked Enqueue and SendNext.
class FakePacedLink : public LLink {
  public:
    FakePacedLink() : LLink(nullptr) { SetOpen(true); }
    void Close() override { queue.Clear(); }
    void SendBytes(const uint8_t* bytes, size_t n) override {
        Enqueue(Bytes(bytes, bytes + n), false);
    }
    void SendVector(const Bytes& f) override { Enqueue(f, false); }
    void OnRxByte(uint8_t) override {}
    void Enqueue(Bytes frame, bool force) override {
        if (IsOpen()) queue.Enqueue(std::move(frame), force);
    }

    std::vector<Bytes> transmitted;
    LSendQueue queue{Lock(), [this](const Bytes& f) { PlainSend(f); }};

  private:
    void PlainSend(const Bytes& f) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        transmitted.push_back(f);
    }
};

TEST(SendQueue, ConcurrentEnqueueAndSendNextLoseNoTarget) {
    FakePacedLink link;
    constexpr int kRounds = 4000;
    constexpr int kBands = 20;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The worker answers whatever is out, as replies arrive.
        while (!done.load()) link.queue.SendNext();
    });
    std::map<int, uint16_t> latest;
    int forcedSent = 0;
    for (int i = 0; i < kRounds; ++i) {
        const int band = i % kBands;
        const auto gain = static_cast<uint16_t>(i);
        link.SendVector(Peq(0, band, gain));
        latest[band] = gain;
        if (i % 100 == 0) {
            link.Enqueue(CM_MCS_CMD(1, 0x27, forcedSent++).Pack(kPackFrame), true);
        }
    }
    done = true;
    worker.join();
    while (!link.queue.IsIdle()) link.queue.SendNext();

    std::lock_guard<std::recursive_mutex> g(link.Lock());
    // Every forced frame went out once, in order.
    int nextForced = 0;
    std::map<int, uint16_t> lastSent;
    for (const auto& f : link.transmitted) {
        if (f[5] == 0x27) {
            ASSERT_EQ(f[6], nextForced);
            ++nextForced;
        } else {
            ASSERT_EQ(f[5], CM_MCS_PEQ::kCode);
            lastSent[f[7]] = static_cast<uint16_t>(f[8] | (f[9] << 8));
        }
    }
    EXPECT_EQ(nextForced, forcedSent);
    // The latest value of every band reached the unit.
    EXPECT_EQ(lastSent, latest);
    EXPECT_LE(link.transmitted.size(), static_cast<size_t>(kRounds + forcedSent));
}

}  // namespace
