#pragma once
// The simulated RV350 unit: takes the bytes the editor sends, assembles frames with the link's
// own rules and answers every request with exactly one reply, holding the state an editor can
// read back (parameter image, user presets, unit information, lock). Fault knobs bend the
// replies the way a poor line or a confused unit would. Every received frame is recorded.

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "link/LFrameAssembler.h"
#include "model/Lunitcontrol.h"

struct TSimFaults {
    std::set<uint8_t> SilentCodes;  // requests with these codes get no reply at all
    int DelayMs = 0;                // every reply waits this long
    std::set<uint8_t> DelayCodes;   // ...or, when not empty, only replies to these requests
    bool WrongDirection = false;    // replies carry direction byte 0x00 instead of 0x01
    std::vector<uint8_t> Garbage;   // written before every reply
    bool Split = false;             // every reply goes out in two writes
    int SplitGapMs = 20;            // ...this far apart
    bool Join = false;              // a reply waits for the next one and both go in one write
    int JoinHoldMs = 300;           // ...but no longer than this
    bool ZeroLength = false;        // a frame with length byte 0 goes before every reply
    int ShortPayload = -1;          // replies carry at most this many payload bytes (-1: all)
    // The unit ends its connection as it receives the EndAtFrame-th frame (counted from when
    // the faults are set) whose code is in EndCodes (any code when empty): that frame is
    // recorded but not answered, nothing after it is read, and the fault is spent. Over TCP the
    // unit closes its socket (resets it with EndReset) and serves the next connection; over a
    // pseudo-terminal it falls silent.
    int EndAtFrame = 0;  // 0: never
    std::set<uint8_t> EndCodes;
    bool EndReset = false;
    // The LostAtFrame-th frame (counted from when the faults are set) whose code is in
    // LostCodes (any code when empty) is lost on the line: the unit never hears it, so it is
    // neither recorded nor answered (Lost() counts it); the fault is then spent.
    int LostAtFrame = 0;  // 0: never
    std::set<uint8_t> LostCodes;
    bool Twice = false;  // every reply goes out twice, back to back in one write
    // Late answers, timed on the program's clock (Clock()), so a test's own clock moves them:
    // every reply to a request whose code is in LateCodes (any code when empty) goes out
    // LateMinMs..LateMaxMs (drawn anew for each, from a fixed seed) after the unit took the
    // request. One at a time (LateParallel false), the unit takes a request only once it has
    // answered the one before; each on its own timer (true), it takes every request as it comes.
    int LateMinMs = 0;
    int LateMaxMs = 0;  // 0: no late answers
    std::set<uint8_t> LateCodes;
    bool LateParallel = false;
    // The SlowAtFrame-th frame (counted from when the faults are set) whose code is in SlowCodes
    // (any code when empty) is answered SlowMs after the unit took it, on the program's clock,
    // in place of what Late* give it; the fault is then spent.
    int SlowAtFrame = 0;  // 0: never
    int SlowMs = 0;
    std::set<uint8_t> SlowCodes;

    // Applies one "--fault" text: silent=0x10,0x13  delay=MS[:0x40,0x41]  direction
    // garbage=55AA  split[=MS]  join[=MS]  zero  short=N  close=N[:0x28,0x25]  reset=N[:CODES]
    // lose=N[:CODES]  twice  late=MS[-MS][:CODES] (one at a time)  apart=MS[-MS][:CODES] (each
    // on its own timer)  slow=N:MS[:CODES]  none. False for text it does not know.
    bool Apply(const std::string& text);
};

// How the unit ended its connection by itself (a fault), once a transport has asked.
enum class TSimEnd { None, Close, Reset };

// One write to the transport, made after waiting DelayMs.
struct TSimWrite {
    int DelayMs = 0;
    std::vector<uint8_t> Bytes;
};

// A late answer, due at DueMs on the program's clock.
struct TSimLate {
    int64_t DueMs = 0;
    std::vector<TSimWrite> Writes;
};

inline constexpr const char* kSimIdentity = "QEXORV350 V011";
inline constexpr size_t kSimLevelBytes = 41;
inline constexpr int kSimSlots = 17;  // U01..U16 and the 17th record of a unit file

class TSimUnit {
  public:
    TSimUnit();

