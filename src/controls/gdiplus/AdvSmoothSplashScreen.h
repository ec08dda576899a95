/*
 * Declares the splash component, the settings objects it owns, the window that renders them, and
 * free helpers for colour schemes, text drawing and heading placement. TAdvSmoothSplashScreen
 * holds each settings object through unique_ptr: the fill, program info, progress appearance, the
 * item, list and top-layer collections, and the list settings. It keeps the picture container,
 * image list and main form only as plain pointers that it does not own. While the splash is shown
 * the component owns a TSplashScreenWindow, and it declares that window a friend so the window can
 * reach its private state; the window in turn owns its own TAdvSplashProgressBar and a fade timer.
 * Most settings objects report edits through an OnChange std::function, but each class decides
 * differently whether it reports unchanged values, or some properties at all.
 */
#pragma once
// The start-up splash screen: a non-visual component that describes what to show (a background
// fill with a picture, the program name, version and rights line, pictures with captions, HTML
// list lines, filled HTML panels and a progress bar) and when, and a frameless translucent
// window that it creates when shown and frees when hidden. The window fades in and out on
// timers; the splash closes when the main window is first shown or when its time runs out.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/GDIPFill.h"
#include "controls/gdiplus/GDIPicture.h"
#include "platform/core/Timer.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Controls.h"

class TForm;
class TLayeredWindow;
class TBitmap;
class TGDIPPictureContainer;
class TCustomImageList;
class TAdvSmoothSplashScreen;

// ---- Colour styles --------------------------------------------------------------------------

enum TTMSStyle {
    // The enumerators take their implicit values in the order listed, from 0 for tsOffice2003Blue
    // to 15 for tsOffice2010Black, with tsCustom at 8. Inserting a name anywhere but at the end
    // renumbers every name after it.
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

// The splash window's scheme: only colours of the fill change.
void SetSplashFillStyle(TGDIPFill& fill, TTMSStyle style);

// ---- Text drawing and the heading texts -----------------------------------------------------

enum TItemLocation {
    // Each heading line carries one of these together with a point of its own, and PlaceHeadings
    // receives both for the name, the version and the rights line.
    ilTopLeft,
    ilTopCenter,
    ilTopRight,
    ilBottomLeft,
    ilBottomCenter,
    ilBottomRight,
    ilCustom
};

// Holds the brush settings DrawSplashText needs as plain values. Picture is a raw pointer, so a
// style never owns the picture it names and must not be used after that picture is freed. The
// defaults give opaque, solid black text.
struct TSplashTextStyle {
    TAdvGradientType GradientType = gtSolid;
    TAdvGDIPPicture* Picture = nullptr;
    HatchStyle Hatch = HatchStyleHorizontal;
    uint8_t OpacityStart = 255, OpacityEnd = 255;
    TColor ColorStart = clBlack, ColorEnd = clNone;
    int Angle = 0;
    int RenderingHint = 2;  // 0 antialias, 1 antialias grid fit, 2 clear type
};

// Draws (or only measures) text with its top-left at (x, y) in a brush of the style's choice;
// answers the text's size. An empty text or no graphics measures 0 x 0.
TSize DrawSplashText(TGPGraphics* g, const std::string& text, int x, int y, const TFont& font,
                     const TSplashTextStyle& style, bool measureOnly);

// One heading line (the program name or version) with its own font, placement and gradient brush.
// It owns its picture through unique_ptr, which deletes the implicit copy constructor, so copies
// must go through Assign. Apart from SetText, the inline setters store their value without raising
// OnChange.
class TSplashHeadingText : public TPersistent {
  public:
    TSplashHeadingText();
    ~TSplashHeadingText() override;

