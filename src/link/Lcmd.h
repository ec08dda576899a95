#pragma once
// Command objects and the DLE/STX frame they travel in. Every exchange with the unit is one
// frame out and, as a rule, one reply frame back:
//
//   10 02 | direction | address | length | code | payload ... | 10 03 | checksum
//
// The length counts the code byte (payload size + 1, low 8 bits). The checksum is the XOR of
// every byte before it. 0x10 inside the frame is not escaped: receivers go by the length byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Frame layout.
inline constexpr uint8_t kFrameDle = 0x10;
inline constexpr uint8_t kFrameStx = 0x02;
inline constexpr uint8_t kFrameEtx = 0x03;
inline constexpr uint8_t kDirectionToUnit = 0x00;  // byte 2 of every frame the editor sends
inline constexpr uint8_t kDirectionReply = 0x01;   // a reply is acted on only with this byte 2
inline constexpr size_t kFrameDirectionPos = 2;
inline constexpr size_t kFrameAddressPos = 3;
inline constexpr size_t kFrameLengthPos = 4;
inline constexpr size_t kFrameCodePos = 5;
inline constexpr size_t kFramePayloadPos = 6;
// A frame is its length byte + this many bytes.
inline constexpr size_t kFrameOverhead = 8;
// The longest payload the editor sends: a download packet, 2 + 50 bytes (a 61-byte frame).
inline constexpr size_t kMaxPayload = 52;
inline constexpr size_t kMaxFrameSize = kMaxPayload + 1 + kFrameOverhead;

// Pack modes.
inline constexpr int kPackPayload = 0;
inline constexpr int kPackFrame = 1;

class LCmd {
  public:
    LCmd() = default;
    LCmd(uint8_t address, uint8_t code) : address_(address), code_(code) {}
    // Parses received bytes. Framed: a reply frame; its address is taken from byte 2 (the
    // direction byte), as the reply decoder expects. Unframed: the bytes become the payload.
    LCmd(std::span<const uint8_t> bytes, bool framed);
    virtual ~LCmd() = default;

    uint8_t GetAddress() const { return address_; }
    uint8_t GetCode() const { return code_; }
    const std::vector<uint8_t>& GetPayload() const { return payload_; }

    // kPackFrame: the whole frame; kPackPayload: the payload alone; any other mode: empty.
    std::vector<uint8_t> Pack(int mode) const;

  protected:
    // Byte arguments travel as their low 8 bits, word arguments as their low 16 bits (LE).
    void PutByte(uint32_t value) { payload_.push_back(static_cast<uint8_t>(value & 0xFF)); }
    void PutWord(uint32_t value) {
        PutByte(value);
        PutByte(value >> 8);
    }
    void Put24(uint32_t value) {
        PutWord(value);
        PutByte(value >> 16);
    }
    // Exactly count bytes from data; missing bytes are sent as 0 rather than read past the end.
    void PutBytes(std::span<const uint8_t> data, size_t count);

  private:
    uint8_t address_ = 0;
    uint8_t code_ = 0;
    std::vector<uint8_t> payload_;
};

// Records passed whole, in the parameter image's word order.
struct CompRecord {
    uint16_t Ratio = 0;      // index into RatioTable, 0..15
    uint16_t Attack = 0;     // 0..199
    uint16_t Release = 0;    // 0..998
    uint16_t Threshold = 0;  // dB x 2 + 80
};

struct EchoRecord {
    uint16_t PreDelay = 0;
    uint16_t Delay = 0;
    uint16_t Delay2 = 0;
    uint16_t Repeat = 0;
    uint16_t Repeat2 = 0;
    uint16_t Gain = 0;
    uint16_t Double = 0;
    uint16_t Type = 0;
    uint16_t Stereo = 0;
};

