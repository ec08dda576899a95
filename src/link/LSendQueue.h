#pragma once
// The paced send queue the three paced links share. One frame is in flight at a time; the rest
// wait here. While a reply is awaited an unforced frame replaces the last queued frame when
// that one is unforced and changes the same thing in the unit (same address, code and target:
// channel, band, mute, delay...), so a dragged slider sends only its latest value while
// changes to different targets all reach the unit. A forced frame is always appended and is
// never replaced.
//
// Enqueue runs on the GUI thread, SendNext on the link's worker after each delivered reply;
// each runs whole under the link's lock. The lock is never held across a hand-over to the GUI
// thread: the worker delivers the reply first and calls SendNext afterwards.
//
// Every frame taken gets the next number, 1, 2, 3...; a frame that replaces a queued one takes
// over that one's number. One frame is out at a time, so the link tells each reply's frame
// (TakeReply, by what the reply says) and the reply it hands over answers the frame numbered
// ReplyTicket(): a step that waits for the reply to its own request notes NewestTicket() right
// after enqueueing it, and a reply answering an earlier frame (one already out when the step
// began) is told apart by its lower number.
//
// A reply answers the frame out only when it is that frame's answer (AwaitedReply): its reply
// code and, where the reply carries the number its request asked for (a block, a preset name,
// a download packet), that number. Any other reply answers none of ours and moves nothing: a
// late answer to an earlier frame, to a frame written again, or to a frame given up on. A
// reply that began to come in before the frame out was written (or while none is out) answers
// none of ours either: the unit answers only what it heard. A reply is dated by where it
// began, not where it ended: a second answer cut across two reads ends after the next frame
// went out. The unit's own notices (codes the program never requests) are handed over
// whenever they come and never count as an answer.
//
// A frame the worker wrote again after a time-out may be answered once for each time it went
// out, or only once: the unit heard it each time, or heard only some of the writes. The first
// answer moves the queue on; what the other writes are owed is kept by code and number. Only
// a reply that fits the frame out and could equally be owed is in doubt: the same code and no
// number, or the same number (level requests back to back, acknowledged commands one after
// another).
// - An acknowledgement in doubt is taken as owed: the frame out waits for its own answer, and
//   is written again after its wait if need be. Taken for the frame's own, it would stand for
//   a frame lost on the line (an edit the unit never made, a transfer step it never took). A
//   wrong call costs the frame its wait and one more write, and what was taken as owed while
//   the frame was out is not counted owed again once it is answered.
// - Any other reply in doubt is held: a further answer to the frame out right behind it shows
//   it was owed; none within a short grace shows it was the frame's own answer, and it is
//   taken as that when the grace ends. A mistaken take hands over a reply of the very kind
//   the frame asked for: a reading one poll old. The numbered steps of a transfer are never in
//   doubt, and its other requests never follow one of their own kind.
//
// A paced link holds one, built on its own lock and its plain send:
//   LSendQueue queue_{Lock(), [this](const std::vector<uint8_t>& f) { LComm::SendVector(f); }};
// Its Enqueue returns at once when closed, restarts the keep-alive, then calls queue_.Enqueue;
// its keep-alive goes only while queue_.IsIdle().

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "link/Lcmd.h"

class LSendQueue {
  public:
    // The plain link's send: fills the transmit buffer and wakes the worker. Called with the
    // link's lock held; it must not wait for the GUI thread.
    using TSendFrame = std::function<void(const std::vector<uint8_t>&)>;

    LSendQueue(std::recursive_mutex& linkLock, TSendFrame sendFrame);
    LSendQueue(const LSendQueue&) = delete;
    LSendQueue& operator=(const LSendQueue&) = delete;

