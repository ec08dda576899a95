#pragma once
// The five appearance objects a track bar keeps its look in (thumb, slider, tick marks, min/max
// buttons, label), filled by the window descriptions through dotted names such as
// "Thumb.Picture.Data" or "Slider.Size". Notifying setters store a changed value and tell the
// bar (OnChange), which repaints; plain setters only store, and the value shows at the next
// repaint.

#include <memory>
#include <string>

#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TypInfo.h"

class TCustomTrackBar;

enum TThumbShape {
    tsPointer,
    tsRectangle,
    tsRoundRect,
    tsRound,
    tsLine,
    tsPointerLeftUp,
    tsPointerRightUp,
    tsTriangle,
    tsTriangleLeft,
    tsTriangleRight
};
enum TThumbPointer { tpLeft, tpCenter, tpRight };
enum TThumbStyle { tstOffice2007, tstCustom };
enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TLabelPosition {
    lpTopCenter,
    lpTopLeft,
    lpTopRight,
    lpBottomCenter,
    lpBottomLeft,
    lpBottomRight
};
enum TTrackButtonShape { bsRound, bsRectangle };
// The first two directions are the canvas's own gdHorizontal and gdVertical.
using TGradientDirection = int;
constexpr TGradientDirection gdHorizontalInOut = 2;
constexpr TGradientDirection gdVerticalInOut = 3;
enum TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };
enum TMoveOnClick { mcStep, mcMove, mcMoveSlide };
enum TTrackBarOrientation { trHorizontal, trVertical };
enum TVoskStyle {
    tsOffice2003Blue,
    tsOffice2003Silver,
    tsOffice2003Olive,
    tsOffice2003Classic,
    tsOffice2007Luna,
    tsOffice2007Obsidian,
    tsWindowsXP,
    tsWhidbey,
    tsCustom,
    tsOffice2007Silver,
    tsWindowsVista,
    tsWindows7,
    tsTerminal,
    tsOffice2010Blue,
    tsOffice2010Silver,
    tsOffice2010Black
};

const TEnumNames& ThumbShapeNames();
const TEnumNames& ThumbPointerNames();
const TEnumNames& TickStyleNames();
const TEnumNames& TickMarkNames();
const TEnumNames& LabelPositionNames();
const TEnumNames& TrackButtonShapeNames();
const TEnumNames& TrackGradientDirectionNames();
const TEnumNames& GDIPGradientNames();
const TEnumNames& MoveOnClickNames();
const TEnumNames& TrackBarOrientationNames();

// One state's five colours of a mirror-gradient face (thumb or button).
struct TFaceColors {
    TColor Border, Color, ColorTo, ColorMirror, ColorMirrorTo;
};

// Base of the five: the change notification and the notifying store.
class TTrackBarPart : public TPersistent {
  public:
    TNotifyEvent OnChange;

  protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    template <class V>
    void Notify(V& field, V value) {
        if (field == value) return;
        field = value;
        Changed();
    }
};

class TTrackBarThumb : public TTrackBarPart {
  public:
    TTrackBarThumb();
    ~TTrackBarThumb() override;

