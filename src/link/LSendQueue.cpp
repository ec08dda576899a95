#include "link/LSendQueue.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

#include "link/Lcmd.h"
#include "platform/core/Clock.h"

namespace {

// Payload offsets that select what a command changes. Commands not listed change one thing
// only, so their code alone is the target.
struct TargetRule {
    uint8_t Code;
    std::initializer_list<uint8_t> Offsets;
};

constexpr uint8_t kChannel = 0;
const TargetRule kTargetRules[] = {
    {CM_MCS_PEQ::kCode, {kChannel, 1}},  // channel, band
    {CM_MCS_LOW_PASS::kCode, {kChannel}},
    {CM_MCS_HIGH_PASS::kCode, {kChannel}},
    {CM_MCS_GAIN::kCode, {kChannel}},
    {CM_MCS_LIMIT::kCode, {kChannel}},
    {CM_MCS_POLARITY::kCode, {kChannel}},
    {CM_MCS_AUTO_MUTE::kCode, {kChannel}},
    {CM_MCS_FBT::kCode, {kChannel}},
    {CM_MCS_COMP::kCode, {kChannel}},
    {CM_MCS_VOL_PERCENT::kCode, {kChannel}},
    {CM_MCS_PRE_GAIN::kCode, {kChannel}},
    {CM_MCS_MIC_EXCITER::kCode, {kChannel}},
    {CM_MCS_BAL::kCode, {0, 1}},               // output, source
    {CM_MCS_MUTE::kCode, {0}},                 // mute id
    {CM_MCS_DELAY::kCode, {0}},                // delay id
    {CM_MCS_BBE_XOVER::kCode, {kChannel, 4}},  // channel, sub-band (after a word)
    {CM_MCS_ECHO_FB_EQ::kCode, {0}},           // band
    {kCmdEqBypass, {kChannel}},                // each channel's bypass button
    // Direct DSP writes: the 24-bit DSP address is the target, so the words of a hall preset
    // or of two sliders moved at once all arrive.
    {CM_MCS_DSP_THOUSAND::kCode, {0, 1, 2}},
    {CM_MCS_WRITE_DSP_DIR::kCode, {0, 1, 2}},
};

const TargetRule* RuleFor(uint8_t code) {
    for (const auto& r : kTargetRules)
        if (r.Code == code) return &r;
    return nullptr;
}

}  // namespace

bool SameTarget(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    const int code = FrameCode(a);
    if (code < 0 || code != FrameCode(b)) return false;
    if (a[kFrameAddressPos] != b[kFrameAddressPos]) return false;
    const TargetRule* rule = RuleFor(static_cast<uint8_t>(code));
    if (!rule) return true;
    for (uint8_t offset : rule->Offsets) {
        const size_t pos = kFramePayloadPos + offset;
        // A frame too short to name its target is never taken for another.
        if (pos >= a.size() || pos >= b.size() || a[pos] != b[pos]) return false;
    }
    return true;
}

uint32_t ElapsedMs(int64_t start, int64_t now, int64_t frequency) {
    constexpr uint64_t kCap = std::numeric_limits<uint32_t>::max();
    if (frequency <= 0 || now <= start) return 0;
    const uint64_t delta = static_cast<uint64_t>(now) - static_cast<uint64_t>(start);
    const uint64_t freq = static_cast<uint64_t>(frequency);
    const uint64_t wholeSeconds = delta / freq;
    if (wholeSeconds >= kCap / 1000 + 1) return static_cast<uint32_t>(kCap);
    const uint64_t ms = wholeSeconds * 1000 + (delta % freq) * 1000 / freq;
    return static_cast<uint32_t>(std::min(ms, kCap));
}

LSendQueue::LSendQueue(std::recursive_mutex& linkLock, TSendFrame sendFrame)
    : lock_(linkLock), sendFrame_(std::move(sendFrame)) {}

void LSendQueue::StartSend(const std::vector<uint8_t>& frame, uint64_t ticket) {
    sentTicket_ = ticket;
    awaited_ = AwaitedReply(frame);
    writes_ = 0;
    takenAsOwed_ = 0;
    sendStart_ = Clock().Counter();
    frequency_ = Clock().Frequency();
    sendFrame_(frame);
}

void LSendQueue::Enqueue(std::vector<uint8_t> frame, bool force) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    lastCode_ = FrameCode(frame);
    if (!busy_) {
        busy_ = true;
        StartSend(frame, ++newestTicket_);
        return;
    }
    if (!force && backMarked_ && !queue_.empty() && SameTarget(queue_.back().Frame, frame)) {
        queue_.back().Frame = std::move(frame);
        return;
    }
    queue_.push_back({std::move(frame), force, ++newestTicket_});
    backMarked_ = !force;
}

bool IsUnitNotice(int code) { return code == kNoticeCompLeds || code == kNoticeInputFlags; }

uint32_t HoldGraceMs(uint32_t waitMs) {
    // The reply right behind an owed one is the next frame's answer, which a unit gives in a
    // few milliseconds; a long wait (a transfer's ten seconds) does not make it come later.
    constexpr uint32_t kLongestGraceMs = 250;
    return std::max<uint32_t>(1, std::min(waitMs / 4, kLongestGraceMs));
}

void LSendQueue::Answer(int code, int number) {
    // Each further write of the frame may still bring an answer of its own, which then
    // answers none of ours; what was taken as owed while it was out may have been its own.
    const int owed = writes_ - 1 - takenAsOwed_;
    if (owed > 0) AddOwed({code, awaited_.Number < 0 ? -1 : number}, owed);
    writes_ = 0;
    takenAsOwed_ = 0;
    answeredTicket_ = replyTicket_ = sentTicket_;
}