    const std::string& Text() const { return text_; }
    // Only a different text is stored and reported.
    void SetText(const std::string& v);
    // Hands out a pointer into the object, which stays valid for as long as the heading lives.
    TFont* Font() { return &font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }
    TItemLocation Location() const { return location_; }
    void SetLocation(TItemLocation v) { location_ = v; }
    int PosX() const { return posX_; }
    void SetPosX(int v) { posX_ = v; }
    int PosY() const { return posY_; }
    void SetPosY(int v) { posY_ = v; }
    int Angle() const { return angle_; }
    void SetAngle(int v) { angle_ = v; }
    ::HatchStyle HatchStyle() const { return hatch_; }
    void SetHatchStyle(::HatchStyle v) { hatch_ = v; }
    TAdvGDIPPicture* Picture() const { return picture_.get(); }
    TColor ColorStart() const { return colorStart_; }
    void SetColorStart(TColor v) { colorStart_ = v; }
    TColor ColorEnd() const { return colorEnd_; }
    void SetColorEnd(TColor v) { colorEnd_ = v; }
    int OpacityStart() const { return opacityStart_; }
    // The int is narrowed to uint8_t, so 0..255 are kept as given, while 256 stores 0 and 300
    // stores 44; SetOpacityEnd behaves the same way.
    void SetOpacityStart(int v) { opacityStart_ = uint8_t(v); }
    int OpacityEnd() const { return opacityEnd_; }
    void SetOpacityEnd(int v) { opacityEnd_ = uint8_t(v); }
    TAdvGradientType GradientType() const { return gradientType_; }
    void SetGradientType(TAdvGradientType v) { gradientType_ = v; }
    // Takes the rendering hint as an argument because the heading stores none of its own. The
    // values follow TSplashTextStyle::RenderingHint: 0 is antialias, 1 is antialias grid fit and 2
    // is clear type.
    TSplashTextStyle Style(int renderingHint) const;

    void Assign(const TPersistent& source) override;
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    int angle_ = 0;
    std::string text_;
    TFont font_;
    TItemLocation location_ = ilTopLeft;
    int posX_ = 10, posY_ = 100;
    ::HatchStyle hatch_ = HatchStyleHorizontal;
    std::unique_ptr<TAdvGDIPPicture> picture_;
    TColor colorStart_ = clBlack, colorEnd_ = clNone;
    uint8_t opacityStart_ = 255, opacityEnd_ = 255;
    // A heading starts with a vertical gradient, whereas a bare TSplashTextStyle starts solid.
    TAdvGradientType gradientType_ = gtVertical;
};

// Groups the three heading lines. The name and version are full TSplashHeadingText objects owned
// here, while the rights line is plain text with only a font and a placement, so it has no
// gradient, angle or picture of its own. Like the heading, this class is copied only through
// Assign, because its unique_ptr members rule out the implicit copy.
class TBasicProgramInfo : public TPersistent {
  public:
    TBasicProgramInfo();
    ~TBasicProgramInfo() override;

    bool AutoLoad() const { return autoLoad_; }
    void SetAutoLoad(bool v) { autoLoad_ = v; }
    TSplashHeadingText* ProgramName() const { return name_.get(); }
    TSplashHeadingText* ProgramVersion() const { return version_.get(); }
    const std::string& CopyRight() const { return copyRight_; }
    void SetCopyRight(const std::string& v) { copyRight_ = v; }
    TFont* CopyRightFont() { return &copyRightFont_; }
    TItemLocation CopyRightLocation() const { return copyRightLocation_; }
    void SetCopyRightLocation(TItemLocation v) { copyRightLocation_ = v; }
    int CopyRightPosX() const { return copyRightPosX_; }
    void SetCopyRightPosX(int v) { copyRightPosX_ = v; }
    int CopyRightPosY() const { return copyRightPosY_; }
    void SetCopyRightPosY(int v) { copyRightPosY_ = v; }

    void Assign(const TPersistent& source) override;
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    bool autoLoad_ = true;
    std::unique_ptr<TSplashHeadingText> name_, version_;
    std::string copyRight_;
    TFont copyRightFont_;
    TItemLocation copyRightLocation_ = ilTopLeft;
    // The rights line starts at (10, 130), 30 below the heading default of (10, 100).
    int copyRightPosX_ = 10, copyRightPosY_ = 130;
};

// Where the three heading lines go inside area (already shrunk by the caller); sizes are the
// measured name, version and rights line.
struct THeadingPlaces {
    TPoint Name, Version, CopyRight;
};
// Takes sizes rather than a graphics object, so the three lines must be measured beforehand, for
// example with DrawSplashText in measure-only mode.
THeadingPlaces PlaceHeadings(const TRect& area, TItemLocation nameLoc, TSize name, TPoint namePos,
                             TItemLocation versionLoc, TSize version, TPoint versionPos,
                             TItemLocation copyLoc, TSize copy, TPoint copyPos);

// ---- Progress bar ---------------------------------------------------------------------------

enum TGDIPProgressValueType { vtPercentage, vtAbsolute };
enum TGDIPProgressValuePosition {
    vpProgressCenter,
    vpProgressRight,
    vpCenter,
    vpLeft,
    vpRight,
    vpCustom
};

// The progress bar's appearance and values, held as a settings object: two owned fills, two fonts,
// the value caption and the range. Most setters go through SetField and report only real changes.
// SetVisible reports on every call, while SetStep, SetProgressAnimation and SetGlowAnimation store
// their value without reporting.
class TGDIPSplashProgress : public TPersistent {
  public:
    TGDIPSplashProgress();
    ~TGDIPSplashProgress() override;

