// What the three paced links share, each over its own transport: the serial link on a
// pseudo-terminal the test plays the unit on, the USB and TCP links through a recording write
// hook, fed as the main window feeds them. Time is on a manual clock.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "LinkTestSupport.h"
#include "SimUnit.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"
#include "link/Lnet.h"
#include "link/Lusb.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One paced link and the unit's end of its transport.
class TPacedUnderTest {
  public:
    virtual ~TPacedUnderTest() = default;
    virtual LLink& Link() = 0;
    virtual const LWorkerThread& Worker() = 0;
    virtual const LSendQueue& Queue() = 0;
    // Every frame the link has written so far, in order.
    virtual std::vector<Bytes> Written() = 0;
    // The unit's bytes, all at once.
    virtual void Answer(const Bytes& bytes) = 0;
};

// Splits bytes into the frames their length bytes give; a frame not yet whole stays in `rest`.
void TakeFrames(Bytes& rest, std::vector<Bytes>& frames) {
    while (rest.size() > kFrameLengthPos && rest.size() >= rest[kFrameLengthPos] + 8u) {
        const size_t n = rest[kFrameLengthPos] + 8u;
        frames.emplace_back(rest.begin(), rest.begin() + long(n));
        rest.erase(rest.begin(), rest.begin() + long(n));
    }
}