    TCustomTrackBar* AdvTrackBar = nullptr;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { Notify(color_, v); }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor v) { Notify(colorTo_, v); }
    TColor ColorMirror() const { return colorMirror_; }
    void SetColorMirror(TColor v) { Notify(colorMirror_, v); }
    TColor ColorMirrorTo() const { return colorMirrorTo_; }
    void SetColorMirrorTo(TColor v) { Notify(colorMirrorTo_, v); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { Notify(borderColor_, v); }
    TColor ColorHot() const { return colorHot_; }
    void SetColorHot(TColor v) { Notify(colorHot_, v); }
    TColor ColorHotTo() const { return colorHotTo_; }
    void SetColorHotTo(TColor v) { Notify(colorHotTo_, v); }
    TColor ColorMirrorHot() const { return colorMirrorHot_; }
    void SetColorMirrorHot(TColor v) { colorMirrorHot_ = v; }
    TColor ColorMirrorHotTo() const { return colorMirrorHotTo_; }
    void SetColorMirrorHotTo(TColor v) { colorMirrorHotTo_ = v; }
    TColor BorderColorHot() const { return borderColorHot_; }
    void SetBorderColorHot(TColor v) { Notify(borderColorHot_, v); }
    TColor ColorDown() const { return colorDown_; }
    void SetColorDown(TColor v) { Notify(colorDown_, v); }
    TColor ColorDownTo() const { return colorDownTo_; }
    void SetColorDownTo(TColor v) { Notify(colorDownTo_, v); }
    TColor ColorMirrorDown() const { return colorMirrorDown_; }
    void SetColorMirrorDown(TColor v) { colorMirrorDown_ = v; }
    TColor ColorMirrorDownTo() const { return colorMirrorDownTo_; }
    void SetColorMirrorDownTo(TColor v) { colorMirrorDownTo_ = v; }
    TColor BorderColorDown() const { return borderColorDown_; }
    void SetBorderColorDown(TColor v) { Notify(borderColorDown_, v); }
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor v) { Notify(colorDisabled_, v); }
    TColor ColorDisabledTo() const { return colorDisabledTo_; }
    void SetColorDisabledTo(TColor v) { Notify(colorDisabledTo_, v); }
    TColor ColorMirrorDisabled() const { return colorMirrorDisabled_; }
    void SetColorMirrorDisabled(TColor v) { Notify(colorMirrorDisabled_, v); }
    TColor ColorMirrorDisabledTo() const { return colorMirrorDisabledTo_; }
    void SetColorMirrorDisabledTo(TColor v) { Notify(colorMirrorDisabledTo_, v); }
    TColor BorderColorDisabled() const { return borderColorDisabled_; }
    void SetBorderColorDisabled(TColor v) { Notify(borderColorDisabled_, v); }
    TGDIPGradient Gradient() const { return gradient_; }
    void SetGradient(TGDIPGradient v) { Notify(gradient_, v); }
    TGDIPGradient GradientMirror() const { return gradientMirror_; }
    void SetGradientMirror(TGDIPGradient v) { Notify(gradientMirror_, v); }

    TGDIPPicture* Picture() const { return picture_.get(); }
    TGDIPPicture* PictureHot() const { return pictureHot_.get(); }
    TGDIPPicture* PictureDown() const { return pictureDown_.get(); }
    TGDIPPicture* PictureDisabled() const { return pictureDisabled_.get(); }

    TThumbShape Shape() const { return shape_; }
    void SetShape(TThumbShape v) { Notify(shape_, v); }
    bool ShowAtMinMax() const { return showAtMinMax_; }
    void SetShowAtMinMax(bool v) { Notify(showAtMinMax_, v); }
    // Size and Width follow the picture while one is set; other values are ignored then.
    int Size() const { return size_; }
    void SetSize(int v);
    int Width() const { return width_; }
    void SetWidth(int v);
    TThumbPointer ThumbPointer() const { return thumbPointer_; }
    // Only with a bar that agrees (CanSetThumbPointer).
    void SetThumbPointer(TThumbPointer v);
    TThumbStyle Style() const { return style_; }
    void SetStyle(TThumbStyle v) { Notify(style_, v); }
    int Steps() const { return steps_; }

    // Width and Size from the picture's size along and across the bar.
    void UpdateSizeFromPicture();

    // The five colours of a state.
    TFaceColors Normal() const;
    TFaceColors Hot() const;
    TFaceColors Down() const;
    TFaceColors Disabled() const;
    void SetNormal(const TFaceColors& c);
    void SetHot(const TFaceColors& c);
    void SetDown(const TFaceColors& c);

    // A thumb copies only from another thumb; any other source is ignored.
    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TColor color_ = 0xEEDBC8, colorTo_ = 0xF6DDC9, colorMirror_ = 0xEDD4C0,
           colorMirrorTo_ = 0xF7E1D0, borderColor_ = 0x9D6F40;
    TColor colorHot_ = 0xEBFDFF, colorHotTo_ = 0xACECFF, colorMirrorHot_ = 0x59DAFF,
           colorMirrorHotTo_ = 0xA4E9FF, borderColorHot_ = 0x99CEDB;
    TColor colorDown_ = 0x76AFF1, colorDownTo_ = 0x4190F3, colorMirrorDown_ = 0x0E72F1,
           colorMirrorDownTo_ = 0x4C9FFD, borderColorDown_ = 0x45667B;
    TColor colorDisabled_ = 0, colorDisabledTo_ = 0, colorMirrorDisabled_ = 0,
           colorMirrorDisabledTo_ = 0, borderColorDisabled_ = 0;
    TGDIPGradient gradient_ = ggVertical;
    TGDIPGradient gradientMirror_ = ggRadial;
    std::unique_ptr<TGDIPPicture> picture_, pictureHot_, pictureDown_, pictureDisabled_;
    TThumbShape shape_ = tsPointer;
    bool showAtMinMax_ = true;
    int size_ = 15;
    int width_ = 10;
    TThumbPointer thumbPointer_ = tpCenter;
    int steps_ = 64;
    TThumbStyle style_ = tstOffice2007;
    bool pictureStretched_ = false;
};

