#include "link/Lworker.h"

#include <algorithm>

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
    return manual_ ? std::min(left, kManualSliceMs) : left;
}

LWorkerThread::~LWorkerThread() {
    if (thread_.joinable()) thread_.join();
}

bool LWorkerThread::Start(std::function<void()> body) {
    if (thread_.joinable()) return false;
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
