/*
 * Checks LUnitControl's factory image and its setters and getters. A word table built
 * independently of the model is compared with DefaultUnitImage by FNV-1a digest, by a pinned
 * digest value and byte by byte, and then by hand-written spot checks. Each setter case is run by
 * RunSetterCase twice, once sending and once suppressed. Prep runs muted, the expected image is
 * the pre-call snapshot patched with the case's stored bytes, and the frames sent are compared in
 * order. Further tests cover the layout switch, bypass tables, mic link copying, store-only
 * operations, getters, out-of-range reads and the reset to factory values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ModelTestHost.h"
#include "model/Lunitcontrol.h"

namespace {

// ---- the factory image, from an independent table of the unit's values ----

// Runs of little-endian words at an image offset; a band slot is the three words gain,
// frequency and Q + 256 x type.
struct WordRun {
    // The image offset of the run's first word.
    int Offset;
    // The run's words, written to consecutive offsets as they stand. For a band slot the third
    // word is Q + 256*type: 768 is type 3 with Q 0, and 780 is type 3 with Q 12.
    std::vector<uint16_t> Words;
};

// Any byte not covered by a run, or by the name at 1..7, stays zero in the built image.
const WordRun kFactoryRuns[] = {
    // mic A
    {8, {120, 18, 40}},
    {14, {120, 26, 40}},
    {20, {120, 48, 40}},
    {26, {120, 61, 40}},
    {32, {120, 70, 40}},
    {38, {120, 85, 40}},
    {44, {120, 100, 40}},
    {50, {120, 118, 40}},
    {56, {120, 130, 40}},
    {62, {120, 140, 40}},
    {68, {120, 155, 40}},
    {74, {120, 170, 40}},
    {80, {120, 185, 40}},
    {86, {120, 200, 40}},
    {92, {120, 218, 40}},
    {98, {120, 230, 40}},
    {104, {120, 248, 40}},
    {110, {120, 260, 40}},
    {116, {120, 270, 40}},
    {122, {120, 282, 40}},
    {128, {120, 0, 0}},   // spare
    {134, {0, 54, 768}},  // low cut
    {212, {0, 3, 88, 1, 259, 0, 80, 100, 0, 3, 0, 0, 0, 0}},
    // mic B
    {240, {120, 18, 40}},
    {246, {120, 26, 40}},
    {252, {120, 48, 40}},
    {258, {120, 61, 40}},
    {264, {120, 70, 40}},
    {270, {120, 85, 40}},
    {276, {120, 100, 40}},
    {282, {120, 118, 40}},
    {288, {120, 130, 40}},
    {294, {120, 140, 40}},
    {300, {120, 155, 40}},
    {306, {120, 170, 40}},
    {312, {120, 185, 40}},
    {318, {120, 200, 40}},
    {324, {120, 218, 40}},
    {330, {120, 230, 40}},
    {336, {120, 248, 40}},
    {342, {120, 260, 40}},
    {348, {120, 270, 40}},
    {354, {120, 282, 40}},
    {360, {120, 0, 0}},   // spare
    {366, {0, 54, 768}},  // low cut
    {444, {0, 3, 88, 1, 259, 0, 80, 100, 0, 3, 0, 0, 0, 0}},
    // music
    {472, {120, 20, 22}},
    {478, {120, 50, 22}},
    {484, {120, 80, 22}},
    {490, {120, 110, 22}},
    {496, {120, 140, 22}},
    {502, {120, 170, 22}},
    {508, {120, 206, 22}},
    {514, {120, 236, 22}},
    {520, {120, 266, 22}},
    {526, {120, 288, 22}},
    {532, {120, 0, 0}},  // spare
    {676, {0, 10, 57, 14, 242, 0, 0, 100, 0, 0, 5, 0, 100, 100}},
    // Out1 voice
    {704, {120, 11, 25}},
    {710, {120, 48, 25}},
    {716, {120, 88, 25}},
    {722, {120, 130, 25}},
    {728, {120, 170, 25}},
    {734, {120, 200, 25}},
    {740, {120, 230, 25}},
    {746, {120, 260, 25}},
    {752, {120, 290, 25}},
    {758, {120, 0, 0}},                        // spare
    {776, {90, 90, 90, 90}},                   // balances
    {784, {7, 49, 499, 220, 90, 0, 0, 0, 0}},  // compressor, level, polarity, delays, AGC
    // Out2 voice
    {802, {120, 19, 25}},
    {808, {120, 71, 25}},
    {814, {120, 118, 25}},
    {820, {120, 170, 25}},
    {826, {120, 230, 25}},
    {832, {120, 290, 25}},
    {838, {120, 0, 0}},                        // spare
    {874, {90, 90, 90, 90}},                   // balances
    {882, {7, 49, 499, 220, 90, 0, 0, 0, 0}},  // compressor, level, polarity, delays, AGC
    // Out3 voice
    {900, {120, 12, 40}},
    {906, {120, 24, 40}},
    {912, {120, 37, 40}},
    {918, {120, 49, 40}},
    {924, {120, 61, 40}},
    {930, {120, 0, 0}},                        // spare
    {936, {0, 0, 2560}},                       // low cut
    {942, {0, 71, 2560}},                      // high cut
    {972, {0, 90, 0, 0}},                      // balances
    {980, {7, 49, 499, 220, 90, 0, 0, 0, 0}},  // compressor, level, polarity, delays, AGC
    // Out4 voice
    {998, {120, 19, 25}},
    {1004, {120, 71, 25}},
    {1010, {120, 118, 25}},
    {1016, {120, 170, 25}},
    {1022, {120, 230, 25}},
    {1028, {120, 290, 25}},
    {1034, {120, 0, 0}},                        // spare
    {1070, {90, 90, 90, 90}},                   // balances
    {1078, {7, 49, 499, 220, 90, 0, 0, 0, 0}},  // compressor, level, polarity, delays, AGC
    // Out1 dance
    {1228, {120, 11, 25}},
    {1234, {120, 48, 25}},
    {1240, {120, 88, 25}},
    {1246, {120, 130, 25}},
    {1252, {120, 170, 25}},
    {1258, {120, 200, 25}},
    {1264, {120, 230, 25}},
    {1270, {120, 260, 25}},
    {1276, {120, 290, 25}},
    {1282, {120, 0, 0}},       // spare
    {1300, {90, 90, 90, 90}},  // balances
    // Out2 dance
    {1308, {120, 19, 25}},
    {1314, {120, 71, 25}},
    {1320, {120, 118, 25}},
    {1326, {120, 170, 25}},
    {1332, {120, 230, 25}},
    {1338, {120, 290, 25}},
    {1344, {120, 0, 0}},       // spare
    {1380, {90, 90, 90, 90}},  // balances
    // Out3 dance
    {1388, {120, 12, 40}},
    {1394, {120, 24, 40}},
    {1400, {120, 37, 40}},
    {1406, {120, 49, 40}},
    {1412, {120, 61, 40}},
    {1418, {120, 0, 0}},    // spare
    {1424, {0, 0, 2560}},   // low cut
    {1430, {0, 71, 2560}},  // high cut
    {1460, {0, 90, 0, 0}},  // balances
    // Out4 dance
    {1468, {120, 19, 25}},
    {1474, {120, 71, 25}},
    {1480, {120, 118, 25}},
    {1486, {120, 170, 25}},
    {1492, {120, 230, 25}},
    {1498, {120, 290, 25}},
    {1504, {120, 0, 0}},       // spare
    {1540, {90, 90, 90, 90}},  // balances
    // echo EQ and words
    {1096, {120, 66, 780}},
    {1102, {120, 80, 0}},
    {1108, {102, 165, 0}},
    {1114, {120, 200, 0}},
    {1120, {120, 270, 1029}},
    {1126, {120, 0, 0}},
    {1144, {8, 200, 200, 60, 60, 75, 50, 0, 0}},
    // reverb EQ and words
    {1162, {120, 101, 780}},
    {1168, {120, 140, 0}},
    {1174, {120, 200, 0}},
    {1180, {120, 245, 0}},
    {1186, {120, 287, 8}},
    {1192, {120, 0, 0}},
    {1210, {30, 12, 36, 15, 16, 121, 0, 50, 100}},
    {1548, {0, 1, 0, 1, 0, 100, 0, 0, 0, 0}},  // globals
};

// at() makes a run that overruns the 1568 bytes throw rather than write past the end.
std::vector<uint8_t> FactoryImageFromTable() {
    std::vector<uint8_t> img(1568, 0);
    const std::string name = "KTV1   ";
    for (size_t i = 0; i < name.size(); ++i) img[1 + i] = static_cast<uint8_t>(name[i]);
    for (const WordRun& r : kFactoryRuns) {
        for (size_t i = 0; i < r.Words.size(); ++i) {
            img.at(r.Offset + 2 * i) = static_cast<uint8_t>(r.Words[i] & 0xFF);
            img.at(r.Offset + 2 * i + 1) = static_cast<uint8_t>(r.Words[i] >> 8);
        }
    }
    return img;
}

// 64-bit FNV-1a over the bytes, using the standard offset basis and prime.
uint64_t Fnv1a(const uint8_t* data, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::vector<uint8_t> ImageOf(const LUnitControl& m) {
    return std::vector<uint8_t>(m.ParameterImage.begin(), m.ParameterImage.end());
}

}  // namespace

// Comparing the two digests catches any difference between the image and the table. The pinned
// constant stops both from drifting together. The byte loop then names the first differing offset.
TEST(DefaultUnitImage, DigestMatchesTheFactoryTable) {
    const std::vector<uint8_t> expected = FactoryImageFromTable();
    ASSERT_EQ(DefaultUnitImage.size(), 1568u);
    EXPECT_EQ(Fnv1a(DefaultUnitImage.data(), DefaultUnitImage.size()),
              Fnv1a(expected.data(), expected.size()));
    EXPECT_EQ(Fnv1a(expected.data(), expected.size()), 0x6c2e3f5e7dc39dddull);
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(DefaultUnitImage[i], expected[i]) << "first difference at image byte " << i;
}

// These cases are written as raw bytes rather than words. Mic A band 19 has frequency 282 =
// 0x011A, stored as 1A 01.
TEST(DefaultUnitImage, SpotChecksAcrossEveryRecordKind) {
    struct Case {
        int Offset;
        std::vector<uint8_t> Bytes;
    };
    const Case kCases[] = {
        {0, {0x00, 'K', 'T', 'V', '1', ' ', ' ', ' '}},
        {8, {0x78, 0x00, 0x12, 0x00, 0x28, 0x00}},                            // mic A band 0
        {122, {0x78, 0x00, 0x1A, 0x01, 0x28, 0x00}},                          // mic A band 19 (282)
        {128, {0x78, 0x00, 0x00, 0x00, 0x00, 0x00}},                          // mic A spare slot
        {366, {0x00, 0x00, 0x36, 0x00, 0x00, 0x03}},                          // mic B low cut
        {212, {0x00, 0x00, 0x03, 0x00, 0x58, 0x00, 0x01, 0x00, 0x03, 0x01}},  // exciter
        {224, {0x50, 0x00, 0x64, 0x00, 0x00, 0x00, 0x03, 0x00}},  // gain, limiter, pol, fbt
        {538, {0, 0, 0, 0, 0, 0}},                                // music low cut: bypass
        {686, {0x00, 0x00, 0x00, 0x00, 0x64, 0x00}},              // BBE mode, gain, limiter
        {696, {0x05, 0x00, 0x00, 0x00, 0x64, 0x00, 0x64, 0x00}},  // key shift .. pre-gains
        {704, {0x78, 0x00, 0x0B, 0x00, 0x19, 0x00}},              // Out1 voice band 0
        {776, {0x5A, 0x00, 0x5A, 0x00, 0x5A, 0x00, 0x5A, 0x00}},  // Out1 balances
        {784, {0x07, 0x00, 0x31, 0x00, 0xF3, 0x01, 0xDC, 0x00, 0x5A, 0x00}},  // comp, level
        {936, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x47, 0x00, 0x00, 0x0A}},
        {972, {0x00, 0x00, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00}},  // Out3 balances
        {992, {0, 0, 0, 0, 0, 0}},                                // Out3 delay, spare, AGC
        {1096, {0x78, 0x00, 0x42, 0x00, 0x0C, 0x03}},             // echo EQ band 0
        {1108, {0x66, 0x00, 0xA5, 0x00, 0x00, 0x00}},             // echo EQ band 2
        {1144,
         {0x08, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0x3C, 0x00, 0x3C, 0x00, 0x4B, 0x00, 0x32, 0x00, 0x00,
          0x00, 0x00, 0x00}},
        {1186, {0x78, 0x00, 0x1F, 0x01, 0x08, 0x00}},  // reverb EQ band 4
        {1210,
         {0x1E, 0x00, 0x0C, 0x00, 0x24, 0x00, 0x0F, 0x00, 0x10, 0x00, 0x79, 0x00, 0x00, 0x00, 0x32,
          0x00, 0x64, 0x00}},
        {1228, {0x78, 0x00, 0x0B, 0x00, 0x19, 0x00}},              // Out1 dance band 0
        {1460, {0x00, 0x00, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00}},  // Out3 dance balances
        {1548, {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    // Each case checks consecutive bytes from its offset.
    for (const Case& c : kCases) {
        for (size_t i = 0; i < c.Bytes.size(); ++i)
            EXPECT_EQ(DefaultUnitImage[c.Offset + i], c.Bytes[i]) << "image byte " << c.Offset + i;
    }
}

// A new model starts with no slot marked used, no band bypassed and unit info all zero.
TEST(LUnitControl, NewModelStartsFromTheFactoryImageWithEmptyTables) {
    LUnitControl m;
    EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
    for (uint8_t s : m.SlotStatus) EXPECT_EQ(s, 0);
    for (int ch = 0; ch < 9; ++ch)
        for (int b = 0; b < 34; ++b) EXPECT_EQ(m.GetPeqBypass(ch, b), 0);
    EXPECT_EQ(m.GetPresetName(), "KTV1   ");
    EXPECT_EQ(m.UnitInfo, (std::array<uint8_t, 19>{}));
}

// ---- setters: stored bytes, the frame sent and its force flag ----

namespace {

using Bytes = std::vector<uint8_t>;

// One setter scenario: what it stores, what it sends and with which force flag.
struct SetterCase {
    const char* Name;
    // Prep runs with sending suppressed and its sends are cleared, so only Call's commands count.
    std::function<void(LUnitControl&)> Prep;  // run with sending suppressed
    std::function<void(LUnitControl&)> Call;
    // Pairs of offset and bytes, patched into the pre-call snapshot to form the expected image.
    // Bytes not listed must not change.
    std::vector<std::pair<int, Bytes>> Stored;  // image bytes changed by the call
    int Code;                                   // -1: nothing is sent
    Bytes Payload;
    // The one force flag expected on every frame the case sends, including those in Then.
    int Force;
    std::vector<std::pair<int, Bytes>> Then = {};  // commands sent after it: code, payload
};

// Sets the scene mode. Mode 1 reads the voice layout, while modes 0 and 2 read the dance layout.
void HiMode(LUnitControl& m, uint16_t mode) { m.SetHiMode(mode); }

const SetterCase kSetterCases[] = {
    {"peq mic band",
     nullptr,
     [](LUnitControl& m) {
         // Mic A band 3 sits at 8 + 3*6 = 26. Q 30 with type 1 makes the word 0x011E, sent as 1E
         // 01 after channel 0 and band 3.
         m.SetPeqBand(0, 3, {100, 61, 30, 1}, false);
     },
     {{26, {0x64, 0x00, 0x3D, 0x00, 0x1E, 0x01}}},
     0x33,
     {0x00, 0x03, 0x64, 0x00, 0x3D, 0x00, 0x1E, 0x01},
     0},
    {"peq bypassed band sends it flat",
     nullptr,
     [](LUnitControl& m) {
         // The real values are stored, but the frame carries gain 120 (0x78) and type 0. Frequency
         // and Q go out as they are.
         m.SetPeqBand(1, 0, {150, 20, 10, 2}, true);
     },
     {{240, {0x96, 0x00, 0x14, 0x00, 0x0A, 0x02}}},
     0x33,
     {0x01, 0x00, 0x78, 0x00, 0x14, 0x00, 0x0A, 0x00},
     0},
    {"peq forced reverb band",
     nullptr,
     [](LUnitControl& m) {
         // The forced variant sends the same frame with force 1. Reverb band 4 is at 1162 + 24 =
         // 1186.
         m.SetPeqBandForced(8, 4, {110, 250, 9, 0}, false);
     },
     {{1186, {0x6E, 0x00, 0xFA, 0x00, 0x09, 0x00}}},
     0x33,
     {0x08, 0x04, 0x6E, 0x00, 0xFA, 0x00, 0x09, 0x00},
     1},
    {"peq output band, voice layout live",
     nullptr,
     [](LUnitControl& m) {
         // Voice Out1 band 2: 704 + 12 = 716.
         m.SetPeqBand(3, 2, {130, 90, 25, 2}, false);
     },
     {{716, {0x82, 0x00, 0x5A, 0x00, 0x19, 0x02}}},
     0x33,
     {0x03, 0x02, 0x82, 0x00, 0x5A, 0x00, 0x19, 0x02},
     0},
    {"peq output band, dance layout live",
     [](LUnitControl& m) { HiMode(m, 2); },
     [](LUnitControl& m) {
         // In the dance layout the same call lands at 1228 + 12 = 1240 and sends an identical
         // frame.
         m.SetPeqBand(3, 2, {130, 90, 25, 2}, false);
     },
     {{1240, {0x82, 0x00, 0x5A, 0x00, 0x19, 0x02}}},
     0x33,
     {0x03, 0x02, 0x82, 0x00, 0x5A, 0x00, 0x19, 0x02},
     0},
    {"peq output band, auto mode takes the dance layout",
     [](LUnitControl& m) { HiMode(m, 0); },
     [](LUnitControl& m) {
         // Mode 0 also writes the dance record: Out4 dance band 5 is at 1468 + 30.
         m.SetPeqBand(6, 5, {120, 280, 30, 0}, false);
     },
     {{1468 + 30, {0x78, 0x00, 0x18, 0x01, 0x1E, 0x00}}},
     0x33,
     {0x06, 0x05, 0x78, 0x00, 0x18, 0x01, 0x1E, 0x00},
     0},
    {"low cut mic",
     nullptr,
     [](LUnitControl& m) {
         // The whole six-byte cut slot at 134 is stored, but only the frequency bytes and the type
         // byte are sent.
         m.SetHighPass(0, {0, 60, 0, 4});
     },
     {{134, {0x00, 0x00, 0x3C, 0x00, 0x00, 0x04}}},
     0x32,
     {0x00, 0x3C, 0x00, 0x04},
     0},
    {"low cut music forced",
     nullptr,
     [](LUnitControl& m) {
         // The music cut slot is at 538, just past its ten bands and the spare.
         m.SetHighPassForced(2, {0, 40, 0, 1});
     },
     {{538, {0x00, 0x00, 0x28, 0x00, 0x00, 0x01}}},
     0x32,
     {0x02, 0x28, 0x00, 0x01},
     1},
    {"low cut subwoofer",
     nullptr,
     [](LUnitControl& m) {
         // Channel 5's low cut is the voice slot at 936, i.e. 900 + 36.
         m.SetHighPass(5, {0, 30, 0, 8});
     },
     {{936, {0x00, 0x00, 0x1E, 0x00, 0x00, 0x08}}},
     0x32,
     {0x05, 0x1E, 0x00, 0x08},
     0},
    {"high cut subwoofer",
     nullptr,
     [](LUnitControl& m) {
         // Channel 5's high cut is at 942, i.e. 900 + 42, and uses code 0x31.
         m.SetLowPass(5, {0, 80, 0, 6});
     },
     {{942, {0x00, 0x00, 0x50, 0x00, 0x00, 0x06}}},
     0x31,
     {0x05, 0x50, 0x00, 0x06},
     0},
    {"high cut subwoofer, dance",
     [](LUnitControl& m) { HiMode(m, 2); },
     [](LUnitControl& m) {
         // In the dance layout the high cut goes to 1388 + 42 = 1430.
         m.SetLowPass(5, {0, 80, 0, 6});
     },
     {{1388 + 42, {0x00, 0x00, 0x50, 0x00, 0x00, 0x06}}},
     0x31,
     {0x05, 0x50, 0x00, 0x06},
     0},
    {"gain music",
     nullptr,
     [](LUnitControl& m) { m.SetGain(2, 55); },
     {{688, {0x37, 0x00}}},
     0x34,
     {0x02, 0x37, 0x00},
     0},
    {"gain word mic A",
     nullptr,
     [](LUnitControl& m) { m.SetGain(0, 0x1234); },
     {{224, {0x34, 0x12}}},
     0x34,
     {0x00, 0x34, 0x12},
     0},
    {"gain of an output is sent, not kept",
     nullptr,
     [](LUnitControl& m) { m.SetGain(4, 300); },
     {},
     0x34,
     {0x04, 0x2C, 0x01},
     0},
    {"limiter mic A goes to the global word",
     nullptr,
     [](LUnitControl& m) { m.SetLimit(0, 90); },
     {{1558, {0x5A, 0x00}}},
     0x37,
     {0x00, 0x5A},
     0},
    {"limiter mic B",
     nullptr,
     [](LUnitControl& m) { m.SetLimit(1, 80); },
     {{458, {0x50, 0x00}}},
     0x37,
     {0x01, 0x50},
     0},
    {"limiter effect",
     nullptr,
     [](LUnitControl& m) { m.SetLimit(7, 70); },
     {{1226, {0x46, 0x00}}},
     0x37,
     {0x07, 0x46},
     0},
    {"volume percent mics",
     nullptr,
     [](LUnitControl& m) { m.SetVolPercent(0, 77); },
     {{1556, {0x4D, 0x00}}},
     0x62,
     {0x00, 0x4D},
     0},
    {"volume percent effect",
     nullptr,
     [](LUnitControl& m) { m.SetVolPercent(7, 33); },
     {{1224, {0x21, 0x00}}},
     0x62,
     {0x07, 0x21},
     0},
    // A volume above its limiter comes down to it, with its own command; one at or below it
    // stays and sends nothing.
    {"mics' volume above its limiter",
     [](LUnitControl& m) {
         // The mics' volume 61 is above limiter 44, so the call lowers word 1556 to 44 (0x2C) and
         // sends volume command 0x62.
         m.SetLimit(0, 44);
         m.SetVolPercent(0, 61);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 1); },
     {{1556, {0x2C, 0x00}}},
     0x62,
     {0x00, 0x2C},
     0},
    {"music volume above its limiter",
     [](LUnitControl& m) {
         // For music the volume is the gain word at 688, so 37 comes down to 23 (0x17) through a
         // gain command.
         m.SetLimit(2, 23);
         m.SetGain(2, 37);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 1); },
     {{688, {0x17, 0x00}}},
     0x34,
     {0x02, 0x17, 0x00},
     0},
    {"effect volume above its limiter",
     [](LUnitControl& m) {
         // The effect volume 73 comes down to limiter 55 (0x37).
         m.SetLimit(7, 55);
         m.SetVolPercent(7, 73);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 1); },
     {{1224, {0x37, 0x00}}},
     0x62,
     {0x07, 0x37},
     0},
    // A limiter past the top of its controls comes to the top first, then its volume comes
    // down to it if above; one command each, and none for a value already in range.
    {"music's limiter and volume past the top",
     [](LUnitControl& m) {
         // The limiter at 690 drops from 150 to 100 first (0x37). Then gain 120 at 688 comes down
         // to 100 (0x34). The call returns 2.
         m.SetLimit(2, 150);
         m.SetGain(2, 120);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 2); },
     {{688, {0x64, 0x00, 0x64, 0x00}}},
     0x37,
     {0x02, 0x64},
     0,
     {{0x34, {0x02, 0x64, 0x00}}}},
    {"mics' limiter past the top over a volume under the top",
     [](LUnitControl& m) {
         // Only the limiter is clamped; volume 80 is already under 100.
         m.SetLimit(0, 150);
         m.SetVolPercent(0, 80);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 1); },
     {{1558, {0x64, 0x00}}},
     0x37,
     {0x00, 0x64},
     0},
    // The whole word counts, not the byte a limiter command carries: 300 is past the top.
    {"effect limiter word past the top",
     [](LUnitControl& m) {
         // Word 1226 is set directly to 0x012C, i.e. 300. Its low byte alone would read 44, but
         // the full word is over 100, so it is clamped.
         m.ParameterImage[1226] = 0x2C;
         m.ParameterImage[1227] = 0x01;
         m.SetVolPercent(7, 50);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 1); },
     {{1226, {0x64, 0x00}}},
     0x37,
     {0x07, 0x64},
     0},
    {"effect volume past the top under a limiter at the top",
     [](LUnitControl& m) {
         // With the limiter at 100, volume 120 is clamped to 100.
         m.SetLimit(7, 100);
         m.SetVolPercent(7, 120);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 1); },
     {{1224, {0x64, 0x00}}},
     0x62,
     {0x07, 0x64},
     0},
    {"volumes and limiters at the top stay",
     [](LUnitControl& m) {
         // Values at exactly 100 need no change, so the call returns 0 and sends nothing.
         m.SetLimit(0, 100);
         m.SetVolPercent(0, 100);
         m.SetLimit(2, 100);
         m.SetGain(2, 100);
         m.SetLimit(7, 100);
         m.SetVolPercent(7, 100);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 0); },
     {},
     -1,
     {},
     0},
    {"volumes at their limiters stay",
     [](LUnitControl& m) {
         // A volume equal to its limiter is left alone.
         m.SetLimit(0, 44);
         m.SetVolPercent(0, 44);
         m.SetLimit(2, 23);
         m.SetGain(2, 23);
         m.SetLimit(7, 55);
         m.SetVolPercent(7, 55);
     },
     [](LUnitControl& m) { EXPECT_EQ(m.BringVolumesAndLimitersIntoRange(), 0); },
     {},
     -1,
     {},
     0},
    {"pre-gain 1",
     nullptr,
     [](LUnitControl& m) { m.SetPreGain(1, 60); },
     {{702, {0x3C, 0x00}}},
     0x68,
     {0x01, 0x3C},
     0},
    {"pre-gain 2 has no word",
     nullptr,
     [](LUnitControl& m) { m.SetPreGain(2, 60); },
     {},
     0x68,
     {0x02, 0x3C},
     0},
    {"balance voice",
     nullptr,
     [](LUnitControl& m) { m.SetBalance(5, 1, 45); },
     {{974, {0x2D, 0x00}}},
     0x3F,
     {0x05, 0x01, 0x2D},
     0},
    {"balance dance",
     [](LUnitControl& m) { HiMode(m, 0); },
     [](LUnitControl& m) { m.SetBalance(6, 3, 12); },
     {{1546, {0x0C, 0x00}}},
     0x3F,
     {0x06, 0x03, 0x0C},
     0},
    {"delay Out1 left",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(9, 480); },
     {{796, {0xE0, 0x01}}},
     0x38,
     {0x09, 0xE0, 0x01},
     0},
    {"delay Out1 right",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(10, 1); },
     {{798, {0x01, 0x00}}},
     0x38,
     {0x0A, 0x01, 0x00},
     0},
    {"delay Out2",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(4, 2); },
     {{894, {0x02, 0x00}}},
     0x38,
     {0x04, 0x02, 0x00},
     0},
    {"delay Out3",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(5, 3); },
     {{992, {0x03, 0x00}}},
     0x38,
     {0x05, 0x03, 0x00},
     0},
    {"delay Out4 left",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(11, 4); },
     {{1090, {0x04, 0x00}}},
     0x38,
     {0x0B, 0x04, 0x00},
     0},
    {"delay Out4 right",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(12, 4800); },
     {{1092, {0xC0, 0x12}}},
     0x38,
     {0x0C, 0xC0, 0x12},
     0},
    {"delay id 6 stores nothing",
     nullptr,
     [](LUnitControl& m) { m.SetDelay(6, 100); },
     {},
     0x38,
     {0x06, 0x64, 0x00},
     0},
    {"compressor",
     nullptr,
     [](LUnitControl& m) {
         // The four compressor words go to Out1's voice record at 704 + 80 = 784.
         m.SetCompParams(3, {7, 49, 499, 100});
     },
     {{784, {0x07, 0x00, 0x31, 0x00, 0xF3, 0x01, 0x64, 0x00}}},
     0x30,
     {0x03, 0x07, 0x00, 0x31, 0x00, 0xF3, 0x01, 0x64, 0x00},
     0},
    {"compressor in dance mode still the voice record",
     [](LUnitControl& m) { HiMode(m, 2); },
     [](LUnitControl& m) {
         // Even in the dance layout the compressor writes the voice record at 998 + 80 = 1078,
         // since dance records have no compressor.
         m.SetCompParams(6, {15, 1, 2, 3});
     },
     {{1078, {0x0F, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}}},
     0x30,
     {0x06, 0x0F, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00},
     0},
    {"polarity music",
     nullptr,
     [](LUnitControl& m) { m.SetPolarity(2, 5); },
     {{692, {0x05, 0x00}}},
     0x36,
     {0x02, 0x01},
     0},
    {"polarity Out2",
     nullptr,
     [](LUnitControl& m) { m.SetPolarity(4, 1); },
     {{892, {0x01, 0x00}}},
     0x36,
     {0x04, 0x01},
     0},
    {"polarity reverb",
     nullptr,
     [](LUnitControl& m) { m.SetPolarity(8, 1); },
     {{1222, {0x01, 0x00}}},
     0x36,
     {0x08, 0x01},
     0},
    {"polarity echo is sent, not kept",
     nullptr,
     [](LUnitControl& m) { m.SetPolarity(7, 1); },
     {},
     0x36,
     {0x07, 0x01},
     0},
    {"auto mute",
     nullptr,
     [](LUnitControl& m) { m.SetAutoMute(1, 4); },
     {{444, {0x04, 0x00}}},
     0x43,
     {0x01, 0x04},
     0},
    {"feedback suppression",
     nullptr,
     [](LUnitControl& m) { m.SetFbt(0, 6); },
     {{230, {0x06, 0x00}}},
     0x63,
     {0x00, 0x06},
     0},
    {"mic exciter",
     nullptr,
     [](LUnitControl& m) { m.SetMicExciter(1, 1); },
     {{454, {0x01, 0x00}}},
     0x6B,
     {0x01, 0x01},
     0},
    {"BBE mode forced",
     nullptr,
     [](LUnitControl& m) { m.SetBbeMode(2); },
     {{686, {0x02, 0x00}}},
     0x69,
     {0x02},
     1},
    {"key shift sends its low byte",
     nullptr,
     [](LUnitControl& m) { m.SetKeyShift(0x0105); },
     {{696, {0x05, 0x01}}},
     0x3E,
     {0x05},
     0},
    {"input select",
     nullptr,
     [](LUnitControl& m) { m.SetInputSelect(1); },
     {{698, {0x01, 0x00}}},
     0x2B,
     {0x01},
     0},
    {"AGC", nullptr, [](LUnitControl& m) { m.SetAgc(3); }, {{996, {0x03, 0x00}}}, 0x3D, {0x03}, 0},
    {"reverb pre-delay",
     nullptr,
     [](LUnitControl& m) { m.SetRvbPreDelay(40); },
     {{1210, {0x28, 0x00}}},
     0x60,
     {0x28},
     0},
    {"reverb stereo",
     nullptr,
     [](LUnitControl& m) { m.SetRvbStereo(20); },
     {{1212, {0x14, 0x00}}},
     0x65,
     {0x14},
     0},
    {"reverb exciter",
     nullptr,
     [](LUnitControl& m) { m.SetRvbExciter(50); },
     {{1214, {0x32, 0x00}}},
     0x66,
     {0x32},
     0},
    {"reverb reflection",
     nullptr,
     [](LUnitControl& m) { m.SetRvbReflect(25); },
     {{1216, {0x19, 0x00}}},
     0x67,
     {0x19},
     0},
    {"reverb level",
     nullptr,
     [](LUnitControl& m) { m.SetRvbGain(80); },
     {{1218, {0x50, 0x00}}},
     0x3C,
     {0x50},
     0},
    {"reverb time",
     nullptr,
     [](LUnitControl& m) { m.SetRvbTime(150); },
     {{1220, {0x96, 0x00}}},
     0x61,
     {0x96},
     0},
    {"scene mode",
     nullptr,
     [](LUnitControl& m) { m.SetHiMode(2); },
     {{1550, {0x02, 0x00}}},
     0x45,
     {0x02},
     0},
    {"mic EQ bypass",
     nullptr,
     [](LUnitControl& m) { m.SetMicEqBypass(1); },
     {{1552, {0x01, 0x00}}},
     0x46,
     {0x01},
     0},
    {"all mute",
     nullptr,
     [](LUnitControl& m) { m.SetMute(13, true); },
     {{1548, {0x01, 0x00}}},
     0x35,
     {0x0D, 0x01},
     0},
    {"mute Out1 right",
     nullptr,
     [](LUnitControl& m) { m.SetMute(10, true); },
     {{1548, {0x80, 0x00}}},
     0x35,
     {0x0A, 0x01},
     0},
    {"mute Out4 right",
     nullptr,
     [](LUnitControl& m) { m.SetMute(12, true); },
     {{1548, {0x00, 0x01}}},
     0x35,
     {0x0C, 0x01},
     0},
    {"mute off clears only its bit",
     [](LUnitControl& m) {
         // The prep sets bits 0 and 3 (0x09). Clearing all-mute leaves 0x08.
         m.SetMute(13, true);
         m.SetMute(3, true);
     },
     [](LUnitControl& m) { m.SetMute(13, false); },
     {{1548, {0x08, 0x00}}},
     0x35,
     {0x0D, 0x00},
     0},
    {"mute id 7 has no bit",
     nullptr,
     [](LUnitControl& m) { m.SetMute(7, true); },
     {},
     0x35,
     {0x07, 0x01},
     0},
    // Out of range: never written outside the image.
    {"peq channel 9 refused",
     nullptr,
     [](LUnitControl& m) {
         // Every refused case must leave the image untouched and send nothing.
         m.SetPeqBand(9, 0, {1, 2, 3, 4}, 0);
     },
     {},
     -1,
     {},
     0},
    {"peq negative channel refused",
     nullptr,
     [](LUnitControl& m) {
         // A negative channel is refused like one past the end.
         m.SetPeqBand(-1, 0, {1, 2, 3, 4}, 0);
     },
     {},
     -1,
     {},
     0},
    {"peq mic band 34 refused",
     nullptr,
     [](LUnitControl& m) {
         // Band 34 is one past the 34 band indices the bypass tables cover.
         m.SetPeqBand(0, 34, {1, 2, 3, 4}, 0);
     },
     {},
     -1,
     {},
     0},
    {"peq output band 12 refused",
     nullptr,
     [](LUnitControl& m) {
         // Even the forced setter refuses an output band past its record.
         m.SetPeqBandForced(3, 12, {1, 2, 3, 4}, 1);
     },
     {},
     -1,
     {},
     0},
    {"peq echo band 8 refused",
     nullptr,
     [](LUnitControl& m) {
         // The echo has five bands, so band 8 is refused.
         m.SetPeqBand(7, 8, {1, 2, 3, 4}, 0);
     },
     {},
     -1,
     {},
     0},
    {"low cut channel 200 refused",
     nullptr,
     [](LUnitControl& m) {
         // Low cut channel 200 is refused: nothing stored, nothing sent.
         m.SetHighPass(200, {1, 2, 3, 4});
     },
     {},
     -1,
     {},
     0},
    {"high cut channel 9 refused",
     nullptr,
     [](LUnitControl& m) {
         // High cut channel 9 is refused like the low cut cases.
         m.SetLowPass(9, {1, 2, 3, 4});
     },
     {},
     -1,
     {},
     0},
    {"high cut of a mic has no slot",
     nullptr,
     [](LUnitControl& m) { m.SetLowPass(0, {0, 2, 0, 4}); },
     {},
     0x31,
     {0x00, 0x02, 0x00, 0x04},
     0},
    {"balance source 4 has no word",
     nullptr,
     [](LUnitControl& m) { m.SetBalance(3, 4, 9); },
     {},
     0x3F,
     {0x03, 0x04, 0x09},
     0},
    {"balance of an input has no word",
     nullptr,
     [](LUnitControl& m) { m.SetBalance(1, 0, 9); },
     {},
     0x3F,
     {0x01, 0x00, 0x09},
     0},
    {"compressor of the echo has no word",
     nullptr,
     [](LUnitControl& m) { m.SetCompParams(7, {1, 2, 3, 4}); },
     {},
     0x30,
     {0x07, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00},
     0},
    {"auto mute of an output has no word",
     nullptr,
     [](LUnitControl& m) { m.SetAutoMute(3, 1); },
     {},
     0x43,
     {0x03, 0x01},
     0},
    {"exciter of music has no word",
     nullptr,
     [](LUnitControl& m) { m.SetMicExciter(2, 1); },
     {},
     0x6B,
     {0x02, 0x01},
     0},
    {"polarity channel 99 has no word",
     nullptr,
     [](LUnitControl& m) { m.SetPolarity(99, 1); },
     {},
     0x36,
     {0x63, 0x01},
     0},
};

// Runs one setter case. With suppressed set, every case, forced ones included, must store its
// bytes and send nothing.
void RunSetterCase(const SetterCase& c, bool suppressed) {
    RecordingHost host;
    LUnitControl m(&host);
    // The prep's commands are suppressed and then cleared, so they never count against the case.
    host.Suppressed = true;
    if (c.Prep) c.Prep(m);
    host.Sent.clear();
    host.Suppressed = suppressed;
    std::vector<uint8_t> expected = ImageOf(m);
    for (const auto& [off, bytes] : c.Stored)
        for (size_t i = 0; i < bytes.size(); ++i) expected.at(off + i) = bytes[i];

    c.Call(m);

    EXPECT_EQ(ImageOf(m), expected);
    if (suppressed || c.Code < 0) {
        EXPECT_TRUE(host.Sent.empty());
        return;
    }
    ASSERT_EQ(host.Sent.size(), 1 + c.Then.size());
    for (size_t i = 0; i < host.Sent.size(); ++i) {
        const SentCmd& s = host.Sent[i];
        // Index 0 compares against the case's main command and later indices against Then, in
        // order.
        const auto& [code, payload] = i == 0 ? std::pair{c.Code, c.Payload} : c.Then[i - 1];
        EXPECT_EQ(s.Frame, ExpectedFrame(1, static_cast<uint8_t>(code), payload)) << i;
        EXPECT_EQ(s.Force, c.Force);
        EXPECT_EQ(s.Framed, 1);
    }
}

}  // namespace

TEST(LUnitControlSetters, StoreThenSendTheFrameWithItsForceFlag) {
    for (const SetterCase& c : kSetterCases) {
        SCOPED_TRACE(c.Name);
        RunSetterCase(c, false);
    }
}

TEST(LUnitControlSetters, SuppressedSendingStillStoresAndSendsNothing) {
    for (const SetterCase& c : kSetterCases) {
        SCOPED_TRACE(c.Name);
        RunSetterCase(c, true);
    }
}

// The frame's address byte comes from the host, here 7.
TEST(LUnitControlSetters, CommandsGoToTheHostsDeviceAddress) {
    RecordingHost host;
    host.Address = 7;
    LUnitControl m(&host);
    m.SetGain(0, 1);
    ASSERT_EQ(host.Sent.size(), 1u);
    EXPECT_EQ(host.Sent[0].Frame, ExpectedFrame(7, 0x34, {0x00, 0x01, 0x00}));
}

// A model built without a host still stores what its setters are given.
TEST(LUnitControlSetters, WithoutAHostSettersOnlyStore) {
    LUnitControl m;
    m.SetGain(2, 42);
    EXPECT_EQ(m.GetGain(2), 42);
}

// Clearing the bypass resends the stored real band, with gain 150 (0x96) and Q 40 / type 1 as 28
// 01.
TEST(LUnitControlSetters, BypassedBandKeepsItsRealValuesInTheModel) {
    RecordingHost host;
    LUnitControl m(&host);
    m.SetPeqBand(0, 4, {150, 70, 40, 1}, true);
    EXPECT_EQ(m.GetPeqBand(0, 4), (BandRecord{150, 70, 40, 1}));
    EXPECT_EQ(m.GetPeqBypass(0, 4), 1);
    m.SetPeqBand(0, 4, {150, 70, 40, 1}, false);
    EXPECT_EQ(m.GetPeqBypass(0, 4), 0);
    ASSERT_EQ(host.Sent.size(), 2u);
    EXPECT_EQ(host.Sent[1].Payload, (Bytes{0x00, 0x04, 0x96, 0x00, 0x46, 0x00, 0x28, 0x01}));
}

// The band and balance are set in the dance layout. Mode 1 then reads the untouched voice values,
// the factory Out2 band 1 and balance 90, and mode 2 brings the dance values back.
TEST(LUnitControlSetters, OutputBandsAndBypassFollowTheLiveLayout) {
    RecordingHost host;
    LUnitControl m(&host);
    m.SetHiMode(2);
    m.SetPeqBand(4, 1, {90, 100, 20, 2}, true);
    m.SetBalance(4, 2, 33);
    m.SetHiMode(1);
    EXPECT_EQ(m.GetPeqBand(4, 1), (BandRecord{120, 71, 25, 0}));
    EXPECT_EQ(m.GetPeqBypass(4, 1), 0);
    EXPECT_EQ(m.GetBalance(4, 2), 90);
    m.SetHiMode(2);
    EXPECT_EQ(m.GetPeqBand(4, 1), (BandRecord{90, 100, 20, 2}));
    EXPECT_EQ(m.GetPeqBypass(4, 1), 1);
    EXPECT_EQ(m.GetBalance(4, 2), 33);
    // Switching modes touches neither layout's data.
    EXPECT_EQ(m.Word(VoiceRecordOffset(4) + 6), 120);
    EXPECT_EQ(m.Word(DanceRecordOffset(4) + 6), 90);
}

// Bypass flags of inputs and effects live in BandBypass and EffectBandBypass and read the same in
// modes 0, 1 and 2. Channel 7 maps to EffectBandBypass row 0.
TEST(LUnitControlSetters, BypassOfInputsAndEffectsIgnoresTheSceneMode) {
    LUnitControl m;
    m.SetPeqBand(2, 9, {1, 2, 3, 0}, true);
    m.SetPeqBand(7, 3, {1, 2, 3, 0}, true);
    m.SetPeqBand(8, 0, {1, 2, 3, 0}, false);
    for (uint16_t mode : {0, 1, 2}) {
        m.SetHiMode(mode);
        EXPECT_EQ(m.GetPeqBypass(2, 9), 1);
        EXPECT_EQ(m.GetPeqBypass(7, 3), 1);
        EXPECT_EQ(m.GetPeqBypass(8, 0), 0);
        EXPECT_EQ(m.GetPeqBypass(8, 3), 0);
    }
    // Row 0 of the effect table is channel 7, band 3.
    EXPECT_EQ(m.EffectBandBypass[0][3], 1);
    EXPECT_EQ(m.BandBypass[2][9], 1);
    // ClearPeqBypass clears both tables at once.
    m.ClearPeqBypass();
    EXPECT_EQ(m.GetPeqBypass(2, 9), 0);
    EXPECT_EQ(m.GetPeqBypass(7, 3), 0);
}

// Modes 0 and 2 copy mic A's 232-byte record onto mic B; mode 1 copies B onto A. Modes 0 and 1
// read back link word 1, and mode 2 reads 0. Modes 3 and -1 copy nothing and read 0. Every mode
// still sends one forced 0x47 with the mode as its byte, so -1 goes out as 0xFF.
TEST(LUnitControlSetters, MicLinkCopiesTheWholeRecordInEachMode) {
    struct Case {
        int Mode;
        uint16_t LinkWord;
        int From;  // -1: nothing copied
        int To;
    };
    const Case kCases[] = {
        {0, 1, 0, 1}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, -1, -1}, {-1, 0, -1, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Mode);
        RecordingHost host;
        LUnitControl m(&host);
        host.Suppressed = true;
        // Link word 0 is set up first so that the word each mode leaves can be told apart.
        m.SetMicLink(2);  // link word 0
        m.SetPeqBand(0, 5, {99, 77, 11, 2}, false);
        m.SetPeqBand(1, 7, {98, 66, 12, 1}, false);
        m.SetGain(1, 44);
        // A byte written straight into the image, not through any setter, must be copied too.
        m.ParameterImage[InputRecordOffset(0) + 230] = 0x5A;  // a reserved word travels too
        host.Suppressed = false;
        host.Sent.clear();
        const std::vector<uint8_t> before = ImageOf(m);

        m.SetMicLink(c.Mode);

        EXPECT_EQ(m.GetMicLink(), c.LinkWord);
        const auto rec = [&](const std::vector<uint8_t>& img, int ch) {
            return std::vector<uint8_t>(img.begin() + InputRecordOffset(ch),
                                        img.begin() + InputRecordOffset(ch) + 232);
        };
        const std::vector<uint8_t> after = ImageOf(m);
        if (c.From < 0) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(rec(after, c.To), rec(before, c.From));
            EXPECT_EQ(rec(after, c.From), rec(before, c.From));
            // All 34 band reads of the target match the source after the copy.
            for (int b = 0; b < 34; ++b) EXPECT_EQ(m.GetPeqBand(c.To, b), m.GetPeqBand(c.From, b));
        }
        ASSERT_EQ(host.Sent.size(), 1u);
        EXPECT_EQ(host.Sent[0].Frame, ExpectedFrame(1, 0x47, {static_cast<uint8_t>(c.Mode)}));
        EXPECT_EQ(host.Sent[0].Force, 1);
    }
}

// Store-only calls write their words without sending anything; slot numbers 16 and -1 are ignored.
TEST(LUnitControlStore, StoreOnlyOperationsWriteTheirWordsAndSendNothing) {
    RecordingHost host;
    LUnitControl m(&host);
    // The flag selects the word pair: true writes +210/+212 and false writes +206/+208. Here -5 is
    // widened to 0xFFFB.
    m.StoreExciterXover(1, -5, 200, true);
    m.StoreExciterXover(0, 7, 90, false);
    m.StoreBbeXover(-2, 250, true);
    m.StoreBbeXover(12, 60, false);
    // Channel 2 is not a mic, so nothing is written.
    m.StoreExciterXover(2, 1, 1, false);  // not a mic: the music words stay
    m.StoreEchoPreDelay(1);
    m.StoreEchoDelay(2);
    m.StoreEchoDelay2(3);
    m.StoreEchoRepeat(4);
    m.StoreEchoRepeat2(5);
    m.StoreEchoGain(6);
    m.StoreEchoDouble(7);
    m.StoreEchoType(1);
    m.StoreEchoStereo(1);
    m.StoreWorkingStatus(2);
    m.StoreEqBypassMask(0x7F);
    m.SetPresetName("Live");
    m.SetSlotUsed(4);
    m.SetSlotUsed(16);  // no such slot
    m.SetSlotUsed(-1);
    EXPECT_TRUE(host.Sent.empty());

    EXPECT_EQ(m.Word(240 + 210), 0xFFFB);  // the signed byte widened
    EXPECT_EQ(m.Word(240 + 212), 200);
    EXPECT_EQ(m.Word(8 + 206), 7);
    EXPECT_EQ(m.Word(8 + 208), 90);
    EXPECT_EQ(m.GetExciterXover(1), (std::array<uint16_t, 5>{3, 88, 0xFFFB, 200, 0}));
    // The BBE pairs follow the same flag: -2 and 250 land in the third and fourth words, and 12
    // and 60 in the first two.
    EXPECT_EQ(m.GetBbeParams(), (std::array<uint16_t, 5>{12, 60, 0xFFFE, 250, 0}));
    EXPECT_EQ(m.GetEchoPreDelay(), 1);
    EXPECT_EQ(m.GetEchoDelay(), 2);
    EXPECT_EQ(m.GetEchoDelay2(), 3);
    EXPECT_EQ(m.GetEchoRepeat(), 4);
    EXPECT_EQ(m.GetEchoRepeat2(), 5);
    EXPECT_EQ(m.GetEchoGain(), 6);
    EXPECT_EQ(m.GetEchoDouble(), 7);
    EXPECT_EQ(m.GetEchoType(), 1);
    EXPECT_EQ(m.GetEchoStereo(), 1);
    EXPECT_EQ(m.Word(1160), 1);
    EXPECT_EQ(m.GetWorkingStatus(), 2);
    EXPECT_EQ(m.GetEqBypass(), 0x7F);
    // The EQ-bypass mask is stored as word 1566.
    EXPECT_EQ(m.Word(1566), 0x7F);
    // A short name is padded with spaces to seven bytes.
    EXPECT_EQ(m.GetPresetName(), "Live   ");
    m.SetPresetName("ABCDEFGHIJ");
    EXPECT_EQ(m.GetPresetName(), "ABCDEFG");
    // A ten-letter name is cut to seven, and image byte 8 keeps its factory value.
    EXPECT_EQ(m.ParameterImage[8], DefaultUnitImage[8]);  // the cut name stays in its 7 bytes
    EXPECT_EQ(m.IsSlotUsed(4), 1);
    EXPECT_EQ(m.IsSlotUsed(3), 0);
    EXPECT_EQ(m.IsSlotUsed(16), 0);
    EXPECT_EQ(m.IsSlotUsed(-1), 0);
}

// Getters split the third band word into Q and type: high pass 768 reads {0,54,0,3}, and echo band
// 4's 1029 reads Q 5, type 4.
TEST(LUnitControlGetters, ReadTheFactoryValues) {
    LUnitControl m;
    EXPECT_EQ(m.GetPeqBand(0, 0), (BandRecord{120, 18, 40, 0}));
    EXPECT_EQ(m.GetPeqBand(2, 9), (BandRecord{120, 288, 22, 0}));
    EXPECT_EQ(m.GetHighPass(0), (BandRecord{0, 54, 0, 3}));
    EXPECT_EQ(m.GetHighPass(2), (BandRecord{}));
    EXPECT_EQ(m.GetHighPass(5), (BandRecord{0, 0, 0, 10}));
    EXPECT_EQ(m.GetLowPass(5), (BandRecord{0, 71, 0, 10}));
    EXPECT_EQ(m.GetPeqBand(7, 4), (BandRecord{120, 270, 5, 4}));
    EXPECT_EQ(m.GetPeqBand(8, 5), (BandRecord{120, 0, 0, 0}));
    EXPECT_EQ(m.GetBalance(5, 1), 90);
    EXPECT_EQ(m.GetBalance(5, 0), 0);
    EXPECT_EQ(m.GetCompParams(6), (CompParams{7, 49, 499, 220}));
    EXPECT_EQ(m.GetGain(0), 80);
    EXPECT_EQ(m.GetGain(2), 0);
    EXPECT_EQ(m.GetLimit(0), 100);
    EXPECT_EQ(m.GetLimit(2), 100);
    EXPECT_EQ(m.GetLimit(7), 100);
    EXPECT_EQ(m.GetVolPercent(0), 0);
    EXPECT_EQ(m.GetVolPercent(7), 50);
    EXPECT_EQ(m.GetPreGain(0), 100);
    EXPECT_EQ(m.GetPreGain(1), 100);
    EXPECT_EQ(m.GetPolarity(0), 0);
    EXPECT_EQ(m.GetFbt(1), 3);
    EXPECT_EQ(m.GetAutoMute(0), 0);
    EXPECT_EQ(m.GetKeyShift(), 5);
    EXPECT_EQ(m.GetInputSelect(), 0);
    EXPECT_EQ(m.GetAgc(), 0);
    EXPECT_EQ(m.GetHiMode(), 1);
    EXPECT_EQ(m.GetMicEqBypass(), 0);
    EXPECT_EQ(m.GetMicLink(), 1);
    EXPECT_EQ(m.GetWorkingStatus(), 0);
    EXPECT_EQ(m.GetEqBypass(), 0);
    EXPECT_EQ(m.GetEchoDelay(), 200);
    EXPECT_EQ(m.GetEchoGain(), 75);
    EXPECT_EQ(m.GetRvbPreDelay(), 30);
    EXPECT_EQ(m.GetRvbStereo(), 12);
    EXPECT_EQ(m.GetRvbExciter(), 36);
    EXPECT_EQ(m.GetRvbReflect(), 15);
    EXPECT_EQ(m.GetRvbGain(), 16);
    EXPECT_EQ(m.GetRvbTime(), 121);
    EXPECT_EQ(m.GetBbeParams(), (std::array<uint16_t, 5>{10, 57, 14, 242, 0}));
    EXPECT_EQ(m.GetExciterXover(0), (std::array<uint16_t, 5>{3, 88, 1, 259, 0}));
    for (int id : {0, 2, 3, 4, 5, 6, 10, 12, 13}) EXPECT_EQ(m.GetMute(id), 0);
}

// Reads past any field give zero. Word(1567) would need byte 1568, so it reads 0, and SetWord
// there leaves the image unchanged.
TEST(LUnitControlGetters, FieldsThatDoNotExistReadAsZero) {
    LUnitControl m;
    EXPECT_EQ(m.GetPeqBand(9, 0), (BandRecord{}));
    EXPECT_EQ(m.GetPeqBand(0, 34), (BandRecord{}));
    EXPECT_EQ(m.GetPeqBand(-3, 0), (BandRecord{}));
    EXPECT_EQ(m.GetPeqBypass(0, -1), 0);
    EXPECT_EQ(m.GetPeqBypass(11, 0), 0);
    EXPECT_EQ(m.GetLowPass(0), (BandRecord{}));
    EXPECT_EQ(m.GetHighPass(7), (BandRecord{}));
    EXPECT_EQ(m.GetBalance(2, 0), 0);
    EXPECT_EQ(m.GetBalance(3, 4), 0);
    EXPECT_EQ(m.GetCompParams(2), (CompParams{}));
    EXPECT_EQ(m.GetDelay(6), 0);
    EXPECT_EQ(m.GetGain(3), 0);
    EXPECT_EQ(m.GetPreGain(2), 0);
    EXPECT_EQ(m.GetPolarity(7), 0);
    EXPECT_EQ(m.GetMute(7), 0);
    EXPECT_EQ(m.GetMute(99), 0);
    EXPECT_EQ(m.GetAutoMute(4), 0);
    EXPECT_EQ(m.GetFbt(8), 0);
    EXPECT_EQ(m.GetExciterXover(2), (std::array<uint16_t, 5>{}));
    EXPECT_EQ(m.Word(1567), 0);
    EXPECT_EQ(m.Word(-2), 0);
    m.SetWord(1567, 0xFFFF);  // would reach past the image: ignored
    EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
}

// Defaults come from the factory voice records whatever was set or whichever layout is live.
// Reverb band 0's word 780 reads Q 12, type 3.
TEST(LUnitControlGetters, DefaultBandComesFromTheFactoryVoiceRecordsInEveryMode) {
    LUnitControl m;
    m.SetPeqBand(0, 1, {1, 2, 3, 4}, false);
    m.SetHiMode(2);
    m.SetPeqBand(3, 1, {1, 2, 3, 4}, false);
    EXPECT_EQ(m.GetDefaultPeqBand(0, 1), (BandRecord{120, 26, 40, 0}));
    EXPECT_EQ(m.GetDefaultPeqBand(3, 1), (BandRecord{120, 48, 25, 0}));
    EXPECT_EQ(m.GetDefaultPeqBand(8, 0), (BandRecord{120, 101, 12, 3}));
    EXPECT_EQ(m.GetDefaultPeqBand(9, 0), (BandRecord{}));
}

// Changed gain and scene mode are undone by LoadDefaults.
TEST(LUnitControl, LoadDefaultsRestoresTheFactoryImage) {
    LUnitControl m;
    m.SetGain(0, 3);
    m.SetHiMode(0);
    m.LoadDefaults();
    EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
}
