#pragma once
// The editor's model of the one connected unit: the 1568-byte parameter image in the unit's own
// byte order, the in-memory tables beside it, and the setters that store a value and send it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/IUnitHost.h"

// Sizes of the image and of everything that carries a part of it.
constexpr size_t kParameterImageSize = 1568;
constexpr size_t kPresetImageSize = 1565;  // image bytes 1..1565
constexpr size_t kPresetLoadSize = 1559;   // image bytes 1..1559 are loaded from a preset
constexpr size_t kPresetMagicSize = 16;
constexpr size_t kPackedPresetSize = kPresetMagicSize + kPresetImageSize;  // 1581
constexpr size_t kSlotImageSize = 1566;       // marker byte and a preset image
constexpr size_t kUnitFileRecordSize = 1572;  // preset number, slot image, five zero bytes
constexpr size_t kSlotImageCount = 18;        // record 0 collects blocks, 1..17 stored presets
constexpr size_t kUnitInfoSize = 19;
constexpr size_t kSlotStatusCount = 16;
constexpr size_t kUnitAddressCount = 254;
constexpr size_t kEffectBlockSize = 132;  // image bytes 1096..1227
constexpr size_t kPresetNameSize = 7;

// Heads every packed preset and every preset and unit file; no terminator.
inline constexpr std::string_view kPresetMagic = "*QEXORV350V011**";

// Channel numbers shared by the image, the setters and the commands.
constexpr int kChMicA = 0, kChMicB = 1, kChMusic = 2, kChOut1 = 3, kChOut2 = 4, kChOut3 = 5,
              kChOut4 = 6, kChEcho = 7, kChReverb = 8;
constexpr int kChannelCount = 9;

// Offsets of the image (decimal byte offsets; every word is little-endian).
constexpr int kOffName = 1;
constexpr int kInputRecordSize = 232;
constexpr int kVoiceRecordSize = 98;
constexpr int kDanceRecordSize = 80;
constexpr int kBandRecordSize = 6;
constexpr int kInputSlots = 34, kOutputSlots = 12, kEffectSlots = 8;
constexpr int InputRecordOffset(int ch) { return 8 + ch * kInputRecordSize; }
constexpr int VoiceRecordOffset(int ch) { return 704 + (ch - 3) * kVoiceRecordSize; }
constexpr int DanceRecordOffset(int ch) { return 1228 + (ch - 3) * kDanceRecordSize; }
constexpr int kOffEchoEq = 1096, kOffReverbEq = 1162;
constexpr int kOffEffectBlock = 1096;
// Words of an input record.
constexpr int kInAutoMute = 204, kInXoverLowGain = 206, kInXoverLowFreq = 208,
              kInXoverHighGain = 210, kInXoverHighFreq = 212, kInEnhancerOn = 214, kInGain = 216,
              kInLimit = 218, kInPolarity = 220, kInFbt = 222, kInWord224 = 224;
// Words of a voice output record (the dance record has only bands and balances).
constexpr int kOutBalance = 72, kOutCompRatio = 80, kOutCompAttack = 82, kOutCompRelease = 84,
              kOutCompThreshold = 86, kOutLevel = 88, kOutPolarity = 90, kOutDelay1 = 92,
              kOutDelay2 = 94, kOutAgc = 96;
// Words of the music record, the effect section and the globals.
constexpr int kWordBbeLowGain = 678, kWordBbeMode = 686, kWordKeyShift = 696,
              kWordInputSelect = 698, kWordPreGain0 = 700, kWordPreGain1 = 702, kWordAgc = 996;
constexpr int kWordEchoPreDelay = 1144, kWordEchoDelay = 1146, kWordEchoDelay2 = 1148,
              kWordEchoRepeat = 1150, kWordEchoRepeat2 = 1152, kWordEchoGain = 1154,
              kWordEchoDouble = 1156, kWordEchoType = 1158, kWordEchoStereo = 1160;
constexpr int kWordRvbPreDelay = 1210, kWordRvbStereo = 1212, kWordRvbExciter = 1214,
              kWordRvbReflect = 1216, kWordRvbGain = 1218, kWordRvbTime = 1220,
              kWordRvbPolarity = 1222, kWordEffectVolPercent = 1224, kWordEffectLimit = 1226;
