// The fill's property table and its persistence: INI sections, the stream form and the
// clipboard.

#include <array>
#include <optional>

#include "controls/gdiplus/GDIPFill.h"
#include "platform/core/IniFiles.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/FormLoader.h"

// ---- Property table -------------------------------------------------------------------------

namespace {

// Name tables for the Enum properties below: each entry pairs an enumerator's identifier text with
// its value, and one table may serve several properties.
const TEnumNames kGradientTypes = {{"gtSolid", gtSolid},
                                   {"gtRadial", gtRadial},
                                   {"gtVertical", gtVertical},
                                   {"gtHorizontal", gtHorizontal},
                                   {"gtForwardDiagonal", gtForwardDiagonal},
                                   {"gtBackwardDiagonal", gtBackwardDiagonal},
                                   {"gtAngle", gtAngle},
                                   {"gtHatch", gtHatch},
                                   {"gtPath", gtPath},
                                   {"gtTexture", gtTexture},
                                   {"gtNone", gtNone}};
// Shared by PicturePosition and BackGroundPicturePosition, whose setters accept ordinals 0 through
// ppCustom.
const TEnumNames kPositions = {{"ppTopLeft", ppTopLeft},
                               {"ppTopCenter", ppTopCenter},
                               {"ppTopRight", ppTopRight},
                               {"ppBottomLeft", ppBottomLeft},
                               {"ppBottomCenter", ppBottomCenter},
                               {"ppBottomRight", ppBottomRight},
                               {"ppTiled", ppTiled},
                               {"ppStretched", ppStretched},
                               {"ppCenterLeft", ppCenterLeft},
                               {"ppCenterCenter", ppCenterCenter},
                               {"ppCenterRight", ppCenterRight},
                               {"ppCustom", ppCustom}};
// RoundingType's setter accepts ordinals 0 through rtRight.
const TEnumNames kRoundings = {{"rtNone", rtNone}, {"rtTop", rtTop},   {"rtBottom", rtBottom},
                               {"rtBoth", rtBoth}, {"rtLeft", rtLeft}, {"rtRight", rtRight}};
const TEnumNames kPictureSizes = {{"psOriginal", psOriginal}, {"psCustom", psCustom}};
const TEnumNames kPictureModes = {{"pmInsideFill", pmInsideFill}, {"pmOutsideFill", pmOutsideFill}};
// Backs both aspect-mode properties, whose setters accept 0 through pmNormal.
const TEnumNames kAspectModes = {{"pmStretch", pmStretch}, {"pmNormal", pmNormal}};
const TEnumNames kShadowTypes = {
    {"stRightBottom", stRightBottom}, {"stBottom", stBottom}, {"stSurround", stSurround}};
// Glow's setter accepts ordinals 0 through gmRadialGradient.
const TEnumNames kGlowModes = {{"gmNone", gmNone},
                               {"gmGradient", gmGradient},
                               {"gmRadial", gmRadial},
                               {"gmRadialGradient", gmRadialGradient}};

// Builds the hatch-style table once, on the first call, by prefixing each suffix with "HatchStyle"
// and pairing it with its index. For example, "Cross" at index 4 becomes "HatchStyleCross" with
// value 4. Entry i must name hatch style ordinal i, and kNames must hold at least HatchStyleTotal
// entries, because the loop reads that many.
const TEnumNames& HatchNames() {
    static const TEnumNames names = [] {
        static const char* kNames[] = {"Horizontal",
                                       "Vertical",
                                       "ForwardDiagonal",
                                       "BackwardDiagonal",
                                       "Cross",
                                       "DiagonalCross",
                                       "05Percent",
                                       "10Percent",
                                       "20Percent",
                                       "25Percent",
                                       "30Percent",
                                       "40Percent",
                                       "50Percent",
                                       "60Percent",
                                       "70Percent",
                                       "75Percent",
                                       "80Percent",
                                       "90Percent",
                                       "LightDownwardDiagonal",
                                       "LightUpwardDiagonal",
                                       "DarkDownwardDiagonal",
                                       "DarkUpwardDiagonal",
                                       "WideDownwardDiagonal",
                                       "WideUpwardDiagonal",
                                       "LightVertical",
                                       "LightHorizontal",
                                       "NarrowVertical",
                                       "NarrowHorizontal",
                                       "DarkVertical",
                                       "DarkHorizontal",
                                       "DashedDownwardDiagonal",
                                       "DashedUpwardDiagonal",
                                       "DashedHorizontal",
                                       "DashedVertical",
                                       "SmallConfetti",
                                       "LargeConfetti",
                                       "ZigZag",
                                       "Wave",
                                       "DiagonalBrick",
                                       "HorizontalBrick",
                                       "Weave",
                                       "Plaid",
                                       "Divot",
                                       "DottedGrid",
                                       "DottedDiamond",
                                       "Shingle",
                                       "Trellis",
                                       "Sphere",
                                       "SmallGrid",
                                       "SmallCheckerBoard",
                                       "LargeCheckerBoard",
                                       "OutlinedDiamond",
                                       "SolidDiamond"};
        TEnumNames n;
        for (int i = 0; i < HatchStyleTotal; ++i)
            n.emplace_back(std::string("HatchStyle") + kNames[i], i);
        return n;
    }();
    return names;
}

// Bytes stored only when they fit.
template <void (TGDIPFill::*Set)(uint8_t)>
void SetByte(TGDIPFill& f, int64_t v) {
    // The value arrives as a 64-bit ordinal. 128 is stored as byte 128, while 300 or -1 is dropped
    // and the property keeps its value.
    if (v >= 0 && v <= 255) (f.*Set)(uint8_t(v));
}
// Numbers outside the enumeration keep the stored value.
template <class E, void (TGDIPFill::*Set)(E), int Last>
void SetEnumValue(TGDIPFill& f, int64_t v) {
    // Last is inclusive and the range starts at 0, so the enumeration's ordinals must run without
    // gaps from 0 to Last. With Last = gtNone, gtNone itself is accepted.
    if (v >= 0 && v <= Last) (f.*Set)(E(v));
}

std::vector<uint8_t> PictureData(const TAdvGDIPPicture* p) {
    // An empty picture yields no bytes at all, whatever data it may still hold, so the stored
    // forms record nothing for it.
    return p->Empty() ? std::vector<uint8_t>() : p->WriteData();
}

}  // namespace