    // Bytes from the editor, in whatever pieces the transport delivered them; returns the
    // writes to make, in order.
    std::vector<TSimWrite> Receive(std::span<const uint8_t> bytes);
    // A reply held for joining goes out alone once its time is up.
    bool HasHeld() const;
    std::vector<TSimWrite> FlushHeld();
    // Late answers: when the next is due on the program's clock (-1: none waits), and those due
    // now, in the order they fell due. Forgotten with Forget, as a connection ends.
    int64_t NextLateMs() const;
    std::vector<TSimWrite> TakeDueLate();
    void ForgetLate();
    // Whether the unit has ended its connection (EndAtFrame), and how; asking takes the end, and
    // the unit reads what comes next again.
    TSimEnd TakeEnd();

    // The reply to one request frame without any fault applied (empty for a frame that is
    // not a request). Changes the unit's state as the request asks.
    std::vector<uint8_t> Answer(std::span<const uint8_t> frame);

    void SetFaults(const TSimFaults& faults);
    TSimFaults Faults() const;

    // Every frame received, in order.
    std::vector<std::vector<uint8_t>> Frames() const;
    std::vector<std::vector<uint8_t>> FramesWithCode(uint8_t code) const;
    size_t FrameCount() const;
    // Every byte received, frame or not.
    size_t BytesReceived() const;
    // Frames lost on the line (LostAtFrame), and whether the last frame that came was one.
    int Lost() const;
    bool LastFrameLost() const;
    void ClearFrames();

    ParameterImageBytes Image() const;
    void SetImage(const ParameterImageBytes& image);
    // The settings a factory default and a recall of the factory preset put back.
    void SetFactoryImage(const ParameterImageBytes& image);
    void SetLevels(const std::array<uint8_t, kSimLevelBytes>& levels);
    void SetLock(bool engaged, const std::string& password);
    bool Locked() const;
    std::array<uint8_t, kUnitInfoSize> UnitInfo() const;
    // n = 1..17.
    bool SlotUsed(int n) const;
    std::array<uint8_t, kSlotImageSize> Slot(int n) const;
    void StoreSlot(int n, const ParameterImageBytes& image);
    int CurrentPreset() const;
    int ResetCount() const;
    void SetIdentity(const std::string& identity);

  private:
    std::vector<uint8_t> AnswerLocked(std::span<const uint8_t> frame);
    std::vector<uint8_t> ApplySetter(uint8_t code, std::span<const uint8_t> p);
    std::vector<TSimWrite> Shape(uint8_t request, const std::vector<uint8_t>& reply);
    // How late the reply to this request goes (0: as the other faults give it), and putting it
    // among the late answers.
    int LateMs(uint8_t request);
    void Schedule(int lateMs, std::vector<TSimWrite> writes);
    std::array<uint8_t, kSlotImageSize> CurrentSlotImage() const;

    mutable std::mutex lock_;
    LFrameAssembler assembler_;
    TSimFaults faults_;
    std::vector<std::vector<uint8_t>> frames_;
    size_t bytesReceived_ = 0;
    std::vector<uint8_t> held_;
    bool hasHeld_ = false;
    int endSeen_ = 0;             // frames counted towards EndAtFrame
    int lostSeen_ = 0;            // frames counted towards LostAtFrame
    int slowSeen_ = 0;            // frames counted towards SlowAtFrame
    std::vector<TSimLate> late_;  // in the order they fall due
    int64_t lateFreeMs_ = 0;      // one at a time: when the unit has answered all it took
    uint32_t lateDraw_ = 1;       // the draws of the late answers' times
    int lost_ = 0;
    bool lastLost_ = false;
    TSimEnd end_ = TSimEnd::None;

    ParameterImageBytes image_;
    ParameterImageBytes factory_;
    std::array<std::array<uint8_t, kSlotImageSize>, kSimSlots> slots_{};
    std::array<uint8_t, kUnitInfoSize> unitInfo_{};
    std::array<uint8_t, kSimLevelBytes> levels_{};
    std::string identity_ = kSimIdentity;
    std::string password_ = "0000";
    bool locked_ = false;
    int currentPreset_ = 0;
    int selectedSlot_ = 1;
    int resetCount_ = 0;
};

// A reply frame as the unit sends it: direction 0x01, address 1.
std::vector<uint8_t> SimReplyFrame(uint8_t code, std::span<const uint8_t> payload,
                                   uint8_t direction = 0x01);