constexpr int kWordMuteMask = 1548, kWordHiMode = 1550, kWordMicEqBypass = 1552,
              kWordMicLink = 1554, kWordMicVolPercent = 1556, kWordMicLimit = 1558,
              kWordWorkingStatus = 1560, kWordEqBypass = 1566;

// Mute id of the all-mute button (bit 0 of the mute mask).
constexpr int kMuteAll = 13;

// One band slot: gain step (120 = 0 dB), frequency step, Q step and type (PEQ type, or the slope
// index of a cut filter).
struct BandRecord {
    uint16_t Gain = 0;
    uint16_t Freq = 0;
    uint8_t Q = 0;
    uint8_t Type = 0;
    bool operator==(const BandRecord&) const = default;
};

// The four compressor words of an output, in image order.
struct CompParams {
    uint16_t Ratio = 0;
    uint16_t Attack = 0;
    uint16_t Release = 0;
    uint16_t Threshold = 0;
    bool operator==(const CompParams&) const = default;
};

using ParameterImageBytes = std::array<uint8_t, kParameterImageSize>;
using UnitFileRecord = std::array<uint8_t, kUnitFileRecordSize>;

// The factory image every new model starts from.
extern const ParameterImageBytes DefaultUnitImage;

class LUnitControl {
  public:
    explicit LUnitControl(IUnitHost* host = nullptr);

    void SetHost(IUnitHost* host) { FHost = host; }
    void LoadDefaults();

    // The image and the in-memory members, in the unit's layout.
    ParameterImageBytes ParameterImage{};
    std::array<uint8_t, kSlotStatusCount> SlotStatus{};
    std::array<uint8_t, kUnitInfoSize> UnitInfo{};
    std::array<UnitFileRecord, kSlotImageCount> SlotImages{};
    std::array<uint8_t, kUnitAddressCount> UnitAddresses{};
    std::array<std::array<uint8_t, kInputSlots>, 7> BandBypass{};
    std::array<std::array<uint8_t, kEffectSlots>, 2> EffectBandBypass{};
    std::array<std::array<uint8_t, kInputSlots>, 4> DanceBandBypass{};

    // Sending setters: store, then send unless the host suppresses sending. A channel or band
    // that names no slot is refused: nothing is stored and nothing is sent.
    void SetPeqBand(int ch, int band, const BandRecord& rec, bool bypass);
    void SetPeqBandForced(int ch, int band, const BandRecord& rec, bool bypass);
    void SetHighPass(int ch, const BandRecord& rec);
    void SetHighPassForced(int ch, const BandRecord& rec);
    void SetLowPass(int ch, const BandRecord& rec);
    // The rest store where the channel or id has a field and always send.
    void SetGain(int ch, uint16_t value);
    void SetLimit(int ch, uint8_t value);
    void SetVolPercent(int which, uint16_t value);
    void SetPreGain(int index, uint16_t value);
    void SetBalance(int ch, int source, uint16_t value);
    void SetDelay(int delayId, uint16_t value);
    void SetCompParams(int ch, const CompParams& comp);
    void SetPolarity(int ch, uint8_t value);
    void SetAutoMute(int ch, uint16_t value);
    void SetFbt(int ch, uint8_t value);
    void SetMicExciter(int ch, uint16_t value);
    void SetBbeMode(uint16_t value);
    void SetKeyShift(uint16_t value);
    void SetInputSelect(uint16_t value);
    void SetAgc(uint16_t value);
    void SetRvbPreDelay(uint16_t value);
    void SetRvbStereo(uint16_t value);
    void SetRvbExciter(uint16_t value);
    void SetRvbReflect(uint16_t value);
    void SetRvbGain(uint16_t value);
    void SetRvbTime(uint16_t value);
    void SetHiMode(uint16_t value);
    void SetMicEqBypass(uint16_t value);
    void SetMicLink(int mode);
    void SetMute(int muteId, bool on);
    // Brings each limiter past the top of its controls (the microphones', the music's, the
    // effect's) to that top, then each volume that lies above its limiter down to the limiter,
    // through their setters, so one command goes for each value changed (unless sending is
    // suppressed). Returns how many there were. A read from the unit may bring values that the
    // window's sliders and limiter steps cannot keep; the model and the unit then hold what the
    // window shows and steps from.
    int BringVolumesAndLimitersIntoRange();