    // Both fills are owned through unique_ptr and handed out as raw pointers that stay valid for
    // the object's lifetime.
    TGDIPFill* BackGroundFill() const { return backFill_.get(); }
    TGDIPFill* ProgressFill() const { return progressFill_.get(); }
    TFont* Font() { return &font_; }
    TFont* ProgressFont() { return &progressFont_; }
    const std::string& ValueFormat() const { return valueFormat_; }
    void SetValueFormat(const std::string& v) { SetField(valueFormat_, v); }
    TGDIPProgressValueType ValueType() const { return valueType_; }
    void SetValueType(TGDIPProgressValueType v) { SetField(valueType_, v); }
    TGDIPProgressValuePosition ValuePosition() const { return valuePosition_; }
    void SetValuePosition(TGDIPProgressValuePosition v) { SetField(valuePosition_, v); }
    int ValuePositionLeft() const { return valueLeft_; }
    void SetValuePositionLeft(int v) { SetField(valueLeft_, v); }
    int ValuePositionTop() const { return valueTop_; }
    void SetValuePositionTop(int v) { SetField(valueTop_, v); }
    bool ValueVisible() const { return valueVisible_; }
    void SetValueVisible(bool v) { SetField(valueVisible_, v); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) {
        visible_ = v;
        Changed();
    }
    int Left() const { return left_; }
    void SetLeft(int v) { SetField(left_, v); }
    int Top() const { return top_; }
    void SetTop(int v) { SetField(top_, v); }
    int Width() const { return width_; }
    void SetWidth(int v) { SetField(width_, v); }
    int Height() const { return height_; }
    void SetHeight(int v) { SetField(height_, v); }
    double Step() const { return step_; }
    void SetStep(double v) { step_ = v; }
    double Minimum() const { return minimum_; }
    void SetMinimum(double v) { SetField(minimum_, v); }
    double Maximum() const { return maximum_; }
    void SetMaximum(double v) { SetField(maximum_, v); }
    double Position() const { return position_; }
    void SetPosition(double v) { SetField(position_, v); }
    bool ProgressAnimation() const { return progressAnimation_; }
    void SetProgressAnimation(bool v) { progressAnimation_ = v; }
    bool GlowAnimation() const { return glowAnimation_; }
    void SetGlowAnimation(bool v) { glowAnimation_ = v; }

    // Copies every property but OnChange, then reports once.
    void Assign(const TPersistent& source) override;
    void SetComponentStyle(TTMSStyle style);

    TGPRectF GetInsideRectF(const TRect& r) const;
    // The range and position come in as arguments, not from minimum_, maximum_ and position_. A
    // caller can therefore draw any value, such as a progress bar's own animated position; Draw
    // and ValueText take them the same way.
    TGPRectF CalculateProgressRectangle(const TRect& r, double min, double max, double pos) const;
    // The value text as drawn (empty when the format is refused).
    std::string ValueText(double min, double max, double pos) const;
    void Draw(TGPGraphics* g, const TRect& r, double min, double max, double pos);

    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    // Compares with ==, so for the double fields only an exactly equal value is skipped. Setting
    // Position to 50.0 over 50.0 is silent, while 50.0000001 reports a change.
    template <class T>
    void SetField(T& field, const T& v) {
        if (field == v) return;
        field = v;
        Changed();
    }
    // Tests OnChange before calling it, so an empty std::function is never invoked; calling an
    // empty one would throw std::bad_function_call.
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TRect InnerRect(const TRect& r) const;

