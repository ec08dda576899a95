/*
 * Checks the six effect templates and LUnitControl::ApplyEffectPreset against a copy typed here.
 * Each template is 132 bytes: an echo half then a reverb half of 66 bytes each. Each half holds
 * five 6-byte band records (gain and frequency as little-endian words, then Q and type), a tail of
 * the word 120 and sixteen zero bytes, then nine words. Applying a template copies the 132 bytes
 * to offset 1096 of the parameter image and sends 21 forced commands, in a fixed order, through
 * the host that RecordingHost logs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModelTestHost.h"
#include "model/Leffects.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Band {
    uint16_t Gain, Freq;
    uint8_t Q, Type;
};

// The six templates as the unit's documentation lists them.
struct Template {
    Band Echo[5];
    // 1144 is 1096 plus the 48 bytes of band records and tail; the reverb words start 66 bytes
    // later still.
    uint16_t EchoWords[9];  // 1144..1160
    Band Reverb[5];
    uint16_t ReverbWords[9];  // 1210..1226
};

const Template kTemplates[6] = {
    {{{120, 66, 12, 3}, {120, 80, 0, 0}, {102, 165, 0, 0}, {120, 200, 0, 0}, {120, 270, 5, 4}},
     {8, 200, 200, 60, 60, 75, 50, 0, 0},
     {{120, 101, 12, 3}, {120, 140, 0, 0}, {120, 200, 0, 0}, {120, 245, 0, 0}, {120, 287, 8, 0}},
     {30, 12, 36, 15, 16, 121, 0, 50, 100}},
    {{{120, 66, 12, 3}, {120, 80, 0, 0}, {102, 165, 0, 0}, {120, 200, 0, 0}, {120, 287, 5, 4}},
     {32, 170, 170, 63, 63, 86, 50, 0, 1},
     {{120, 101, 12, 0}, {120, 140, 0, 0}, {120, 200, 0, 0}, {120, 245, 0, 0}, {120, 287, 8, 0}},
     {30, 12, 36, 15, 0, 121, 0, 50, 100}},
    {{{120, 60, 13, 3}, {120, 80, 0, 0}, {100, 165, 0, 0}, {120, 200, 0, 0}, {120, 278, 5, 4}},
     {23, 185, 200, 63, 60, 78, 50, 0, 0},
     {{120, 101, 12, 0}, {120, 140, 0, 0}, {120, 200, 0, 0}, {120, 245, 0, 0}, {120, 287, 8, 0}},
     {30, 12, 36, 15, 0, 121, 0, 50, 100}},
    {{{120, 66, 0, 0}, {120, 112, 0, 0}, {120, 165, 0, 0}, {120, 219, 0, 0}, {120, 270, 5, 0}},
     {8, 200, 200, 60, 60, 0, 50, 0, 0},
     {{120, 74, 11, 3}, {120, 140, 0, 0}, {102, 165, 0, 0}, {120, 245, 0, 0}, {48, 255, 0, 2}},
     {18, 10, 32, 22, 33, 126, 0, 50, 100}},
    {{{120, 66, 12, 3}, {120, 80, 0, 0}, {102, 165, 0, 0}, {120, 200, 0, 0}, {120, 274, 5, 4}},
     {32, 170, 170, 63, 63, 80, 50, 0, 1},
     {{120, 101, 10, 3}, {120, 140, 0, 0}, {120, 200, 0, 0}, {120, 245, 0, 0}, {120, 287, 8, 0}},
     {18, 12, 36, 15, 20, 121, 0, 50, 100}},
    {{{120, 66, 12, 3}, {120, 113, 0, 0}, {88, 165, 8, 0}, {120, 219, 0, 0}, {120, 270, 5, 4}},
     {20, 150, 150, 50, 50, 55, 50, 0, 1},
     {{120, 72, 11, 3}, {120, 140, 0, 0}, {97, 165, 0, 0}, {120, 245, 0, 0}, {48, 255, 0, 2}},
     {18, 10, 34, 20, 45, 122, 0, 45, 100}},
};

// Little-endian: low byte first, so 287 becomes {31, 1}.
Bytes W(uint16_t v) { return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)}; }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Expect {
    uint8_t Code;
    Bytes Payload;
};

// Ten band commands come first: section 7 or 8, the band index, then the band record. Eleven more
// each carry chosen words of the template, some cut to their low byte.
std::vector<Expect> ExpectedSends(const Template& t) {
    std::vector<Expect> out;
    for (uint8_t b = 0; b < 5; ++b)
        out.push_back(
            {0x33,
             Cat({{7, b}, W(t.Echo[b].Gain), W(t.Echo[b].Freq), {t.Echo[b].Q, t.Echo[b].Type}})});
    for (uint8_t b = 0; b < 5; ++b)
        out.push_back({0x33, Cat({{8, b},
                                  W(t.Reverb[b].Gain),
                                  W(t.Reverb[b].Freq),
                                  {t.Reverb[b].Q, t.Reverb[b].Type}})});
    const uint16_t* e = t.EchoWords;
    const uint16_t* r = t.ReverbWords;
    out.push_back({0x62, {7, static_cast<uint8_t>(r[7])}});
    out.push_back({0x37, {7, static_cast<uint8_t>(r[8])}});
    out.push_back({0x4A, {static_cast<uint8_t>(e[7])}});
    out.push_back({0x44, Cat({W(e[2]), W(e[4]), W(e[8])})});
    out.push_back({0x3B, Cat({W(e[0]), W(e[1]), W(e[3]), W(e[5]), W(e[6])})});
    out.push_back({0x60, {static_cast<uint8_t>(r[0])}});
    out.push_back({0x61, {static_cast<uint8_t>(r[5])}});
    out.push_back({0x3C, {static_cast<uint8_t>(r[4])}});
    out.push_back({0x66, {static_cast<uint8_t>(r[2])}});
    out.push_back({0x65, {static_cast<uint8_t>(r[1])}});
    out.push_back({0x67, {static_cast<uint8_t>(r[3])}});
    return out;
}

Bytes BlockOf(const Template& t) {
    Bytes b;
    // Five 6-byte records plus the 2-byte word and 16 zero bytes make 48 bytes for each half's
    // bands.
    const auto eq = [&](const Band(&bands)[5]) {
        for (const Band& x : bands) b = Cat({b, W(x.Gain), W(x.Freq), {x.Q, x.Type}});
        b = Cat({b, W(120), Bytes(4, 0), Bytes(12, 0)});
    };
    eq(t.Echo);
    for (uint16_t v : t.EchoWords) b = Cat({b, W(v)});
    eq(t.Reverb);
    for (uint16_t v : t.ReverbWords) b = Cat({b, W(v)});
    return b;
}

}  // namespace

TEST(EffectPresetTable, SixTemplatesLaidOutLikeTheEffectBlock) {
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const Bytes expected = BlockOf(kTemplates[n]);
        // Each half is 48 bytes of bands plus 18 bytes of words, so two halves make 132.
        ASSERT_EQ(expected.size(), 132u);
        EXPECT_EQ(Bytes(EffectPresetTable[n].begin(), EffectPresetTable[n].end()), expected);
    }
}

// Template 0 equals the factory bytes at offset 1096, which is why applying it to a factory model
// changes nothing.
TEST(EffectPresetTable, TemplateZeroIsTheFactoryEffectBlock) {
    EXPECT_TRUE(std::equal(EffectPresetTable[0].begin(), EffectPresetTable[0].end(),
                           DefaultUnitImage.begin() + 1096));
}

TEST(ApplyEffectPreset, EachTemplateIsStoredAndSentAs21ForcedCommandsInOrder) {
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        RecordingHost host;
        LUnitControl m(&host);
        ASSERT_TRUE(m.ApplyEffectPreset(n));
        Bytes expectedImage(DefaultUnitImage.begin(), DefaultUnitImage.end());
        const Bytes block = BlockOf(kTemplates[n]);
        std::copy(block.begin(), block.end(), expectedImage.begin() + 1096);
        EXPECT_TRUE(
            std::equal(m.ParameterImage.begin(), m.ParameterImage.end(), expectedImage.begin()));
        const std::vector<Expect> expected = ExpectedSends(kTemplates[n]);
        ASSERT_EQ(expected.size(), 21u);
        ASSERT_EQ(host.Sent.size(), 21u);
        for (size_t i = 0; i < 21; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(host.Sent[i].Frame, ExpectedFrame(1, expected[i].Code, expected[i].Payload));
            // Every one of the 21 sends must carry Force 1.
            EXPECT_EQ(host.Sent[i].Force, 1);
        }
    }
}

TEST(ApplyEffectPreset, TemplateZeroOnTheFactoryModelChangesNothing) {
    LUnitControl m;
    ASSERT_TRUE(m.ApplyEffectPreset(0));
    EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
}

TEST(ApplyEffectPreset, TemplateThreeSendsEchoGainZero) {
    RecordingHost host;
    LUnitControl m(&host);
    m.ApplyEffectPreset(3);
    EXPECT_EQ(m.GetEchoGain(), 0);
    ASSERT_EQ(host.Sent.size(), 21u);
    // Index 14 follows the ten band commands and four word commands. Its payload is template 3's
    // echo words 0, 1, 3, 5 and 6, little-endian.
    EXPECT_EQ(host.Sent[14].Code, 0x3B);
    EXPECT_EQ(host.Sent[14].Payload, (Bytes{8, 0, 200, 0, 60, 0, 0, 0, 50, 0}));
}

TEST(ApplyEffectPreset, SentEvenWhileSendingIsSuppressed) {
    RecordingHost host;
    // Even with the host suppressing sends, all 21 forced commands still arrive.
    host.Suppressed = true;
    LUnitControl m(&host);
    m.ApplyEffectPreset(5);
    EXPECT_EQ(host.Sent.size(), 21u);
}

TEST(ApplyEffectPreset, BypassedEchoBandStaysBypassedWhileTheUnitGetsItUnflattened) {
    RecordingHost host;
    LUnitControl m(&host);
    // The last argument true bypasses the band; GetPeqBypass still reads 1 after the template
    // overwrites the band's values.
    m.SetPeqBand(7, 2, {60, 150, 3, 1}, true);
    host.Sent.clear();
    m.ApplyEffectPreset(5);
    EXPECT_EQ(m.GetPeqBypass(7, 2), 1);
    EXPECT_EQ(m.GetPeqBand(7, 2), (BandRecord{88, 165, 8, 0}));
    // Sent[2] is the third echo band command, carrying template 5's record for band 2.
    EXPECT_EQ(host.Sent[2].Payload, (Bytes{7, 2, 88, 0, 165, 0, 8, 0}));
}

TEST(ApplyEffectPreset, UnknownTemplateIsRefused) {
    // An index outside 0..5 returns false and leaves both the image and the send log untouched.
    for (int n : {-1, 6, 100}) {
        RecordingHost host;
        LUnitControl m(&host);
        EXPECT_FALSE(m.ApplyEffectPreset(n));
        EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
        EXPECT_TRUE(host.Sent.empty());
    }
}