void LSendQueue::AddOwed(TAwaitedReply reply, int count) {
    for (TOwed& o : owed_) {
        if (o.Reply.Code == reply.Code && o.Reply.Number == reply.Number) {
            o.Count += count;
            return;
        }
    }
    // A unit that heard only some of the writes never brings the rest: the oldest are let go.
    if (owed_.size() == kMaxOwed) owed_.pop_front();
    owed_.push_back({reply, count});
}

std::deque<LSendQueue::TOwed>::iterator LSendQueue::FindOwed(int code, int number) {
    return std::find_if(owed_.begin(), owed_.end(),
                        [&](const TOwed& o) { return o.Reply.Fits(code, number); });
}

bool LSendQueue::TakeOwed(int code, int number) {
    const auto it = FindOwed(code, number);
    if (it == owed_.end()) return false;
    if (--it->Count == 0) owed_.erase(it);
    return true;
}

LSendQueue::TReply LSendQueue::TakeReply(std::span<const uint8_t> reply, uint32_t graceMs,
                                         uint64_t began) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    const int code = FrameCode(reply), number = FrameNumber(reply);
    if (IsUnitNotice(code)) {
        replyTicket_ = answeredTicket_;
        return TReply::Notice;
    }
    // Only a reply that began once the frame out was on the line, and says what its answer
    // says, can answer it: the unit answers only what it heard, and a late answer to another
    // request carries that request's code or number.
    const bool fits = busy_ && writes_ > 0 && began >= firstWrite_ && awaited_.Fits(code, number);
    if (!fits) {
        if (TakeOwed(code, number)) return TReply::Duplicate;
        replyTicket_ = answeredTicket_;
        return TReply::Unsought;
    }
    if (holding_) {
        // Another answer to the frame out right behind the held one: that one was owed.
        holding_ = false;
        TakeOwed(heldCode_, heldNumber_);
    }
    if (code == kReplyAck && TakeOwed(code, number)) {
        // An acknowledgement tells nothing of what it acknowledges: one that may be owed is
        // taken as owed, and the frame out waits for its own, written again after its wait
        // if need be. Taken for the frame's, it could stand for a frame lost on the line: an
        // edit the unit never made, or a transfer step it never took.
        ++takenAsOwed_;
        return TReply::Duplicate;
    }
    if (FindOwed(code, number) != owed_.end()) {
        holding_ = true;
        heldCode_ = code;
        heldNumber_ = number;
        heldDueMs_ = Clock().NowMs() + graceMs;
        return TReply::Held;
    }
    Answer(code, number);
    return TReply::Answer;
}

bool LSendQueue::Holding() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return holding_;
}

int64_t LSendQueue::HeldDueMs() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (!holding_) return -1;
    return std::max<int64_t>(0, heldDueMs_ - Clock().NowMs());
}

bool LSendQueue::SettleHeld() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (!holding_ || Clock().NowMs() < heldDueMs_) return false;
    holding_ = false;
    // What was owed of this kind did not come within the grace: it is not coming.
    if (const auto it = FindOwed(heldCode_, heldNumber_); it != owed_.end()) owed_.erase(it);
    Answer(heldCode_, heldNumber_);
    return true;
}

void LSendQueue::NoteWritten() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (!busy_) return;
    ++writeMark_;
    if (writes_++ == 0) firstWrite_ = writeMark_;
}

uint64_t LSendQueue::WriteMark() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return writeMark_;
}

void LSendQueue::SendNext() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (queue_.empty()) {
        busy_ = false;
        backMarked_ = false;
        return;
    }
    Entry front = std::move(queue_.front());
    queue_.pop_front();
    // A frame that has left the queue is never written over.
    if (queue_.empty()) backMarked_ = false;
    StartSend(front.Frame, front.Ticket);
}

void LSendQueue::Clear() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    queue_.clear();
    backMarked_ = false;
    busy_ = false;
    writes_ = 0;
    takenAsOwed_ = 0;
    owed_.clear();
    holding_ = false;
}

std::vector<std::vector<uint8_t>> LSendQueue::TakeAll() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    std::vector<std::vector<uint8_t>> frames;
    frames.reserve(queue_.size());
    for (Entry& e : queue_) frames.push_back(std::move(e.Frame));
    Clear();
    return frames;
}

uint32_t LSendQueue::ReplyTimeMs() const {
    int64_t start, frequency;
    {
        std::lock_guard<std::recursive_mutex> g(lock_);
        start = sendStart_;
        frequency = frequency_;
    }
    return ElapsedMs(start, Clock().Counter(), frequency);
}

bool LSendQueue::Busy() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return busy_;
}

bool LSendQueue::IsIdle() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return !busy_ && queue_.empty();
}

size_t LSendQueue::Size() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return queue_.size();
}

std::vector<std::vector<uint8_t>> LSendQueue::Frames() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    std::vector<std::vector<uint8_t>> out;
    out.reserve(queue_.size());
    for (const auto& e : queue_) out.push_back(e.Frame);
    return out;
}

std::optional<size_t> LSendQueue::Mark() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (!backMarked_ || queue_.empty()) return std::nullopt;
    return queue_.size() - 1;
}

int LSendQueue::LastCode() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return lastCode_;
}

uint64_t LSendQueue::NewestTicket() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return newestTicket_;
}

uint64_t LSendQueue::SentTicket() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return sentTicket_;
}

uint64_t LSendQueue::ReplyTicket() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return replyTicket_;
}