    std::unique_ptr<TGDIPFill> backFill_, progressFill_;
    TFont font_, progressFont_;
    // printf-style formatting: with this format a value of 42.4 reads "42%", because %.0f rounds
    // to no decimals and %% prints a single percent sign.
    std::string valueFormat_ = "%.0f%%";
    TGDIPProgressValueType valueType_ = vtAbsolute;
    TGDIPProgressValuePosition valuePosition_ = vpCenter;
    int valueLeft_ = 0, valueTop_ = 0;
    bool valueVisible_ = false;
    bool visible_ = false;
    int left_ = 50, top_ = 100, width_ = 300, height_ = 17;
    double step_ = 10, minimum_ = 0, maximum_ = 100, position_ = 0;
    bool progressAnimation_ = false, glowAnimation_ = false;
};

using TAdvSmoothProgressBarPositionChanged = std::function<void(TObject* Sender, double Value)>;

// A drawable control that keeps its own range and position next to an owned TGDIPSplashProgress
// appearance, and owns the timer that drives its animations. It holds two values: positionTo_, the
// target SetPosition last aimed at, and position_, the value actually drawn.
class TAdvSplashProgressBar : public TGraphicControl {
  public:
    explicit TAdvSplashProgressBar(TComponent* owner = nullptr);
    ~TAdvSplashProgressBar() override;

    TGDIPSplashProgress* Appearance() const { return appearance_.get(); }
    double Step() const { return step_; }
    void SetStep(double v);
    double Minimum() const { return minimum_; }
    void SetMinimum(double v);
    double Maximum() const { return maximum_; }
    void SetMaximum(double v);
    // The shown position; with the progress animation on it moves toward the target on the
    // animation timer.
    double Position() const { return position_; }
    double Target() const { return positionTo_; }
    void SetPosition(double v);
    bool ProgressAnimation() const { return progressAnimation_; }
    void SetProgressAnimation(bool v);
    bool GlowAnimation() const { return glowAnimation_; }
    void SetGlowAnimation(bool v);
    bool AnimationInProgress() const;
    // All four jumps go through SetPosition, so they animate and notify exactly as an explicit
    // SetPosition call does.
    void GoToStart() { SetPosition(minimum_); }
    void GoToEnd() { SetPosition(maximum_); }
    void GoToValue(double v) { SetPosition(v); }
    // Next and Previous step from the target, not from the shown value. With the target at 20 and
    // a step of 10, two quick Next calls aim at 40 even while the bar still shows 20.
    void Next() { SetPosition(positionTo_ + step_); }
    void Previous() { SetPosition(positionTo_ - step_); }
    void SetComponentStyle(TTMSStyle style) { appearance_->SetComponentStyle(style); }
    // One tick of the animation timer.
    void AnimationTick();
    std::string Version() const { return "1.2.0.0"; }
    // Ignores its argument; Version always returns the same fixed string.
    void SetVersion(const std::string&) {}

    TNotifyEvent OnChange;
    TAdvSmoothProgressBarPositionChanged OnPositionChanged;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    void TakeAppearance();

    // The appearance and the timer are owned and are freed together with the bar.
    std::unique_ptr<TGDIPSplashProgress> appearance_;
    std::unique_ptr<TTimer> timer_;
    double step_ = 10, minimum_ = 0, maximum_ = 100;
    double position_ = 0, positionTo_ = 0, positionTemp_ = 0;
    bool glowAnimation_ = false, progressAnimation_ = false;
    int glowCount_ = 3000;
    double glowPos_ = -40;
    TRect rect_;
};

// ---- Items, list lines and top-layer panels -------------------------------------------------

// Told with the index of an item that is going.
using TOnDeleteItemEvent = std::function<void(TObject* Sender, int Index)>;

// The items and the list lines: their collections report a change only once emptied, and an
// item going with its index.
class TSplashCollection : public TCollection {
  public:
    using TCollection::TCollection;
    TNotifyEvent OnChange;
    TOnDeleteItemEvent OnDeleteItem;