class TTrackBarSlider : public TTrackBarPart {
  public:
    TTrackBarSlider();
    ~TTrackBarSlider() override;

    TCustomTrackBar* AdvTrackBar = nullptr;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { Notify(color_, v); }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor v) { Notify(colorTo_, v); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { Notify(borderColor_, v); }
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor v) { Notify(colorDisabled_, v); }
    TColor ColorDisabledTo() const { return colorDisabledTo_; }
    void SetColorDisabledTo(TColor v) { Notify(colorDisabledTo_, v); }
    TColor BorderColorDisabled() const { return borderColorDisabled_; }
    void SetBorderColorDisabled(TColor v) { Notify(borderColorDisabled_, v); }
    TColor ColorCompleted() const { return colorCompleted_; }
    void SetColorCompleted(TColor v) { Notify(colorCompleted_, v); }
    TColor ColorCompletedTo() const { return colorCompletedTo_; }
    void SetColorCompletedTo(TColor v) { Notify(colorCompletedTo_, v); }
    TColor ColorCompletedDisabled() const { return colorCompletedDisabled_; }
    void SetColorCompletedDisabled(TColor v) { Notify(colorCompletedDisabled_, v); }
    TColor ColorCompletedDisabledTo() const { return colorCompletedDisabledTo_; }
    void SetColorCompletedDisabledTo(TColor v) { Notify(colorCompletedDisabledTo_, v); }
    TGradientDirection Direction() const { return direction_; }
    void SetDirection(TGradientDirection v) { Notify(direction_, v); }

    TGDIPPicture* Picture() const { return picture_.get(); }
    TGDIPPicture* PictureDisabled() const { return pictureDisabled_.get(); }
    TGDIPPicture* PictureCompleted() const { return pictureCompleted_.get(); }
    TGDIPPicture* PictureCompletedDisabled() const { return pictureCompletedDisabled_.get(); }

    bool PictureStretched() const { return pictureStretched_; }
    void SetPictureStretched(bool v) { Notify(pictureStretched_, v); }
    int Size() const { return size_; }
    void SetSize(int v) { Notify(size_, v); }
    bool Border3D() const { return border3D_; }
    void SetBorder3D(bool v) { Notify(border3D_, v); }
    bool Rounded() const { return rounded_; }
    void SetRounded(bool v) { Notify(rounded_, v); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { Notify(visible_, v); }
    int Offset() const { return offset_; }
    void SetOffset(int v) { Notify(offset_, v); }
    int Steps() const { return steps_; }

    // A slider picture sets the size across the bar and drops the border.
    void UpdateSizeFromPicture();

    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TColor color_ = 0xFFFFFF, colorTo_ = 0, borderColor_ = 0xC29674;
    TColor colorDisabled_ = 0, colorDisabledTo_ = 0, borderColorDisabled_ = 0;
    TColor colorCompleted_ = clNone, colorCompletedTo_ = clNone, colorCompletedDisabled_ = clNone,
           colorCompletedDisabledTo_ = clNone;
    TGradientDirection direction_ = 0;  // gdHorizontal
    std::unique_ptr<TGDIPPicture> picture_, pictureDisabled_, pictureCompleted_,
        pictureCompletedDisabled_;
    bool pictureStretched_ = false;
    int size_ = 2;
    bool border3D_ = true;
    bool rounded_ = false;
    bool visible_ = true;
    int offset_ = 10;
    int steps_ = 20;
};

