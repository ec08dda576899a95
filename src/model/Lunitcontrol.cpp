/*
 * Setters and getters over ParameterImage, the byte image of every unit parameter, with band
 * bypass flags kept in three tables outside it. A setter writes its value into the image word that
 * holds it, if there is one, and then emits the matching command; the first Emit argument is 0 for
 * ordinary edits and 1 for forced ones. Words are two bytes, little-endian, and go through Word
 * and SetWord, which turn a negative offset into a read of 0 or a dropped write. Output channels
 * have a voice record and a dance record, and band, balance and filter edits go to whichever one
 * VoiceLive() selects.
 */
#include "model/Lunitcontrol.h"

#include <algorithm>
#include <utility>

#include "link/Lcmd.h"
#include "model/Lemit.h"
#include "model/Lranges.h"

namespace {

// DelayId to image word; ids without a word store nothing.
int DelayWord(int delayId) {
    // The trailing numbers are the resulting image offsets. Ids that are not listed get -1, so
    // SetDelay on such an id only emits its command, and GetDelay returns 0 for it.
    switch (delayId) {
        case 9:
            return VoiceRecordOffset(kChOut1) + kOutDelay1;  // 796
        case 10:
            return VoiceRecordOffset(kChOut1) + kOutDelay2;  // 798
        case 4:
            return VoiceRecordOffset(kChOut2) + kOutDelay1;  // 894
        case 5:
            return VoiceRecordOffset(kChOut3) + kOutDelay1;  // 992
        case 11:
            return VoiceRecordOffset(kChOut4) + kOutDelay1;  // 1090
        case 12:
            return VoiceRecordOffset(kChOut4) + kOutDelay2;  // 1092
        default:
            return -1;
    }
}

// MuteId to its bit of the mute mask, -1 for ids without one.
int MuteBit(int muteId) {
    // Id 13 maps to bit 0, the bit PackPreset clears in its copy. As an example, id 10 maps to bit
    // 7, mask value 0x80. An unlisted id gets -1: SetMute still emits for it, and GetMute returns
    // 0 for it.
    switch (muteId) {
        case 13:
            return 0;
        case 0:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 4;
        case 5:
            return 5;
        case 6:
            return 6;
        case 10:
            return 7;
        case 12:
            return 8;
        default:
            return -1;
    }
}

// These are range tests, so every channel constant lying between the two ends counts as a member.
bool IsInput(int ch) { return ch >= kChMicA && ch <= kChMusic; }
bool IsMic(int ch) { return ch == kChMicA || ch == kChMicB; }
bool IsOutput(int ch) { return ch >= kChOut1 && ch <= kChOut4; }

PeqBandRecord ToCmd(const BandRecord& r) { return PeqBandRecord{r.Gain, r.Freq, r.Q, r.Type}; }

}  // namespace

// ResetToDefaults rebuilds the object through this constructor, so the host pointer is the only
// thing that survives a reset.
LUnitControl::LUnitControl(IUnitHost* host) : FHost(host) { LoadDefaults(); }

void LUnitControl::LoadDefaults() { ParameterImage = DefaultUnitImage; }

uint16_t LUnitControl::Word(int offset) const {
    // The second byte must also lie inside the image, so the last byte can never start a word. The
    // -1 offsets returned by the lookups read as 0 here.
    if (offset < 0 || offset + 1 >= static_cast<int>(kParameterImageSize)) return 0;
    return static_cast<uint16_t>(ParameterImage[offset] | (ParameterImage[offset + 1] << 8));
}