  protected:
    void Update(TCollectionItem* item) override;
};

// A picture with a caption placed at (PosX, PosY), which defaults to (80, 130). It owns its
// picture through unique_ptr. ImageIndex starts at -1, outside any list's 0-based range. The
// inline setters store their value without any notification.
class TSplashItem : public TCollectionItem {
  public:
    explicit TSplashItem(TCollection* collection = nullptr);
    ~TSplashItem() override;
    const std::string& Text() const { return text_; }
    void SetText(const std::string& v) { text_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    TAdvGDIPPicture* Picture() const { return picture_.get(); }
    int PosX() const { return posX_; }
    void SetPosX(int v) { posX_ = v; }
    int PosY() const { return posY_; }
    void SetPosY(int v) { posY_ = v; }
    TFont* Font() { return &font_; }
    // Changes are not reported one by one: Refresh (or closing the last update) redraws a
    // showing splash.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void Refresh();
    void Assign(const TPersistent& source) override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::string text_;
    int imageIndex_ = -1, tag_ = 0;
    std::unique_ptr<TAdvGDIPPicture> picture_;
    int posX_ = 80, posY_ = 130;
    TFont font_;
    // A counter rather than a flag, so BeginUpdate and EndUpdate pairs can nest.
    int updateCount_ = 0;
};

// One HTML line of the list, holding only its text, a tag and its last display rectangle. It has
// no font or colours of its own; those fields exist once, in TSplashListItemsSettings.
class TSplashListItem : public TCollectionItem {
  public:
    explicit TSplashListItem(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    ~TSplashListItem() override;
    const std::string& HTMLText() const { return html_; }
    void SetHTMLText(const std::string& v) { html_ = v; }
    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    // Where the last layout put the line; (-1, -1, -1, -1) before it or when it scrolled out.
    TRect DisplayRect() const { return displayRect_; }
    void SetDisplayRect(const TRect& r) { displayRect_ = r; }
    // Tells the list it changed, so a showing splash redraws.
    void Refresh();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void Assign(const TPersistent& source) override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::string html_;
    int tag_ = 0;
    int imageIndex_ = -1;
    // The all -1 rectangle is the not-placed marker. A line placed at the origin still has Left 0,
    // so 0 cannot serve as that marker.
    TRect displayRect_{-1, -1, -1, -1};
    int updateCount_ = 0;
};

// Public fields for the list's box. GetRect turns width and height into right and bottom, so the
// defaults give (30, 150, 330, 350).
class TListItemsRect : public TPersistent {
  public:
    int Left = 30, Top = 150, Width = 300, Height = 200;
    TRect GetRect() const { return {Left, Top, Left + Width, Top + Height}; }
    void Assign(const TPersistent& source) override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

// Settings held once for all list lines: their box, Space (8 by default), and one font, link
// colour, shadow colour and shadow offset for the HTML.
class TSplashListItemsSettings : public TPersistent {
  public:
    TSplashListItemsSettings();
    // Returns a pointer to the member, so callers edit the box fields in place.
    TListItemsRect* Rect() { return &rect_; }
    int Space() const { return space_; }
    void SetSpace(int v) { space_ = v; }
    TFont* HTMLFont() { return &font_; }
    TColor HTMLURLColor() const { return urlColor_; }
    void SetHTMLURLColor(TColor v) { urlColor_ = v; }
    TColor HTMLShadowColor() const { return shadowColor_; }
    void SetHTMLShadowColor(TColor v) { shadowColor_ = v; }
    int HTMLShadowOffset() const { return shadowOffset_; }
    void SetHTMLShadowOffset(int v) { shadowOffset_ = v; }
    void Assign(const TPersistent& source) override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TListItemsRect rect_;
    int space_ = 8;
    TFont font_;
    TColor urlColor_ = 0xFF0000, shadowColor_ = 0x808080;
    int shadowOffset_ = 5;
};

// Nine fixed anchors in row-major order (top, centre and bottom rows, with left, centre and right
// within each row), followed by cpCustom at value 9.
enum TAdvSmoothSplashScreenLocation {
    cpTopLeft,
    cpTopCenter,
    cpTopRight,
    cpCenterLeft,
    cpCenterCenter,
    cpCenterRight,
    cpBottomLeft,
    cpBottomCenter,
    cpBottomRight,
    cpCustom
};

// The HTML text that each top-layer panel owns, with its own place, colours and font. Store has no
// equality test, so every setter raises OnChange even when the value is unchanged, unlike the
// panel's own Store.
class TAdvSplashHTMLText : public TPersistent {
  public:
    TAdvSplashHTMLText();
    const std::string& Text() const { return text_; }
    void SetText(const std::string& v);
    TAdvSmoothSplashScreenLocation Location() const { return location_; }
    void SetLocation(TAdvSmoothSplashScreenLocation v) { Store(location_, v); }
    int Left() const { return left_; }
    void SetLeft(int v) { Store(left_, v); }
    int Top() const { return top_; }
    void SetTop(int v) { Store(top_, v); }
    TColor URLColor() const { return urlColor_; }
    void SetURLColor(TColor v) { Store(urlColor_, v); }
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v) { Store(shadowColor_, v); }
    int ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(int v) { Store(shadowOffset_, v); }
    TFont* Font() { return &font_; }
    void Assign(const TPersistent& source) override;
    TNotifyEvent OnChange;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    template <class T>
    void Store(T& f, const T& v) {
        f = v;
        if (OnChange) OnChange(this);
    }
    std::string text_;
    TAdvSmoothSplashScreenLocation location_ = cpTopLeft;
    int top_ = 0, left_ = 0;
    TColor urlColor_ = 0xFF0000, shadowColor_ = 0x808080;
    int shadowOffset_ = 5;
    TFont font_;
};

// A filled panel with owned HTML text and an owned fill. Its Store calls Changed(false) only when
// the value differs. The defaults are a visible 100 x 100 panel at (0, 0) with alCustom alignment.
class TAdvSplashTopLayerItem : public TCollectionItem {
  public:
    explicit TAdvSplashTopLayerItem(TCollection* collection = nullptr);
    ~TAdvSplashTopLayerItem() override;
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { Store(visible_, v); }
    int Top() const { return top_; }
    void SetTop(int v) { Store(top_, v); }
    int Left() const { return left_; }
    void SetLeft(int v) { Store(left_, v); }
    int Width() const { return width_; }
    void SetWidth(int v) { Store(width_, v); }
    int Height() const { return height_; }
    void SetHeight(int v) { Store(height_, v); }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign v) { Store(align_, v); }
    TAdvSplashHTMLText* HTMLText() const { return html_.get(); }
    TGDIPFill* Fill() const { return fill_.get(); }
    // The panel's rectangle in the layer area (x, y, width, height).
    TGPRectF PanelRect(const TGPRectF& area) const;
    void Assign(const TPersistent& source) override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    template <class T>
    void Store(T& f, const T& v) {
        if (f == v) return;
        f = v;
        Changed(false);
    }
    bool visible_ = true;
    int top_ = 0, left_ = 0, width_ = 100, height_ = 100;
    std::unique_ptr<TAdvSplashHTMLText> html_;
    std::unique_ptr<TGDIPFill> fill_;
    TAlign align_ = alCustom;
};

// ---- The window and the component -----------------------------------------------------------

enum TDisplayStyle { dsNormal, dsFadeInOut };
enum TDisplayLocation { dlFixedPos, dlCenter };
// Listed in the same order as the 0, 1 and 2 of TSplashTextStyle::RenderingHint, so each
// enumerator's integer value is the matching hint number. Both default to clear type, which is 2.
enum TAdvSmoothSplashScreenTextRenderingHint { tAntiAlias, tAntiAliasGridFit, tClearType };
// Which thread shows the window. The toolkit's windows live on the GUI thread only, so both
// show it there; the component keeps the choice for code that asks.
enum TThreadType { ttMainThread, ttSeparateThread };

// The splash's window: everything is drawn into a 32-bit buffer with its own alpha and pushed to
// a frameless, topmost, never-activated window at a constant opacity that the fades change.
class TSplashScreenWindow {
  public:
    // splash is a plain back pointer that the window does not own.
    explicit TSplashScreenWindow(TAdvSmoothSplashScreen* splash);
    ~TSplashScreenWindow();