    // Store-only operations; the caller sends what it needs.
    void StoreExciterXover(int ch, int8_t gain, uint16_t freq, bool high);
    void StoreBbeXover(int8_t gain, uint16_t freq, bool high);
    void StoreEchoPreDelay(uint16_t v) { SetWord(kWordEchoPreDelay, v); }
    void StoreEchoDelay(uint16_t v) { SetWord(kWordEchoDelay, v); }
    void StoreEchoDelay2(uint16_t v) { SetWord(kWordEchoDelay2, v); }
    void StoreEchoRepeat(uint16_t v) { SetWord(kWordEchoRepeat, v); }
    void StoreEchoRepeat2(uint16_t v) { SetWord(kWordEchoRepeat2, v); }
    void StoreEchoGain(uint16_t v) { SetWord(kWordEchoGain, v); }
    void StoreEchoDouble(uint16_t v) { SetWord(kWordEchoDouble, v); }
    void StoreEchoType(uint16_t v) { SetWord(kWordEchoType, v); }
    void StoreEchoStereo(uint16_t v) { SetWord(kWordEchoStereo, v); }
    void StoreWorkingStatus(uint16_t v) { SetWord(kWordWorkingStatus, v); }
    void StoreEqBypassMask(uint16_t v) { SetWord(kWordEqBypass, v); }
    // Seven code-page bytes; a shorter name is padded with blanks, a longer one cut.
    void SetPresetName(std::string_view name);
    void SetSlotUsed(int n);

    // Getters; a channel, band, id or index without a field reads as zero.
    BandRecord GetPeqBand(int ch, int band) const;
    BandRecord GetHighPass(int ch) const;
    BandRecord GetLowPass(int ch) const;
    uint8_t GetPeqBypass(int ch, int band) const;
    BandRecord GetDefaultPeqBand(int ch, int band) const;
    uint16_t GetBalance(int ch, int source) const;
    CompParams GetCompParams(int ch) const;
    uint16_t GetDelay(int delayId) const;
    uint16_t GetGain(int ch) const;
    uint8_t GetLimit(int ch) const;
    uint16_t GetVolPercent(int which) const;
    uint16_t GetPreGain(int index) const;
    uint8_t GetPolarity(int ch) const;
    uint8_t GetMute(int muteId) const;
    uint16_t GetAutoMute(int ch) const;
    uint8_t GetFbt(int ch) const;
    uint16_t GetKeyShift() const { return Word(kWordKeyShift); }
    uint16_t GetInputSelect() const { return Word(kWordInputSelect); }
    uint16_t GetAgc() const { return Word(kWordAgc); }
    uint16_t GetHiMode() const { return Word(kWordHiMode); }
    uint16_t GetMicEqBypass() const { return Word(kWordMicEqBypass); }
    uint16_t GetMicLink() const { return Word(kWordMicLink); }
    uint16_t GetWorkingStatus() const { return Word(kWordWorkingStatus); }
    uint16_t GetEqBypass() const { return Word(kWordEqBypass); }
    uint16_t GetEchoPreDelay() const { return Word(kWordEchoPreDelay); }
    uint16_t GetEchoDelay() const { return Word(kWordEchoDelay); }
    uint16_t GetEchoDelay2() const { return Word(kWordEchoDelay2); }
    uint16_t GetEchoRepeat() const { return Word(kWordEchoRepeat); }
    uint16_t GetEchoRepeat2() const { return Word(kWordEchoRepeat2); }
    uint16_t GetEchoGain() const { return Word(kWordEchoGain); }
    uint16_t GetEchoDouble() const { return Word(kWordEchoDouble); }
    uint16_t GetEchoType() const { return Word(kWordEchoType); }
    uint16_t GetEchoStereo() const { return Word(kWordEchoStereo); }
    uint16_t GetRvbPreDelay() const { return Word(kWordRvbPreDelay); }
    uint16_t GetRvbStereo() const { return Word(kWordRvbStereo); }
    uint16_t GetRvbExciter() const { return Word(kWordRvbExciter); }
    uint16_t GetRvbReflect() const { return Word(kWordRvbReflect); }
    uint16_t GetRvbGain() const { return Word(kWordRvbGain); }
    uint16_t GetRvbTime() const { return Word(kWordRvbTime); }
    // Words 678..686: low gain, low frequency, high gain, high frequency, BBE mode.
    std::array<uint16_t, 5> GetBbeParams() const;
    // Words +206..+214 of a mic record.
    std::array<uint16_t, 5> GetExciterXover(int ch) const;
    // The seven name bytes (code page, not terminated in the image).
    std::string GetPresetName() const;
    uint8_t IsSlotUsed(int k) const;

