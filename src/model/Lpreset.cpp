// Preset images: packing the live model and loading a preset back into it, replaying every
// parameter to the unit.

#include <algorithm>

#include "link/Ldefine.h"
#include "model/Lemit.h"
#include "model/Lunitcontrol.h"

namespace {

// Position of image byte `offset` inside a packed preset.
constexpr size_t PackedPos(int offset) { return kPresetMagicSize + offset - 1; }

void Flatten(std::vector<uint8_t>& packed, int bandOffset) {
    const size_t p = PackedPos(bandOffset);
    packed[p] = 120;  // gain step 120 = 0 dB
    packed[p + 1] = 0;
    packed[p + 5] = 0;  // Peak
}

EchoRecord EchoFromImage(const LUnitControl& m) {
    return EchoRecord{m.Word(kWordEchoPreDelay), m.Word(kWordEchoDelay),   m.Word(kWordEchoDelay2),
                      m.Word(kWordEchoRepeat),   m.Word(kWordEchoRepeat2), m.Word(kWordEchoGain),
                      m.Word(kWordEchoDouble),   m.Word(kWordEchoType),    m.Word(kWordEchoStereo)};
}

}  // namespace

std::vector<uint8_t> LUnitControl::PackPreset() const {
    std::vector<uint8_t> packed(kPackedPresetSize);
    std::copy(kPresetMagic.begin(), kPresetMagic.end(), packed.begin());
    std::copy_n(ParameterImage.begin() + 1, kPresetImageSize, packed.begin() + kPresetMagicSize);

    // The voice records always take BandBypass and the dance records DanceBandBypass, whichever
    // layout is live.
    for (int ch = kChMicA; ch <= kChOut4; ++ch) {
        for (int b = 0; b < SlotCount(ch); ++b) {
            if (BandBypass[ch][b]) Flatten(packed, BandOffset(ch, b, true));
            if (ch >= kChOut1 && DanceBandBypass[ch - kChOut1][b])
                Flatten(packed, BandOffset(ch, b, false));
        }
    }
    for (int ch = kChEcho; ch <= kChReverb; ++ch)
        for (int b = 0; b < kEffectSlots; ++b)
            if (EffectBandBypass[ch - kChEcho][b]) Flatten(packed, BandOffset(ch, b, true));

    // A preset never carries all mute. Only the copy is cleared: the unit stays muted after a
    // save, so the window must keep showing it muted.
    packed[PackedPos(kWordMuteMask)] &= static_cast<uint8_t>(~1u);
    return packed;
}

