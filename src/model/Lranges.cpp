#include "model/Lranges.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "link/Ldefine.h"
#include "model/Lunitcontrol.h"

namespace {

// A word of a record: its offset in the record and its range.
struct RangedField {
    int Offset;
    uint16_t Min, Max;
};

constexpr uint16_t kOnOff = 1;
constexpr uint16_t kPercent = 100;
constexpr uint16_t kDelayMax = 4800;       // delay steps, 100 ms
constexpr uint16_t kSubCutFreqMax = 140;   // the subwoofer's cut filters stop at 500 Hz
constexpr uint16_t kSubBandFreqMax = 118;  // and its PEQ bands at 300.8 Hz
constexpr uint16_t kPeqTypeMax = 4;        // Peak, Low Shelf, High Shelf, Low Cut, High Cut
constexpr uint16_t kSlopeMax = kSlopeCount - 1;
constexpr uint16_t kRatioMax = static_cast<uint16_t>(RatioTable.size() - 1);
constexpr uint16_t kCrossoverGainMax = 20;
constexpr uint16_t kFbtLevelMax = 6;
constexpr uint16_t kKeyShiftMax = 10;
constexpr uint16_t kInputSelectMax = 4;
constexpr uint16_t kAgcMax = 120;  // the AGC edit runs -120..0 and stores its negation
// The threshold slider stores 0..120, yet the factory image itself holds 220 there and the unit
// takes it; every word up to that stays as it is, so no preset of the program's own is mended.
constexpr uint16_t kCompThresholdMax = 220;

// Words of the microphone records after their band slots.
constexpr RangedField kMicRecordRanges[] = {
    {kInAutoMute, 0, kOnOff},     {kInXoverLowGain, 0, kCrossoverGainMax},
    {kInXoverLowFreq, 55, 96},    {kInXoverHighGain, 0, kCrossoverGainMax},
    {kInXoverHighFreq, 160, 270}, {kInEnhancerOn, 0, kOnOff},
    {kInGain, 0, kPercent},       {kInLimit, 0, kPercent},
    {kInPolarity, 0, kOnOff},     {kInFbt, 0, kFbtLevelMax},
};

// The music record's: no editor sets its polarity or feedback words, which are only carried.
constexpr RangedField kMusicRecordRanges[] = {
    {kInAutoMute, 0, kOnOff},
    {kInXoverLowGain, 0, kCrossoverGainMax},
    {kInXoverLowFreq, 25, 73},
    {kInXoverHighGain, 0, kCrossoverGainMax},
    {kInXoverHighFreq, 208, 288},
    {kInEnhancerOn, 0, 2},  // BBE off, on, auto
    {kInGain, 0, kPercent},
    {kInLimit, 0, kPercent},
    {kWordKeyShift - InputRecordOffset(kChMusic), 0, kKeyShiftMax},
    {kWordInputSelect - InputRecordOffset(kChMusic), 0, kInputSelectMax},
    {kWordPreGain0 - InputRecordOffset(kChMusic), 0, kPercent},
    {kWordPreGain1 - InputRecordOffset(kChMusic), 0, kPercent},
};

// Words of every voice record.
constexpr RangedField kVoiceRecordRanges[] = {
    {kOutBalance, 0, kPercent},     {kOutBalance + 2, 0, kPercent},
    {kOutBalance + 4, 0, kPercent}, {kOutBalance + 6, 0, kPercent},
    {kOutCompRatio, 0, kRatioMax},  {kOutCompAttack, 0, 199},
    {kOutCompRelease, 0, 998},      {kOutCompThreshold, 0, kCompThresholdMax},
    {kOutPolarity, 0, kOnOff},      {kOutDelay1, 0, kDelayMax},
};

constexpr RangedField kDanceRecordRanges[] = {
    {kOutBalance, 0, kPercent},
    {kOutBalance + 2, 0, kPercent},
    {kOutBalance + 4, 0, kPercent},
    {kOutBalance + 6, 0, kPercent},
};

// Effect and global words, by image offset.
constexpr RangedField kImageWordRanges[] = {
    {kWordEchoPreDelay, 0, 250},
    {kWordEchoDelay, 0, 400},
    {kWordEchoDelay2, 0, 400},
    {kWordEchoRepeat, 0, kPercent},
    {kWordEchoRepeat2, 0, kPercent},
    {kWordEchoGain, 0, kPercent},
    {kWordEchoDouble, 0, kPercent},
    {kWordEchoType, 0, kOnOff},
    {kWordEchoStereo, 0, kOnOff},
    {kWordRvbPreDelay, 0, 250},
    {kWordRvbStereo, 0, 50},
    {kWordRvbExciter, 0, 70},
    {kWordRvbReflect, 0, 30},
    {kWordRvbGain, 0, kPercent},
    {kWordRvbTime, 0, 199},
    {kWordRvbPolarity, 0, kOnOff},
    {kWordEffectVolPercent, 0, kPercent},
    {kWordEffectLimit, 0, kPercent},
    {VoiceRecordOffset(kChOut1) + kOutDelay2, 0, kDelayMax},  // Out1 right
    {VoiceRecordOffset(kChOut4) + kOutDelay2, 0, kDelayMax},  // Out4 right
    {kWordAgc, 0, kAgcMax},
    {kWordHiMode, 0, 2},  // auto, voice, dance
    {kWordMicEqBypass, 0, kOnOff},
    {kWordMicLink, 0, kOnOff},
    {kWordMicVolPercent, 0, kPercent},
    {kWordMicLimit, 0, kPercent},
    {kWordWorkingStatus, 0, 2},  // memorize, forget, load U01
};

// The file mend below and the model's mend after a read from the unit both go by this table.
constexpr VolumeAndLimiter kVolumesAndLimiters[] = {
    {kWordMicVolPercent, kWordMicLimit, kChMicA},
    {InputRecordOffset(kChMusic) + kInGain, InputRecordOffset(kChMusic) + kInLimit, kChMusic},
    {kWordEffectVolPercent, kWordEffectLimit, kChEcho},
};

bool HasWords(std::span<const uint8_t> preset, const VolumeAndLimiter& v) {
    return static_cast<size_t>(std::max(v.Volume, v.Limiter) + 1) <= preset.size();
}

uint16_t WordAt(std::span<const uint8_t> preset, int offset) {
    const size_t at = static_cast<size_t>(offset - 1);
    return static_cast<uint16_t>(preset[at] | preset[at + 1] << 8);
}

void AddWords(std::vector<ValueRange>& out, int base, std::span<const RangedField> fields) {
    for (const RangedField& f : fields) out.push_back({base + f.Offset, 2, f.Min, f.Max});
}

void AddPeqBands(std::vector<ValueRange>& out, int base, int count,
                 uint16_t freqMax = kFreqStepMax) {
    for (int b = 0; b < count; ++b) {
        const int at = base + b * kBandRecordSize;
        out.push_back({at, 2, kGainStepMin, kGainStepMax});
        out.push_back({at + 2, 2, kFreqStepMin, freqMax});
        out.push_back({at + 4, 1, kQStepMin, kQStepMax});
        out.push_back({at + 5, 1, 0, kPeqTypeMax});
    }
}

// A cut filter uses only its frequency word and its slope byte.
void AddCut(std::vector<ValueRange>& out, int at, uint16_t freqMax) {
    out.push_back({at + 2, 2, kFreqStepMin, freqMax});
    out.push_back({at + 5, 1, 0, kSlopeMax});
}

void AddOutputBands(std::vector<ValueRange>& out, int ch, int base) {
    AddPeqBands(out, base, PeqBandCount[ch], ch == kChOut3 ? kSubBandFreqMax : kFreqStepMax);
    if (ch != kChOut3) return;
    AddCut(out, base + 6 * kBandRecordSize, kSubCutFreqMax);
    AddCut(out, base + 7 * kBandRecordSize, kSubCutFreqMax);
}

std::vector<ValueRange> BuildRanges() {
    std::vector<ValueRange> out;
    for (int ch = kChMicA; ch <= kChMusic; ++ch) {
        const int base = InputRecordOffset(ch);
        const int n = PeqBandCount[ch];
        AddPeqBands(out, base, n);
        AddCut(out, base + (n + 1) * kBandRecordSize, kFreqStepMax);
        if (ch == kChMusic) {
            AddWords(out, base, kMusicRecordRanges);
        } else {
            AddWords(out, base, kMicRecordRanges);
        }
    }
    for (int ch = kChOut1; ch <= kChOut4; ++ch) {
        AddOutputBands(out, ch, VoiceRecordOffset(ch));
        AddWords(out, VoiceRecordOffset(ch), kVoiceRecordRanges);
        AddOutputBands(out, ch, DanceRecordOffset(ch));
        AddWords(out, DanceRecordOffset(ch), kDanceRecordRanges);
    }
    AddPeqBands(out, kOffEchoEq, PeqBandCount[kChEcho]);
    AddPeqBands(out, kOffReverbEq, PeqBandCount[kChReverb]);
    AddWords(out, 0, kImageWordRanges);
    std::sort(out.begin(), out.end(),
              [](const ValueRange& a, const ValueRange& b) { return a.Offset < b.Offset; });
    return out;
}

}  // namespace