struct PeqBandRecord {
    uint16_t Gain = 0;  // gain step, 120 = 0 dB
    uint16_t Freq = 0;  // frequency step, 170 = 1 kHz
    uint8_t Q = 0;      // Q step into QTable
    uint8_t Type = 0;   // index into EqTypeNames
};

// Restarts the unit's controller (after a unit-file download).
class CM_MCS_MCU_RESET : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x04;
    explicit CM_MCS_MCU_RESET(uint8_t address);
};

class CM_MCS_DSP_THOUSAND : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x17;
    CM_MCS_DSP_THOUSAND(uint8_t address, uint32_t dspAddress, uint32_t value);
};

class CM_MCS_READ_EEPROM : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x19;
    CM_MCS_READ_EEPROM(uint8_t address, uint32_t eepromAddress, uint32_t count);
};

// The count byte is read as signed by the unit: a count of 128 or more carries no data.
class CM_MCS_WRITE_EEPROM : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x1A;
    CM_MCS_WRITE_EEPROM(uint8_t address, uint32_t eepromAddress, uint32_t count,
                        std::span<const uint8_t> data);
};

class CM_MCS_WRITE_DSP_DIR : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x1B;
    CM_MCS_WRITE_DSP_DIR(uint8_t address, uint32_t dspAddress, uint32_t value);
};

// The unit wants the packet index before the preset index.
class CM_MCS_DOWNLOAD : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x25;
    CM_MCS_DOWNLOAD(uint8_t address, uint32_t preset, uint32_t packet, uint32_t count,
                    std::span<const uint8_t> data);
};

// 14 bytes from the given place in the parameter image (callers pass image byte 1: the
// 7-byte preset name and the 7 bytes after it).
class CM_MCS_PRESETNAME : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x26;
    static constexpr size_t kLength = 14;
    CM_MCS_PRESETNAME(uint8_t address, std::span<const uint8_t> image);
};

class CM_MCS_IN_SEL : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x2B;
    CM_MCS_IN_SEL(uint8_t address, uint32_t selection);
};

// Passwords travel as four bytes in the system code page; a shorter text is padded with zeros.
inline constexpr size_t kPasswordBytes = 4;

class CM_MCS_PASS_SUBMIT : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x2D;
    // password: UTF-8 text.
    CM_MCS_PASS_SUBMIT(uint8_t address, uint32_t kind, const std::string& password);
};

class CM_MCS_SET_LOCK : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x2F;
    // password: UTF-8 text.
    CM_MCS_SET_LOCK(uint8_t address, const std::string& password);
};

class CM_MCS_COMP : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x30;
    CM_MCS_COMP(uint8_t address, uint32_t channel, const CompRecord& comp);
};

// The high-cut filter.
class CM_MCS_LOW_PASS : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x31;
    CM_MCS_LOW_PASS(uint8_t address, uint32_t channel, uint32_t freqStep, uint32_t slope);
};

// The low-cut filter.
class CM_MCS_HIGH_PASS : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x32;
    CM_MCS_HIGH_PASS(uint8_t address, uint32_t channel, uint32_t freqStep, uint32_t slope);
};

class CM_MCS_PEQ : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x33;
    CM_MCS_PEQ(uint8_t address, uint32_t channel, uint32_t band, const PeqBandRecord& rec);
    CM_MCS_PEQ(uint8_t address, uint32_t channel, uint32_t band, uint32_t gainStep,
               uint32_t freqStep, uint32_t qStep, uint32_t type);
};

class CM_MCS_GAIN : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x34;
    CM_MCS_GAIN(uint8_t address, uint32_t channel, uint32_t gain);
};

class CM_MCS_MUTE : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x35;
    CM_MCS_MUTE(uint8_t address, uint32_t muteId, uint32_t on);
};

class CM_MCS_POLARITY : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x36;
    CM_MCS_POLARITY(uint8_t address, uint32_t channel, bool inverted);
};

class CM_MCS_LIMIT : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x37;
    CM_MCS_LIMIT(uint8_t address, uint32_t channel, uint32_t value);
};

