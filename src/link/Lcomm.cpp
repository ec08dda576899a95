/*
 * Runs a serial link to the unit on its own worker thread. Sends are handed to a transmit buffer
 * under a shared recursive lock, and the worker is woken to write them. The worker waits on the
 * port and posts each received byte to the owner. When a frame completes, it takes the reply and
 * delivers it outside the lock. When no reply comes, it resends and then gives up with a no-reply
 * event. Close stops and joins the worker before writing out any frames still owed and draining
 * the port. LCommProc wraps the link in pacing, using keep-alive address 1 and a 2000 ms timeout.
 */
#include "link/Lcomm.h"

#include <algorithm>
#include <mutex>

#include "link/Ltraffic.h"
#include "platform/core/ErrorLog.h"

namespace {
constexpr uint32_t kSerialKeepAliveTimeoutMs = 2000;
constexpr uint8_t kSerialKeepAliveAddress = 1;
}  // namespace

// A port error reports the direction byte of the current frame (position 2), and a failed wait
// reports its address byte (position 3). Every other wait result maps to no failure, so
// RaiseFailure then reports nothing.
std::optional<LSerialFailure> SerialFailure(TSerialWait result) {
    switch (result) {
        case TSerialWait::Error:
            return LSerialFailure{lePortError, kFrameDirectionPos};
        case TSerialWait::WaitFailed:
            return LSerialFailure{leWaitFailed, kFrameAddressPos};
        default:
            return std::nullopt;
    }
}

LComm::LComm(IMessageTarget* owner) : LLink(owner) {}

LComm::~LComm() { LComm::Close(); }

bool LComm::Open(int port, int baud, int byteSize, TParity parity, int stopBits) {
    if (port < kMinComPort || port > kMaxComPort) return false;
    if (baud < kMinComBaud || baud > kMaxComBaud) return false;
    std::string path = SerialPortPath(port);
    if (path.empty()) return false;
    return OpenPath(path, baud, byteSize, parity, stopBits);
}

bool LComm::OpenPath(const std::string& path, int baud, int byteSize, TParity parity,
                     int stopBits) {
    // A second open, or an open while an earlier worker is still joinable, fails rather than
    // replacing the running port.
    if (IsOpen() || worker_.Joinable()) return false;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (!port_.Open(path, baud, byteSize, parity, stopBits)) return false;
        // The new worker starts with no frame left over from an earlier session and no
        // completed-frame flag.
        transmit_.Clear();
        frameComplete_ = false;
    }
    stopping_ = false;
    channel_.Reset();
    SetOpen(true);
    // If the thread cannot start, the open state and the port are undone, so the link stays
    // closed.
    if (!worker_.Start([this] { Run(); })) {
        SetOpen(false);
        std::lock_guard<std::recursive_mutex> g(Lock());
        port_.Close();
        return false;
    }
    return true;
}

void LComm::Close() { CloseAfterWriting({}); }

// The stop flag and port wake come first, then the owner's pending sends are cancelled, then the
// worker is joined. Only after that are the buffer's waiting frames and the queued frames written,
// and only if a worker ran and the port is still open.
void LComm::CloseAfterWriting(std::vector<std::vector<uint8_t>> queued) {
    const bool running = worker_.Joinable();
    if (running) {
        stopping_ = true;
        port_.WakeStop();
        // A worker waiting for the main window to take a reply is released here; without this
        // the GUI thread would wait for the worker while the worker waits for it.
        if (Owner()) Owner()->CancelSends(channel_);
        // Reported before the join, which then waits as long as the worker needs.
        if (!worker_.WaitEnded(kCloseWaitMs)) OnEvent(leCloseTimeout, 0);
        worker_.Join();
    }
    SetOpen(false);
    std::lock_guard<std::recursive_mutex> g(Lock());
    // The worker stops before it takes frames it was woken for at the same time.
    std::vector<std::vector<uint8_t>> owed = transmit_.TakeWaiting();
    if (running && port_.IsOpen()) {
        for (auto& f : queued) {
            // Frames that never left the queue were never shown as written.
            if (OnTrafficLog) OnTrafficLog(ComWriteLine(f));
            owed.push_back(std::move(f));
        }
        // WriteOnClose returns the milliseconds it left unused, and that remainder is the whole
        // budget for draining the port.
        const int64_t left =
            WriteOnClose("serial link", owed, [this](const std::vector<uint8_t>& f, int64_t ms) {
                return port_.Write(f, static_cast<unsigned>(ms));
            });
        // Closing purges the port: what the system still holds for the line must go first.
        if (!port_.Drain(static_cast<unsigned>(left)))
            LogError("serial link", "closing: output still queued at the port was dropped");
    }
    port_.Close();
}

void LComm::SendBytes(const uint8_t* bytes, size_t count) {
    // The send is dropped without notice when the link is closed, the pointer is null, the count
    // is zero or the frame exceeds kComTransmitBufferSize.
    if (!IsOpen() || !bytes || count == 0 || count > kComTransmitBufferSize) return;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        transmit_.Hand(bytes, count);
    }
    if (OnTrafficLog) OnTrafficLog(ComWriteLine(std::span(bytes, count)));
    port_.WakeTransmit();
}

void LComm::SendVector(const std::vector<uint8_t>& frame) {
    if (frame.empty()) return;
    // The qualified call stays in LComm's SendBytes even if a derived class overrides it.
    LComm::SendBytes(frame.data(), frame.size());
}

