#pragma once
// The USB and TCP links' common worker. They own no device: the worker writes each frame
// through a hook of the main window, and the main window hands them what it receives through
// FeedBytes. LUsb and LNet differ only in their hook and settings (Lusb.h, Lnet.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/Llink.h"
#include "link/Lworker.h"
#include "platform/core/Events.h"

inline constexpr size_t kFeedTransmitBufferSize = 128;
// Bytes fed and not yet taken by the worker; the worker takes them as soon as it is free, so
// this is only reached when it is stuck, and then the newest bytes are refused.
inline constexpr size_t kFeedMaxPendingBytes = 64 * 1024;

class LFeedWorker : public LFeedLink {
  public:
    // The physical write of one frame; runs on the worker thread, and on the closing thread for
    // what the worker did not write. False when the frame could not be handed on.
    using TWriteFrame = std::function<bool(const uint8_t* bytes, size_t count)>;

    LFeedWorker(IMessageTarget* owner, TWriteFrame writeFrame);
    ~LFeedWorker() override;

    bool Open() override;
    void Close() override;
    void SendBytes(const uint8_t* bytes, size_t count) override;
    void SendVector(const std::vector<uint8_t>& frame) override;
    // GUI thread, open or not: the bytes join those the worker has not taken yet.
    void FeedBytes(const uint8_t* bytes, size_t count) override;
    void OnRxByte(uint8_t byte) override;
    std::vector<uint8_t> TakeResend() override;

    // For tests: the newest frame handed to the worker, and the worker's waits.
    std::vector<uint8_t> TransmitBuffer();
    const LWorkerThread& Worker() const { return worker_; }

  protected:
    // Close, after which the frames the paced link still held are written.
    void CloseAfterWriting(std::vector<std::vector<uint8_t>> queued);

    bool frameComplete_ = false;
    TSendChannel channel_;
    virtual bool DeliverFrame() { return true; }
    uint32_t ReplyMessage() const { return WM_LINK_REPLY; }
    void LogReply(const std::vector<uint8_t>&) {}

  private:
    void Run();
    int WaitForWork();
    bool ProcessRx();
    // The frames handed over, in order; or, with resend, the pending frame again.
    void WriteTransmitBuffer(bool resend);
    void OnTimeout(int& resends, int& idle);

    TWriteFrame writeFrame_;
    LWorkerThread worker_;
    TEvent receiveEvent_, transmitEvent_, stopEvent_;
    std::atomic<bool> stopping_{false};
    LTransmitFrames transmit_;       // guarded by Lock()
    std::vector<uint8_t> received_;  // fed, not yet taken; guarded by Lock()
};