bool LUnitControl::UnpackPreset(std::span<const uint8_t> preset) {
    // A short image would leave a half-loaded model and a muted unit: refuse it whole.
    if (preset.size() < kPresetLoadSize) return false;

    // Bytes are stored in the image as the cursor passes them, so every command is built from
    // what the model holds at that moment.
    size_t cursor = 0;
    const auto take = [&](size_t n) {
        const int offset = static_cast<int>(cursor) + 1;
        std::copy_n(preset.begin() + cursor, n, ParameterImage.begin() + offset);
        cursor += n;
        return offset;
    };
    const auto low = [this](int offset) { return static_cast<uint32_t>(ParameterImage[offset]); };
    const auto peqs = [&](int ch, int base, int count) {
        for (int b = 0; b < count; ++b) {
            const BandRecord r = ReadBand(base + b * kBandRecordSize);
            EmitAlways<CM_MCS_PEQ>(1, static_cast<uint32_t>(ch), static_cast<uint32_t>(b),
                                   PeqBandRecord{r.Gain, r.Freq, r.Q, r.Type});
        }
    };
    // Cut filters send the frequency word and the slope byte of their slot.
    const auto highPass = [&](int ch, int slot) {
        EmitAlways<CM_MCS_HIGH_PASS>(1, static_cast<uint32_t>(ch), Word(slot + 2), low(slot + 5));
    };
    const auto lowPass = [&](int ch, int slot) {
        EmitAlways<CM_MCS_LOW_PASS>(1, static_cast<uint32_t>(ch), Word(slot + 2), low(slot + 5));
    };
    const auto sceneMode = [&](uint32_t mode) { EmitAlways<CM_MCS_CMD>(1, kCmdSceneMode, mode); };
    const auto balances = [&](int ch) {
        for (int s = 0; s < 4; ++s)
            EmitAlways<CM_MCS_BAL>(1, static_cast<uint32_t>(ch), static_cast<uint32_t>(s),
                                   low(take(2)));
    };
    const auto outputFilters = [&](int ch, int base) {
        if (ch != kChOut3) return;
        highPass(ch, base + 6 * kBandRecordSize);
        lowPass(ch, base + 7 * kBandRecordSize);
    };

    ClearPeqBypass();
    SetMute(kMuteAll, true);
    take(kPresetNameSize);
    EmitAlways<CM_MCS_PRESETNAME>(
        1, std::span<const uint8_t>(ParameterImage).subspan(kOffName, CM_MCS_PRESETNAME::kLength));

    for (int ch = kChMicA; ch <= kChMusic; ++ch) {
        const uint32_t c = static_cast<uint32_t>(ch);
        const bool mic = ch != kChMusic;
        const int n = PeqBandCount[ch];
        const int base = take(kInputSlots * kBandRecordSize);
        peqs(ch, base, n);
        highPass(ch, base + (n + 1) * kBandRecordSize);
        EmitAlways<CM_MCS_AUTO_MUTE>(1, c, low(take(2)));
        const int x = take(10);  // crossover low gain/frequency, high gain/frequency, switch
        EmitAlways<CM_MCS_BBE_XOVER>(1, c, low(x), Word(x + 2), mic ? 2u : 4u);
        EmitAlways<CM_MCS_BBE_XOVER>(1, c, low(x + 4), Word(x + 6), mic ? 3u : 1u);
        if (mic) {
            EmitAlways<CM_MCS_MIC_EXCITER>(1, c, low(x + 8));
        } else {
            EmitAlways<CM_MCS_BBE>(1, low(x + 8));
        }
        EmitAlways<CM_MCS_GAIN>(1, c, static_cast<uint32_t>(Word(take(2))));
        EmitAlways<CM_MCS_LIMIT>(1, c, low(take(2)));
        const int polarity = take(2);
        if (mic) EmitAlways<CM_MCS_POLARITY>(1, c, Word(polarity) != 0);
        const int fbt = take(2);
        if (mic) EmitAlways<CM_MCS_FBT>(1, c, low(fbt));
        const int tail = take(8);  // key shift, input select, two pre-gains
        if (!mic) {
            // The key shift travels with the rest of the preset, as it does in the unit's own
            // stored presets: left out, the window would show the file's key shift while the
            // unit kept its old one.
            EmitAlways<CM_MCS_KEYSHIFT>(1, low(tail));
            EmitAlways<CM_MCS_IN_SEL>(1, low(tail + 2));
            EmitAlways<CM_MCS_PRE_GAIN>(1, 0u, static_cast<uint32_t>(Word(tail + 4)));
            EmitAlways<CM_MCS_PRE_GAIN>(1, 1u, static_cast<uint32_t>(Word(tail + 6)));
        }
    }

    // The unit takes the voice records while in voice mode and the dance records in dance mode.
    SetWord(kWordHiMode, 1);
    sceneMode(1);
    for (int ch = kChOut1; ch <= kChOut4; ++ch) {
        const uint32_t c = static_cast<uint32_t>(ch);
        const int base = take(kOutputSlots * kBandRecordSize);
        peqs(ch, base, PeqBandCount[ch]);
        outputFilters(ch, base);
        balances(ch);
        const int comp = take(8);
        EmitAlways<CM_MCS_COMP>(
            1, c, CompRecord{Word(comp), Word(comp + 2), Word(comp + 4), Word(comp + 6)});
        take(2);  // reserved level word: carried, never sent
        EmitAlways<CM_MCS_POLARITY>(1, c, Word(take(2)) != 0);
        const int delays = take(4);
        const uint32_t first = Word(delays), second = Word(delays + 2);
        if (ch == kChOut1) {
            EmitAlways<CM_MCS_DELAY>(1, 9u, first);
            EmitAlways<CM_MCS_DELAY>(1, 10u, second);
        } else if (ch == kChOut4) {
            EmitAlways<CM_MCS_DELAY>(1, 11u, first);
            EmitAlways<CM_MCS_DELAY>(1, 12u, second);
        } else {
            EmitAlways<CM_MCS_DELAY>(1, c, first);
        }
        const int agc = take(2);
        if (ch == kChOut3) EmitAlways<CM_MCS_AGC>(1, low(agc));
    }

    peqs(kChEcho, take(kEffectSlots * kBandRecordSize), PeqBandCount[kChEcho]);
    take(18);
    const EchoRecord echo = EchoFromImage(*this);
    EmitAlways<CM_MCS_ECHO2>(1, echo);
    EmitAlways<CM_MCS_ECHO>(1, echo);
    EmitAlways<CM_MCS_CMD>(1, kCmdEchoType, low(kWordEchoType));
    peqs(kChReverb, take(kEffectSlots * kBandRecordSize), PeqBandCount[kChReverb]);
    take(14);
    EmitAlways<CM_MCS_RVB_PREDLY>(1, low(kWordRvbPreDelay));
    EmitAlways<CM_MCS_RVB_TIME>(1, low(kWordRvbTime));
    EmitAlways<CM_MCS_RVB>(1, low(kWordRvbGain));
    EmitAlways<CM_MCS_RVB_EXCITER>(1, low(kWordRvbExciter));
    EmitAlways<CM_MCS_POLARITY>(1, static_cast<uint32_t>(kChReverb), Word(kWordRvbPolarity) != 0);
    EmitAlways<CM_MCS_RVB_STEREO>(1, low(kWordRvbStereo));
    EmitAlways<CM_MCS_RVB_REFLECT>(1, low(kWordRvbReflect));
    EmitAlways<CM_MCS_VOL_PERCENT>(1, static_cast<uint32_t>(kChEcho), low(take(2)));
    EmitAlways<CM_MCS_LIMIT>(1, static_cast<uint32_t>(kChEcho), low(take(2)));

    SetWord(kWordHiMode, 2);
    sceneMode(2);
    for (int ch = kChOut1; ch <= kChOut4; ++ch) {
        const int base = take(kOutputSlots * kBandRecordSize);
        peqs(ch, base, PeqBandCount[ch]);
        outputFilters(ch, base);
        balances(ch);
    }

    const uint16_t mask = Word(take(2));
    EmitAlways<CM_MCS_MUTE>(1, static_cast<uint32_t>(kMuteAll), mask & 1u);
    // These go out as the masked bit itself (0x08 .. 0x80), as the unit has always heard them.
    constexpr struct {
        uint32_t id, bit;
    } kMaskedMutes[] = {{3, 0x08}, {4, 0x10}, {5, 0x20}, {6, 0x40}, {10, 0x80}};
    for (const auto& m : kMaskedMutes) EmitAlways<CM_MCS_MUTE>(1, m.id, mask & m.bit);
    EmitAlways<CM_MCS_MUTE>(1, 12u, (mask & 0x100u) ? 1u : 0u);
    sceneMode(low(take(2)));
    EmitAlways<CM_MCS_CMD>(1, kCmdMicEqBypass, low(take(2)));
    EmitAlways<CM_MCS_CMD>(1, kCmdMicLink, Word(take(2)) != 0 ? 4u : 3u);
    EmitAlways<CM_MCS_VOL_PERCENT>(1, 0u, low(take(2)));
    EmitAlways<CM_MCS_LIMIT>(1, 0u, low(take(2)));
    SetMute(kMuteAll, false);
    return true;
}
