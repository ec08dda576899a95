/*
 * Checks LCmd from both sides. Command classes must yield a given code and payload, and Pack must
 * turn them into the payload alone or into a full frame. The byte-vector constructor must parse
 * received bytes back. Expected frames come from the local Frame helper or from literal byte
 * lists, so a change to LCmd::Pack cannot hide in both the expected and actual bytes. kCommands
 * feeds a packing test and a round-trip test, while kFrames and kParses pin exact bytes and the
 * handling of short, malformed or truncated input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "link/Lcmd.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The frame built by hand, independently of LCmd::Pack.
Bytes Frame(uint8_t address, uint8_t code, const Bytes& payload) {
    // The header is the start delimiter 0x10 0x02, direction byte 0x00, the address, then a length
    // that counts the code byte plus the payload, so an empty payload gives length 1.
    Bytes f = {0x10, 0x02, 0x00, address, static_cast<uint8_t>(payload.size() + 1), code};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0x10);
    f.push_back(0x03);
    // The checksum is the XOR of every byte before it, trailer included; for the keep-alive bytes
    // 10 02 00 01 01 12 10 03 this gives 0x13.
    uint8_t x = 0;
    for (uint8_t b : f) x ^= b;
    f.push_back(x);
    return f;
}

// Returns n bytes rising by one from start and wrapping past 0xFF, so slices can be compared
// position by position.
Bytes Counting(size_t n, uint8_t start = 0) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), start);
    return b;
}

// a is taken by value so a braced literal can be passed in and extended without a named temporary.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 127 bytes from 0x40, the largest count for which WRITE_EEPROM still copies data into its
// payload.
const Bytes kData = Counting(127, 0x40);
// Nine distinct values show which fields each command picks. ECHO takes the first, second, fourth,
// sixth and seventh, and ECHO2 the third, fifth and ninth, each as a little-endian 16-bit word.
const EchoRecord kEcho = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Sixteen bytes, of which PRESETNAME sends only the first 14, so the trailing 0xEE bytes must not
// appear.
const Bytes kImage = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 1, 2, 3, 4, 5, 6, 7, 0xEE, 0xEE};

// One row per command: make builds it for address 1, and code and payload are what it must report
// and pack.
struct CommandCase {
    const char* name;
    std::function<LCmd()> make;
    uint8_t code;
    Bytes payload;
};

// Multi-byte arguments are packed least significant byte first, and wide arguments keep only their
// low bytes, so 0xFF123456 in three bytes is 56 34 12. Strings are zero-padded or cut to a fixed
// width. WRITE_EEPROM sends data only for counts up to 127 and pads short data with zeros.
const CommandCase kCommands[] = {
    {"MCU_RESET", [] { return CM_MCS_MCU_RESET(1); }, 0x04, {}},
    {"DSP_THOUSAND",
     [] { return CM_MCS_DSP_THOUSAND(1, 0x123456, 0xABCD); },
     0x17,
     {0x56, 0x34, 0x12, 0xCD, 0xAB}},
    {"DSP_THOUSAND_wide_args_keep_low_bits",
     [] { return CM_MCS_DSP_THOUSAND(1, 0xFF123456, 0x1ABCD); },
     0x17,
     {0x56, 0x34, 0x12, 0xCD, 0xAB}},
    {"READ_EEPROM", [] { return CM_MCS_READ_EEPROM(1, 0x0102, 50); }, 0x19, {0x02, 0x01, 50}},
    {"WRITE_EEPROM_19", [] { return CM_MCS_WRITE_EEPROM(1, 0x0A0B, 19, kData); }, 0x1A,
     Concat({0x0B, 0x0A, 19}, Bytes(kData.begin(), kData.begin() + 19))},
    {"WRITE_EEPROM_127", [] { return CM_MCS_WRITE_EEPROM(1, 0x0A0B, 127, kData); }, 0x1A,
     Concat({0x0B, 0x0A, 127}, kData)},
    {"WRITE_EEPROM_128_sends_no_data",
     [] { return CM_MCS_WRITE_EEPROM(1, 0x0A0B, 128, kData); },
     0x1A,
     {0x0B, 0x0A, 0x80}},
    {"WRITE_EEPROM_255_sends_no_data",
     [] { return CM_MCS_WRITE_EEPROM(1, 0x0A0B, 255, kData); },
     0x1A,
     {0x0B, 0x0A, 0xFF}},
    {"WRITE_EEPROM_short_data_padded",
     [] { return CM_MCS_WRITE_EEPROM(1, 0x0A0B, 3, Bytes{9}); },
     0x1A,
     {0x0B, 0x0A, 3, 9, 0, 0}},
    {"WRITE_DSP_DIR",
     [] { return CM_MCS_WRITE_DSP_DIR(1, 0x123456, 0x89ABCDEF); },
     0x1B,
     {0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89}},
    {"DOWNLOAD_packet_before_preset", [] { return CM_MCS_DOWNLOAD(1, 4, 7, 50, Counting(50)); },
     0x25, Concat({7, 4}, Counting(50))},
    {"DOWNLOAD_last_packet_16", [] { return CM_MCS_DOWNLOAD(1, 16, 31, 16, Counting(50)); }, 0x25,
     Concat({31, 16}, Counting(16))},
    {"PRESETNAME_14_bytes", [] { return CM_MCS_PRESETNAME(1, kImage); }, 0x26,
     Bytes(kImage.begin(), kImage.begin() + 14)},
    {"IN_SEL", [] { return CM_MCS_IN_SEL(1, 3); }, 0x2B, {3}},
    {"PASS_SUBMIT_4",
     [] { return CM_MCS_PASS_SUBMIT(1, 0, "1234"); },
     0x2D,
     {0, '1', '2', '3', '4'}},
    {"PASS_SUBMIT_3", [] { return CM_MCS_PASS_SUBMIT(1, 0, "123"); }, 0x2D, {0, '1', '2', '3', 0}},
    {"PASS_SUBMIT_1", [] { return CM_MCS_PASS_SUBMIT(1, 0, "9"); }, 0x2D, {0, '9', 0, 0, 0}},
    {"PASS_SUBMIT_empty", [] { return CM_MCS_PASS_SUBMIT(1, 0, ""); }, 0x2D, {0, 0, 0, 0, 0}},
    {"PASS_SUBMIT_long_cut_to_4",
     [] { return CM_MCS_PASS_SUBMIT(1, 0, "123456"); },
     0x2D,
     {0, '1', '2', '3', '4'}},
    {"SET_LOCK_4", [] { return CM_MCS_SET_LOCK(1, "abcd"); }, 0x2F, {'a', 'b', 'c', 'd'}},
    {"SET_LOCK_3", [] { return CM_MCS_SET_LOCK(1, "abc"); }, 0x2F, {'a', 'b', 'c', 0}},
    {"SET_LOCK_2", [] { return CM_MCS_SET_LOCK(1, "ab"); }, 0x2F, {'a', 'b', 0, 0}},
    {"COMP",
     [] {
         // Channel 3 then four 16-bit little-endian words: 7 as 07 00, 49 as 31 00, 499 as F3 01,
         // 100 as 64 00.
         return CM_MCS_COMP(1, 3, CompRecord{7, 49, 499, 100});
     },
     0x30,
     {0x03, 0x07, 0x00, 0x31, 0x00, 0xF3, 0x01, 0x64, 0x00}},
    {"LOW_PASS", [] { return CM_MCS_LOW_PASS(1, 2, 0x0123, 5); }, 0x31, {2, 0x23, 0x01, 5}},
    {"HIGH_PASS", [] { return CM_MCS_HIGH_PASS(1, 6, 300, 10); }, 0x32, {6, 0x2C, 0x01, 10}},
    {"PEQ",
     [] {
         // After channel 0 and band 3, the record packs 130 and 170 as 16-bit words (82 00, AA
         // 00), then 50 and 2 as single bytes.
         return CM_MCS_PEQ(1, 0, 3, PeqBandRecord{130, 170, 50, 2});
     },
     0x33,
     {0, 3, 0x82, 0x00, 0xAA, 0x00, 50, 2}},
    {"PEQ_from_separate_values",
     [] { return CM_MCS_PEQ(1, 2, 9, 0x1F0, 300, 100, 5); },
     0x33,
     {2, 9, 0xF0, 0x01, 0x2C, 0x01, 100, 5}},
    {"GAIN", [] { return CM_MCS_GAIN(1, 3, 0x1FF); }, 0x34, {3, 0xFF, 0x01}},
    {"MUTE", [] { return CM_MCS_MUTE(1, 5, 1); }, 0x35, {5, 1}},
    {"POLARITY_non_zero_sends_1",
     [] { return CM_MCS_POLARITY(1, 4, static_cast<bool>(7)); },
     0x36,
     {4, 1}},
    {"POLARITY_off", [] { return CM_MCS_POLARITY(1, 4, false); }, 0x36, {4, 0}},
    {"LIMIT", [] { return CM_MCS_LIMIT(1, 3, 200); }, 0x37, {3, 200}},
    {"DELAY", [] { return CM_MCS_DELAY(1, 2, 480); }, 0x38, {2, 0xE0, 0x01}},
    {"WORK_MODE", [] { return CM_MCS_WORK_MODE(1, 3, 17); }, 0x39, {3, 17}},
    {"ECHO_picks_five_words",
     [] { return CM_MCS_ECHO(1, kEcho); },
     0x3B,
     {1, 0, 2, 0, 4, 0, 6, 0, 7, 0}},
    {"ECHO_from_separate_values",
     [] { return CM_MCS_ECHO(1, 0x101, 2, 3, 4, 5); },
     0x3B,
     {1, 1, 2, 0, 3, 0, 4, 0, 5, 0}},
    {"RVB", [] { return CM_MCS_RVB(1, 0x55); }, 0x3C, {0x55}},
    {"AGC", [] { return CM_MCS_AGC(1, 12); }, 0x3D, {12}},
    {"KEYSHIFT_negative_low_bits",
     [] { return CM_MCS_KEYSHIFT(1, static_cast<uint32_t>(-3)); },
     0x3E,
     {0xFD}},
    {"BAL", [] { return CM_MCS_BAL(1, 3, 2, 50); }, 0x3F, {3, 2, 50}},
    {"AUTO_MUTE", [] { return CM_MCS_AUTO_MUTE(1, 0, 10); }, 0x43, {0, 10}},
    {"ECHO2_picks_three_words", [] { return CM_MCS_ECHO2(1, kEcho); }, 0x44, {3, 0, 5, 0, 9, 0}},
    {"ECHO2_from_separate_values",
     [] { return CM_MCS_ECHO2(1, 7, 8, 1); },
     0x44,
     {7, 0, 8, 0, 1, 0}},
    {"ECHO_FB_EQ",
     [] { return CM_MCS_ECHO_FB_EQ(1, 0, 1, 0x00AA, 3); },
     0x49,
     {0, 1, 0xAA, 0x00, 3}},
    {"RVB_PREDLY", [] { return CM_MCS_RVB_PREDLY(1, 20); }, 0x60, {20}},
    {"RVB_TIME", [] { return CM_MCS_RVB_TIME(1, 21); }, 0x61, {21}},
    {"VOL_PERCENT", [] { return CM_MCS_VOL_PERCENT(1, 7, 80); }, 0x62, {7, 80}},
    {"FBT", [] { return CM_MCS_FBT(1, 1, 6); }, 0x63, {1, 6}},
    {"RVB_STEREO", [] { return CM_MCS_RVB_STEREO(1, 22); }, 0x65, {22}},
    {"RVB_EXCITER", [] { return CM_MCS_RVB_EXCITER(1, 23); }, 0x66, {23}},
    {"RVB_REFLECT", [] { return CM_MCS_RVB_REFLECT(1, 24); }, 0x67, {24}},
    {"PRE_GAIN", [] { return CM_MCS_PRE_GAIN(1, 1, 9); }, 0x68, {1, 9}},
    {"BBE", [] { return CM_MCS_BBE(1, 2); }, 0x69, {2}},
    {"MIC_EXCITER", [] { return CM_MCS_MIC_EXCITER(1, 1, 1); }, 0x6B, {1, 1}},
    {"BBE_XOVER",
     [] { return CM_MCS_BBE_XOVER(1, 2, 12, 0x0100, 4); },
     0x6F,
     {2, 12, 0x00, 0x01, 4}},
    {"CMD_no_bytes", [] { return CM_MCS_CMD(1, 0x12); }, 0x12, {}},
    {"CMD_one_byte", [] { return CM_MCS_CMD(1, 0x20, 5); }, 0x20, {5}},
    {"CMD_two_bytes", [] { return CM_MCS_CMD(1, 0x4B, 3, 1); }, 0x4B, {3, 1}},
};

// Pack(kPackPayload) must equal GetPayload, and the frame must match the hand-built one, so a
// wrong length byte or checksum fails for every command.
TEST(LCmd, EveryCommandClassPacksItsCodeAndPayload) {
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        LCmd cmd = c.make();
        EXPECT_EQ(cmd.GetAddress(), 1);
        EXPECT_EQ(cmd.GetCode(), c.code);
        EXPECT_EQ(cmd.GetPayload(), c.payload);
        EXPECT_EQ(cmd.Pack(kPackPayload), c.payload);
        EXPECT_EQ(cmd.Pack(kPackFrame), Frame(1, c.code, c.payload));
    }
}

struct FrameCase {
    const char* name;
    std::function<LCmd()> make;
    Bytes frame;
};

// Literal frames with their checksums written out, checked both against Pack and against their own
// last byte.
const FrameCase kFrames[] = {
    {"keep-alive",
     [] { return CM_MCS_CMD(1, 0x12); },
     {0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}},
    {"keep-alive from (address, code)",
     [] { return LCmd(1, 0x12); },
     {0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}},
    {"compressor",
     [] {
         // Length byte 0x0A is nine payload bytes plus the code byte.
         return CM_MCS_COMP(1, 3, CompRecord{7, 49, 499, 100});
     },
     {0x10, 0x02, 0x00, 0x01, 0x0A, 0x30, 0x03, 0x07, 0x00, 0x31, 0x00, 0xF3, 0x01, 0x64, 0x00,
      0x10, 0x03, 0x99}},
    {"password of three characters",
     [] { return CM_MCS_SET_LOCK(2, "123"); },
     {0x10, 0x02, 0x00, 0x02, 0x05, 0x2F, 0x31, 0x32, 0x33, 0x00, 0x10, 0x03, 0x19}},
    {"0x10 in the payload is not escaped",
     [] { return CM_MCS_GAIN(1, 0x10, 0x0310); },
     {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x10, 0x10, 0x03, 0x10, 0x03, 0x33}},
};

TEST(LCmd, PacksExactFrames) {
    for (const auto& c : kFrames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make().Pack(kPackFrame), c.frame);
        uint8_t x = 0;
        // XORs every byte but the last, so a mistyped literal frame is reported separately from a
        // packing fault.
        for (size_t i = 0; i + 1 < c.frame.size(); ++i) x ^= c.frame[i];
        EXPECT_EQ(x, c.frame.back()) << "the expected frame's own checksum";
    }
}

// A six-byte header, 52 payload bytes (two packet numbers then 50 data bytes) and a three-byte
// trailer give 61, which kMaxFrameSize must equal.
TEST(LCmd, DownloadPacketIsTheLongestFrame) {
    Bytes frame = CM_MCS_DOWNLOAD(1, 4, 7, 50, Counting(50)).Pack(kPackFrame);
    ASSERT_EQ(frame.size(), 61u);
    EXPECT_EQ(frame.size(), kMaxFrameSize);
    // The length byte is 53: the 52 payload bytes plus the code.
    EXPECT_EQ(frame[4], 53);
    // The third constructor argument (7) is packed before the second (4).
    EXPECT_EQ(frame[6], 7);
    EXPECT_EQ(frame[7], 4);
}

// A default LCmd still packs to a well-formed frame with address and code 0. Any pack mode other
// than kPackPayload or kPackFrame, such as 2 or -1, yields no bytes.
TEST(LCmd, EmptyCommandAndUnknownPackMode) {
    LCmd empty;
    EXPECT_EQ(empty.GetAddress(), 0);
    EXPECT_EQ(empty.GetCode(), 0);
    EXPECT_TRUE(empty.GetPayload().empty());
    EXPECT_EQ(empty.Pack(kPackFrame), Frame(0, 0, {}));
    EXPECT_EQ(empty.Pack(kPackFrame)[4], 1) << "an empty payload gives length 1";
    CM_MCS_GAIN gain(1, 3, 5);
    EXPECT_TRUE(gain.Pack(2).empty());
    EXPECT_TRUE(gain.Pack(-1).empty());
}

// Expected address, code and payload after parsing the bytes with framing on.
struct ParseCase {
    const char* name;
    Bytes bytes;
    uint8_t address;
    uint8_t code;
    Bytes payload;
};

// In accepted frames, byte 2 supplies the address, and the checksum byte is never compared. The
// mismatched-trailer, garbage-start, truncated, one-byte and four-byte inputs leave the address 0
// and take the code from byte 0. A length byte larger than the data yields only the bytes present.
const ParseCase kParses[] = {
    {"accepted reply takes its address from byte 2",
     {0x10, 0x02, 0x01, 0x07, 0x03, 0x13, 0x41, 0x42, 0x10, 0x03, 0x00},
     1,
     0x13,
     {0x41, 0x42}},
    {"checksum is not checked",
     {0x10, 0x02, 0x01, 0x01, 0x02, 0x40, 0x55, 0x10, 0x03, 0xFF},
     1,
     0x40,
     {0x55}},
    {"wrong direction byte still parses",
     {0x10, 0x02, 0x00, 0x01, 0x02, 0x40, 0x55, 0x10, 0x03, 0x00},
     0,
     0x40,
     {0x55}},
    {"mismatched end delimiters: code from byte 0",
     {0x10, 0x02, 0x01, 0x01, 0x02, 0x12, 0x66, 0x10, 0x04, 0x00},
     0,
     0x10,
     {0x66}},
    {"garbage start: code from byte 0",
     {0x55, 0x10, 0x02, 0x01, 0x01, 0x12, 0x10, 0x03, 0x00},
     0,
     0x55,
     {}},
    {"zero length byte gives an empty payload",
     {0x10, 0x02, 0x01, 0x01, 0x00, 0x12, 0x10, 0x03, 0x00},
     1,
     0x12,
     {}},
    {"length beyond the bytes is cut before the trailer",
     {0x10, 0x02, 0x01, 0x01, 0x30, 0x12, 0xAA, 0xBB, 0x10, 0x03, 0x00},
     1,
     0x12,
     {0xAA, 0xBB}},
    {"length beyond the bytes of an unaccepted frame",
     {0x10, 0x02, 0x01, 0x01, 0x30, 0x12, 0xAA},
     0,
     0x10,
     {0xAA}},
    {"empty input", {}, 0, 0, {}},
    {"one byte", {0x10}, 0, 0x10, {}},
    {"four bytes", {0x10, 0x02, 0x10, 0x03}, 0, 0x10, {}},
    {"five-byte delimiters only", {0x10, 0x02, 0x10, 0x03, 0x00}, 0x10, 0, {}},
    {"six bytes, accepted, no payload room", {0x10, 0x02, 0x01, 0x10, 0x03, 0x00}, 1, 0x00, {}},
    {"header without trailer", {0x10, 0x02, 0x01, 0x01, 0x05, 0x12}, 0, 0x10, {}},
};

TEST(LCmd, ParsesReceivedBytesWithinTheirBounds) {
    for (const auto& c : kParses) {
        SCOPED_TRACE(c.name);
        // true makes the constructor parse the frame structure; each row is reported under its
        // name on failure.
        LCmd cmd(c.bytes, true);
        EXPECT_EQ(cmd.GetAddress(), c.address);
        EXPECT_EQ(cmd.GetCode(), c.code);
        EXPECT_EQ(cmd.GetPayload(), c.payload);
    }
}

// With framing off nothing is interpreted: address and code stay 0, and all nine bytes, delimiters
// and checksum included, become the payload.
TEST(LCmd, UnframedParseKeepsAllBytesAsPayload) {
    Bytes bytes = {0x10, 0x02, 0x01, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
    LCmd cmd(bytes, false);
    EXPECT_EQ(cmd.GetAddress(), 0);
    EXPECT_EQ(cmd.GetCode(), 0);
    EXPECT_EQ(cmd.GetPayload(), bytes);
}

// The parser reads the address from byte 2, which in a sent frame is the direction byte. So the
// address comes back as kDirectionToUnit instead of 1, while code and payload must survive
// unchanged.
TEST(LCmd, PackedFrameParsesBackToItsCodeAndPayload) {
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        LCmd sent = c.make();
        LCmd back(sent.Pack(kPackFrame), true);
        EXPECT_EQ(back.GetAddress(), kDirectionToUnit);
        EXPECT_EQ(back.GetCode(), sent.GetCode());
        EXPECT_EQ(back.GetPayload(), sent.GetPayload());
    }
}

// FrameCode reads the code at byte 5 and returns -1 for fewer than six bytes, as with the
// five-byte header or empty input.
TEST(LCmd, FrameCodeNeedsSixBytes) {
    EXPECT_EQ(FrameCode(Frame(1, 0x33, {1})), 0x33);
    EXPECT_EQ(FrameCode(Bytes{0x10, 0x02, 0x00, 0x01, 0x01}), -1);
    EXPECT_EQ(FrameCode(Bytes{}), -1);
}

}  // namespace