class CM_MCS_DELAY : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x38;
    CM_MCS_DELAY(uint8_t address, uint32_t delayId, uint32_t delay);
};

// Test signal: mode 0 analog input, 1 pink noise, 2 white noise, 3 sine; index 0..30 picks
// the sine's third-octave frequency.
class CM_MCS_WORK_MODE : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x39;
    CM_MCS_WORK_MODE(uint8_t address, uint32_t mode, uint32_t index);
};

// Pre-delay, delay, repeat, gain, double.
class CM_MCS_ECHO : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x3B;
    CM_MCS_ECHO(uint8_t address, const EchoRecord& echo);
    CM_MCS_ECHO(uint8_t address, uint32_t preDelay, uint32_t delay, uint32_t repeat, uint32_t gain,
                uint32_t directSound);
};

class CM_MCS_RVB : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x3C;
    CM_MCS_RVB(uint8_t address, uint32_t level);
};

class CM_MCS_AGC : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x3D;
    CM_MCS_AGC(uint8_t address, uint32_t value);
};

class CM_MCS_KEYSHIFT : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x3E;
    CM_MCS_KEYSHIFT(uint8_t address, uint32_t value);
};

class CM_MCS_BAL : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x3F;
    CM_MCS_BAL(uint8_t address, uint32_t output, uint32_t source, uint32_t value);
};

// The noise gate.
class CM_MCS_AUTO_MUTE : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x43;
    CM_MCS_AUTO_MUTE(uint8_t address, uint32_t channel, uint32_t value);
};

// Delay 2, repeat 2, stereo.
class CM_MCS_ECHO2 : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x44;
    CM_MCS_ECHO2(uint8_t address, const EchoRecord& echo);
    CM_MCS_ECHO2(uint8_t address, uint32_t delay2, uint32_t repeat2, uint32_t stereo);
};

// Band 0..2 of the echo feedback EQ; filter is 1 for band 0 and 0 for the others.
class CM_MCS_ECHO_FB_EQ : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x49;
    CM_MCS_ECHO_FB_EQ(uint8_t address, uint32_t band, uint32_t filter, uint32_t freqStep,
                      uint32_t slope);
};

class CM_MCS_RVB_PREDLY : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x60;
    CM_MCS_RVB_PREDLY(uint8_t address, uint32_t value);
};

class CM_MCS_RVB_TIME : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x61;
    CM_MCS_RVB_TIME(uint8_t address, uint32_t value);
};

// Channel 0 mic, 7 effect.
class CM_MCS_VOL_PERCENT : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x62;
    CM_MCS_VOL_PERCENT(uint8_t address, uint32_t channel, uint32_t percent);
};

// Feedback suppression.
class CM_MCS_FBT : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x63;
    CM_MCS_FBT(uint8_t address, uint32_t channel, uint32_t level);
};

class CM_MCS_RVB_STEREO : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x65;
    CM_MCS_RVB_STEREO(uint8_t address, uint32_t value);
};

class CM_MCS_RVB_EXCITER : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x66;
    CM_MCS_RVB_EXCITER(uint8_t address, uint32_t value);
};

class CM_MCS_RVB_REFLECT : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x67;
    CM_MCS_RVB_REFLECT(uint8_t address, uint32_t value);
};

class CM_MCS_PRE_GAIN : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x68;
    CM_MCS_PRE_GAIN(uint8_t address, uint32_t index, uint32_t value);
};

// Mode 0 off, 1 on, 2 auto.
class CM_MCS_BBE : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x69;
    CM_MCS_BBE(uint8_t address, uint32_t mode);
};

class CM_MCS_MIC_EXCITER : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x6B;
    CM_MCS_MIC_EXCITER(uint8_t address, uint32_t channel, uint32_t on);
};

