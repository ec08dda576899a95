/*
 * Builds the command frames sent to the unit and reads back the frames it returns. LCmd holds an
 * address, a code and a payload. Its framed constructor parses a received frame, and Pack writes
 * the wire form: DLE STX, direction, address, length, code, payload, DLE ETX and an XOR check
 * byte. FrameCode, FrameNumber and AwaitedReply read raw frames, so the send queue can tell which
 * reply answers which request. Each CM_MCS_ constructor appends its fields to the payload in a
 * fixed order, and the send queue's target rules rely on that order.
 */
#include "link/Lcmd.h"

#include <algorithm>

#include "platform/core/CodePage.h"

LCmd::LCmd(std::span<const uint8_t> bytes, bool framed) {
    // Unframed bytes are taken whole as the payload; address and code are not set from them.
    if (!framed) {
        payload_.assign(bytes.begin(), bytes.end());
        return;
    }
    const size_t n = bytes.size();
    // Accepted means it starts with DLE STX and ends with DLE ETX followed by one more byte, the
    // check byte. That byte is not examined here.
    const bool accepted = n >= 4 && bytes[0] == kFrameDle && bytes[1] == kFrameStx &&
                          bytes[n - 2] == kFrameEtx && bytes[n - 3] == kFrameDle;
    if (accepted) {
        // The reply decoder routes by the direction byte, so it stands in for the address.
        address_ = bytes[kFrameDirectionPos];
        code_ = n > kFrameCodePos ? bytes[kFrameCodePos] : 0;
    } else {
        // A frame without that envelope is read as bare bytes whose first byte is the code.
        code_ = n > 0 ? bytes[0] : 0;
    }
    // Too short to reach the length byte: the payload stays empty.
    if (n <= kFrameLengthPos) return;
    // The payload is what the length byte names, but never more than was received: a wrong
    // length must not read past the bytes, nor into an accepted frame's trailer.
    const size_t length = bytes[kFrameLengthPos];
    // A length of 0 does not even cover the code byte, so there is no payload.
    if (length < 1) return;
    const size_t limit = accepted ? n - 3 : n;
    // The length counts the code, so the payload ends length - 1 bytes after its start. For
    // example, an accepted 11-byte frame with length 3 yields two payload bytes; the limit n - 3
    // stops it before DLE, ETX and the check byte.
    const size_t end = std::min(kFramePayloadPos + length - 1, limit);
    // A length of 1 (code only) puts end at the payload start, which leaves the payload empty.
    if (end > kFramePayloadPos)
        payload_.assign(bytes.begin() + kFramePayloadPos, bytes.begin() + end);
}

std::vector<uint8_t> LCmd::Pack(int mode) const {
    // Any mode other than the two known ones gives an empty vector.
    if (mode == kPackPayload) return payload_;
    if (mode != kPackFrame) return {};
    std::vector<uint8_t> frame;
    frame.reserve(payload_.size() + kFrameOverhead + 1);
    frame.push_back(kFrameDle);
    frame.push_back(kFrameStx);
    frame.push_back(kDirectionToUnit);
    frame.push_back(address_);
    // The length byte counts the code plus the payload, kept to one byte. A 2-byte payload gives 3
    // and an 11-byte frame.
    frame.push_back(static_cast<uint8_t>((payload_.size() + 1) & 0xFF));
    frame.push_back(code_);
    frame.insert(frame.end(), payload_.begin(), payload_.end());
    frame.push_back(kFrameDle);
    frame.push_back(kFrameEtx);
    // The check byte XORs every byte before it, header and DLE ETX included.
    uint8_t sum = 0;
    for (uint8_t b : frame) sum ^= b;
    frame.push_back(sum);
    return frame;
}

void LCmd::PutBytes(std::span<const uint8_t> data, size_t count) {
    // Copies at most count bytes of data and zero-pads to exactly count. With count 4 and 2 bytes
    // of data, the result is the 2 bytes and then 2 zeros; longer data is cut.
    const size_t have = std::min(count, data.size());
    payload_.insert(payload_.end(), data.begin(), data.begin() + have);
    payload_.insert(payload_.end(), count - have, 0);
}

