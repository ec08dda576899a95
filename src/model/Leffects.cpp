/*
 * Loads one of the built-in effect templates into the parameter image and then sends every value
 * it covers to the unit. Each value goes out through EmitAlways with force 1, so it is sent even
 * while the window is refilling its controls, and it is never merged with a waiting frame.
 */
#include "model/Leffects.h"

#include <algorithm>

#include "model/Lemit.h"

bool LUnitControl::ApplyEffectPreset(int n) {
    // An index outside 0..5 leaves the image untouched and sends nothing.
    if (n < 0 || n >= kEffectPresetCount) return false;
    const EffectBlock& t = EffectPresetTable[n];
    std::copy(t.begin(), t.end(), ParameterImage.begin() + kOffEffectBlock);

    // The unit gets the template's bands as they are; bypass flags of the effect EQs are the
    // window's business and stay as they were.
    for (int ch : {kChEcho, kChReverb}) {
        const int base = ch == kChEcho ? kOffEchoEq : kOffReverbEq;
        // Only the five real bands of each effect EQ are sent; the spare slot and the two empty
        // slots stay in the image.
        for (int b = 0; b < 5; ++b) {
            const BandRecord r = ReadBand(base + b * kBandRecordSize);
            EmitAlways<CM_MCS_PEQ>(1, static_cast<uint32_t>(ch), static_cast<uint32_t>(b),
                                   PeqBandRecord{r.Gain, r.Freq, r.Q, r.Type});
        }
    }
    // Only the byte at index w is read, which is the low byte of that little-endian word.
    const auto low = [this](int w) { return static_cast<uint32_t>(ParameterImage[w]); };
    EmitAlways<CM_MCS_VOL_PERCENT>(1, static_cast<uint32_t>(kChEcho), low(kWordEffectVolPercent));
    EmitAlways<CM_MCS_LIMIT>(1, static_cast<uint32_t>(kChEcho), low(kWordEffectLimit));
    EmitAlways<CM_MCS_CMD>(1, kCmdEchoType, low(kWordEchoType));
    const EchoRecord echo{Word(kWordEchoPreDelay), Word(kWordEchoDelay),   Word(kWordEchoDelay2),
                          Word(kWordEchoRepeat),   Word(kWordEchoRepeat2), Word(kWordEchoGain),
                          Word(kWordEchoDouble),   Word(kWordEchoType),    Word(kWordEchoStereo)};
    EmitAlways<CM_MCS_ECHO2>(1, echo);
    EmitAlways<CM_MCS_ECHO>(1, echo);
    EmitAlways<CM_MCS_RVB_PREDLY>(1, low(kWordRvbPreDelay));
    EmitAlways<CM_MCS_RVB_TIME>(1, low(kWordRvbTime));
    EmitAlways<CM_MCS_RVB>(1, low(kWordRvbGain));
    EmitAlways<CM_MCS_RVB_EXCITER>(1, low(kWordRvbExciter));
    EmitAlways<CM_MCS_RVB_STEREO>(1, low(kWordRvbStereo));
    EmitAlways<CM_MCS_RVB_REFLECT>(1, low(kWordRvbReflect));
    return true;
}