// Enhancer crossovers: the music enhancer sends channel 2 with sub-band 4 (low) or 1 (high),
// the microphone exciter its mic channel with sub-band 2 (low) or 3 (high).
class CM_MCS_BBE_XOVER : public LCmd {
  public:
    static constexpr uint8_t kCode = 0x6F;
    CM_MCS_BBE_XOVER(uint8_t address, uint32_t channel, uint32_t gain, uint32_t freqStep,
                     uint32_t subBand);
};

// Any code with up to two payload bytes: requests, transfer steps and the simple switches.
class CM_MCS_CMD : public LCmd {
  public:
    CM_MCS_CMD(uint8_t address, uint8_t code);
    CM_MCS_CMD(uint8_t address, uint8_t code, uint32_t byte1);
    CM_MCS_CMD(uint8_t address, uint8_t code, uint32_t byte1, uint32_t byte2);
};

// Codes carried by CM_MCS_CMD.
inline constexpr uint8_t kCmdPoll = 0x0F;
inline constexpr uint8_t kCmdScan = 0x10;
inline constexpr uint8_t kCmdLogOut = 0x11;
inline constexpr uint8_t kCmdKeepAlive = 0x12;
inline constexpr uint8_t kCmdIdentity = 0x13;
inline constexpr uint8_t kCmdCurrentPreset = 0x14;
inline constexpr uint8_t kCmdRecall = 0x20;
inline constexpr uint8_t kCmdStore = 0x21;
inline constexpr uint8_t kCmdStartUpload = 0x22;
inline constexpr uint8_t kCmdFactoryDefault = 0x23;
inline constexpr uint8_t kCmdSelectSlot = 0x24;
inline constexpr uint8_t kCmdReadBlock = 0x27;
inline constexpr uint8_t kCmdReadSlotBlock = 0x28;
inline constexpr uint8_t kCmdReadPresetName = 0x29;
inline constexpr uint8_t kCmdStatus = 0x2C;
inline constexpr uint8_t kCmdLevels = 0x40;
inline constexpr uint8_t kCmdSceneMode = 0x45;
inline constexpr uint8_t kCmdMicEqBypass = 0x46;
inline constexpr uint8_t kCmdMicLink = 0x47;
inline constexpr uint8_t kCmdEchoStereo = 0x48;
inline constexpr uint8_t kCmdEchoType = 0x4A;
inline constexpr uint8_t kCmdEqBypass = 0x4B;
inline constexpr uint8_t kCmdWorkingStatus = 0x6A;
// The reply code that acknowledges stores, recalls, factory resets and transfer steps.
inline constexpr uint8_t kReplyAck = 0x01;
// The reply to a request for a block of the current settings (kCmdReadBlock).
inline constexpr uint8_t kReplyParamBlock = 0x24;
// What the unit sends of its own, whenever it likes: the compressors' activity and the inputs'
// signal. The program never requests them.
inline constexpr uint8_t kNoticeCompLeds = 0x41;
inline constexpr uint8_t kNoticeInputFlags = 0x42;

// Command code of a frame (byte 5), or -1 when the bytes are too short to hold one.
int FrameCode(std::span<const uint8_t> frame);
// Payload byte 0 of a frame (a block, name or packet number), or -1 when it carries none.
int FrameNumber(std::span<const uint8_t> frame);

// What answers a request: the reply's code and, for the requests whose reply carries the number
// they asked for (a block, a preset name, a download packet), that number. A reply that says
// anything else answers some other request, or none.
struct TAwaitedReply {
    int Code = -1;    // -1: the unit's answer to this request is not known: any reply may be it
    int Number = -1;  // -1: the answer carries no number of the request's
    bool Fits(int code, int number) const {
        return Code < 0 || (code == Code && (Number < 0 || number == Number));
    }
};
TAwaitedReply AwaitedReply(std::span<const uint8_t> request);
// The same for a request not yet packed.
TAwaitedReply AwaitedReply(const LCmd& request);