int FrameCode(std::span<const uint8_t> frame) {
    // Returns -1 when the frame is too short to hold a code byte.
    return frame.size() > kFrameCodePos ? frame[kFrameCodePos] : -1;
}

int FrameNumber(std::span<const uint8_t> frame) {
    // The length byte counts the code: a payload byte is there only when it is 2 or more.
    if (frame.size() <= kFramePayloadPos || frame[kFrameLengthPos] < 2) return -1;
    return frame[kFramePayloadPos];
}

namespace {

// The requests answered by a reply of their own, and whether it carries their number back.
struct TReplyRule {
    uint8_t Request;
    uint8_t Reply;
    // When true, the reply must carry back the request's first payload byte (its block, name or
    // packet number).
    bool Numbered;
};
// The first rule whose Request matches wins. Read-block is the only request here answered by a
// different code.
constexpr TReplyRule kReplyRules[] = {
    {kCmdScan, kCmdScan, false},
    {kCmdIdentity, kCmdIdentity, false},
    {kCmdCurrentPreset, kCmdCurrentPreset, false},
    {CM_MCS_READ_EEPROM::kCode, CM_MCS_READ_EEPROM::kCode, false},
    {kCmdStartUpload, kCmdStartUpload, false},
    {kCmdReadBlock, kReplyParamBlock, true},
    {kCmdReadSlotBlock, kCmdReadSlotBlock, true},
    {kCmdReadPresetName, kCmdReadPresetName, true},
    {CM_MCS_DOWNLOAD::kCode, CM_MCS_DOWNLOAD::kCode, true},
    {kCmdStatus, kCmdStatus, false},
    {CM_MCS_PASS_SUBMIT::kCode, CM_MCS_PASS_SUBMIT::kCode, false},
    {kCmdLevels, kCmdLevels, false},
};

// Requests whose answer the unit's protocol leaves open: the poll, the log-out, the keep-alive
// and the controller reset. Every other command is acknowledged (kReplyAck).
constexpr uint8_t kUnknownReply[] = {kCmdPoll, kCmdLogOut, kCmdKeepAlive, CM_MCS_MCU_RESET::kCode};

// What a request of this code awaits; number: its payload's first byte, -1 when it has none.
TAwaitedReply AwaitedFor(uint8_t code, int number) {
    // Checks the rule table first, then the open-answer list (default TAwaitedReply), and falls
    // back to a plain acknowledgement with no number.
    for (const TReplyRule& r : kReplyRules) {
        if (r.Request != code) continue;
        return {r.Reply, r.Numbered ? number : -1};
    }
    for (uint8_t c : kUnknownReply)
        if (c == code) return {};
    return {kReplyAck, -1};
}

}  // namespace

TAwaitedReply AwaitedReply(std::span<const uint8_t> request) {
    const int code = FrameCode(request);
    // A frame too short to carry a code awaits the default reply.
    if (code < 0) return {};
    return AwaitedFor(static_cast<uint8_t>(code), FrameNumber(request));
}

TAwaitedReply AwaitedReply(const LCmd& request) {
    const std::vector<uint8_t>& payload = request.GetPayload();
    // Matches the span form on a frame Pack made: a non-empty payload gives a length byte of at
    // least 2, so FrameNumber reads the same first byte.
    return AwaitedFor(request.GetCode(), payload.empty() ? -1 : payload[0]);
}

namespace {

// The first four bytes of the password in the system code page, zero-padded; never reads
// beyond the text.
std::vector<uint8_t> PasswordBytes(const std::string& password) {
    // Converted before truncation, so the limit counts code-page bytes, not UTF-8 bytes.
    const std::string ansi = Utf8ToAnsi(password);
    std::vector<uint8_t> out(kPasswordBytes, 0);
    std::copy_n(ansi.begin(), std::min(ansi.size(), kPasswordBytes), out.begin());
    return out;
}

}  // namespace

