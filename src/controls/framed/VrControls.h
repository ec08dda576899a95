#pragma once
// The base layer of the instrument-style controls: update counting and change hooks, painting
// through an off-screen image, change-notifying value classes (a low/high colour pair and a 3D
// text style) and the drawing helpers the buttons use.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"

enum TVrImageTextLayout : uint8_t { ImageLeft, ImageRight, ImageTop, ImageBottom };
enum TVrTextAlignment : uint8_t {
    vtaLeft,
    vtaCenter,
    vtaRight,
    vtaTopLeft,
    vtaTop,
    vtaTopRight,
    vtaBottomLeft,
    vtaBottom,
    vtaBottomRight
};
enum TVrFont3DStyle : uint8_t { f3dNone, f3dRaised, f3dSunken, f3dShadow };
const TEnumNames& VrImageTextLayoutNames();
const TEnumNames& VrTextAlignmentNames();
const TEnumNames& VrFont3DStyleNames();

class TVrCustomControl : public TCustomControl {
  public:
    explicit TVrCustomControl(TComponent* owner = nullptr);
    const std::string& Version() const { return version_; }
    void BeginUpdate() { ++updateCount_; }
    // One extra call would stop repainting for good, so the count never goes below 0.
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    // Paints at once unless loading or inside an update.
    virtual void RequestRepaint();

    TNotifyEvent OnMouseEntered, OnMouseLeft, OnFontChanged, OnTextChanged;

  protected:
    virtual void MouseEnteredHook();
    virtual void MouseLeftHook();
    virtual void FontChangedHook();
    virtual void TextChangedHook();
    void MouseEnter() override;
    void MouseLeave() override;
    void FontChanged() override;
    void TextChanged() override;

  private:
    std::string version_ = "1.4.5";
    int updateCount_ = 0;
};

class TVrCustomImageControl : public TVrCustomControl {
  public:
    explicit TVrCustomImageControl(TComponent* owner = nullptr);
    TCanvas* ImageCanvas() { return image_.Canvas(); }
    TBitmap* Image() { return &image_; }
    virtual void ClearImage();

  protected:
    void Paint() override;

  private:
    TBitmap image_;
};

class TVrPersistent : public TPersistent {
  public:
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    TNotifyEvent OnChange;

  protected:
    void Changed();

  private:
    int updateCount_ = 0;
};

class TVrPalette : public TVrPersistent {
  public:
    TColor Low() const { return low_; }
    void SetLow(TColor c);
    TColor High() const { return high_; }
    void SetHigh(TColor c);
    virtual TColor ColorAt(int index) const { return index <= 0 ? low_ : high_; }
    void Assign(const TPersistent& source) override;
    // Recolours bitmap in place: dark pixels become Low, light ones High.
    void ToBMP(TBitmap& bitmap, TColor darkColor, TColor lightColor) const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TColor low_ = clGreen;
    TColor high_ = clLime;
};

class TVrFont3D : public TVrPersistent {
  public:
    TVrFont3DStyle Style() const { return style_; }
    void SetStyle(TVrFont3DStyle v);
    TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(TColor v);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v);
    int HighlightDepth() const { return highlightDepth_; }
    void SetHighlightDepth(int v);
    int ShadowDepth() const { return shadowDepth_; }
    void SetShadowDepth(int v);
    void Assign(const TPersistent& source) override;
    void Paint(TCanvas* canvas, const TRect& r, unsigned format, const std::string& text) const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TVrFont3DStyle style_ = f3dNone;
    TColor highlightColor_ = clBtnHighlight;
    TColor shadowColor_ = clBtnShadow;
    int highlightDepth_ = 1;
    int shadowDepth_ = 1;
};

void DrawRings3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);
void DrawStateText(TCanvas* canvas, const std::string& text, const TRect& r, bool enabled);
// Layout 1 image left, 2 right, 3 top, 4 bottom.
void CalcImageTextLayout(TCanvas* canvas, const TRect& client, const TPoint& offset,
                         TRect& textBounds, TPoint& imagePos, const TPoint& imageSize, int spacing,
                         int margin, int layout, const std::string& caption);
void TileBitmap(TCanvas* canvas, const TRect& r, const TBitmap* bitmap);

// The library's pointing-hand cursor slot.
constexpr int crVrHandPoint = 99;
// Installs the pointing hand (32 x 32, black outline, white fill, hot spot at the fingertip
// (10, 5)) as screen cursor crVrHandPoint. Runs once at start-up; later calls do nothing.
void InstallVrHandCursor();