const std::vector<ValueRange>& PresetValueRanges() {
    static const std::vector<ValueRange> ranges = BuildRanges();
    return ranges;
}

std::span<const VolumeAndLimiter> VolumesAndLimiters() { return kVolumesAndLimiters; }

const ValueRange* PresetValueRangeAt(int offset) {
    const auto& all = PresetValueRanges();
    const auto it = std::lower_bound(all.begin(), all.end(), offset,
                                     [](const ValueRange& r, int at) { return r.Offset < at; });
    return it != all.end() && it->Offset == offset ? &*it : nullptr;
}

int ClampPresetImage(std::span<uint8_t> preset) {
    // The volumes as the image holds them, before their ranges are looked at.
    constexpr size_t kPairs = std::size(kVolumesAndLimiters);
    std::array<uint16_t, kPairs> volumes{};
    for (size_t i = 0; i < kPairs; ++i)
        if (HasWords(preset, kVolumesAndLimiters[i]))
            volumes[i] = WordAt(preset, kVolumesAndLimiters[i].Volume);
    int changed = 0;
    for (const ValueRange& r : PresetValueRanges()) {
        const size_t at = static_cast<size_t>(r.Offset - 1);  // the image's byte 0 is not carried
        if (at + r.Width > preset.size()) continue;
        const uint16_t value =
            r.Width == 1 ? preset[at] : static_cast<uint16_t>(preset[at] | preset[at + 1] << 8);
        const uint16_t mended = std::clamp(value, r.Min, r.Max);
        if (mended == value) continue;
        preset[at] = static_cast<uint8_t>(mended);
        if (r.Width == 2) preset[at + 1] = static_cast<uint8_t>(mended >> 8);
        ++changed;
    }
    // Each limiter is within its range now; a volume above it comes down to it. A volume that was
    // past its range as well is one value set back, counted once.
    for (size_t i = 0; i < kPairs; ++i) {
        const VolumeAndLimiter& v = kVolumesAndLimiters[i];
        if (!HasWords(preset, v)) continue;
        const uint16_t limit = WordAt(preset, v.Limiter);
        const uint16_t now = WordAt(preset, v.Volume);
        if (now <= limit) continue;
        const size_t at = static_cast<size_t>(v.Volume - 1);
        preset[at] = static_cast<uint8_t>(limit);
        preset[at + 1] = static_cast<uint8_t>(limit >> 8);
        if (now == volumes[i]) ++changed;
    }
    return changed;
}