class TSerialUnderTest : public TPacedUnderTest {
  public:
    explicit TSerialUnderTest(IMessageTarget* gui) : link_(gui) {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        opened_ = link_.OpenPath(name, kComBaud);
    }
    ~TSerialUnderTest() override {
        link_.Close();
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    bool Opened() const { return opened_; }
    LLink& Link() override { return link_; }
    const LWorkerThread& Worker() override { return link_.Worker(); }
    const LSendQueue& Queue() override { return link_.Queue(); }
    std::vector<Bytes> Written() override {
        uint8_t chunk[512];
        for (ssize_t n; (n = read(master_, chunk, sizeof chunk)) > 0;)
            rest_.insert(rest_.end(), chunk, chunk + n);
        TakeFrames(rest_, frames_);
        return frames_;
    }
    void Answer(const Bytes& bytes) override {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

  private:
    LCommProc link_;
    int master_ = -1, slave_ = -1;
    bool opened_ = false;
    Bytes rest_;
    std::vector<Bytes> frames_;
};

template <class TLink>
class TFedUnderTest : public TPacedUnderTest {
  public:
    template <class... Args>
    explicit TFedUnderTest(IMessageTarget* gui, Args... args)
        : link_(
              gui, [this](const uint8_t* b, size_t n) { return Record(b, n); }, args...) {
        opened_ = link_.Open();
    }
    ~TFedUnderTest() override { link_.Close(); }
    bool Opened() const { return opened_; }
    LLink& Link() override { return link_; }
    const LWorkerThread& Worker() override { return link_.Worker(); }
    const LSendQueue& Queue() override { return link_.Queue(); }
    std::vector<Bytes> Written() override {
        std::lock_guard<std::mutex> g(lock_);
        return frames_;
    }
    void Answer(const Bytes& bytes) override { link_.FeedBytes(bytes.data(), bytes.size()); }

  private:
    bool Record(const uint8_t* b, size_t n) {
        std::lock_guard<std::mutex> g(lock_);
        frames_.emplace_back(b, b + n);
        return true;
    }
    TLink link_;
    std::mutex lock_;
    std::vector<Bytes> frames_;
    bool opened_ = false;
};

struct TPacedKind {
    const char* Name;
    std::function<std::unique_ptr<TPacedUnderTest>(IMessageTarget*, bool& opened)> Make;
};

const TPacedKind kPacedKinds[] = {
    {"serial",
     [](IMessageTarget* gui, bool& opened) {
         auto k = std::make_unique<TSerialUnderTest>(gui);
         opened = k->Opened();
         return std::unique_ptr<TPacedUnderTest>(std::move(k));
     }},
    {"USB",
     [](IMessageTarget* gui, bool& opened) {
         auto k = std::make_unique<TFedUnderTest<LUsbProc>>(gui);
         opened = k->Opened();
         return std::unique_ptr<TPacedUnderTest>(std::move(k));
     }},
    {"TCP",
     [](IMessageTarget* gui, bool& opened) {
         auto k = std::make_unique<TFedUnderTest<LNetProc>>(gui, uint8_t{1});
         opened = k->Opened();
         return std::unique_ptr<TPacedUnderTest>(std::move(k));
     }},
};

// A paced link of one kind on a clock of the test's own, and the frame each reply was handed
// over as the answer to, read during the hand-over as the main window reads it.
struct TPacedRun {
    explicit TPacedRun(const TPacedKind& kind) : K(kind.Make(Gui.Target(), Opened)) {
        Gui.OnReply = [this](const TRecordedMessage&) {
            Answered.push_back(K->Link().ReplyTicket());
        };
    }
    TManualTime Time;
    TRecordingTarget Gui;
    bool Opened = false;
    std::unique_ptr<TPacedUnderTest> K;
    std::vector<uint64_t> Answered;
};

// A level reply whose payload tells it apart.
Bytes Levels(uint8_t mark) { return SimReplyFrame(kCmdLevels, Bytes{mark}); }

// A frame's first bytes, and the rest.
Bytes Head(const Bytes& f) { return Bytes(f.begin(), f.begin() + 5); }
Bytes Tail(const Bytes& f) { return Bytes(f.begin() + 5, f.end()); }

Bytes Joined(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace

// A level request is out when the user makes an edit; the main window is busy past the link's
// wait, so the worker writes the request again, and the unit answers both. The two answers then
// come in one batch. The first answers the request and sends the edit; the second is the answer
// to the resend, and moves nothing: it used to send the next queued frame into the transmit
// buffer over the edit before the edit was written, and the unit never got it. Every later
// reply is handed over as the answer to its own frame.
TEST(PacedLink, AnAnswerToAResendMovesNothingAndNoFrameIsWrittenOver) {
    for (const TPacedKind& kind : kPacedKinds) {
        SCOPED_TRACE(kind.Name);
        TPacedRun run(kind);
        ASSERT_TRUE(run.Opened);
        TManualTime& time = run.Time;
        TRecordingTarget& gui = run.Gui;
        std::unique_ptr<TPacedUnderTest>& k = run.K;
        LLink& link = k->Link();
        const std::vector<uint64_t>& answered = run.Answered;
        auto wrote = [&](size_t n) {
            return PumpUntil(gui, [&] { return k->Written().size() >= n; });
        };

        link.SetTimeout(1000);
        link.SetMaxResends(2);
        const Bytes levels = CM_MCS_CMD(1, kCmdLevels).Pack(kPackFrame);
        const Bytes micLink = CM_MCS_CMD(1, 0x47, 1).Pack(kPackFrame);
        const Bytes gain = CM_MCS_GAIN(1, 3, 100).Pack(kPackFrame);
        link.Enqueue(levels, false);  // 1
        ASSERT_TRUE(wrote(1));
        link.Enqueue(micLink, true);  // 2
        ASSERT_TRUE(Step(gui, time, k->Worker(), 1000));
        ASSERT_TRUE(wrote(2));
        link.Enqueue(levels, false);  // 3: the next poll, behind the edit
        k->Answer(Joined(Levels(1), Levels(2)));
        ASSERT_TRUE(wrote(3));
        ASSERT_TRUE(RepliesReach(gui, 1));
        // However long the worker has had, nothing more goes out until the edit is answered.
        for (int i = 0; i < 20; ++i) {
            gui.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(k->Written(), (std::vector<Bytes>{levels, levels, micLink}));
        EXPECT_EQ(k->Queue().Size(), 1u);

        k->Answer(SimReplyFrame(0x01, {}));
        ASSERT_TRUE(wrote(4));
        link.Enqueue(gain, false);  // 4: a further edit
        k->Answer(Levels(3));
        ASSERT_TRUE(wrote(5));
        k->Answer(SimReplyFrame(0x01, {}));
        ASSERT_TRUE(RepliesReach(gui, 4));
        ASSERT_TRUE(PumpUntil(gui, [&] { return k->Queue().IsIdle(); }));

        EXPECT_EQ(k->Written(), (std::vector<Bytes>{levels, levels, micLink, levels, gain}));
        EXPECT_EQ(gui.Replies(), (std::vector<Bytes>{Levels(1), SimReplyFrame(0x01, {}), Levels(3),
                                                     SimReplyFrame(0x01, {})}));
        EXPECT_EQ(answered, (std::vector<uint64_t>{1, 2, 3, 4}));
        EXPECT_TRUE(gui.Events().empty());
    }
}

// A short read outside any frame makes the main window write the frame out again: the link
// counts that write, so the unit's second answer moves nothing either. A frame answered
// already is not written again: the unit would do it twice and answer nothing the link awaits.
TEST(PacedLink, TheMainWindowsResendIsCountedAndAnAnsweredFrameIsNotWrittenAgain) {
    for (const TPacedKind& kind : kPacedKinds) {
        TRecordingTarget gui;
        bool opened = false;
        std::unique_ptr<TPacedUnderTest> k = kind.Make(gui.Target(), opened);
        auto* fed = dynamic_cast<LFeedLink*>(&k->Link());
        if (!fed) continue;  // the serial link reads its port itself
        SCOPED_TRACE(kind.Name);
        ASSERT_TRUE(opened);
        std::vector<uint64_t> answered;
        gui.OnReply = [&](const TRecordedMessage&) { answered.push_back(fed->ReplyTicket()); };
        auto wrote = [&](size_t n) {
            return PumpUntil(gui, [&] { return k->Written().size() >= n; });
        };
        fed->SetTimeout(60000);
        const Bytes recall = CM_MCS_CMD(1, kCmdRecall, 2).Pack(kPackFrame);
        const Bytes gain = CM_MCS_GAIN(1, 3, 100).Pack(kPackFrame);
        fed->Enqueue(recall, true);
        ASSERT_TRUE(wrote(1));
        EXPECT_EQ(fed->TakeResend(), recall);
        fed->Enqueue(gain, false);
        k->Answer(Joined(SimReplyFrame(0x01, {}), SimReplyFrame(0x01, {})));
        ASSERT_TRUE(wrote(2));
        k->Answer(SimReplyFrame(0x01, {}));
        ASSERT_TRUE(RepliesReach(gui, 2));
        ASSERT_TRUE(PumpUntil(gui, [&] { return k->Queue().IsIdle(); }));
        EXPECT_EQ(fed->TakeResend(), Bytes{});
        EXPECT_EQ(k->Written(), (std::vector<Bytes>{recall, gain}));
        EXPECT_EQ(answered, (std::vector<uint64_t>{1, 2}));
    }
}

// What the unit heard and what it sends back, and each frame still gets its own answer, and
// only its own: a write the unit did not hear costs its own frame the wait and the next frame
// of the same code no more than the grace (the reply right behind an owed one would have shown
// it was owed); an owed answer of another code, or to another block, reaches no one; an owed
// acknowledgement does not stand for an edit lost on the line; the unit's own notice answers
// nothing; a unit that answers every frame twice has each frame handed over once.
TEST(PacedLink, EachFrameGetsItsOwnAnswerWhateverTheUnitHeard) {
    struct Op {
        char Kind;  // 'e' enqueue Frame forced, 'a' the unit sends Frame, 'w' N frames written,
                    // 'r' N replies handed over, 't' N ms pass while the worker waits,
                    // 'm' N ms pass (the worker's wait goes on), 'h' the worker has read a reply
                    // and holds it,
                    // 'q' nothing more is handed over or written for a while
        Bytes Frame;
        int N = 0;
    };
    auto e = [](Bytes f) { return Op{'e', std::move(f)}; };
    auto a = [](Bytes f) { return Op{'a', std::move(f)}; };
    auto w = [](int n) { return Op{'w', {}, n}; };
    auto r = [](int n) { return Op{'r', {}, n}; };
    auto t = [](int ms) { return Op{'t', {}, ms}; };
    auto m = [](int ms) { return Op{'m', {}, ms}; };
    const Op q{'q'}, h{'h'};
    auto levels = [](uint8_t k) { return CM_MCS_CMD(1, kCmdLevels, k).Pack(kPackFrame); };
    const Bytes micLink = CM_MCS_CMD(1, kCmdMicLink, 1).Pack(kPackFrame);
    const Bytes recall = CM_MCS_CMD(1, kCmdRecall, 2).Pack(kPackFrame);
    const Bytes ack = SimReplyFrame(kReplyAck, {});
    const Bytes notice = SimReplyFrame(kNoticeCompLeds, Bytes{5});
    auto block = [](uint8_t n) { return CM_MCS_CMD(1, kCmdReadBlock, n).Pack(kPackFrame); };
    auto blockReply = [](uint8_t n) { return SimReplyFrame(kReplyParamBlock, Bytes{n, 7, 7}); };
    auto gain = [](uint8_t ch) { return CM_MCS_GAIN(1, ch, 100).Pack(kPackFrame); };
    constexpr uint32_t kWait = 1000;
    const int grace = int(HoldGraceMs(kWait));
    struct Case {
        const char* Name;
        std::vector<Op> Ops;
        std::vector<Bytes> Written;
        std::vector<Bytes> Replies;
        std::vector<uint64_t> Answered;  // the frame each reply was handed over as answering
    } const kCases[] = {
        // The grace runs from when the worker took the reply: it is waited for, not timed.
        {"one write unheard, then frames of the same code answered at once",
         {e(levels(1)), w(1), t(kWait), w(2), e(levels(2)), e(levels(3)), a(Levels(1)), r(1), w(3),
          a(Levels(2)), h, q, t(grace), r(2), w(4), a(Levels(3)), r(3)},
         {levels(1), levels(1), levels(2), levels(3)},
         {Levels(1), Levels(2), Levels(3)},
         {1, 2, 3}},
        {"an owed answer of another code after the next frame went out, its own after the grace",
         {e(levels(1)), w(1), t(kWait), w(2), e(micLink), a(Levels(1)), r(1), w(3), a(Levels(1)), q,
          m(grace), q, a(ack), r(2), q},
         {levels(1), levels(1), micLink},
         {Levels(1), ack},
         {1, 2}},
        {"an owed answer to block n after block n+1 was asked, block n+1's 300 ms later",
         {e(block(3)), w(1), t(kWait), w(2), e(block(4)), a(blockReply(3)), r(1), w(3),
          a(blockReply(3)), q, m(300), q, a(blockReply(4)), r(2), q},
         {block(3), block(3), block(4)},
         {blockReply(3), blockReply(4)},
         {1, 2}},
        // An edit the unit heard twice; the next edit is lost on the line. The owed
        // acknowledgement does not stand for it: it goes again after its wait.
        {"an edit lost on the line right after an owed acknowledgement",
         {e(gain(3)), w(1), t(kWait), w(2), e(gain(4)), a(ack), r(1), w(3), a(ack), q, m(grace), q,
          t(kWait - grace), w(4), a(ack), r(2), q},
         {gain(3), gain(3), gain(4), gain(4)},
         {ack, ack},
         {1, 2}},
        {"the unit's notice while an edit is out",
         {e(micLink), w(1), e(recall), a(notice), r(1), q, a(ack), r(2), w(2), a(ack), r(3)},
         {micLink, recall},
         {notice, ack, ack},
         {0, 1, 2}},
        {"a unit that answers every frame twice",
         {e(levels(1)), e(micLink), w(1), a(Joined(Levels(1), Levels(1))), r(1), w(2),
          a(Joined(ack, ack)), r(2), q},
         {levels(1), micLink},
         {Levels(1), ack},
         {1, 2}},
        // The second answer's end comes after the next frame went out: it began before.
        {"a unit that answers every frame twice, the second answer cut by the read",
         {e(levels(1)), e(micLink), w(1), a(Joined(Levels(1), Head(Levels(1)))), r(1), w(2),
          a(Tail(Levels(1))), q, a(ack), r(2), q},
         {levels(1), micLink},
         {Levels(1), ack},
         {1, 2}},
    };
    for (const Case& c : kCases) {
        for (const TPacedKind& kind : kPacedKinds) {
            SCOPED_TRACE(std::string(c.Name) + ", " + kind.Name);
            TPacedRun run(kind);
            ASSERT_TRUE(run.Opened);
            TManualTime& time = run.Time;
            TRecordingTarget& gui = run.Gui;
            std::unique_ptr<TPacedUnderTest>& k = run.K;
            LLink& link = k->Link();
            link.SetTimeout(kWait);
            link.SetMaxResends(2);
            for (size_t i = 0; i < c.Ops.size(); ++i) {
                const Op& op = c.Ops[i];
                SCOPED_TRACE("op " + std::to_string(i));
                switch (op.Kind) {
                    case 'e':
                        link.Enqueue(op.Frame, true);
                        break;
                    case 'a':
                        k->Answer(op.Frame);
                        break;
                    case 'w':
                        ASSERT_TRUE(
                            PumpUntil(gui, [&] { return k->Written().size() >= size_t(op.N); }));
                        break;
                    case 'r':
                        ASSERT_TRUE(RepliesReach(gui, size_t(op.N)));
                        break;
                    case 't':
                        ASSERT_TRUE(Step(gui, time, k->Worker(), op.N));
                        break;
                    case 'm':
                        time.Timers().Advance(op.N);
                        gui.Pump();
                        break;
                    case 'h':
                        ASSERT_TRUE(PumpUntil(gui, [&] { return k->Queue().Holding(); }));
                        break;
                    case 'q': {
                        const size_t replies = gui.Replies().size(), written = k->Written().size();
                        for (int n = 0; n < 20; ++n) {
                            gui.Pump();
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                        EXPECT_EQ(gui.Replies().size(), replies);
                        EXPECT_EQ(k->Written().size(), written);
                        break;
                    }
                }
            }
            EXPECT_EQ(k->Written(), c.Written);
            EXPECT_EQ(gui.Replies(), c.Replies);
            EXPECT_EQ(run.Answered, c.Answered);
            EXPECT_TRUE(gui.Events().empty());
        }
    }
}