    // Draws everything afresh and pushes it.
    void Refresh();
    int Opacity() const { return opacity_; }
    void SetOpacity(int v);
    bool Visible() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    TLayeredWindow& Window() { return *window_; }
    TBitmap& Buffer() { return *buffer_; }
    TAdvSplashProgressBar* ProgressBar() const { return progressBar_.get(); }

    // Fades on the timer: step every waitMs up (to max) or down (to min); done runs at the end.
    void Fade(int step, int waitMs, int target, std::function<void()> done = nullptr);
    bool Fading() const;

    // The drawing areas.
    TRect LayerArea() const;
    TRect HeadingArea() const;

  private:
    friend class TAdvSmoothSplashScreen;
    static int HalfBorderOf(const TGDIPFill& fill);
    void Place();
    void Draw(TGPGraphics* g);
    void DrawHeadings(TGPGraphics* g);
    void DrawListItems(TGPGraphics* g);
    void DrawTopLayers(TGPGraphics* g);
    void DrawItems(TGPGraphics* g);
    void DrawProgress(TGPGraphics* g);
    void Push();

    TAdvSmoothSplashScreen* splash_;
    std::unique_ptr<TLayeredWindow> window_;
    std::unique_ptr<TBitmap> buffer_;
    std::unique_ptr<TAdvSplashProgressBar> progressBar_;
    std::unique_ptr<TTimer> fadeTimer_;
    int width_ = 0, height_ = 0;
    // On the same 0..255 scale that SetMaxOpacity clamps to; 255 is the starting value.
    int opacity_ = 255;
    // Hold Fade's step and target between timer ticks, with fadeDone_ as the callback to run when
    // the target is reached.
    int fadeStep_ = 0, fadeTarget_ = 255;
    std::function<void()> fadeDone_;
};

// By default the splash is a 600 x 400 window, centred, fading in and out, up to an opacity of
// 255, with text drawn in clear type. It closes when the main form shows, but not on the timeout.
class TAdvSmoothSplashScreen : public TComponent {
  public:
    explicit TAdvSmoothSplashScreen(TComponent* owner = nullptr);
    ~TAdvSmoothSplashScreen() override;

