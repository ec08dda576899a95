/*
 * Each part keeps its values behind getters and setters and reports changes through the one
 * OnChange event it inherits from TTrackBarPart. TTrackBarFace adds the three colour states and
 * the two gradient kinds that TTrackBarThumb and TTrackBarButtons share. TTrackBarSlider,
 * TTrackBarTick and TTrackBarLabel derive from TTrackBarPart directly. Pictures sit in unique_ptr
 * members and are handed out as raw pointers. Each concrete part gives its stream layout through
 * StaticClassInfo, and the name tables below map enum names for those class tables, as
 * AddFaceProps does with GDIPGradientNames.
 */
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

// Values count from 0 in declaration order, so inserting a shape renumbers every later one.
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
// Named tst rather than ts because tsCustom already names a TVoskStyle value, and unscoped
// enumerators share one scope; a duplicate name would not compile.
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
using TTrackGradientDirection = int;
// Continues the int numbering after the canvas's two directions; the slider's Direction holds any
// of the four as a plain int.
constexpr TTrackGradientDirection gdHorizontalInOut = 2;
constexpr TTrackGradientDirection gdVerticalInOut = 3;
enum TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };
enum TMoveOnClick { mcStep, mcMove, mcMoveSlide };
enum TTrackBarOrientation { trHorizontal, trVertical };
// Values are positional, so tsCustom is 8 and tsOffice2007Silver, listed after it, is 9.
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

// Each returns one shared table of enumerator names and values for the class builders' Enum
// properties, as AddFaceProps passes GDIPGradientNames().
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
    // Field order fixes the brace initialisers: hot_'s list sets Border to 0x99CEDB first, then
    // Color, ColorTo, ColorMirror and ColorMirrorTo in turn, so reordering the fields would
    // silently reassign every such default.
    TColor Border, Color, ColorTo, ColorMirror, ColorMirrorTo;
};

// Base of the five: the change notification and the notifying store.
class TTrackBarPart : public TPersistent {
  public:
    // Changed calls it with the part itself as sender; while it is empty, changes are stored with
    // no one told.
    TNotifyEvent OnChange;

  protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    // Stores and notifies only when the value differs under operator==, so repeating the same
    // value (equal strings for the label format, too) fires nothing; V must be comparable and
    // assignable.
    template <class V>
    void Notify(V& field, V value) {
        if (field == value) return;
        field = value;
        Changed();
    }
};

// What the thumb and the min/max buttons share: a normal, a hot and a pressed set of five
// colours each, and the two gradient kinds of their mirror-gradient faces. The hot and pressed
// mirror colours are stored plainly (shown at the next repaint); the normal mirror colours
// notify on the thumb and are plain on the buttons.
class TTrackBarFace : public TTrackBarPart {
  public:
    // Raw back-pointer to the bar, null until assigned; the face's implicit destructor does not
    // delete it.
    TCustomTrackBar* AdvTrackBar = nullptr;

