#pragma once
// The fill description the drawn controls paint their backgrounds with: a main gradient, an
// optional mirror gradient for the lower half, hatch and texture kinds, opacities, a border,
// rounded corners, a drop shadow, a glow, a background picture and a foreground picture. Fill
// paints it into a rectangle of a GDI+ graphics. A fill can be copied, saved to and loaded from
// an INI section or a byte stream, and carried on the clipboard ("GDI+ Fill").

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"

class TIniFile;

// ---- Gradient area fill ---------------------------------------------------------------------

enum TAdvGradientType {
    gtSolid,
    gtRadial,
    gtVertical,
    gtHorizontal,
    gtForwardDiagonal,
    gtBackwardDiagonal,
    gtAngle,
    gtHatch,
    gtPath,
    gtTexture,
    gtNone
};

struct TGradientFillParams {
    TGPGraphics* Graphics = nullptr;
    TGPGraphicsPath* Path = nullptr;
    bool UsePath = false;
    TGPRectF R;
    TAdvGradientType GradientType = gtSolid;
    TColor Color = clNone;
    TColor ColorTo = clNone;
    int Opacity = 255;
    int OpacityTo = 255;
    HatchStyle HatchStyle_ = HatchStyleHorizontal;
    int Angle = 0;
    TAdvGDIPPicture* Picture = nullptr;
    TColor BorderColor = clNone;
    int BorderWidth = 0;
    DashStyle BorderStyle = DashStyleSolid;
    bool TopLine = false;
};

// Paints the area (Path when UsePath, else R) in the kind; radial and path kinds are painted by
// the callers themselves. The four linear kinds lay their gradient over R grown by one pixel on
// every side. The outline is drawn when BorderColor is not clNone.
void FillAreaByGradient(const TGradientFillParams& params);

// ---- The fill description -------------------------------------------------------------------

enum TFillPicturePosition {
    ppTopLeft,
    ppTopCenter,
    ppTopRight,
    ppBottomLeft,
    ppBottomCenter,
    ppBottomRight,
    ppTiled,
    ppStretched,
    ppCenterLeft,
    ppCenterCenter,
    ppCenterRight,
    ppCustom
};
enum TFillRoundingType { rtNone, rtTop, rtBottom, rtBoth, rtLeft, rtRight };
enum TFillPictureSize { psOriginal, psCustom };
enum TFillPictureMode { pmInsideFill, pmOutsideFill };
enum TPictureMode { pmStretch, pmNormal };
enum TShadowType { stRightBottom, stBottom, stSurround };
enum TGlowMode { gmNone, gmGradient, gmRadial, gmRadialGradient };

// A new closed path (alternate fill) of the rectangle with the corners the type rounds.
std::unique_ptr<TGPGraphicsPath> BuildRoundedPath(const TGPRectF& r, int radius,
                                                  TFillRoundingType type);
// 0 x 0 when any size is not positive.
void FitSizeKeepingAspect(float pw, float ph, float aw, float ah, TPictureMode mode, float& w,
                          float& h);

class TGDIPFill : public TPersistent {
  public:
    TGDIPFill();
    ~TGDIPFill() override;
    TGDIPFill(const TGDIPFill&) = delete;
    TGDIPFill& operator=(const TGDIPFill&) = delete;

    // Copies every published value (not Focus, FocusColor, OnChange) and notifies once;
    // sources that are not fills are ignored.
    void Assign(const TPersistent& source) override;

    // Paints into r; an opacity argument of 255 takes the property. Answers the rectangle left
    // for content after the shadow. Without graphics, paints nothing and answers r.
    TGPRectF Fill(TGPGraphics* graphics, const TGPRectF& r, uint8_t borderOpacity = 255,
                  uint8_t opacity = 255, uint8_t opacityTo = 255, uint8_t opacityMirror = 255,
                  uint8_t opacityMirrorTo = 255);
    void DrawGradientBackGround(TGPGraphics* graphics, const TGPRectF& r, bool mirror, uint8_t oc,
                                uint8_t octo, uint8_t ocmr, uint8_t ocmrto);
    void DrawGlow(TGPGraphics* graphics, const TGPRectF& r);

    void BeginUpdate() { ++updateCount_; }
    // Setters inside the bracket store silently; closing it notifies nothing.
    void EndUpdate();

    // ---- Persistence ----
    bool SaveToFile(const std::string& fileName, const std::string& section) const;
    bool SaveToFile(TIniFile& ini, const std::string& section) const;
    // Reads every key first; an ordinal out of range keeps the current value; a picture text
    // that is not hexadecimal stores nothing at all and raises EConvertError "No Hex-Number".
    void LoadFromFile(const std::string& fileName, const std::string& section);
    void LoadFromFile(const TIniFile& ini, const std::string& section);
    // The stream form on the clipboard under "GDI+ Fill"; false when the clipboard is absent.
    bool SaveToClipBoard() const;
    // Nothing happens without fill data on the clipboard; malformed data raises like a stream.
    bool LoadFromClipBoard();

