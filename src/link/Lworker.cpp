/*
 * Implements the shared worker parts: deadlines on the program's clock, starting and joining the
 * worker thread, and the frame queue whose last written frame is resent on time-outs.
 */
#include "link/Lworker.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Clock.h"

namespace {
// How often a worker looks at a manual clock.
constexpr int64_t kManualSliceMs = 1;
}  // namespace

LWaitDeadline::LWaitDeadline(uint32_t timeoutMs)
    : deadline_(Clock().NowMs() + timeoutMs),
      manual_(dynamic_cast<const TManualClock*>(&Clock()) != nullptr) {}

int64_t LWaitDeadline::Next() const {
    int64_t left = deadline_ - Clock().NowMs();
    if (left <= 0) return 0;
    // With 40 ms left on a manual clock, each slice is 1 ms, so a test's move of time is seen
    // within a millisecond.
    return manual_ ? std::min(left, kManualSliceMs) : left;
}

LWorkerThread::~LWorkerThread() {
    if (thread_.joinable()) thread_.join();
}

bool LWorkerThread::Start(std::function<void()> body) {
    if (thread_.joinable()) return false;
    // Reset before the thread starts, so WaitEnded does not report the previous body's end.
    ended_.Reset();
    waiting_ = false;
    try {
        thread_ = std::thread(std::move(body));
    } catch (...) {
        return false;
    }
    return true;
}

void LWorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

std::vector<std::vector<uint8_t>> LTransmitFrames::TakeToWrite(bool resend) {
    if (resend) {
        std::vector<uint8_t> pending = Pending();
        if (pending.empty()) return {};
        return {std::move(pending)};
    }
    std::vector<std::vector<uint8_t>> frames = TakeWaiting();
    if (!frames.empty()) {
        // Only the last frame of a batch becomes the resend frame; the earlier ones are not
        // written again.
        written_ = frames.back();
        answered_ = false;
    }
    return frames;
}

std::vector<std::vector<uint8_t>> LTransmitFrames::TakeWaiting() {
    std::vector<std::vector<uint8_t>> frames(std::make_move_iterator(handed_.begin()),
                                             std::make_move_iterator(handed_.end()));
    handed_.clear();
    return frames;
}

std::vector<uint8_t> LTransmitFrames::Pending() const {
    // Given up: event 0 cleared the first byte.
    if (answered_ || written_.empty() || written_[0] == 0) return {};
    return written_;
}

void LTransmitFrames::Clear() {
    handed_.clear();
    written_.clear();
    answered_ = false;
}