void LComm::OnRxByte(uint8_t byte) {
    if (Owner()) Owner()->Post(WM_LINK_RXBYTE, byte, 0);
}

uint32_t LComm::ReplyMessage() const {
    // Replies are posted with a different message when the port runs at any baud other than
    // kComBaud.
    return port_.Baud() == kComBaud ? WM_LINK_REPLY : WM_LINK_REPLY_ALT;
}

void LComm::LogReply(const std::vector<uint8_t>& frame) {
    // The reply is logged from what was received; the transmit buffer keeps what was sent.
    if (OnTrafficLog) OnTrafficLog(ComReadLine(frame));
}

std::vector<uint8_t> LComm::TransmitBuffer() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    return transmit_.Newest();
}

TSerialWait LComm::WaitForWork() {
    LWaitDeadline deadline(WaitLimitMs());
    worker_.EnterWait(deadline.AtMs());
    TSerialWait r;
    // The wait repeats in slices until the deadline. A Timeout is returned only once a zero slice
    // shows the whole limit has been spent.
    for (;;) {
        int64_t slice = deadline.Next();
        r = port_.Wait(slice);
        if (r != TSerialWait::Timeout || slice == 0) break;
    }
    worker_.LeaveWait();
    return r;
}

void LComm::Run() {
    // Counts the resends of the current frame, and is reset to 0 whenever new frames are written.
    int resends = 0;
    for (;;) {
        if (stopping_) break;
        TSerialWait r = WaitForWork();
        if (stopping_ || r == TSerialWait::Stop) break;
        if (r == TSerialWait::Received) {
            RxResult rx = ProcessRx();
            if (rx == RxResult::Stopped) break;
            if (rx == RxResult::PortFailed) {
                RaiseFailure(TSerialWait::Error);
                break;
            }
        } else if (r == TSerialWait::Transmit) {
            resends = 0;
            WriteTransmitBuffer(/*resend=*/false);
        } else if (r == TSerialWait::Timeout) {
            const THeldReply held = SettleHeldReply(transmit_, stopping_);
            if (held == THeldReply::Stopped) break;
            if (held == THeldReply::None) OnTimeout(resends);
        } else {
            RaiseFailure(r);
            break;
        }
    }
    // MarkEnded is what the timed wait in CloseAfterWriting watches for.
    SetOpen(false);
    worker_.MarkEnded();
}

void LComm::RaiseFailure(TSerialWait result) {
    std::optional<LSerialFailure> failure = SerialFailure(result);
    if (!failure) return;
    uint8_t param;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        param = transmit_.Byte(failure->ParamPos);
    }
    OnEvent(failure->Code, param);
}

// Reads up to 256 bytes at a time until a read returns nothing. For each byte, it posts the byte,
// tests and clears frameComplete_ and takes the reply, all under the lock, before delivering the
// frame.
LComm::RxResult LComm::ProcessRx() {
    for (;;) {
        uint8_t chunk[256];
        int n;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            n = port_.Read(chunk);
        }
        if (n < 0) return RxResult::PortFailed;
        if (n == 0) return RxResult::Continue;
        for (int i = 0; i < n; ++i) {
            bool complete;
            {
                std::lock_guard<std::recursive_mutex> g(Lock());
                OnRxByte(chunk[i]);
                complete = frameComplete_;
                frameComplete_ = false;
                if (complete && TakeReply()) transmit_.MarkAnswered();
            }
            // The hand-over waits for the GUI thread, which may itself wait for the lock.
            if (complete && (!DeliverFrame() || stopping_)) return RxResult::Stopped;
        }
    }
}

void LComm::WriteTransmitBuffer(bool resend) {
    std::vector<std::vector<uint8_t>> frames;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        // The resend flag chooses what TakeToWrite hands back. The port writes themselves run
        // after the lock is released.
        frames = transmit_.TakeToWrite(resend);
        // Noted before the write, under the lock: no reply to it can be taken before that.
        if (!frames.empty()) OnFrameWritten();
    }
    for (const auto& f : frames) port_.Write(f);
}

// Free retries are used first and are not counted. After them come up to MaxResends counted
// resends. For example, with no free retries and MaxResends 2, the first two timeouts resend and
// the third gives up.
void LComm::OnTimeout(int& resends) {
    uint32_t free = freeRetries_;
    if (free > 0) {
        freeRetries_ = free - 1;
        WriteTransmitBuffer(/*resend=*/true);
        return;
    }
    if (resends < static_cast<int>(MaxResends())) {
        WriteTransmitBuffer(/*resend=*/true);
        ++resends;
        return;
    }
    resends = 0;
    uint8_t address;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        // The address byte is read after GiveUp, under the same lock, and is reported with
        // leNoReply.
        transmit_.GiveUp();
        address = transmit_.Byte(kFrameAddressPos);
    }
    OnEvent(leNoReply, address);
}

LCommProc::LCommProc(IMessageTarget* owner)
    : LPaced<LComm>(kSerialKeepAliveAddress, kSerialKeepAliveTimeoutMs, owner) {}

bool LCommProc::OpenPath(const std::string& path, int baud, int byteSize, TParity parity,
                         int stopBits) {
    // Pacing starts before the port opens and stops again if the open fails. An already open link
    // is refused first, so its pacing is never restarted.
    if (IsOpen()) return false;
    StartPacing();
    if (!LComm::OpenPath(path, baud, byteSize, parity, stopBits)) {
        StopPacing();
        return false;
    }
    return true;
}