    // ---- Properties ----
    TColor Color() const { return color_; }
    void SetColor(TColor v) { Set(color_, v); }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor v) { Set(colorTo_, v); }
    TColor ColorMirror() const { return colorMirror_; }
    void SetColorMirror(TColor v) { Set(colorMirror_, v); }
    TColor ColorMirrorTo() const { return colorMirrorTo_; }
    void SetColorMirrorTo(TColor v) { Set(colorMirrorTo_, v); }
    TAdvGradientType GradientType() const { return gradientType_; }
    void SetGradientType(TAdvGradientType v) { SetEnum(gradientType_, v, gtNone); }
    TAdvGradientType GradientMirrorType() const { return gradientMirrorType_; }
    void SetGradientMirrorType(TAdvGradientType v) { SetEnum(gradientMirrorType_, v, gtNone); }
    ::HatchStyle HatchStyle() const { return hatchStyle_; }
    void SetHatchStyle(::HatchStyle v) { SetEnum(hatchStyle_, v, HatchStyleSolidDiamond); }
    ::HatchStyle HatchStyleMirror() const { return hatchStyleMirror_; }
    void SetHatchStyleMirror(::HatchStyle v) {
        SetEnum(hatchStyleMirror_, v, HatchStyleSolidDiamond);
    }
    bool BackGroundPictureAspectRatio() const { return bgAspectRatio_; }
    void SetBackGroundPictureAspectRatio(bool v) { Set(bgAspectRatio_, v); }
    TFillPictureMode BackGroundPictureMode() const { return bgMode_; }
    void SetBackGroundPictureMode(TFillPictureMode v) { SetEnum(bgMode_, v, pmOutsideFill); }
    TAdvGDIPPicture* BackGroundPicture() const { return backGroundPicture_.get(); }
    // Copies the given picture into the owned one.
    void SetBackGroundPicture(const TAdvGDIPPicture* v);
    TFillPicturePosition BackGroundPicturePosition() const { return bgPosition_; }
    void SetBackGroundPicturePosition(TFillPicturePosition v) { SetEnum(bgPosition_, v, ppCustom); }
    int BackGroundPictureLeft() const { return bgLeft_; }
    void SetBackGroundPictureLeft(int v) { Set(bgLeft_, v); }
    int BackGroundPictureTop() const { return bgTop_; }
    void SetBackGroundPictureTop(int v) { Set(bgTop_, v); }
    TPictureMode BackGroundPictureAspectMode() const { return bgAspectMode_; }
    void SetBackGroundPictureAspectMode(TPictureMode v) { SetEnum(bgAspectMode_, v, pmNormal); }
    TAdvGDIPPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TAdvGDIPPicture* v);
    TFillPicturePosition PicturePosition() const { return picturePosition_; }
    void SetPicturePosition(TFillPicturePosition v) { SetEnum(picturePosition_, v, ppCustom); }
    int PictureLeft() const { return pictureLeft_; }
    void SetPictureLeft(int v) { Set(pictureLeft_, v); }
    int PictureTop() const { return pictureTop_; }
    void SetPictureTop(int v) { Set(pictureTop_, v); }
    TFillPictureSize PictureSize() const { return pictureSize_; }
    void SetPictureSize(TFillPictureSize v) { SetEnum(pictureSize_, v, psCustom); }
    int PictureWidth() const { return pictureWidth_; }
    void SetPictureWidth(int v) { Set(pictureWidth_, v); }
    int PictureHeight() const { return pictureHeight_; }
    void SetPictureHeight(int v) { Set(pictureHeight_, v); }
    bool PictureAspectRatio() const { return pictureAspectRatio_; }
    void SetPictureAspectRatio(bool v) { Set(pictureAspectRatio_, v); }
    TPictureMode PictureAspectMode() const { return pictureAspectMode_; }
    void SetPictureAspectMode(TPictureMode v) { SetEnum(pictureAspectMode_, v, pmNormal); }
    uint8_t Opacity() const { return opacity_; }
    void SetOpacity(uint8_t v) { Set(opacity_, v); }
    uint8_t OpacityTo() const { return opacityTo_; }
    void SetOpacityTo(uint8_t v) { Set(opacityTo_, v); }
    uint8_t OpacityMirror() const { return opacityMirror_; }
    void SetOpacityMirror(uint8_t v) { Set(opacityMirror_, v); }
    uint8_t OpacityMirrorTo() const { return opacityMirrorTo_; }
    void SetOpacityMirrorTo(uint8_t v) { Set(opacityMirrorTo_, v); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { Set(borderColor_, v); }
    uint8_t BorderOpacity() const { return borderOpacity_; }
    void SetBorderOpacity(uint8_t v) { Set(borderOpacity_, v); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v) { Set(borderWidth_, v); }
    int Rounding() const { return rounding_; }
    void SetRounding(int v) { Set(rounding_, v); }
    TFillRoundingType RoundingType() const { return roundingType_; }
    void SetRoundingType(TFillRoundingType v) { SetEnum(roundingType_, v, rtRight); }
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v) { Set(shadowColor_, v); }
    int ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(int v) { Set(shadowOffset_, v); }
    TShadowType ShadowType() const { return shadowType_; }
    void SetShadowType(TShadowType v) { SetEnum(shadowType_, v, stSurround); }
    int Angle() const { return angle_; }
    void SetAngle(int v) { Set(angle_, v); }
    TGlowMode Glow() const { return glow_; }
    void SetGlow(TGlowMode v) { SetEnum(glow_, v, gmRadialGradient); }
    TColor GlowGradientColor() const { return glowGradientColor_; }
    void SetGlowGradientColor(TColor v) { Set(glowGradientColor_, v); }
    TColor GlowRadialColor() const { return glowRadialColor_; }
    void SetGlowRadialColor(TColor v) { Set(glowRadialColor_, v); }
    bool Focus() const { return focus_; }
    void SetFocus(bool v) { Set(focus_, v); }
    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor v) { Set(focusColor_, v); }
    // The focus rectangle the last Fill computed.
    TGPRectF FocusRect() const { return focusRect_; }

    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    // Values outside the enumeration keep the stored one.
    template <class E>
    void SetEnum(E& field, E value, E last) {
        if (int(value) < 0 || int(value) > int(last)) return;
        Set(field, value);
    }
    void Changed();
    void PictureChanged(TObject*);
    void FillRadialGlow(TGPGraphics* g, const TGPRectF& r, TColor colorA, TColor colorB,
                        uint8_t alphaA, uint8_t alphaB, bool topCentred, int radius,
                        TFillRoundingType type);
    void DrawPlacedPicture(TGPGraphics* g, bool aspectRatio, TPictureMode aspectMode,
                           TAdvGDIPPicture* picture, TFillPicturePosition position, int w, int h,
                           const TRect& r, int customX, int customY);
    void DrawShadow(TGPGraphics* g, float& x, float& y, float& w, float& h);
    void DrawFocus(TGPGraphics* g, uint8_t alpha);

    TColor color_ = 0xC0C0C0;
    TColor colorTo_ = 0x808080;
    TColor colorMirror_ = clNone;
    TColor colorMirrorTo_ = clNone;
    TAdvGradientType gradientType_ = gtVertical;
    TAdvGradientType gradientMirrorType_ = gtSolid;
    ::HatchStyle hatchStyle_ = HatchStyleHorizontal;
    ::HatchStyle hatchStyleMirror_ = HatchStyleHorizontal;
    bool bgAspectRatio_ = false;
    TFillPictureMode bgMode_ = pmOutsideFill;
    std::unique_ptr<TAdvGDIPPicture> backGroundPicture_;
    TFillPicturePosition bgPosition_ = ppTopLeft;
    int bgLeft_ = 0;
    int bgTop_ = 0;
    TPictureMode bgAspectMode_ = pmStretch;
    std::unique_ptr<TAdvGDIPPicture> picture_;
    TFillPicturePosition picturePosition_ = ppTopLeft;
    int pictureLeft_ = 0;
    int pictureTop_ = 0;
    TFillPictureSize pictureSize_ = psOriginal;
    int pictureWidth_ = 50;
    int pictureHeight_ = 50;
    bool pictureAspectRatio_ = false;
    TPictureMode pictureAspectMode_ = pmStretch;
    uint8_t opacity_ = 255;
    uint8_t opacityTo_ = 255;
    uint8_t opacityMirror_ = 255;
    uint8_t opacityMirrorTo_ = 255;
    TColor borderColor_ = clNone;
    uint8_t borderOpacity_ = 255;
    int borderWidth_ = 1;
    int rounding_ = 0;
    TFillRoundingType roundingType_ = rtBoth;
    TColor shadowColor_ = 0x808080;
    int shadowOffset_ = 0;
    TShadowType shadowType_ = stRightBottom;
    int angle_ = 0;
    TGlowMode glow_ = gmNone;
    TColor glowGradientColor_ = 0xFFFFFF;
    TColor glowRadialColor_ = 0xFFFFFF;
    bool focus_ = false;
    TColor focusColor_ = clBlack;
    int updateCount_ = 0;
    TGPRectF focusRect_;
};

// ---- Stream form and hexadecimal text -------------------------------------------------------

// The stream form: a self-describing text of the fill's published values (each written only
// when it differs from its default, pictures as their bytes), the same form window
// descriptions use, under an object "SaveObject" of class TSaver.
std::vector<uint8_t> SaveFillToStream(const TGDIPFill& fill);
// Reads a stream form into target. A malformed stream raises EFormError and leaves the target
// unchanged; values out of range keep the current ones.
void LoadPersistentFromStream(std::span<const uint8_t> stream, TGDIPFill& target);

// Two upper-case hexadecimal digits per byte, no separators.
std::string BytesToHexText(std::span<const uint8_t> bytes);
// Pairs of digits (any case); a trailing odd digit is ignored. Raises EConvertError
// "No Hex-Number" on any other character.
std::vector<uint8_t> HexTextToBytes(const std::string& text);

// The clipboard format the fills travel under.
unsigned FillClipboardFormat();
// Registers the stream form's carrier class (TSaver, whose one property SaveObject is a fill)
// with the description loader.
void RegisterFillSaverClass();
