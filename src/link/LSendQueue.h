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
// over that one's number. One frame is out at a time and the unit answers in order, so the link
// tells each reply's frame (TakeReply) and the reply it hands over answers the frame numbered
// ReplyTicket(): a step that waits for the reply to its own request notes NewestTicket() right
// after enqueueing it, and a reply answering an earlier frame (one already out when the step
// began) is told apart by its lower number.
//
// A frame the worker wrote again after a time-out may be answered once for each time it went
// out: the unit heard it each time, or its first answer only reached the link late. The first
// answer moves the queue on; the later ones come next in the stream, before any answer to the
// frame after it, and carry the same code, so they are known and move nothing. A reply that
// comes while the frame out has not been written yet answers none of ours either.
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
        Duplicate,  // a further answer to a frame answered already: nothing to hand over
        Unsought,   // the frame out has not gone yet, or none is out: handed over, no SendNext
    };
    // The link's worker, as a reply of this code (byte 5) is complete.
    TReply TakeReply(int code);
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
    int writes_ = 0;  // times the frame out was written
    // Answers still to come for the frame answered last, and their code.
    int duplicates_ = 0;
    int duplicateCode_ = -1;
    int64_t sendStart_ = 0;
    int64_t frequency_ = 1;
};

// Whether two frames change the same thing in the unit (and so the later may replace the
// earlier): same address and code, and the same selecting payload bytes for commands that
// have them. Frames too short to carry a code never match.
bool SameTarget(std::span<const uint8_t> a, std::span<const uint8_t> b);

// (now - start) in ms of a counter running at frequency ticks per second, in 64-bit arithmetic
// that cannot overflow; 0 for a counter that went backwards, capped at 0xFFFFFFFF.
uint32_t ElapsedMs(int64_t start, int64_t now, int64_t frequency);