    void Loaded() override;
    void Show();
    void Show(int x, int y);
    void Hide();
    void Refresh();
    // A counter, so BeginUpdate and EndUpdate pairs can nest.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void SetFocusToForm(TForm* form);
    // Fades a visible window on the timer: up to max or down to min by step every 3 x wait ms.
    void FadeIn(int step, int wait, int max);
    void FadeOut(int step, int wait, int min);
    void SetComponentStyle(TTMSStyle style);
    std::string GetThemeID() const { return "TAdvSmoothSplashScreen"; }

    bool Showing() const { return showing_; }
    TSplashScreenWindow* SplashWindow() const { return window_.get(); }
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form);
    bool FocusParentForm() const { return focusParentForm_; }
    void SetFocusParentForm(bool v) { focusParentForm_ = v; }

    std::string Version() const { return "1.2.0.0"; }
    void SetVersion(const std::string&) {}
    bool StayOnTop() const { return stayOnTop_; }
    void SetStayOnTop(bool v) { stayOnTop_ = v; }
    bool AutoShow() const { return autoShow_; }
    void SetAutoShow(bool v) { autoShow_ = v; }
    bool AutoAdaptPictureSize() const { return autoAdapt_; }
    void SetAutoAdaptPictureSize(bool v) { autoAdapt_ = v; }
    TBasicProgramInfo* BasicProgramInfo() const { return programInfo_.get(); }
    bool CloseOnMainFormShow() const { return closeOnMainFormShow_; }
    void SetCloseOnMainFormShow(bool v) { closeOnMainFormShow_ = v; }
    bool CloseOnTimeout() const { return closeOnTimeout_; }
    void SetCloseOnTimeout(bool v) { closeOnTimeout_ = v; }
    TGDIPFill* Fill() const { return fill_.get(); }
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int v) { timeOut_ = v; }
    TGDIPSplashProgress* ProgressBar() const { return progress_.get(); }
    TSplashCollection* Items() const { return items_.get(); }
    int PictureGap() const { return pictureGap_; }
    void SetPictureGap(int v) { pictureGap_ = v; }
    TSplashCollection* ListItems() const { return listItems_.get(); }
    TSplashListItemsSettings* ListItemsSettings() const { return listSettings_.get(); }
    TGDIPPictureContainer* PictureContainer() const { return pictureContainer_; }
    void SetPictureContainer(TGDIPPictureContainer* c);
    // Images for the items' ImageIndex and the HTML texts' "IDX:" pictures.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    TThreadType ThreadType() const { return threadType_; }
    void SetThreadType(TThreadType v) { threadType_ = v; }
    TDisplayStyle DisplayStyle() const { return displayStyle_; }
    void SetDisplayStyle(TDisplayStyle v) { displayStyle_ = v; }
    TDisplayLocation DisplayLocation() const { return displayLocation_; }
    void SetDisplayLocation(TDisplayLocation v) { displayLocation_ = v; }
    int DisplayPosX() const { return displayPosX_; }
    void SetDisplayPosX(int v) { displayPosX_ = v; }
    int DisplayPosY() const { return displayPosY_; }
    void SetDisplayPosY(int v) { displayPosY_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    // Returns the plain TCollection type, so callers must cast its items themselves or use
    // AddTopLayerItem.
    TCollection* TopLayerItems() const { return topLayers_.get(); }
    int MaxOpacity() const { return maxOpacity_; }
    // std::clamp keeps the stored value within 0..255, so 300 stores 255 and -5 stores 0.
    void SetMaxOpacity(int v) { maxOpacity_ = std::clamp(v, 0, 255); }
    TAdvSmoothSplashScreenTextRenderingHint TextRendering() const { return textRendering_; }
    void SetTextRendering(TAdvSmoothSplashScreenTextRenderingHint v);

    // static_cast is unchecked, so these three adders are correct only while items_, listItems_
    // and topLayers_ create TSplashItem, TSplashListItem and TAdvSplashTopLayerItem objects
    // respectively.
    TSplashItem* AddItem() { return static_cast<TSplashItem*>(items_->Add()); }
    TSplashListItem* AddListItem() { return static_cast<TSplashListItem*>(listItems_->Add()); }
    TAdvSplashTopLayerItem* AddTopLayerItem() {
        return static_cast<TAdvSplashTopLayerItem*>(topLayers_->Add());
    }

    TNotifyEvent OnProgressChange;
    TAdvSmoothProgressBarPositionChanged OnProgressPositionChanged;
    TNotifyEvent OnClick;
    TNotifyEvent OnBeforeShow;
    TNotifyEvent OnClose;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TSplashScreenWindow;
    void MainFormShow(TObject* sender);
    void InstallHook();
    void RemoveHook();
    void FocusForm(TForm* form);
    void CopyProgressToWindow();
    // Frees a window that was fading out and tells the close.
    void FinishClosing();

    bool stayOnTop_ = true, autoShow_ = true, autoAdapt_ = true;
    std::unique_ptr<TBasicProgramInfo> programInfo_;
    bool closeOnMainFormShow_ = true, closeOnTimeout_ = false;
    std::unique_ptr<TGDIPFill> fill_;
    int timeOut_ = 1000;
    std::unique_ptr<TGDIPSplashProgress> progress_;
    std::unique_ptr<TSplashCollection> items_;
    int pictureGap_ = 5;
    std::unique_ptr<TSplashCollection> listItems_;
    std::unique_ptr<TSplashListItemsSettings> listSettings_;
    // Raw, non-owning pointers: the container and the image list are separate components whose
    // lifetime the splash does not control.
    TGDIPPictureContainer* pictureContainer_ = nullptr;
    TCustomImageList* images_ = nullptr;
    TThreadType threadType_ = ttMainThread;
    TDisplayStyle displayStyle_ = dsFadeInOut;
    TDisplayLocation displayLocation_ = dlCenter;
    int displayPosX_ = 0, displayPosY_ = 0;
    // Size of the window to create; the defaults give 600 x 400.
    int width_ = 600, height_ = 400;
    std::unique_ptr<TCollection> topLayers_;
    int maxOpacity_ = 255;
    TAdvSmoothSplashScreenTextRenderingHint textRendering_ = tClearType;

    bool showing_ = false;
    std::unique_ptr<TSplashScreenWindow> window_;
    // A window fading out after Hide; freed when the fade ends.
    std::unique_ptr<TSplashScreenWindow> closing_;
    // A plain pointer; the main form is not owned by the splash.
    TForm* mainForm_ = nullptr;
    bool hooked_ = false;
    TNotifyEvent oldMainFormShow_;
    // Both timers are owned and are freed with the component.
    std::unique_ptr<TTimer> closeTimer_, focusTimer_;
    TForm* focusTarget_ = nullptr;
    bool focusParentForm_ = false;
    // Nesting depth of BeginUpdate calls.
    int updateCount_ = 0;
};
