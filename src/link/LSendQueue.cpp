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
    writes_ = 0;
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

void LSendQueue::Answer(int code) {
    owed_ = writes_ - 1;
    owedCode_ = code;
    writes_ = 0;
    answeredTicket_ = replyTicket_ = sentTicket_;
}

LSendQueue::TReply LSendQueue::TakeReply(int code, uint32_t graceMs, uint64_t began) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (IsUnitNotice(code)) {
        replyTicket_ = answeredTicket_;
        return TReply::Notice;
    }
    if (holding_) {
        // Another reply right behind the held one: that one was owed.
        holding_ = false;
        --owed_;
    }
    const bool owedCode = owed_ > 0 && code == owedCode_;
    if (!busy_ || writes_ == 0 || began < firstWrite_) {
        // Nothing of ours was out on the line as it began: it answers none of our frames.
        if (owedCode) {
            --owed_;
            return TReply::Duplicate;
        }
        replyTicket_ = answeredTicket_;
        return TReply::Unsought;
    }
    if (owedCode) {
        holding_ = true;
        heldDueMs_ = Clock().NowMs() + graceMs;
        return TReply::Held;
    }
    // Of another code: what was still owed cannot come after it.
    Answer(code);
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
    // Held only with the code still owed.
    Answer(owedCode_);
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
    owed_ = 0;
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