class TTrackBarTick : public TTrackBarPart {
  public:
    TTrackBarTick();
    ~TTrackBarTick() override;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { Notify(color_, v); }
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor v) { Notify(colorDisabled_, v); }
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    bool Line3D() const { return line3D_; }
    void SetLine3D(bool v) { Notify(line3D_, v); }
    TGDIPPicture* Picture() const { return picture_.get(); }
    TGDIPPicture* PictureDisabled() const { return pictureDisabled_.get(); }
    TTickMark Position() const { return position_; }
    void SetPosition(TTickMark v) { Notify(position_, v); }
    bool RotateFontVert() const { return rotateFontVert_; }
    void SetRotateFontVert(bool v) { Notify(rotateFontVert_, v); }
    TTickStyle Style() const { return style_; }
    void SetStyle(TTickStyle v) { Notify(style_, v); }
    bool ShowText() const { return showText_; }
    void SetShowText(bool v) { Notify(showText_, v); }
    bool ShowImageAtThumbOnly() const { return showImageAtThumbOnly_; }
    void SetShowImageAtThumbOnly(bool v) { Notify(showImageAtThumbOnly_, v); }
    int ShowImageAtSteps() const { return showImageAtSteps_; }
    void SetShowImageAtSteps(int v) { Notify(showImageAtSteps_, v); }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { Notify(spacing_, v); }
    int Size() const { return size_; }
    void SetSize(int v) { Notify(size_, v); }

    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TColor color_ = 0, colorDisabled_ = 0;
    TFont font_;
    bool line3D_ = false;
    std::unique_ptr<TGDIPPicture> picture_, pictureDisabled_;
    TTickMark position_ = tmBottomRight;
    bool rotateFontVert_ = true;
    TTickStyle style_ = tsAuto;
    bool showText_ = false;
    bool showImageAtThumbOnly_ = false;
    int showImageAtSteps_ = 1;
    int spacing_ = 8;
    int size_ = 4;
};

class TTrackBarButtons : public TTrackBarPart {
  public:
    TTrackBarButtons();
    ~TTrackBarButtons() override;

