#include "link/Lfeed.h"

#include <mutex>

#include "link/Lcmd.h"

namespace {
// Wait results, in the order of priority the worker waits in.
constexpr int kReceive = 0, kTransmit = 1, kStop = 2;
// Time-outs after the last resend before a silent unit is given up.
constexpr int kIdleTimeouts = 3;
}  // namespace

LFeedWorker::LFeedWorker(IMessageTarget* owner, TWriteFrame writeFrame)
    : LFeedLink(owner), writeFrame_(std::move(writeFrame)) {}

LFeedWorker::~LFeedWorker() { LFeedWorker::Close(); }

bool LFeedWorker::Open() {
    if (IsOpen() || worker_.Joinable()) return false;
    receiveEvent_.Reset();
    transmitEvent_.Reset();
    stopEvent_.Reset();
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        transmit_.Clear();
        frameComplete_ = false;
        // Bytes fed while the link was closed belong to no session of it.
        received_.clear();
    }
    stopping_ = false;
    channel_.Reset();
    SetOpen(true);
    if (!worker_.Start([this] { Run(); })) {
        SetOpen(false);
        return false;
    }
    return true;
}

void LFeedWorker::Close() { CloseAfterWriting({}); }

void LFeedWorker::CloseAfterWriting(std::vector<std::vector<uint8_t>> queued) {
    const bool running = worker_.Joinable();
    if (running) {
        stopping_ = true;
        stopEvent_.Set();
        // Releases a worker waiting for the main window to take a reply.
        if (Owner()) Owner()->CancelSends(channel_);
        // Reported before the join, which then waits as long as the worker needs.
        if (!worker_.WaitEnded(kCloseWaitMs)) OnEvent(leCloseTimeout, 0);
        worker_.Join();
    }
    SetOpen(false);
    std::vector<std::vector<uint8_t>> owed;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        received_.clear();
        // The worker stops before it takes frames it was woken for at the same time.
        owed = transmit_.TakeWaiting();
    }
    if (!running) return;
    for (auto& f : queued) owed.push_back(std::move(f));
    // The worker has ended: the hook is called here, in order, on this thread.
    WriteOnClose("link", owed, [this](const std::vector<uint8_t>& f, int64_t) {
        return writeFrame_ && writeFrame_(f.data(), f.size());
    });
}

void LFeedWorker::SendBytes(const uint8_t* bytes, size_t count) {
    if (!IsOpen() || !bytes || count == 0 || count > kFeedTransmitBufferSize) return;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        transmit_.Hand(bytes, count);
    }
    transmitEvent_.Set();
}

void LFeedWorker::SendVector(const std::vector<uint8_t>& frame) {
    if (frame.empty()) return;
    LFeedWorker::SendBytes(frame.data(), frame.size());
}

void LFeedWorker::FeedBytes(const uint8_t* bytes, size_t count) {
    if (!bytes || count == 0) return;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (received_.size() + count > kFeedMaxPendingBytes) return;
        received_.insert(received_.end(), bytes, bytes + count);
    }
    receiveEvent_.Set();
}

void LFeedWorker::OnRxByte(uint8_t byte) {
    if (Owner()) Owner()->Post(WM_LINK_RXBYTE, byte, 0);
}

std::vector<uint8_t> LFeedWorker::TakeResend() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    std::vector<uint8_t> frame = transmit_.Pending();
    if (!frame.empty()) OnFrameWritten();
    return frame;
}

std::vector<uint8_t> LFeedWorker::TransmitBuffer() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    return transmit_.Newest();
}

int LFeedWorker::WaitForWork() {
    LWaitDeadline deadline(WaitLimitMs());
    worker_.EnterWait(deadline.AtMs());
    int r;
    for (;;) {
        int64_t slice = deadline.Next();
        r = WaitForEvents({&receiveEvent_, &transmitEvent_, &stopEvent_}, slice);
        if (r != kWaitTimeout || slice == 0) break;
    }
    worker_.LeaveWait();
    return r;
}

void LFeedWorker::Run() {
    int resends = 0;
    int idle = 0;
    for (;;) {
        if (stopping_) break;
        int r = WaitForWork();
        if (stopping_ || r == kStop) break;
        if (r == kReceive) {
            if (!ProcessRx()) break;
        } else if (r == kTransmit) {
            resends = 0;
            WriteTransmitBuffer(/*resend=*/false);
        } else if (r == kWaitTimeout) {
            const THeldReply held = SettleHeldReply(transmit_, stopping_);
            if (held == THeldReply::Stopped) break;
            if (held == THeldReply::None) OnTimeout(resends, idle);
        } else {
            break;
        }
    }
    SetOpen(false);
    worker_.MarkEnded();
}

bool LFeedWorker::ProcessRx() {
    std::vector<uint8_t> bytes;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        bytes.swap(received_);
    }
    for (uint8_t b : bytes) {
        bool complete;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            OnRxByte(b);
            complete = frameComplete_;
            frameComplete_ = false;
            if (complete && TakeReply()) transmit_.MarkAnswered();
        }
        // Without the lock: the GUI thread may be waiting for it in FeedBytes.
        if (complete && (!DeliverFrame() || stopping_)) return false;
    }
    return true;
}

void LFeedWorker::WriteTransmitBuffer(bool resend) {
    std::vector<std::vector<uint8_t>> frames;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        frames = transmit_.TakeToWrite(resend);
        // Noted before the write, under the lock: no reply to it can be taken before that.
        if (!frames.empty()) OnFrameWritten();
    }
    // The hook may take its time (a HID write); received bytes keep coming in meanwhile.
    for (const auto& f : frames)
        if (writeFrame_) writeFrame_(f.data(), f.size());
}

void LFeedWorker::OnTimeout(int& resends, int& idle) {
    if (resends < static_cast<int>(MaxResends())) {
        idle = 0;
        WriteTransmitBuffer(/*resend=*/true);
        ++resends;
        return;
    }
    if (idle > kIdleTimeouts) {
        resends = 0;
        uint8_t address;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            transmit_.GiveUp();
            address = transmit_.Byte(kFrameAddressPos);
        }
        OnEvent(leNoReply, address);
        return;
    }
    ++idle;
}
