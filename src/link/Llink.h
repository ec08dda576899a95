#pragma once
// What every link to the unit shares: the window messages it reports with, the events it
// raises, and one order of virtual operations. The serial link (LComm, LCommProc) opens a port
// itself; the USB and TCP links (LUsb/LUsbProc, LNet/LNetProc) write through the main window's
// hooks and are fed received bytes by it (LFeedLink). The paced links (the Proc classes) add
// the send queue (LSendQueue), the keep-alive, the frame assembler and reply delivery.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "platform/core/Messages.h"

// Messages to the main window.
inline constexpr uint32_t WM_LINK_RXBYTE = WM_USER + 335;  // posted; wParam: the byte
// Sent, the worker waits until it is handled; wParam: address of the receive vector holding one
// complete frame; lParam: the reply time in ms.
inline constexpr uint32_t WM_LINK_REPLY = WM_USER + 336;
inline constexpr uint32_t WM_LINK_EVENT = WM_USER + 337;  // posted; wParam: LinkEventCode
// As WM_LINK_REPLY, from a serial port that is not running at 115200 baud.
inline constexpr uint32_t WM_LINK_REPLY_ALT = WM_USER + 338;

// wParam of WM_LINK_EVENT.
enum LinkEventCode : int {
    // No reply after the last allowed resend; parameter: the address byte of the pending frame.
    leNoReply = 0,
    // Serial: the port failed while the worker asked it for bytes (hung up, removed, not open,
    // a read refused); the worker ends. Parameter: byte 2 of the pending frame.
    lePortError = 1,
    // Close: the worker did not end within kCloseWaitMs. Parameter 0.
    leCloseTimeout = 5,
    // Serial: the worker's wait for the port, a new frame or a stop could not be made; the
    // worker ends. Parameter: the address byte of the pending frame.
    leWaitFailed = 6,
    // TCP: the unit closed or reset the connection. Raised by the main window's socket handler
    // on the link of that connection; parameter: the number the main window gave that link.
    leConnectionClosed = 7,
};

// Settings at creation, and how long Close waits for the worker.
inline constexpr uint32_t kDefaultLinkTimeoutMs = 800;
inline constexpr uint32_t kDefaultLinkResends = 2;
inline constexpr uint32_t kCloseWaitMs = 5000;
// How long Close lets the frames handed to the link before it reach the wire: a few frames'
// time, so the log-out that precedes every close arrives while a dead link still closes at once.
inline constexpr uint32_t kCloseFlushMs = 100;
// The keep-alive goes out this long after the last enqueue.
inline constexpr uint32_t kKeepAliveIntervalMs = 2000;

class LTransmitFrames;

class LLink {
  public:
    // owner: the main window's message target; every link message goes there.
    explicit LLink(IMessageTarget* owner) : owner_(owner) {}
    virtual ~LLink() = default;
    LLink(const LLink&) = delete;
    LLink& operator=(const LLink&) = delete;

    // Stops the worker, writes what was handed to the link before the close and has not gone
    // out yet (the frame given to the worker, then the queued frames, in order) within
    // kCloseFlushMs, and closes the transport. A frame that cannot be written in that time is
    // logged with the reason and dropped.
    virtual void Close() = 0;
    // The plain links hand the frame to the worker, behind any it has not written yet, and wake
    // it (only when open, and for the vector only when it is not empty); the paced links queue
    // it unforced.
    virtual void SendBytes(const uint8_t* bytes, size_t count) = 0;
    virtual void SendVector(const std::vector<uint8_t>& frame) = 0;
    // One received byte, on the worker thread: the plain links post WM_LINK_RXBYTE, the paced
    // links assemble frames.
    virtual void OnRxByte(uint8_t byte) = 0;
    // Posts WM_LINK_EVENT to the owner.
    virtual void OnEvent(int code, uint32_t param);
    // The worker's wait limit, used from its next wait on.
    virtual void SetTimeout(uint32_t ms) { timeout_ = ms; }

    // The send path of the main window. A plain link has no queue and no keep-alive: its frames
    // go out at once. The paced links override both.
    virtual void Enqueue(std::vector<uint8_t> frame, bool force);
    virtual void SetKeepAlivePaused(bool paused) { (void)paused; }
    // The paced links number the frames they take (LSendQueue): the newest frame's number, and
    // the number of the frame the reply being handed over answers (of the last one answered
    // when the reply answers none). 0 from a link that numbers nothing: it cannot tell one reply
    // from another.
    virtual uint64_t NewestTicket() const { return 0; }
    virtual uint64_t ReplyTicket() const { return 0; }