    // Every bypass flag of the three tables back to 0.
    void ClearPeqBypass();

    // Transfers (Ltransfer.cpp). A parameter block: byte 0 the block index b, then up to 50
    // data bytes for buffer bytes 50 x b ... of record 0, never past its 1566-byte slot image. The
    // block with index 31 decodes the buffer into image bytes 1..1565. Returns the block index,
    // -1 for an empty block or an index above 31 (nothing stored).
    int LoadParamBlock(std::span<const uint8_t> payload);
    // The same collection for a stored preset; after the last block the collected slot image
    // goes to record `preset` (1..17) behind the preset number, the record's five tail bytes
    // zero. Block indices above 31 are ignored (-1), as by LoadParamBlock.
    int LoadSlotBlock(int preset, std::span<const uint8_t> payload);
    // The seven name bytes of a preset-name reply (bytes 1..7), each zero byte a blank.
    static std::string PresetRowName(std::span<const uint8_t> payload);
    // Slot k is used when payload byte k is 255; missing bytes count as unused.
    void SetSlotStatus(std::span<const uint8_t> payload);
    // The unit information block; bytes past the payload's end stay 0.
    void SetUnitInfo(std::span<const uint8_t> payload);
    // Back to a model fresh from its constructor: factory image, no slots, no addresses.
    void ResetToDefaults();

    // The packed preset: the magic and image bytes 1..1565, bypassed bands flattened and the
    // all-mute bit clear in the copy. The model itself is not changed.
    std::vector<uint8_t> PackPreset() const;
    // Loads image bytes 1..1559 from a preset image (without the magic) and replays every
    // parameter to the unit, 221 commands. A sequence shorter than 1559 bytes is refused before
    // anything is stored or sent (false).
    bool UnpackPreset(std::span<const uint8_t> preset);

    // Copies effect template n (0..5) over the effect block and sends the effect section.
    // Any other n is refused (false).
    bool ApplyEffectPreset(int n);

    // Writes the unit file: magic, unit information, 17 records each followed by CR LF. The
    // extension of the last path component becomes ".unt". False when the file could not be
    // written; an old file of that name is then left as it was.
    bool SaveUnitFile(const std::string& path) const;
    // The bytes SaveUnitFile writes.
    std::vector<uint8_t> BuildUnitFile() const;
    // Packs the model and writes it as a preset file (extension ".prs").
    bool SavePresetFile(const std::string& path) const;
    // Reads a preset file; when it is accepted, switches all mute on and loads it (as the File
    // menu does). Returns the error text key, or an empty string on success.
    std::string LoadPresetFile(const std::string& path);
    // The load of an accepted preset file's body: all mute on, then the preset.
    void LoadPresetBody(std::span<const uint8_t> body);

    uint16_t Word(int offset) const;
    void SetWord(int offset, uint16_t value);

  private:
    // Image offset of a band slot, or -1 when the channel has no such slot. Outputs use the
    // layout given by `voice`.
    static int BandOffset(int ch, int band, bool voice);
    static int SlotCount(int ch);
    bool VoiceLive() const { return Word(kWordHiMode) == 1; }
    BandRecord ReadBand(int offset) const;
    void WriteBand(int offset, const BandRecord& rec);
    uint8_t* BypassFlag(int ch, int band, bool voice);
    const uint8_t* BypassFlag(int ch, int band, bool voice) const;
    int LowCutSlot(int ch) const;
    // Writes a block's data into record 0, clamped to the slot image; false when ignored.
    bool StoreBlock(std::span<const uint8_t> payload);

    void StorePeqBand(int ch, int band, const BandRecord& rec, bool bypass);
    void SendPeqBand(int ch, int band, const BandRecord& rec, bool bypass, int force);
    void StoreHighPass(int ch, const BandRecord& rec);

    // Builds a command to the device address and hands it to the host: Emit only while sending
    // is allowed (the setters), EmitAlways whatever the host says (bulk sends).
    template <class Cmd, class... Args>
    void Emit(int force, const Args&... args);
    template <class Cmd, class... Args>
    void EmitAlways(int force, const Args&... args);
    uint8_t Address() { return FHost ? FHost->GetDeviceAddress() : 0; }

    IUnitHost* FHost = nullptr;
};