    TCustomTrackBar* AdvTrackBar = nullptr;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { Notify(color_, v); }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor v) { Notify(colorTo_, v); }
    TColor ColorMirror() const { return colorMirror_; }
    void SetColorMirror(TColor v) { colorMirror_ = v; }
    TColor ColorMirrorTo() const { return colorMirrorTo_; }
    void SetColorMirrorTo(TColor v) { colorMirrorTo_ = v; }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { Notify(borderColor_, v); }
    TColor ColorHot() const { return colorHot_; }
    void SetColorHot(TColor v) { Notify(colorHot_, v); }
    TColor ColorHotTo() const { return colorHotTo_; }
    void SetColorHotTo(TColor v) { Notify(colorHotTo_, v); }
    TColor ColorMirrorHot() const { return colorMirrorHot_; }
    void SetColorMirrorHot(TColor v) { colorMirrorHot_ = v; }
    TColor ColorMirrorHotTo() const { return colorMirrorHotTo_; }
    void SetColorMirrorHotTo(TColor v) { colorMirrorHotTo_ = v; }
    TColor BorderColorHot() const { return borderColorHot_; }
    void SetBorderColorHot(TColor v) { Notify(borderColorHot_, v); }
    TColor ColorDown() const { return colorDown_; }
    void SetColorDown(TColor v) { Notify(colorDown_, v); }
    TColor ColorDownTo() const { return colorDownTo_; }
    void SetColorDownTo(TColor v) { Notify(colorDownTo_, v); }
    TColor ColorMirrorDown() const { return colorMirrorDown_; }
    void SetColorMirrorDown(TColor v) { colorMirrorDown_ = v; }
    TColor ColorMirrorDownTo() const { return colorMirrorDownTo_; }
    void SetColorMirrorDownTo(TColor v) { colorMirrorDownTo_ = v; }
    TColor BorderColorDown() const { return borderColorDown_; }
    void SetBorderColorDown(TColor v) { Notify(borderColorDown_, v); }
    TGDIPGradient Gradient() const { return gradient_; }
    void SetGradient(TGDIPGradient v) { Notify(gradient_, v); }
    TGDIPGradient GradientMirror() const { return gradientMirror_; }
    void SetGradientMirror(TGDIPGradient v) { Notify(gradientMirror_, v); }

    TGDIPPicture* MinPicture() const { return minPicture_.get(); }
    TGDIPPicture* MinPictureHot() const { return minPictureHot_.get(); }
    TGDIPPicture* MinPictureDown() const { return minPictureDown_.get(); }
    TGDIPPicture* MaxPicture() const { return maxPicture_.get(); }
    TGDIPPicture* MaxPictureHot() const { return maxPictureHot_.get(); }
    TGDIPPicture* MaxPictureDown() const { return maxPictureDown_.get(); }

    int InitRepeatPause() const { return initRepeatPause_; }
    void SetInitRepeatPause(int v) { initRepeatPause_ = v; }
    int RepeatPause() const { return repeatPause_; }
    void SetRepeatPause(int v) { repeatPause_ = v; }
    bool RepeatClick() const { return repeatClick_; }
    void SetRepeatClick(bool v) { repeatClick_ = v; }
    bool RotateText() const { return rotateText_; }
    void SetRotateText(bool v) { Notify(rotateText_, v); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { Notify(visible_, v); }
    // Follows the min (else max) picture while one is set.
    int Size() const { return size_; }
    void SetSize(int v);
    TTrackButtonShape Shape() const { return shape_; }
    void SetShape(TTrackButtonShape v) { Notify(shape_, v); }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { Notify(spacing_, v); }
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    int CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(int v) { Notify(cornerRadius_, v); }

    void UpdateSizeFromPicture();

    TFaceColors Normal() const;
    TFaceColors Hot() const;
    TFaceColors Down() const;
    void SetNormal(const TFaceColors& c);
    void SetHot(const TFaceColors& c);
    void SetDown(const TFaceColors& c);

    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TColor color_ = 0xEEDBC8, colorTo_ = 0xF6DDC9, colorMirror_ = 0xEDD4C0,
           colorMirrorTo_ = 0xF7E1D0, borderColor_ = 0x8D572F;
    TColor colorHot_ = 0xEBFDFF, colorHotTo_ = 0xACECFF, colorMirrorHot_ = 0x59DAFF,
           colorMirrorHotTo_ = 0xA4E9FF, borderColorHot_ = 0x99CEDB;
    TColor colorDown_ = 0x76AFF1, colorDownTo_ = 0x4190F3, colorMirrorDown_ = 0x0E72F1,
           colorMirrorDownTo_ = 0x4C9FFD, borderColorDown_ = 0x45667B;
    TGDIPGradient gradient_ = ggVertical;
    TGDIPGradient gradientMirror_ = ggVertical;
    std::unique_ptr<TGDIPPicture> minPicture_, minPictureHot_, minPictureDown_, maxPicture_,
        maxPictureHot_, maxPictureDown_;
    int initRepeatPause_ = 400;
    int repeatPause_ = 100;
    bool repeatClick_ = true;
    bool rotateText_ = true;
    bool visible_ = false;
    int size_ = 20;
    TTrackButtonShape shape_ = bsRound;
    int spacing_ = 2;
    int step_ = 1;
    int cornerRadius_ = 0;
};

class TTrackBarLabel : public TTrackBarPart {
  public:
    TTrackBarLabel();

    bool Visible() const { return visible_; }
    void SetVisible(bool v) { Notify(visible_, v); }
    TLabelPosition Position() const { return position_; }
    void SetPosition(TLabelPosition v) { Notify(position_, v); }
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& v) { Notify(format_, v); }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v) { Notify(spacing_, v); }

    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    bool visible_ = false;
    TLabelPosition position_ = lpTopCenter;
    TFont font_;
    std::string format_ = "Pos: %d";
    int spacing_ = 4;
};