// Describes each fill property by name, getter, setter and trailing value, and is built once on
// the first call. Get and LoadFromFile look properties up here by the names in kIniKeys, so
// renaming an entry here also requires the matching kIniKeys entry to change.
const TClassInfo& TGDIPFill::StaticClassInfo() {
    using F = TGDIPFill;
    // Byte-sized properties are registered as Int with SetByte setters, and enumerations with
    // SetEnumValue setters, so an out-of-range number from any reader keeps the current value.
    // Pictures go out through PictureData and come in through ReadData. TAdvGDIPPicture::ReadData
    // ignores empty data, so an empty stored picture leaves the existing one in place.
    static const TClassInfo info =
        TClassBuilder<F>("TGDIPFill")
            .Color("Color", &F::Color, &F::SetColor, 0xC0C0C0)
            .Color("ColorTo", &F::ColorTo, &F::SetColorTo, 0x808080)
            .Color("ColorMirror", &F::ColorMirror, &F::SetColorMirror, clNone)
            .Color("ColorMirrorTo", &F::ColorMirrorTo, &F::SetColorMirrorTo, clNone)
            .Enum("GradientType", &F::GradientType,
                  SetEnumValue<TAdvGradientType, &F::SetGradientType, gtNone>, kGradientTypes,
                  gtVertical)
            .Enum("GradientMirrorType", &F::GradientMirrorType,
                  SetEnumValue<TAdvGradientType, &F::SetGradientMirrorType, gtNone>, kGradientTypes,
                  gtSolid)
            .Enum("HatchStyle", &F::HatchStyle,
                  SetEnumValue<::HatchStyle, &F::SetHatchStyle, HatchStyleSolidDiamond>,
                  HatchNames(), HatchStyleHorizontal)
            .Enum("HatchStyleMirror", &F::HatchStyleMirror,
                  SetEnumValue<::HatchStyle, &F::SetHatchStyleMirror, HatchStyleSolidDiamond>,
                  HatchNames(), HatchStyleHorizontal)
            .Bool("BackGroundPictureAspectRatio", &F::BackGroundPictureAspectRatio,
                  &F::SetBackGroundPictureAspectRatio, false)
            .Enum("BackGroundPictureMode", &F::BackGroundPictureMode,
                  SetEnumValue<TFillPictureMode, &F::SetBackGroundPictureMode, pmOutsideFill>,
                  kPictureModes, pmOutsideFill)
            .Picture(
                "BackGroundPicture", [](F& f) { return PictureData(f.BackGroundPicture()); },
                [](F& f, const std::vector<uint8_t>& v) { f.BackGroundPicture()->ReadData(v); })
            .Enum("BackGroundPicturePosition", &F::BackGroundPicturePosition,
                  SetEnumValue<TFillPicturePosition, &F::SetBackGroundPicturePosition, ppCustom>,
                  kPositions, ppTopLeft)
            .Int("BackGroundPictureLeft", &F::BackGroundPictureLeft, &F::SetBackGroundPictureLeft,
                 0)
            .Int("BackGroundPictureTop", &F::BackGroundPictureTop, &F::SetBackGroundPictureTop, 0)
            .Enum("BackGroundPictureAspectMode", &F::BackGroundPictureAspectMode,
                  SetEnumValue<TPictureMode, &F::SetBackGroundPictureAspectMode, pmNormal>,
                  kAspectModes, pmStretch)
            .Picture(
                "Picture", [](F& f) { return PictureData(f.Picture()); },
                [](F& f, const std::vector<uint8_t>& v) { f.Picture()->ReadData(v); })
            .Enum("PicturePosition", &F::PicturePosition,
                  SetEnumValue<TFillPicturePosition, &F::SetPicturePosition, ppCustom>, kPositions,
                  ppTopLeft)
            .Int("PictureLeft", &F::PictureLeft, &F::SetPictureLeft, 0)
            .Int("PictureTop", &F::PictureTop, &F::SetPictureTop, 0)
            .Enum("PictureSize", &F::PictureSize,
                  SetEnumValue<TFillPictureSize, &F::SetPictureSize, psCustom>, kPictureSizes,
                  psOriginal)
            .Int("PictureWidth", &F::PictureWidth, &F::SetPictureWidth, 50)
            .Int("PictureHeight", &F::PictureHeight, &F::SetPictureHeight, 50)
            .Bool("PictureAspectRatio", &F::PictureAspectRatio, &F::SetPictureAspectRatio, false)
            .Enum("PictureAspectMode", &F::PictureAspectMode,
                  SetEnumValue<TPictureMode, &F::SetPictureAspectMode, pmNormal>, kAspectModes,
                  pmStretch)
            .Int("Opacity", &F::Opacity, SetByte<&F::SetOpacity>, 255)
            .Int("OpacityTo", &F::OpacityTo, SetByte<&F::SetOpacityTo>, 255)
            .Int("OpacityMirror", &F::OpacityMirror, SetByte<&F::SetOpacityMirror>, 255)
            .Int("OpacityMirrorTo", &F::OpacityMirrorTo, SetByte<&F::SetOpacityMirrorTo>, 255)
            .Color("BorderColor", &F::BorderColor, &F::SetBorderColor, clNone)
            .Int("BorderOpacity", &F::BorderOpacity, SetByte<&F::SetBorderOpacity>, 255)
            .Int("BorderWidth", &F::BorderWidth, &F::SetBorderWidth, 1)
            .Int("Rounding", &F::Rounding, &F::SetRounding, 0)
            .Enum("RoundingType", &F::RoundingType,
                  SetEnumValue<TFillRoundingType, &F::SetRoundingType, rtRight>, kRoundings, rtBoth)
            .Color("ShadowColor", &F::ShadowColor, &F::SetShadowColor, 0x808080)
            .Int("ShadowOffset", &F::ShadowOffset, &F::SetShadowOffset, 0)
            .Enum("ShadowType", &F::ShadowType,
                  SetEnumValue<TShadowType, &F::SetShadowType, stSurround>, kShadowTypes,
                  stRightBottom)
            .Int("Angle", &F::Angle, &F::SetAngle, 0)
            .Enum("Glow", &F::Glow, SetEnumValue<TGlowMode, &F::SetGlow, gmRadialGradient>,
                  kGlowModes, gmNone)
            .Color("GlowGradientColor", &F::GlowGradientColor, &F::SetGlowGradientColor, 0xFFFFFF)
            .Color("GlowRadialColor", &F::GlowRadialColor, &F::SetGlowRadialColor, 0xFFFFFF)
            .Build();
    return info;
}
// Every fill reports the same shared description.
const TClassInfo& TGDIPFill::ClassInfo() const { return StaticClassInfo(); }

