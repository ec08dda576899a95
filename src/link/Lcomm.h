#pragma once
// The serial link: LComm owns the port, the worker, the transmit buffer and the time-out and
// resend rules; LCommProc adds the send queue, the keep-alive, the frame assembler and the
// hand-over of complete replies to the main window.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/Llink.h"
#include "link/Lpaced.h"
#include "link/Lworker.h"
#include "platform/io/SerialPort.h"

// Port numbers and rates Open accepts.
inline constexpr int kMinComPort = 1, kMaxComPort = 98;
inline constexpr int kMinComBaud = 1200, kMaxComBaud = 128000;
inline constexpr int kComBaud = 115200;
inline constexpr size_t kComTransmitBufferSize = 1024;

// What the serial worker raises when a wait or a read fails, before it ends: lePortError with
// the direction byte of the pending frame when the port failed (hung up, removed, unreadable);
// leWaitFailed with its address when the wait itself could not be made. Nothing for the results
// the worker handles.
struct LSerialFailure {
    LinkEventCode Code;
    size_t ParamPos;  // the byte of the transmit buffer the event carries
};
std::optional<LSerialFailure> SerialFailure(TSerialWait result);

class LComm : public LLink {
  public:
    explicit LComm(IMessageTarget* owner);
    ~LComm() override;

    // Opens port number `port` of the port list (COM1.. in list order). A port number outside
    // 1..98, a rate outside 1200..128000 or a port that cannot be opened gives false.
    bool Open(int port, int baud, int byteSize = 8, TParity parity = NoParity, int stopBits = 1);
    // Opens the device at path; false when already open or any step fails.
    virtual bool OpenPath(const std::string& path, int baud, int byteSize = 8,
                          TParity parity = NoParity, int stopBits = 1);
    void Close() override;
    void SendBytes(const uint8_t* bytes, size_t count) override;
    void SendVector(const std::vector<uint8_t>& frame) override;
    void OnRxByte(uint8_t byte) override;

    // Time-outs that write the pending frame again without counting as a resend.
    void SetFreeRetry(uint32_t count) { freeRetries_ = count; }
    uint32_t FreeRetries() const { return freeRetries_; }
    int Baud() const { return port_.Baud(); }

    // Raw-traffic lines ("COM W ", "COM R "); called on the thread that sends or receives.
    std::function<void(const std::string&)> OnTrafficLog;

    // For tests: the newest frame handed to the worker, and the worker's waits.
    std::vector<uint8_t> TransmitBuffer();
    const LWorkerThread& Worker() const { return worker_; }

  protected:
    // Close, after which the frames the paced link still held are written.
    void CloseAfterWriting(std::vector<std::vector<uint8_t>> queued);

    // Set by OnRxByte (lock held) when a byte completed a frame.
    bool frameComplete_ = false;
    TSendChannel channel_;
    // Hands the completed frame over; false when the hand-over was cancelled.
    virtual bool DeliverFrame() { return true; }
    uint32_t ReplyMessage() const;
    void LogReply(const std::vector<uint8_t>& frame);

  private:
    void Run();
    TSerialWait WaitForWork();
    enum class RxResult { Continue, Stopped, PortFailed };
    RxResult ProcessRx();
    void RaiseFailure(TSerialWait result);
    // The frames handed over, in order; or, with resend, the pending frame again.
    void WriteTransmitBuffer(bool resend);
    void OnTimeout(int& resends);

    TSerialPort port_;
    LWorkerThread worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<uint32_t> freeRetries_{0};
    LTransmitFrames transmit_;  // the frames to write and the one to resend; guarded by Lock()
};

class LCommProc : public LPaced<LComm> {
  public:
    // The serial keep-alive goes to address 1 and allows 2000 ms for its reply.
    explicit LCommProc(IMessageTarget* owner);
    bool OpenPath(const std::string& path, int baud, int byteSize = 8, TParity parity = NoParity,
                  int stopBits = 1) override;
};