    TColor Color() const { return normal_.Color; }
    void SetColor(TColor v) { Notify(normal_.Color, v); }
    TColor ColorTo() const { return normal_.ColorTo; }
    void SetColorTo(TColor v) { Notify(normal_.ColorTo, v); }
    TColor ColorMirror() const { return normal_.ColorMirror; }
    // Whether this notifies is fixed by the mirrorNotifies flag given to the constructor, not
    // chosen per call.
    void SetColorMirror(TColor v) { StoreMirror(normal_.ColorMirror, v); }
    TColor ColorMirrorTo() const { return normal_.ColorMirrorTo; }
    void SetColorMirrorTo(TColor v) { StoreMirror(normal_.ColorMirrorTo, v); }
    TColor BorderColor() const { return normal_.Border; }
    void SetBorderColor(TColor v) { Notify(normal_.Border, v); }
    TColor ColorHot() const { return hot_.Color; }
    void SetColorHot(TColor v) { Notify(hot_.Color, v); }
    TColor ColorHotTo() const { return hot_.ColorTo; }
    void SetColorHotTo(TColor v) { Notify(hot_.ColorTo, v); }
    TColor ColorMirrorHot() const { return hot_.ColorMirror; }
    void SetColorMirrorHot(TColor v) { hot_.ColorMirror = v; }
    TColor ColorMirrorHotTo() const { return hot_.ColorMirrorTo; }
    void SetColorMirrorHotTo(TColor v) { hot_.ColorMirrorTo = v; }
    TColor BorderColorHot() const { return hot_.Border; }
    void SetBorderColorHot(TColor v) { Notify(hot_.Border, v); }
    TColor ColorDown() const { return down_.Color; }
    void SetColorDown(TColor v) { Notify(down_.Color, v); }
    TColor ColorDownTo() const { return down_.ColorTo; }
    void SetColorDownTo(TColor v) { Notify(down_.ColorTo, v); }
    TColor ColorMirrorDown() const { return down_.ColorMirror; }
    void SetColorMirrorDown(TColor v) { down_.ColorMirror = v; }
    TColor ColorMirrorDownTo() const { return down_.ColorMirrorTo; }
    void SetColorMirrorDownTo(TColor v) { down_.ColorMirrorTo = v; }
    TColor BorderColorDown() const { return down_.Border; }
    void SetBorderColorDown(TColor v) { Notify(down_.Border, v); }
    TGDIPGradient Gradient() const { return gradient_; }
    void SetGradient(TGDIPGradient v) { Notify(gradient_, v); }
    TGDIPGradient GradientMirror() const { return gradientMirror_; }
    void SetGradientMirror(TGDIPGradient v) { Notify(gradientMirror_, v); }

    const TFaceColors& Normal() const { return normal_; }
    const TFaceColors& Hot() const { return hot_; }
    const TFaceColors& Down() const { return down_; }
    // Through the setters, each notifying as its property does.
    void SetNormal(const TFaceColors& c);
    void SetHot(const TFaceColors& c);
    void SetDown(const TFaceColors& c);

  protected:
    // Protected, so a face only ever exists as a thumb or buttons part. normal_ and
    // gradientMirror_ have no in-class defaults, leaving their starting values to this
    // constructor; mirrorNotifies_ is private and has no setter, so the choice made here holds for
    // the object's whole life.
    TTrackBarFace(TColor border, TGDIPGradient gradientMirror, bool mirrorNotifies);
    // The fifteen colours and the two gradient kinds in a class table; the buttons declare
    // stream defaults for their two normal mirror colours.
    template <class T>
    static void AddFaceProps(TClassBuilder<T>& b, bool mirrorDefaults);

    TFaceColors normal_;
    // The hot and pressed sets start with fixed colours that the thumb and the buttons share
    // unless changed later.
    TFaceColors hot_ = {0x99CEDB, 0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF};
    TFaceColors down_ = {0x45667B, 0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD};
    TGDIPGradient gradient_ = ggVertical;
    TGDIPGradient gradientMirror_;

  private:
    // With notification off, the value is written even when unchanged and OnChange stays silent.
    void StoreMirror(TColor& field, TColor v) {
        if (mirrorNotifies_) {
            Notify(field, v);
        } else {
            field = v;
        }
    }
    bool mirrorNotifies_;
};