// ---- Hexadecimal text -----------------------------------------------------------------------

std::string BytesToHexText(std::span<const uint8_t> bytes) {
    // Writes upper-case digits, two per byte, high nibble first: byte 0xA7 becomes "A7", and
    // {0x0F, 0x10} becomes "0F10".
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

// Reads digit pairs in either case, so "a7" and "A7" both give 0xA7. An odd final digit is never
// read, so "4A5" gives just {0x4A}. Any other character raises EConvertError, and the partly built
// vector is not returned.
std::vector<uint8_t> HexTextToBytes(const std::string& text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw EConvertError("No Hex-Number");
    };
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(digit(text[i]) * 16 + digit(text[i + 1])));
    return bytes;
}

// ---- INI sections ---------------------------------------------------------------------------

namespace {

// One INI key of the fill: its name and the property it carries. Ordinals and bytes are
// range-checked on loading through the property's own setter, which keeps the current value
// for anything outside the range.
struct IniKey {
    // Key name written to and read from the INI section.
    const char* Key;
    // Must name a property registered in TGDIPFill::StaticClassInfo, since Get and LoadFromFile
    // look it up there.
    const char* Property;
};
// "PictureSize" holds the picture text's length, as files written by this format have it; the
// picture size mode travels under a key of its own.
constexpr IniKey kIniKeys[] = {
    {"Color", "Color"},
    {"ColorTo", "ColorTo"},
    {"ColorMirror", "ColorMirror"},
    {"ColorMirrorTo", "ColorMirrorTo"},
    {"GradientType", "GradientType"},
    {"GradientMirrorType", "GradientMirrorType"},
    {"HatchStyle", "HatchStyle"},
    {"HatchStyleMirror", "HatchStyleMirror"},
    {"BackGroundPictureMode", "BackGroundPictureMode"},
    {"BackGroundPicturePosition", "BackGroundPicturePosition"},
    {"BackGroundPictureLeft", "BackGroundPictureLeft"},
    {"BackGroundPictureTop", "BackGroundPictureTop"},
    {"PicturePosition", "PicturePosition"},
    {"PictureLeft", "PictureLeft"},
    {"PictureTop", "PictureTop"},
    {"PictureSizeMode", "PictureSize"},
    {"PictureWidth", "PictureWidth"},
    {"PictureHeight", "PictureHeight"},
    {"Opacity", "Opacity"},
    {"OpacityTo", "OpacityTo"},
    {"OpacityMirror", "OpacityMirror"},
    {"OpacityMirrorTo", "OpacityMirrorTo"},
    {"BorderColor", "BorderColor"},
    {"BorderOpacity", "BorderOpacity"},
    {"BorderWidth", "BorderWidth"},
    {"Rounding", "Rounding"},
    {"RoundingType", "RoundingType"},
    {"ShadowOffset", "ShadowOffset"},
    {"ShadowColor", "ShadowColor"},
    {"Angle", "Angle"},
    {"Glow", "Glow"},
    {"GlowGradientColor", "GlowGradientColor"},
    {"GlowRadialColor", "GlowRadialColor"},
};

// Each picture uses two keys: one for its hex text and one for that text's length in characters.
// Background selects which of the fill's two pictures the pair belongs to.
struct PictureKeys {
    const char* Text;
    const char* Size;
    bool Background;
};
constexpr PictureKeys kPictureKeys[] = {
    {"Picture", "PictureSize", false},
    {"BackgroundPicture", "BackgroundPictureSize", true},
};
// Returns the fill's own picture object, so loading through it changes the fill.
TAdvGDIPPicture* PictureOf(const TGDIPFill& f, const PictureKeys& k) {
    return k.Background ? f.BackGroundPicture() : f.Picture();
}

// Reads any registered property as an ordinal through the class description, so colours, integers
// and enumerations share one integer path for the INI form.
int64_t Get(const TGDIPFill& f, const char* property) {
    const TPropInfo* p = TGDIPFill::StaticClassInfo().Find(property);
    return p->GetOrd(const_cast<TGDIPFill*>(&f));
}

}  // namespace

