/*
 * Posts link events to the owner, limits the worker's wait to a held reply's due time, settles
 * that reply, builds HID output reports, and writes the frames a closing link still owes.
 */
#include "link/Llink.h"

#include <algorithm>
#include <string>

#include "link/Ltraffic.h"
#include "link/Lworker.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorLog.h"

void LLink::OnEvent(int code, uint32_t param) {
    if (owner_) owner_->Post(WM_LINK_EVENT, static_cast<WPARAM>(code), static_cast<LPARAM>(param));
}

void LLink::Enqueue(std::vector<uint8_t> frame, bool force) {
    (void)force;
    SendVector(frame);
}

uint32_t LLink::WaitLimitMs() const {
    const uint32_t timeout = Timeout();
    const int64_t held = HeldReplyDueMs();
    // With an 800 ms time-out and a held reply due in 300 ms, the wait lasts 300 ms.
    if (held < 0) return timeout;
    return static_cast<uint32_t>(std::min<int64_t>(held, timeout));
}

LLink::THeldReply LLink::SettleHeldReply(LTransmitFrames& transmit,
                                         const std::atomic<bool>& stopping) {
    const int64_t due = HeldReplyDueMs();
    if (due < 0) return THeldReply::None;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        // A reply not yet due, or not taken for the answer, keeps the worker waiting.
        if (due > 0 || !TakeHeldReply()) return THeldReply::Waiting;
        transmit.MarkAnswered();
    }
    // The hand-over happens after the lock is released, because the lock is never held while the
    // GUI thread is handed a message.
    return !DeliverHeldReply() || stopping ? THeldReply::Stopped : THeldReply::Settled;
}

std::vector<uint8_t> BuildHidOutputReport(std::span<const uint8_t> frame, size_t reportLength) {
    // Byte 0 is the report id, so a 10-byte frame needs a report length of at least 11.
    if (reportLength < frame.size() + 1) return {};
    std::vector<uint8_t> report(reportLength, 0);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return report;
}

int64_t WriteOnClose(
    const char* link, const std::vector<std::vector<uint8_t>>& frames,
    const std::function<bool(const std::vector<uint8_t>&, int64_t msLeft)>& write) {
    // All frames share one deadline, so a slow write leaves less time for the rest.
    const int64_t deadline = Clock().NowMs() + kCloseFlushMs;
    for (const std::vector<uint8_t>& frame : frames) {
        const int64_t left = deadline - Clock().NowMs();
        const char* reason = nullptr;
        if (left <= 0)
            reason = "the link's time to close ran out";
        else if (!write(frame, left))
            reason = "the write failed";
        if (reason) LogError(link, "closing: frame " + HexBytes(frame) + "not written: " + reason);
    }
    return std::max<int64_t>(0, deadline - Clock().NowMs());
}
