// The factory image and the effect templates, built at compile time from the values the unit
// ships with.

#include "model/Leffects.h"
#include "model/Lunitcontrol.h"

namespace {

// One EQ band as it is laid out in the image: gain and freq as little-endian words, then q and
// type as single bytes, six bytes in all.
struct Band {
    uint16_t gain, freq;
    uint8_t q, type;
};

// The values of one effect template, in the order BuildEffect lays them out.
struct EffectValues {
    Band echoEq[5];
    uint16_t echoWords[9];  // 1144..1160
    Band reverbEq[5];
    uint16_t reverbWords[9];  // 1210..1226
};

constexpr EffectValues kEffects[kEffectPresetCount] = {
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

template <size_t N>
constexpr void PutWord(std::array<uint8_t, N>& a, int off, uint16_t v) {
    // Low byte first: 499 (0x1F3) is stored as 0xF3, then 0x01.
    a[off] = static_cast<uint8_t>(v & 0xFF);
    a[off + 1] = static_cast<uint8_t>(v >> 8);
}

template <size_t N>
constexpr void PutBand(std::array<uint8_t, N>& a, int off, Band b) {
    PutWord(a, off, b.gain);
    PutWord(a, off + 2, b.freq);
    a[off + 4] = b.q;
    a[off + 5] = b.type;
}

// Each EQ: five bands, the spare slot (0 dB), two empty slots.
template <size_t N>
constexpr void PutEffectEq(std::array<uint8_t, N>& a, int off, const Band (&bands)[5]) {
    for (int b = 0; b < 5; ++b) PutBand(a, off + b * kBandRecordSize, bands[b]);
    // The spare slot carries gain 120 and frequency 0; the two slots after it stay zero because
    // the block starts zeroed.
    PutBand(a, off + 5 * kBandRecordSize, {120, 0, 0, 0});
}

// With six-byte bands, the eight echo EQ slots fill bytes 0..47 and the nine echo words 48..65;
// the reverb EQ follows at 66..113 and its words at 114..131, giving the 132 bytes of image range
// 1096..1227.
constexpr EffectBlock BuildEffect(const EffectValues& v) {
    EffectBlock e{};
    PutEffectEq(e, 0, v.echoEq);
    for (int w = 0; w < 9; ++w) PutWord(e, 48 + 2 * w, v.echoWords[w]);
    PutEffectEq(e, 66, v.reverbEq);
    for (int w = 0; w < 9; ++w) PutWord(e, 114 + 2 * w, v.reverbWords[w]);
    return e;
}

constexpr std::array<EffectBlock, kEffectPresetCount> BuildEffects() {
    std::array<EffectBlock, kEffectPresetCount> t{};
    for (int n = 0; n < kEffectPresetCount; ++n) t[n] = BuildEffect(kEffects[n]);
    return t;
}

constexpr uint16_t kMicFreqs[20] = {18,  26,  48,  61,  70,  85,  100, 118, 130, 140,
                                    155, 170, 185, 200, 218, 230, 248, 260, 270, 282};
constexpr uint16_t kMicWords[14] = {0, 3, 88, 1, 259, 0, 80, 100, 0, 3, 0, 0, 0, 0};
constexpr uint16_t kMusicFreqs[10] = {20, 50, 80, 110, 140, 170, 206, 236, 266, 288};
constexpr uint16_t kMusicWords[14] = {0, 10, 57, 14, 242, 0, 0, 100, 0, 0, 5, 0, 100, 100};

struct OutputDefaults {
    int bands;
    uint8_t q;
    uint16_t freqs[9];
    uint16_t balances[4];
};
constexpr OutputDefaults kOutputs[4] = {
    {9, 25, {11, 48, 88, 130, 170, 200, 230, 260, 290}, {90, 90, 90, 90}},
    {6, 25, {19, 71, 118, 170, 230, 290}, {90, 90, 90, 90}},
    {5, 40, {12, 24, 37, 49, 61}, {0, 90, 0, 0}},
    {6, 25, {19, 71, 118, 170, 230, 290}, {90, 90, 90, 90}},
};

// Band slots and balances of an output, the same in both layouts.
constexpr void PutOutputBands(ParameterImageBytes& a, int base, int ch) {
    // The entry is picked by ch - 3, so the table must stay in the same order as the output
    // channels.
    const OutputDefaults& o = kOutputs[ch - 3];
    for (int b = 0; b < o.bands; ++b)
        PutBand(a, base + b * kBandRecordSize, {120, o.freqs[b], o.q, 0});
    // The spare slot goes right after the last real band: slot 6 for a six-band output, slot 9 for
    // the nine-band one.
    PutBand(a, base + o.bands * kBandRecordSize, {120, 0, 0, 0});
    if (ch == kChOut3) {
        // The two cut filters occupy slots 6 and 7, after the five bands and the spare slot of
        // this output's entry.
        PutBand(a, base + 6 * kBandRecordSize, {0, 0, 0, 10});   // low cut
        PutBand(a, base + 7 * kBandRecordSize, {0, 71, 0, 10});  // high cut
    }
    for (int s = 0; s < 4; ++s) PutWord(a, base + kOutBalance + 2 * s, o.balances[s]);
}

constexpr ParameterImageBytes BuildDefaultImage() {
    ParameterImageBytes a{};
    const char name[] = "KTV1   ";
    // Exactly seven characters are copied, so the string's terminating zero never reaches the
    // image.
    for (int i = 0; i < 7; ++i) a[kOffName + i] = static_cast<uint8_t>(name[i]);

    for (int ch = kChMicA; ch <= kChMicB; ++ch) {
        const int base = InputRecordOffset(ch);
        for (int b = 0; b < 20; ++b)
            PutBand(a, base + b * kBandRecordSize, {120, kMicFreqs[b], 40, 0});
        PutBand(a, base + 20 * kBandRecordSize, {120, 0, 0, 0});
        // Slot 21 follows the spare slot 20; it has gain 0, frequency 54 and type 3.
        PutBand(a, base + 21 * kBandRecordSize, {0, 54, 0, 3});
        // Fourteen words, 28 bytes, starting at kInAutoMute within the input record.
        for (int w = 0; w < 14; ++w) PutWord(a, base + kInAutoMute + 2 * w, kMicWords[w]);
    }
    {
        const int base = InputRecordOffset(kChMusic);
        for (int b = 0; b < 10; ++b)
            PutBand(a, base + b * kBandRecordSize, {120, kMusicFreqs[b], 22, 0});
        PutBand(a, base + 10 * kBandRecordSize, {120, 0, 0, 0});
        for (int w = 0; w < 14; ++w) PutWord(a, base + kInAutoMute + 2 * w, kMusicWords[w]);
    }
    for (int ch = kChOut1; ch <= kChOut4; ++ch) {
        const int voice = VoiceRecordOffset(ch);
        // Each output gets the same band layout in its voice record and its dance record; only the
        // voice record also receives the compressor settings and level.
        PutOutputBands(a, voice, ch);
        PutWord(a, voice + kOutCompRatio, 7);
        PutWord(a, voice + kOutCompAttack, 49);
        PutWord(a, voice + kOutCompRelease, 499);
        PutWord(a, voice + kOutCompThreshold, 220);
        PutWord(a, voice + kOutLevel, 90);
        PutOutputBands(a, DanceRecordOffset(ch), ch);
    }
    // The image's effect block is built from template 0, so the factory image and template 0 stay
    // equal.
    const EffectBlock effect = BuildEffect(kEffects[0]);
    for (size_t i = 0; i < kEffectBlockSize; ++i) a[kOffEffectBlock + i] = effect[i];

    PutWord(a, kWordHiMode, 1);
    PutWord(a, kWordMicLink, 1);
    PutWord(a, kWordMicLimit, 100);
    return a;
}

}  // namespace

// constinit requires both tables to be filled at compile time, so code running during static
// initialisation in other files can read them already filled.
constinit const ParameterImageBytes DefaultUnitImage = BuildDefaultImage();
constinit const std::array<EffectBlock, kEffectPresetCount> EffectPresetTable = BuildEffects();