template <class T>
void TTrackBarFace::AddFaceProps(TClassBuilder<T>& b, bool mirrorDefaults) {
    b.Color("BorderColor", &T::BorderColor, &T::SetBorderColor)
        .Color("BorderColorHot", &T::BorderColorHot, &T::SetBorderColorHot)
        .Color("BorderColorDown", &T::BorderColorDown, &T::SetBorderColorDown)
        .Color("Color", &T::Color, &T::SetColor)
        .Color("ColorTo", &T::ColorTo, &T::SetColorTo)
        .Color("ColorDown", &T::ColorDown, &T::SetColorDown)
        .Color("ColorDownTo", &T::ColorDownTo, &T::SetColorDownTo)
        .Color("ColorHot", &T::ColorHot, &T::SetColorHot)
        .Color("ColorHotTo", &T::ColorHotTo, &T::SetColorHotTo)
        .Color("ColorMirror", &T::ColorMirror, &T::SetColorMirror);
    // The chain is split so that each Default lands right after the property it belongs to: with
    // mirrorDefaults, ColorMirror gets 0xC0C0C0 and ColorMirrorTo gets 0xFFFFFF, and moving either
    // call would give the default to a neighbouring colour.
    if (mirrorDefaults) b.Default(0xC0C0C0);
    b.Color("ColorMirrorTo", &T::ColorMirrorTo, &T::SetColorMirrorTo);
    if (mirrorDefaults) b.Default(0xFFFFFF);
    // The hot and pressed mirror colours and both gradient kinds get no declared default here.
    b.Color("ColorMirrorHot", &T::ColorMirrorHot, &T::SetColorMirrorHot)
        .Color("ColorMirrorHotTo", &T::ColorMirrorHotTo, &T::SetColorMirrorHotTo)
        .Color("ColorMirrorDown", &T::ColorMirrorDown, &T::SetColorMirrorDown)
        .Color("ColorMirrorDownTo", &T::ColorMirrorDownTo, &T::SetColorMirrorDownTo)
        .Enum("Gradient", &T::Gradient, &T::SetGradient, GDIPGradientNames())
        .Enum("GradientMirror", &T::GradientMirror, &T::SetGradientMirror, GDIPGradientNames());
}

// Adds a fourth, disabled colour set, four state pictures, and shape and sizing options. Steps has
// no setter here.
class TTrackBarThumb : public TTrackBarFace {
  public:
    TTrackBarThumb();
    ~TTrackBarThumb() override;

    TColor ColorDisabled() const { return disabled_.Color; }
    void SetColorDisabled(TColor v) { Notify(disabled_.Color, v); }
    TColor ColorDisabledTo() const { return disabled_.ColorTo; }
    void SetColorDisabledTo(TColor v) { Notify(disabled_.ColorTo, v); }
    TColor ColorMirrorDisabled() const { return disabled_.ColorMirror; }
    void SetColorMirrorDisabled(TColor v) { Notify(disabled_.ColorMirror, v); }
    TColor ColorMirrorDisabledTo() const { return disabled_.ColorMirrorTo; }
    void SetColorMirrorDisabledTo(TColor v) { Notify(disabled_.ColorMirrorTo, v); }
    TColor BorderColorDisabled() const { return disabled_.Border; }
    void SetBorderColorDisabled(TColor v) { Notify(disabled_.Border, v); }
    const TFaceColors& Disabled() const { return disabled_; }

    // The pictures stay owned by the thumb; callers get non-owning pointers that become invalid
    // when the thumb is destroyed.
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

    // A thumb copies only from another thumb; any other source is ignored.
    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    // Every disabled colour starts at 0, and unlike the hot and pressed mirror colours, each
    // change to one of them notifies.
    TFaceColors disabled_ = {0, 0, 0, 0, 0};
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

// One colour pair and border for the normal and disabled states, colour pairs for the two
// completed states, a gradient direction, four pictures and geometry; every setter here notifies.
// The completed colours start as clNone, while the plain ones start with concrete colours.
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
    TTrackGradientDirection Direction() const { return direction_; }
    // Takes any int; nothing here limits it to the four defined directions.
    void SetDirection(TTrackGradientDirection v) { Notify(direction_, v); }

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
    // No setter: stays at its initial 20 here.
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
    TTrackGradientDirection direction_ = 0;  // gdHorizontal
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

// Every stored option has a notifying setter; the font is handed out as the embedded object, not
// through a setter.
class TTrackBarTick : public TTrackBarPart {
  public:
    TTrackBarTick();
    ~TTrackBarTick() override;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { Notify(color_, v); }
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor v) { Notify(colorDisabled_, v); }
    // Returns the embedded TFont itself, not a copy, so edits through it act on the tick's own
    // font without passing through Notify.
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

// The repeat timing, RepeatClick and Step setters assign plainly and fire no OnChange, while the
// appearance setters notify; the buttons start hidden, with visible_ false.
class TTrackBarButtons : public TTrackBarFace {
  public:
    TTrackBarButtons();
    ~TTrackBarButtons() override;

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

    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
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

// Four notifying options plus an embedded font; format_ starts as a pattern with one %d.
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
    // Compares whole strings, so setting the same text again stays silent.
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