// Opens the named INI file and writes the fill into the given section. The result is that of the
// section writer below.
bool TGDIPFill::SaveToFile(const std::string& fileName, const std::string& section) const {
    TIniFile ini(fileName);
    return SaveToFile(ini, section);
}

// Only the properties named in kIniKeys are written, so the four aspect-ratio and aspect-mode
// properties are neither saved here nor read back by LoadFromFile. Every write is attempted even
// after one fails, because ok only collects failures through &=. The result is true only when all
// writes succeeded. Ordinals are narrowed to int for the file.
bool TGDIPFill::SaveToFile(TIniFile& ini, const std::string& section) const {
    bool ok = true;
    for (const IniKey& k : kIniKeys)
        ok &= ini.WriteInteger(section, k.Key, int(Get(*this, k.Property)));
    // Each picture is written as hex text plus its length. A 3-byte picture gives a 6-character
    // text and size 6. An empty picture gives "" and 0, which LoadFromFile treats as leaving the
    // picture unchanged.
    for (const PictureKeys& k : kPictureKeys) {
        const TAdvGDIPPicture* pic = PictureOf(*this, k);
        const std::string text = BytesToHexText(PictureData(pic));
        ok &= ini.WriteString(section, k.Text, text);
        ok &= ini.WriteInteger(section, k.Size, int(text.size()));
    }
    return ok;
}