    void SetMaxResends(uint32_t count) { maxResends_ = count; }
    uint32_t Timeout() const { return timeout_; }
    uint32_t MaxResends() const { return maxResends_; }
    bool IsOpen() const { return open_; }
    IMessageTarget* Owner() const { return owner_; }

    // Guards the transmit and receive buffers and the send queue. Recursive because a paced link
    // hands a frame to its plain send, which fills the transmit buffer under the same lock,
    // from inside Enqueue and SendNext. Never held while a message is handed to the GUI thread.
    std::recursive_mutex& Lock() { return lock_; }

  protected:
    void SetOpen(bool open) { open_ = open; }
    // Worker, with the lock held. A received frame is complete: whether it answers the frame
    // written last (which a time-out then no longer writes again). A plain link takes every
    // frame for the answer; a paced link tells a second answer to a resent frame apart.
    virtual bool TakeReply() { return true; }
    // Worker, with the lock held, as it writes the frame handed to it last, or writes it again.
    virtual void OnFrameWritten() {}
    // A paced link holds back a reply that may be owed for an earlier frame (LSendQueue): the
    // milliseconds until it is taken for the answer (0: now), or -1 when none is held.
    virtual int64_t HeldReplyDueMs() const { return -1; }
    // Worker, with the lock held, once that time has come: true when the held reply now
    // answers the frame out; the worker then hands it over without the lock.
    virtual bool TakeHeldReply() { return false; }
    // How long the worker's next wait may last: its time-out, or less when a held reply is due
    // sooner. The end of such a wait is the hold's, not silence: it is not a time-out.
    uint32_t WaitLimitMs() const;
    // Worker, without the lock, hands over the reply TakeHeldReply took for the answer; false
    // when Close cancelled the hand-over.
    virtual bool DeliverHeldReply() { return true; }
    // Worker, after a wait that ended without an event: a held reply whose time has come is
    // marked answered in transmit and handed over (Settled; Stopped when the link is closing),
    // or still waits (Waiting). None: no reply is held, and the wait was silence.
    enum class THeldReply { None, Waiting, Settled, Stopped };
    THeldReply SettleHeldReply(LTransmitFrames& transmit, const std::atomic<bool>& stopping);

  private:
    IMessageTarget* owner_;
    std::recursive_mutex lock_;
    std::atomic<uint32_t> timeout_{kDefaultLinkTimeoutMs};
    std::atomic<uint32_t> maxResends_{kDefaultLinkResends};
    std::atomic<bool> open_{false};
};

// The USB and TCP links: they own no device, so the main window hands them what it receives.
class LFeedLink : public LLink {
  public:
    using LLink::LLink;
    virtual bool Open() = 0;
    // Received bytes, on the GUI thread, open or not.
    virtual void FeedBytes(const uint8_t* bytes, size_t count) = 0;
    // GUI thread: the frame out, written and unanswered, for the main window to write again when
    // the unit shows it missed it; counted as one more write, which the unit may answer too.
    // Empty when no such frame is out: one answered already would be done twice, and answered
    // with a reply to nothing the link awaits.
    virtual std::vector<uint8_t> TakeResend() { return {}; }
};

// Writes the frames a closing link still owes the unit, in order, while kCloseFlushMs last;
// write gets a frame and the milliseconds left and says whether the frame went out. Every
// frame that does not is logged with the reason, under the link's name. Returns the time left.
int64_t WriteOnClose(const char* link, const std::vector<std::vector<uint8_t>>& frames,
                     const std::function<bool(const std::vector<uint8_t>&, int64_t msLeft)>& write);

// The claimed HID device as the USB link's write hook uses it.
class IHidOutput {
  public:
    virtual ~IHidOutput() = default;
    // The device's output report length (OutputReportByteLength: the report id and the data).
    virtual size_t OutputReportLength() = 0;
    // One synchronous write of a whole output report.
    virtual bool WriteReport(std::span<const uint8_t> report) = 0;
};

// The output report carrying one frame: report id 0, the frame, zeros up to the device's report
// length. Empty when the report cannot hold the report id and the whole frame: a cut frame
// would only confuse the unit.
std::vector<uint8_t> BuildHidOutputReport(std::span<const uint8_t> frame, size_t reportLength);