    // Sends the frame at once when idle (and becomes busy), else queues or coalesces it. The
    // link checks that it is open and restarts its keep-alive before calling this.
    void Enqueue(std::vector<uint8_t> frame, bool force);
    // What a received reply is to the frames sent.
    enum class TReply {
        Answer,     // it answers the frame out: once handed over, SendNext
        Notice,     // the unit's own notice: handed over, moves nothing
        Duplicate,  // a further answer to a frame answered already: moves nothing
        Unsought,   // answers none of ours: moves nothing
        Held,       // owed, or the frame out's answer: kept until another answer to it or the
                    // grace ends
    };
    // The link's worker, as a reply frame is complete; began: WriteMark() as its first bytes
    // came. A reply held before, when this one answers the frame out too, was owed and is
    // dropped. graceMs: how long a reply held now is kept.
    TReply TakeReply(std::span<const uint8_t> reply, uint32_t graceMs, uint64_t began);
    // Counts every write of a frame out; what a reply beginning now is dated with.
    uint64_t WriteMark() const;
    // Whether a reply is held, and the milliseconds until its grace ends (0: it has ended).
    bool Holding() const;
    int64_t HeldDueMs() const;
    // The link's worker, as the grace of the held reply ends: it is the answer to the frame out
    // (then handed over, then SendNext). False when none is held or its grace has not ended.
    bool SettleHeld();
    // The link's worker is writing the frame out, the first time or again.
    void NoteWritten();
    // After a reply that answers the frame out is delivered: sends the oldest queued frame, or
    // becomes idle.
    void SendNext();
    // Drops every queued frame and the busy state.
    void Clear();
    // Close: as Clear, handing back the queued frames, oldest first, for the link to write
    // before it lets go.
    std::vector<std::vector<uint8_t>> TakeAll();

    // Milliseconds since the current frame went out, capped at 0xFFFFFFFF.
    uint32_t ReplyTimeMs() const;

    // A frame is out and unanswered, or frames are queued.
    bool Busy() const;
    // Nothing out, nothing queued: the keep-alive may go.
    bool IsIdle() const;
    size_t Size() const;
    std::vector<std::vector<uint8_t>> Frames() const;
    // Index of the queued frame a later unforced frame may replace; none when that place is
    // the end of the queue.
    std::optional<size_t> Mark() const;
    // Code (byte 5) of the most recently enqueued frame; -1 before the first or after a frame
    // too short to carry one.
    int LastCode() const;
    // The number of the newest frame taken (0 before the first); of the frame that went out
    // last, whose reply is awaited (0 before the first); and of the frame the reply taken last
    // answers, or the last answered when it answers none (0 before the first answer).
    uint64_t NewestTicket() const;
    uint64_t SentTicket() const;
    uint64_t ReplyTicket() const;

  private:
    struct Entry {
        std::vector<uint8_t> Frame;
        bool Forced = false;
        uint64_t Ticket = 0;
    };

    void StartSend(const std::vector<uint8_t>& frame, uint64_t ticket);

    std::recursive_mutex& lock_;
    TSendFrame sendFrame_;
    std::deque<Entry> queue_;
    bool busy_ = false;
    bool backMarked_ = false;  // the back of the queue is the mark
    int lastCode_ = -1;
    uint64_t newestTicket_ = 0;
    uint64_t sentTicket_ = 0;
    uint64_t answeredTicket_ = 0;
    uint64_t replyTicket_ = 0;
    // The frame out, answered by a reply of this code and number: its number as the answer
    // names it, owing what its other writes bring.
    void Answer(int code, int number);

    // Answers still to come for frames written more than once, by what they say.
    struct TOwed {
        TAwaitedReply Reply;
        int Count = 0;
    };
    static constexpr size_t kMaxOwed = 16;
    void AddOwed(TAwaitedReply reply, int count);
    std::deque<TOwed>::iterator FindOwed(int code, int number);
    // One answer of these owed has come: true when it was owed.
    bool TakeOwed(int code, int number);

    TAwaitedReply awaited_;    // what answers the frame out
    int writes_ = 0;           // times the frame out was written
    int takenAsOwed_ = 0;      // its answers, or owed ones, taken as owed while it was out
    uint64_t writeMark_ = 0;   // writes of every frame so far
    uint64_t firstWrite_ = 0;  // writeMark_ at the frame out's first write
    std::deque<TOwed> owed_;
    bool holding_ = false;
    int heldCode_ = -1, heldNumber_ = -1;
    int64_t heldDueMs_ = 0;  // on the program's clock
    int64_t sendStart_ = 0;
    int64_t frequency_ = 1;
};

// Whether two frames change the same thing in the unit (and so the later may replace the
// earlier): same address and code, and the same selecting payload bytes for commands that
// have them. Frames too short to carry a code never match.
bool SameTarget(std::span<const uint8_t> a, std::span<const uint8_t> b);

// Codes of the unit's own notices, which the program never requests.
bool IsUnitNotice(int code);

// How long a reply that may be owed is held, for a link whose wait for a reply is waitMs: well
// under the wait, long enough for the reply right behind an owed one.
uint32_t HoldGraceMs(uint32_t waitMs);

// (now - start) in ms of a counter running at frequency ticks per second, in 64-bit arithmetic
// that cannot overflow; 0 for a counter that went backwards, capped at 0xFFFFFFFF.
uint32_t ElapsedMs(int64_t start, int64_t now, int64_t frequency);