// Loads from the named INI file. The section reader below explains what missing keys and bad
// pictures do.
void TGDIPFill::LoadFromFile(const std::string& fileName, const std::string& section) {
    const TIniFile ini(fileName);
    LoadFromFile(ini, section);
}

void TGDIPFill::LoadFromFile(const TIniFile& ini, const std::string& section) {
    // Everything is read and decoded first, so a bad picture text stores nothing at all.
    std::array<int, std::size(kIniKeys)> values{};
    // Each read defaults to the property's current value, so a key missing from the section leaves
    // its property as it was.
    for (size_t i = 0; i < std::size(kIniKeys); ++i)
        values[i] =
            ini.ReadInteger(section, kIniKeys[i].Key, int(Get(*this, kIniKeys[i].Property)));
    std::array<std::optional<std::vector<uint8_t>>, std::size(kPictureKeys)> pictures;
    for (size_t i = 0; i < std::size(kPictureKeys); ++i) {
        // A size of 0 or below, including a missing size key, skips the picture and keeps the
        // fill's current one.
        const int size = ini.ReadInteger(section, kPictureKeys[i].Size, 0);
        if (size <= 0) continue;
        const std::string text = ini.ReadString(section, kPictureKeys[i].Text, "");
        // The size trims the text: a size of 4 over "4A5BFF" decodes only "4A5B" into {0x4A,
        // 0x5B}, and a text shorter than the size is used whole. HexTextToBytes may raise here,
        // before BeginUpdate, when nothing has been stored yet.
        pictures[i] = HexTextToBytes(text.substr(0, size_t(size)));
    }
    // All stores happen between BeginUpdate and EndUpdate: the ordinals first, in kIniKeys order,
    // then the pictures.
    BeginUpdate();
    const TClassInfo& info = StaticClassInfo();
    for (size_t i = 0; i < std::size(kIniKeys); ++i)
        info.Find(kIniKeys[i].Property)->SetOrd(this, values[i]);
    for (size_t i = 0; i < std::size(kPictureKeys); ++i)
        if (pictures[i]) PictureOf(*this, kPictureKeys[i])->LoadFromBytes(*pictures[i]);
    EndUpdate();
    // The load is told as one change, whatever it touched.
    Changed();
}