void LUnitControl::SetWord(int offset, uint16_t value) {
    // The same bounds as Word apply: an offset of -1 or one past the end is ignored, so callers
    // can pass an unchecked lookup result.
    if (offset < 0 || offset + 1 >= static_cast<int>(kParameterImageSize)) return;
    ParameterImage[offset] = static_cast<uint8_t>(value & 0xFF);
    ParameterImage[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// ---- band slots and bypass flags ----

int LUnitControl::SlotCount(int ch) {
    // A result of 0 marks a channel with no band slots, and the band setters use it as their
    // channel check.
    if (IsInput(ch)) return kInputSlots;
    if (IsOutput(ch)) return kOutputSlots;
    if (ch == kChEcho || ch == kChReverb) return kEffectSlots;
    return 0;
}

int LUnitControl::BandOffset(int ch, int band, bool voice) {
    // A band outside the channel's slots gives -1, and ReadBand, WriteBand and SetWord all treat
    // that as no band. Otherwise the result is base + band × kBandRecordSize; band 2, for example,
    // starts two records past the base.
    if (band < 0 || band >= SlotCount(ch)) return -1;
    int base;
    if (IsInput(ch)) {
        base = InputRecordOffset(ch);
    } else if (IsOutput(ch)) {
        // The voice flag matters only for outputs; inputs and effects have a single record each.
        base = voice ? VoiceRecordOffset(ch) : DanceRecordOffset(ch);
    } else {
        base = ch == kChEcho ? kOffEchoEq : kOffReverbEq;
    }
    return base + band * kBandRecordSize;
}

BandRecord LUnitControl::ReadBand(int offset) const {
    // A band record is the gain word at +0, the frequency word at +2, the Q byte at +4 and the
    // type byte at +5.
    if (offset < 0) return {};
    return BandRecord{Word(offset), Word(offset + 2), ParameterImage[offset + 4],
                      ParameterImage[offset + 5]};
}

void LUnitControl::WriteBand(int offset, const BandRecord& rec) {
    if (offset < 0) return;
    SetWord(offset, rec.Gain);
    SetWord(offset + 2, rec.Freq);
    ParameterImage[offset + 4] = rec.Q;
    ParameterImage[offset + 5] = rec.Type;
}

const uint8_t* LUnitControl::BypassFlag(int ch, int band, bool voice) const {
    // For a channel with no slots, SlotCount gives 0, so any band fails this test. That keeps the
    // final effect branch from indexing with a non-effect channel. Inputs and voice outputs share
    // BandBypass, indexed by the channel itself; dance outputs index from kChOut1.
    if (band < 0 || band >= SlotCount(ch)) return nullptr;
    if (IsInput(ch) || (IsOutput(ch) && voice)) return &BandBypass[ch][band];
    if (IsOutput(ch)) return &DanceBandBypass[ch - kChOut1][band];
    return &EffectBandBypass[ch - kChEcho][band];
}

uint8_t* LUnitControl::BypassFlag(int ch, int band, bool voice) {
    // The index logic lives only in the const overload. The cast back is applied to a pointer into
    // this non-const object.
    return const_cast<uint8_t*>(std::as_const(*this).BypassFlag(ch, band, voice));
}

void LUnitControl::ClearPeqBypass() {
    // UnpackPreset calls this first, so a loaded preset starts with no band bypassed in either
    // layout.
    for (auto& row : BandBypass) row.fill(0);
    for (auto& row : EffectBandBypass) row.fill(0);
    for (auto& row : DanceBandBypass) row.fill(0);
}

// The low-cut slot: mics 21, music 11, outputs 6; -1 where a channel has none.
int LUnitControl::LowCutSlot(int ch) const {
    // These slot numbers are where StoreHighPass writes and GetHighPass reads in the live record.
    if (IsMic(ch)) return 21;
    if (ch == kChMusic) return 11;
    if (IsOutput(ch)) return 6;
    return -1;
}

// ---- sending ----

// ---- band setters ----

void LUnitControl::StorePeqBand(int ch, int band, const BandRecord& rec, bool bypass) {
    // The band and its bypass flag both go to the layout that is live, so a voice edit made in
    // dance mode is not possible through this path.
    const bool voice = VoiceLive();
    WriteBand(BandOffset(ch, band, voice), rec);
    if (uint8_t* flag = BypassFlag(ch, band, voice)) *flag = bypass ? 1 : 0;
}

void LUnitControl::SendPeqBand(int ch, int band, const BandRecord& rec, bool bypass, int force) {
    // The image keeps a bypassed band's real gain and type so that clearing the bypass brings
    // them back; only the unit hears the flat band.
    BandRecord sent = rec;
    // Gain step 120 with type 0 is the 0 dB Peak band that PackPreset also writes for bypassed
    // bands.
    if (bypass) {
        sent.Gain = 120;
        sent.Type = 0;
    }
    Emit<CM_MCS_PEQ>(force, static_cast<uint32_t>(ch), static_cast<uint32_t>(band), ToCmd(sent));
}

void LUnitControl::SetPeqBand(int ch, int band, const BandRecord& rec, bool bypass) {
    // Validity is tested with voice set to true. The layout does not change which bands exist,
    // only where they are stored.
    if (BandOffset(ch, band, true) < 0) return;
    StorePeqBand(ch, band, rec, bypass);
    SendPeqBand(ch, band, rec, bypass, 0);
}

void LUnitControl::SetPeqBandForced(int ch, int band, const BandRecord& rec, bool bypass) {
    if (BandOffset(ch, band, true) < 0) return;
    StorePeqBand(ch, band, rec, bypass);
    // The only difference from SetPeqBand is the 1 passed to Emit.
    SendPeqBand(ch, band, rec, bypass, 1);
}

void LUnitControl::StoreHighPass(int ch, const BandRecord& rec) {
    const int slot = LowCutSlot(ch);
    // Echo and reverb have slots but no low-cut slot. For them nothing is stored, and SetHighPass
    // only emits.
    if (slot >= 0) WriteBand(BandOffset(ch, slot, VoiceLive()), rec);
}

void LUnitControl::SetHighPass(int ch, const BandRecord& rec) {
    if (SlotCount(ch) == 0) return;
    StoreHighPass(ch, rec);
    // rec.Type travels as the filter's slope, matching the slope byte that UnpackPreset sends from
    // the slot.
    Emit<CM_MCS_HIGH_PASS>(0, static_cast<uint32_t>(ch), rec.Freq, rec.Type);
}

void LUnitControl::SetHighPassForced(int ch, const BandRecord& rec) {
    if (SlotCount(ch) == 0) return;
    StoreHighPass(ch, rec);
    Emit<CM_MCS_HIGH_PASS>(1, static_cast<uint32_t>(ch), rec.Freq, rec.Type);
}

void LUnitControl::SetLowPass(int ch, const BandRecord& rec) {
    if (SlotCount(ch) == 0) return;
    // Only outputs keep a low-pass slot, slot 7 of the live record; for other channels the command
    // goes out without being stored.
    if (IsOutput(ch)) WriteBand(BandOffset(ch, 7, VoiceLive()), rec);
    Emit<CM_MCS_LOW_PASS>(0, static_cast<uint32_t>(ch), rec.Freq, rec.Type);
}

// ---- word setters ----

void LUnitControl::SetGain(int ch, uint16_t value) {
    // Only inputs have a gain word in the image; for other channels the gain is emitted but not
    // kept.
    if (IsInput(ch)) SetWord(InputRecordOffset(ch) + kInGain, value);
    Emit<CM_MCS_GAIN>(0, static_cast<uint32_t>(ch), value);
}

void LUnitControl::SetLimit(int ch, uint8_t value) {
    // The mic limiter the editors set is the global word; mic A's record word is only carried.
    if (ch == kChMicA) {
        // Every channel from kChOut1 upward shares the one effect limit word, and GetLimit mirrors
        // this mapping.
        SetWord(kWordMicLimit, value);
    } else if (ch == kChMicB || ch == kChMusic) {
        SetWord(InputRecordOffset(ch) + kInLimit, value);
    } else if (ch >= kChOut1) {
        SetWord(kWordEffectLimit, value);
    }
    Emit<CM_MCS_LIMIT>(0, static_cast<uint32_t>(ch), value);
}

void LUnitControl::SetVolPercent(int which, uint16_t value) {
    // A which of 0 selects the mic volume word; every other value selects the effect volume word.
    SetWord(which == 0 ? kWordMicVolPercent : kWordEffectVolPercent, value);
    Emit<CM_MCS_VOL_PERCENT>(0, static_cast<uint32_t>(which), value);
}

int LUnitControl::BringVolumesAndLimitersIntoRange() {
    // Changes go through the setters, so the unit hears them as well. Only a limiter above its
    // range maximum is lowered, and a volume is only ever lowered. As an example, a limiter at 130
    // with a maximum of 100 becomes 100; a volume of 110 then drops to 100, and the method returns
    // 2.
    int changed = 0;
    for (const VolumeAndLimiter& v : VolumesAndLimiters()) {
        // The limiter first, so a volume above it comes down to the limiter as it ends.
        uint16_t limit = Word(v.Limiter);
        if (const ValueRange* r = PresetValueRangeAt(v.Limiter); r && limit > r->Max) {
            limit = r->Max;
            SetLimit(v.Channel, static_cast<uint8_t>(limit));
            ++changed;
        }
        if (Word(v.Volume) <= limit) continue;
        // The music volume is its input's gain; the others are total volumes.
        if (v.Channel == kChMusic)
            SetGain(v.Channel, limit);
        else
            SetVolPercent(v.Channel, limit);
        ++changed;
    }
    return changed;
}

void LUnitControl::SetPreGain(int index, uint16_t value) {
    // Only indexes 0 and 1 have words; any other index is emitted without being stored.
    if (index == 0) SetWord(kWordPreGain0, value);
    if (index == 1) SetWord(kWordPreGain1, value);
    Emit<CM_MCS_PRE_GAIN>(0, static_cast<uint32_t>(index), value);
}

void LUnitControl::SetBalance(int ch, int source, uint16_t value) {
    if (IsOutput(ch) && source >= 0 && source < 4) {
        // There are four sources, one word each, in the live record's balance block.
        const int base = VoiceLive() ? VoiceRecordOffset(ch) : DanceRecordOffset(ch);
        SetWord(base + kOutBalance + 2 * source, value);
    }
    Emit<CM_MCS_BAL>(0, static_cast<uint32_t>(ch), static_cast<uint32_t>(source), value);
}

void LUnitControl::SetDelay(int delayId, uint16_t value) {
    // An id with no word gives -1 here, so the write is dropped and only the command goes out.
    SetWord(DelayWord(delayId), value);
    Emit<CM_MCS_DELAY>(0, static_cast<uint32_t>(delayId), value);
}

void LUnitControl::SetCompParams(int ch, const CompParams& comp) {
    if (IsOutput(ch)) {
        // Compressor words exist only in the voice record, and GetCompParams reads from there. An
        // edit made in dance mode therefore still lands in the voice record.
        const int base = VoiceRecordOffset(ch);
        SetWord(base + kOutCompRatio, comp.Ratio);
        SetWord(base + kOutCompAttack, comp.Attack);
        SetWord(base + kOutCompRelease, comp.Release);
        SetWord(base + kOutCompThreshold, comp.Threshold);
    }
    Emit<CM_MCS_COMP>(0, static_cast<uint32_t>(ch),
                      CompRecord{comp.Ratio, comp.Attack, comp.Release, comp.Threshold});
}

void LUnitControl::SetPolarity(int ch, uint8_t value) {
    if (IsInput(ch)) SetWord(InputRecordOffset(ch) + kInPolarity, value);
    if (IsOutput(ch)) SetWord(VoiceRecordOffset(ch) + kOutPolarity, value);
    if (ch == kChReverb) SetWord(kWordRvbPolarity, value);
    // The echo has no polarity word: its command goes out but nothing is kept.
    Emit<CM_MCS_POLARITY>(0, static_cast<uint32_t>(ch), value != 0);
}

void LUnitControl::SetAutoMute(int ch, uint16_t value) {
    if (IsInput(ch)) SetWord(InputRecordOffset(ch) + kInAutoMute, value);
    Emit<CM_MCS_AUTO_MUTE>(0, static_cast<uint32_t>(ch), value);
}

void LUnitControl::SetFbt(int ch, uint8_t value) {
    if (IsInput(ch)) SetWord(InputRecordOffset(ch) + kInFbt, value);
    Emit<CM_MCS_FBT>(0, static_cast<uint32_t>(ch), value);
}

void LUnitControl::SetMicExciter(int ch, uint16_t value) {
    // Only the microphones store the exciter switch; the music record's enhancer word is left
    // unchanged.
    if (IsMic(ch)) SetWord(InputRecordOffset(ch) + kInEnhancerOn, value);
    Emit<CM_MCS_MIC_EXCITER>(0, static_cast<uint32_t>(ch), value);
}

void LUnitControl::SetBbeMode(uint16_t value) {
    SetWord(kWordBbeMode, value);
    // Unlike the other word setters, this one always emits with 1.
    Emit<CM_MCS_BBE>(1, value);
}

void LUnitControl::SetKeyShift(uint16_t value) {
    SetWord(kWordKeyShift, value);
    Emit<CM_MCS_KEYSHIFT>(0, value);
}

void LUnitControl::SetInputSelect(uint16_t value) {
    SetWord(kWordInputSelect, value);
    Emit<CM_MCS_IN_SEL>(0, value);
}

void LUnitControl::SetAgc(uint16_t value) {
    SetWord(kWordAgc, value);
    Emit<CM_MCS_AGC>(0, value);
}

void LUnitControl::SetRvbPreDelay(uint16_t value) {
    SetWord(kWordRvbPreDelay, value);
    Emit<CM_MCS_RVB_PREDLY>(0, value);
}

void LUnitControl::SetRvbStereo(uint16_t value) {
    SetWord(kWordRvbStereo, value);
    Emit<CM_MCS_RVB_STEREO>(0, value);
}

void LUnitControl::SetRvbExciter(uint16_t value) {
    SetWord(kWordRvbExciter, value);
    Emit<CM_MCS_RVB_EXCITER>(0, value);
}

void LUnitControl::SetRvbReflect(uint16_t value) {
    SetWord(kWordRvbReflect, value);
    Emit<CM_MCS_RVB_REFLECT>(0, value);
}

void LUnitControl::SetRvbGain(uint16_t value) {
    SetWord(kWordRvbGain, value);
    Emit<CM_MCS_RVB>(0, value);
}

void LUnitControl::SetRvbTime(uint16_t value) {
    SetWord(kWordRvbTime, value);
    Emit<CM_MCS_RVB_TIME>(0, value);
}

void LUnitControl::SetHiMode(uint16_t value) {
    SetWord(kWordHiMode, value);
    Emit<CM_MCS_CMD>(0, kCmdSceneMode, value);
}

void LUnitControl::SetMicEqBypass(uint16_t value) {
    SetWord(kWordMicEqBypass, value);
    Emit<CM_MCS_CMD>(0, kCmdMicEqBypass, value);
}

void LUnitControl::SetMicLink(int mode) {
    // Mode 0 sets the link and copies A over B. Mode 1 sets it and copies B over A. Mode 2 clears
    // the link but still copies A over B. Any other mode only emits. Each copy moves the whole
    // record, band slots included.
    const int micA = InputRecordOffset(kChMicA), micB = InputRecordOffset(kChMicB);
    const auto copy = [this](int from, int to) {
        std::copy_n(ParameterImage.begin() + from, kInputRecordSize, ParameterImage.begin() + to);
    };
    switch (mode) {
        case 0:
            SetWord(kWordMicLink, 1);
            copy(micA, micB);
            break;
        case 1:
            SetWord(kWordMicLink, 1);
            copy(micB, micA);
            break;
        case 2:
            SetWord(kWordMicLink, 0);
            copy(micA, micB);
            break;
        default:
            break;
    }
    Emit<CM_MCS_CMD>(1, kCmdMicLink, static_cast<uint32_t>(mode));
}

void LUnitControl::SetMute(int muteId, bool on) {
    const int bit = MuteBit(muteId);
    if (bit >= 0) {
        // This is a read-modify-write of the mask. As an example, id 10 turned on with mask 0x0001
        // sets bit 7, giving 0x0081.
        uint16_t mask = Word(kWordMuteMask);
        mask = on ? static_cast<uint16_t>(mask | (1u << bit))
                  : static_cast<uint16_t>(mask & ~(1u << bit));
        SetWord(kWordMuteMask, mask);
    }
    Emit<CM_MCS_MUTE>(0, static_cast<uint32_t>(muteId), on ? 1u : 0u);
}

// ---- store-only ----

void LUnitControl::StoreExciterXover(int ch, int8_t gain, uint16_t freq, bool high) {
    if (!IsMic(ch)) return;
    const int base = InputRecordOffset(ch);
    // The signed gain is stored in two's complement, so a gain of -3 is stored as 0xFFFD.
    SetWord(base + (high ? kInXoverHighGain : kInXoverLowGain), static_cast<uint16_t>(gain));
    SetWord(base + (high ? kInXoverHighFreq : kInXoverLowFreq), freq);
}

void LUnitControl::StoreBbeXover(int8_t gain, uint16_t freq, bool high) {
    // The low gain sits at +0, the low frequency at +2, the high gain at +4 and the high frequency
    // at +6. GetBbeParams also returns a fifth word at +8, which this method does not write.
    SetWord(high ? kWordBbeLowGain + 4 : kWordBbeLowGain, static_cast<uint16_t>(gain));
    SetWord(high ? kWordBbeLowGain + 6 : kWordBbeLowGain + 2, freq);
}

void LUnitControl::SetPresetName(std::string_view name) {
    // The name is padded with spaces to kPresetNameSize, and a longer name is cut. No terminator
    // is written into the image.
    for (size_t i = 0; i < kPresetNameSize; ++i)
        ParameterImage[kOffName + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : ' ';
}

void LUnitControl::SetSlotUsed(int n) {
    // An n outside the table is ignored, and a slot is only ever marked used here, never cleared.
    if (n >= 0 && n < static_cast<int>(kSlotStatusCount)) SlotStatus[n] = 1;
}

// ---- getters ----

BandRecord LUnitControl::GetPeqBand(int ch, int band) const {
    // Reads follow the live layout, just as StorePeqBand does for writes.
    return ReadBand(BandOffset(ch, band, VoiceLive()));
}

BandRecord LUnitControl::GetHighPass(int ch) const {
    const int slot = LowCutSlot(ch);
    return slot < 0 ? BandRecord{} : ReadBand(BandOffset(ch, slot, VoiceLive()));
}

BandRecord LUnitControl::GetLowPass(int ch) const {
    return IsOutput(ch) ? ReadBand(BandOffset(ch, 7, VoiceLive())) : BandRecord{};
}

uint8_t LUnitControl::GetPeqBypass(int ch, int band) const {
    const uint8_t* flag = BypassFlag(ch, band, VoiceLive());
    return flag ? *flag : 0;
}

BandRecord LUnitControl::GetDefaultPeqBand(int ch, int band) const {
    // This always reads the voice record of DefaultUnitImage, so an output's dance bands get the
    // voice defaults.
    const int off = BandOffset(ch, band, true);
    if (off < 0) return {};
    const auto w = [](int o) {
        return static_cast<uint16_t>(DefaultUnitImage[o] | (DefaultUnitImage[o + 1] << 8));
    };
    return BandRecord{w(off), w(off + 2), DefaultUnitImage[off + 4], DefaultUnitImage[off + 5]};
}

uint16_t LUnitControl::GetBalance(int ch, int source) const {
    if (!IsOutput(ch) || source < 0 || source >= 4) return 0;
    const int base = VoiceLive() ? VoiceRecordOffset(ch) : DanceRecordOffset(ch);
    return Word(base + kOutBalance + 2 * source);
}

CompParams LUnitControl::GetCompParams(int ch) const {
    if (!IsOutput(ch)) return {};
    const int base = VoiceRecordOffset(ch);
    return CompParams{Word(base + kOutCompRatio), Word(base + kOutCompAttack),
                      Word(base + kOutCompRelease), Word(base + kOutCompThreshold)};
}

uint16_t LUnitControl::GetDelay(int delayId) const { return Word(DelayWord(delayId)); }

uint16_t LUnitControl::GetGain(int ch) const {
    return IsInput(ch) ? Word(InputRecordOffset(ch) + kInGain) : 0;
}

uint8_t LUnitControl::GetLimit(int ch) const {
    if (ch == kChMicA) return static_cast<uint8_t>(Word(kWordMicLimit));
    if (ch == kChMicB || ch == kChMusic)
        return static_cast<uint8_t>(Word(InputRecordOffset(ch) + kInLimit));
    if (ch >= kChOut1) return static_cast<uint8_t>(Word(kWordEffectLimit));
    return 0;
}

uint16_t LUnitControl::GetVolPercent(int which) const {
    return Word(which == 0 ? kWordMicVolPercent : kWordEffectVolPercent);
}

uint16_t LUnitControl::GetPreGain(int index) const {
    if (index == 0) return Word(kWordPreGain0);
    if (index == 1) return Word(kWordPreGain1);
    return 0;
}

uint8_t LUnitControl::GetPolarity(int ch) const {
    // Echo and every unknown channel keep -1, which Word reads as 0, so their polarity is 0.
    int off = -1;
    if (IsInput(ch)) off = InputRecordOffset(ch) + kInPolarity;
    if (IsOutput(ch)) off = VoiceRecordOffset(ch) + kOutPolarity;
    if (ch == kChReverb) off = kWordRvbPolarity;
    return Word(off) != 0 ? 1 : 0;
}

uint8_t LUnitControl::GetMute(int muteId) const {
    const int bit = MuteBit(muteId);
    return bit < 0 ? 0 : static_cast<uint8_t>((Word(kWordMuteMask) >> bit) & 1);
}

uint16_t LUnitControl::GetAutoMute(int ch) const {
    return IsInput(ch) ? Word(InputRecordOffset(ch) + kInAutoMute) : 0;
}

uint8_t LUnitControl::GetFbt(int ch) const {
    return IsInput(ch) ? static_cast<uint8_t>(Word(InputRecordOffset(ch) + kInFbt)) : 0;
}

std::array<uint16_t, 5> LUnitControl::GetBbeParams() const {
    std::array<uint16_t, 5> out{};
    for (int i = 0; i < 5; ++i) out[i] = Word(kWordBbeLowGain + 2 * i);
    return out;
}

std::array<uint16_t, 5> LUnitControl::GetExciterXover(int ch) const {
    std::array<uint16_t, 5> out{};
    if (!IsMic(ch)) return out;
    // The five words start at the low gain: low gain, low frequency, high gain, high frequency,
    // and then the switch word that UnpackPreset reads at x + 8.
    for (int i = 0; i < 5; ++i) out[i] = Word(InputRecordOffset(ch) + kInXoverLowGain + 2 * i);
    return out;
}

std::string LUnitControl::GetPresetName() const {
    // The result is always kPresetNameSize characters, padding and any zero bytes included.
    return std::string(reinterpret_cast<const char*>(&ParameterImage[kOffName]), kPresetNameSize);
}

uint8_t LUnitControl::IsSlotUsed(int k) const {
    // An index outside the status table reads as 0, meaning not used.
    return k >= 0 && k < static_cast<int>(kSlotStatusCount) ? SlotStatus[k] : 0;
}