CM_MCS_MCU_RESET::CM_MCS_MCU_RESET(uint8_t address) : LCmd(address, kCode) {}

CM_MCS_DSP_THOUSAND::CM_MCS_DSP_THOUSAND(uint8_t address, uint32_t dspAddress, uint32_t value)
    : LCmd(address, kCode) {
    // The DSP address goes first: the send queue compares payload bytes 0-2 as this command's
    // target.
    Put24(dspAddress);
    PutWord(value);
}

CM_MCS_READ_EEPROM::CM_MCS_READ_EEPROM(uint8_t address, uint32_t eepromAddress, uint32_t count)
    : LCmd(address, kCode) {
    // This reply is unnumbered, so only its code matches it to this request.
    PutWord(eepromAddress);
    PutByte(count);
}

CM_MCS_WRITE_EEPROM::CM_MCS_WRITE_EEPROM(uint8_t address, uint32_t eepromAddress, uint32_t count,
                                         std::span<const uint8_t> data)
    : LCmd(address, kCode) {
    PutWord(eepromAddress);
    PutByte(count);
    // The count byte is read as signed. Counts 1 to 127 append that many data bytes, zero-padded.
    // Count 0, or 128 to 255 (for example 200 becomes -56), appends none, although the count byte
    // is still sent unchanged.
    const auto signedCount = static_cast<int8_t>(count & 0xFF);
    if (signedCount > 0) PutBytes(data, static_cast<size_t>(signedCount));
}

CM_MCS_WRITE_DSP_DIR::CM_MCS_WRITE_DSP_DIR(uint8_t address, uint32_t dspAddress, uint32_t value)
    : LCmd(address, kCode) {
    // Address first as well, for the send queue's target comparison. The value follows twice: as
    // given, then shifted right by 16.
    Put24(dspAddress);
    PutWord(value);
    PutWord(value >> 16);
}

CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(uint8_t address, uint32_t preset, uint32_t packet, uint32_t count,
                                 std::span<const uint8_t> data)
    : LCmd(address, kCode) {
    // The packet comes first because AwaitedReply numbers a download by the first payload byte, so
    // each packet's reply is matched by packet.
    PutByte(packet);
    PutByte(preset);
    // Exactly count & 0xFF data bytes, zero-padded when data is shorter.
    PutBytes(data, count & 0xFF);
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(uint8_t address, std::span<const uint8_t> image)
    : LCmd(address, kCode) {
    // The image is cut or zero-padded to exactly kLength bytes.
    PutBytes(image, kLength);
}

CM_MCS_IN_SEL::CM_MCS_IN_SEL(uint8_t address, uint32_t selection) : LCmd(address, kCode) {
    PutByte(selection);
}

CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(uint8_t address, uint32_t kind, const std::string& password)
    : LCmd(address, kCode) {
    // The kind byte comes before the password, but the submit reply is matched by code only.
    PutByte(kind);
    PutBytes(PasswordBytes(password), kPasswordBytes);
}

CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(uint8_t address, const std::string& password)
    : LCmd(address, kCode) {
    PutBytes(PasswordBytes(password), kPasswordBytes);
}

CM_MCS_COMP::CM_MCS_COMP(uint8_t address, uint32_t channel, const CompRecord& comp)
    : LCmd(address, kCode) {
    // Channel is payload byte 0: the send queue replaces a queued compressor frame only by a later
    // one for the same channel.
    PutByte(channel);
    PutWord(comp.Ratio);
    PutWord(comp.Attack);
    PutWord(comp.Release);
    PutWord(comp.Threshold);
}

CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(uint8_t address, uint32_t channel, uint32_t freqStep,
                                 uint32_t slope)
    : LCmd(address, kCode) {
    // Channel at byte 0 is this filter's target in the send queue.
    PutByte(channel);
    PutWord(freqStep);
    PutByte(slope);
}

CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(uint8_t address, uint32_t channel, uint32_t freqStep,
                                   uint32_t slope)
    : LCmd(address, kCode) {
    PutByte(channel);
    PutWord(freqStep);
    PutByte(slope);
}

CM_MCS_PEQ::CM_MCS_PEQ(uint8_t address, uint32_t channel, uint32_t band, const PeqBandRecord& rec)
    : CM_MCS_PEQ(address, channel, band, rec.Gain, rec.Freq, rec.Q, rec.Type) {}

CM_MCS_PEQ::CM_MCS_PEQ(uint8_t address, uint32_t channel, uint32_t band, uint32_t gainStep,
                       uint32_t freqStep, uint32_t qStep, uint32_t type)
    : LCmd(address, kCode) {
    // Channel and band at bytes 0 and 1 together form the target, so edits to different bands are
    // never coalesced.
    PutByte(channel);
    PutByte(band);
    PutWord(gainStep);
    PutWord(freqStep);
    PutByte(qStep);
    PutByte(type);
}

CM_MCS_GAIN::CM_MCS_GAIN(uint8_t address, uint32_t channel, uint32_t gain) : LCmd(address, kCode) {
    PutByte(channel);
    PutWord(gain);
}

CM_MCS_MUTE::CM_MCS_MUTE(uint8_t address, uint32_t muteId, uint32_t on) : LCmd(address, kCode) {
    // The mute id at byte 0 is the target: toggling one mute never replaces a queued change to
    // another.
    PutByte(muteId);
    PutByte(on);
}

CM_MCS_POLARITY::CM_MCS_POLARITY(uint8_t address, uint32_t channel, bool inverted)
    : LCmd(address, kCode) {
    PutByte(channel);
    // The flag travels as 1 or 0.
    PutByte(inverted ? 1 : 0);
}

CM_MCS_LIMIT::CM_MCS_LIMIT(uint8_t address, uint32_t channel, uint32_t value)
    : LCmd(address, kCode) {
    PutByte(channel);
    PutByte(value);
}

CM_MCS_DELAY::CM_MCS_DELAY(uint8_t address, uint32_t delayId, uint32_t delay)
    : LCmd(address, kCode) {
    // The delay id at byte 0 is the target the send queue compares.
    PutByte(delayId);
    PutWord(delay);
}

CM_MCS_WORK_MODE::CM_MCS_WORK_MODE(uint8_t address, uint32_t mode, uint32_t index)
    : LCmd(address, kCode) {
    PutByte(mode);
    PutByte(index);
}

CM_MCS_ECHO::CM_MCS_ECHO(uint8_t address, const EchoRecord& echo)
    : CM_MCS_ECHO(address, echo.PreDelay, echo.Delay, echo.Repeat, echo.Gain, echo.Double) {}

CM_MCS_ECHO::CM_MCS_ECHO(uint8_t address, uint32_t preDelay, uint32_t delay, uint32_t repeat,
                         uint32_t gain, uint32_t directSound)
    : LCmd(address, kCode) {
    PutWord(preDelay);
    PutWord(delay);
    PutWord(repeat);
    PutWord(gain);
    PutWord(directSound);
}

CM_MCS_RVB::CM_MCS_RVB(uint8_t address, uint32_t level) : LCmd(address, kCode) { PutByte(level); }

CM_MCS_AGC::CM_MCS_AGC(uint8_t address, uint32_t value) : LCmd(address, kCode) { PutByte(value); }

CM_MCS_KEYSHIFT::CM_MCS_KEYSHIFT(uint8_t address, uint32_t value) : LCmd(address, kCode) {
    PutByte(value);
}

CM_MCS_BAL::CM_MCS_BAL(uint8_t address, uint32_t output, uint32_t source, uint32_t value)
    : LCmd(address, kCode) {
    // Output and source at bytes 0 and 1 are the send queue's target for balance.
    PutByte(output);
    PutByte(source);
    PutByte(value);
}

CM_MCS_AUTO_MUTE::CM_MCS_AUTO_MUTE(uint8_t address, uint32_t channel, uint32_t value)
    : LCmd(address, kCode) {
    PutByte(channel);
    PutByte(value);
}

CM_MCS_ECHO2::CM_MCS_ECHO2(uint8_t address, const EchoRecord& echo)
    : CM_MCS_ECHO2(address, echo.Delay2, echo.Repeat2, echo.Stereo) {}

CM_MCS_ECHO2::CM_MCS_ECHO2(uint8_t address, uint32_t delay2, uint32_t repeat2, uint32_t stereo)
    : LCmd(address, kCode) {
    PutWord(delay2);
    PutWord(repeat2);
    PutWord(stereo);
}

CM_MCS_ECHO_FB_EQ::CM_MCS_ECHO_FB_EQ(uint8_t address, uint32_t band, uint32_t filter,
                                     uint32_t freqStep, uint32_t slope)
    : LCmd(address, kCode) {
    // The band at byte 0 is this command's target in the send queue.
    PutByte(band);
    PutByte(filter);
    PutWord(freqStep);
    PutByte(slope);
}

CM_MCS_RVB_PREDLY::CM_MCS_RVB_PREDLY(uint8_t address, uint32_t value) : LCmd(address, kCode) {
    PutByte(value);
}

CM_MCS_RVB_TIME::CM_MCS_RVB_TIME(uint8_t address, uint32_t value) : LCmd(address, kCode) {
    PutByte(value);
}

CM_MCS_VOL_PERCENT::CM_MCS_VOL_PERCENT(uint8_t address, uint32_t channel, uint32_t percent)
    : LCmd(address, kCode) {
    PutByte(channel);
    PutByte(percent);
}

CM_MCS_FBT::CM_MCS_FBT(uint8_t address, uint32_t channel, uint32_t level) : LCmd(address, kCode) {
    PutByte(channel);
    PutByte(level);
}

CM_MCS_RVB_STEREO::CM_MCS_RVB_STEREO(uint8_t address, uint32_t value) : LCmd(address, kCode) {
    PutByte(value);
}

CM_MCS_RVB_EXCITER::CM_MCS_RVB_EXCITER(uint8_t address, uint32_t value) : LCmd(address, kCode) {
    PutByte(value);
}

CM_MCS_RVB_REFLECT::CM_MCS_RVB_REFLECT(uint8_t address, uint32_t value) : LCmd(address, kCode) {
    PutByte(value);
}

CM_MCS_PRE_GAIN::CM_MCS_PRE_GAIN(uint8_t address, uint32_t index, uint32_t value)
    : LCmd(address, kCode) {
    PutByte(index);
    PutByte(value);
}

CM_MCS_BBE::CM_MCS_BBE(uint8_t address, uint32_t mode) : LCmd(address, kCode) { PutByte(mode); }

CM_MCS_MIC_EXCITER::CM_MCS_MIC_EXCITER(uint8_t address, uint32_t channel, uint32_t on)
    : LCmd(address, kCode) {
    PutByte(channel);
    PutByte(on);
}

CM_MCS_BBE_XOVER::CM_MCS_BBE_XOVER(uint8_t address, uint32_t channel, uint32_t gain,
                                   uint32_t freqStep, uint32_t subBand)
    : LCmd(address, kCode) {
    // The send queue reads the sub-band at payload offset 4, after the channel, gain and frequency
    // fields. Changing this order changes what counts as the same target.
    PutByte(channel);
    PutByte(gain);
    PutWord(freqStep);
    PutByte(subBand);
}

// Generic frame for codes without a class of their own. The caller supplies the code and up to two
// single payload bytes.
CM_MCS_CMD::CM_MCS_CMD(uint8_t address, uint8_t code) : LCmd(address, code) {}

CM_MCS_CMD::CM_MCS_CMD(uint8_t address, uint8_t code, uint32_t byte1) : LCmd(address, code) {
    PutByte(byte1);
}

CM_MCS_CMD::CM_MCS_CMD(uint8_t address, uint8_t code, uint32_t byte1, uint32_t byte2)
    : LCmd(address, code) {
    PutByte(byte1);
    PutByte(byte2);
}