// ---- Stream form ----------------------------------------------------------------------------

namespace {

// Carries a fill through the description reader and writer as its one property.
class TSaver : public TComponent {
  public:
    explicit TSaver(TComponent* owner = nullptr) : TComponent(owner) {}
    TGDIPFill* SaveObject() const { return saveObject_; }
    void SetSaveObject(TGDIPFill* fill) { saveObject_ = fill; }

    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Describes the saver as having one object property, SaveObject, whose contents follow
    // TGDIPFill's description, so the description writer and reader reach the fill's properties
    // through it.
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TSaver>("TSaver")
                .Object("SaveObject", &TSaver::SaveObject, TGDIPFill::StaticClassInfo())
                .Build();
        return info;
    }

  private:
    // Points at the fill without owning it; the fill must outlive any use of the saver.
    TGDIPFill* saveObject_ = nullptr;
};

// Name handed to ReadDescription when a fill is read back.
constexpr const char* kStreamName = "GDI+ Fill";

}  // namespace

// The fill is written as the description text of a saver named "Saver" that holds it. The returned
// bytes are that text's characters, with no terminator.
std::vector<uint8_t> SaveFillToStream(const TGDIPFill& fill) {
    TSaver saver;
    saver.SetName("Saver");
    saver.SetSaveObject(const_cast<TGDIPFill*>(&fill));
    const std::string text = WriteDescription(saver);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void LoadPersistentFromStream(std::span<const uint8_t> stream, TGDIPFill& target) {
    // Read into a copy, so a stream that breaks off halfway leaves the target as it was.
    TGDIPFill scratch;
    // The copy starts as the target, so properties absent from the stream keep the target's values
    // instead of a fresh fill's.
    scratch.Assign(target);
    TSaver saver;
    saver.SetSaveObject(&scratch);
    ReadDescription(saver, std::string(stream.begin(), stream.end()), kStreamName, nullptr);
    // Reached only once reading has finished; the whole result then reaches the target in one
    // Assign.
    target.Assign(scratch);
}

unsigned FillClipboardFormat() {
    // The format is registered once, on the first call, and the same number is reused for every
    // later save and load.
    static const unsigned format = RegisterClipboardFormat("GDI+ Fill");
    return format;
}

// Puts the stream form of this fill on the clipboard under the fill format. The result is the
// clipboard call's.
bool TGDIPFill::SaveToClipBoard() const {
    return ClipboardSetData(FillClipboardFormat(), SaveFillToStream(*this));
}

bool TGDIPFill::LoadFromClipBoard() {
    std::vector<uint8_t> bytes;
    // When no data of the fill format can be fetched, the result is false and the fill is
    // untouched. Otherwise the bytes are read as the stream form and the result is true.
    if (!ClipboardGetData(FillClipboardFormat(), bytes)) return false;
    LoadPersistentFromStream(bytes, *this);
    return true;
}

// Called from RegisterGdiplusPictureClasses.
void RegisterFillSaverClass() { RegisterClass(TSaver::StaticClassInfo()); }
