#pragma once
// The track bar that carries most of the editor's values. It holds an integer Position between
// Min and Max, moves it by mouse (thumb drag, presses on the track, wheel) and keyboard, paints
// itself from pictures and stepped gradients over its parent's surface, and reports each
// effective change through OnChange, synchronously, inside the Position setter: the editors
// send each value to the unit as it comes, and a refresh switches sending off around it.
//
// Every path that moves the thumb (keys, wheel, mouse, buttons, repeat timer, the program's
// code) goes through SetPosition, so OnChange fires once per effective change and never for a
// value that is already current. A change repaints only the old and new thumb areas (plus the
// slider when a completed part is drawn, and the label strip).

#include <memory>
#include <string>

#include "controls/gdiplus/AdvTrackBarParts.h"
#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HintWindow.h"

class TImageList;

using TDrawTickEvent = std::function<void(
    TObject* Sender, TCanvas* Canvas, TPoint Location, int Position, TTickMark TickPos, int& Length,
    TColor& Color, TColor& TextColor, std::string& Text, bool& DefaultDraw)>;
using TGetTrackHintEvent = std::function<void(TObject* Sender, int Position, std::string& Hint)>;
using TGetTrackLabelEvent = std::function<void(TObject* Sender, int Position, std::string& Value)>;
using TGetTickMarkTextEvent = std::function<void(TObject* Sender, int Index, std::string& Value)>;

// The position shown while the thumb is dragged (with TrackHint on).
class TTrackHintWindow : public THintWindow {
  public:
    explicit TTrackHintWindow(TComponent* owner = nullptr);
    TRect CalcHintRect(int maxWidth, const std::string& hint) override;
    void ActivateHint(const TRect& rect, const std::string& hint) override;
    int TextWidth() const { return textWidth_; }
    int TextHeight() const { return textHeight_; }

  protected:
    void Paint() override;

  private:
    void Measure();
    int textWidth_ = 0;
    int textHeight_ = 0;
};

class TCustomTrackBar : public TCustomControl {
  public:
    explicit TCustomTrackBar(TComponent* owner = nullptr);
    ~TCustomTrackBar() override;

    // ---- value ----
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    // Clamped to Min..Max; an effective change repaints the two thumb areas and fires OnChange
    // before it returns.
    virtual void SetPosition(int value);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v) { pageSize_ = v; }
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation v);
    TMoveOnClick MoveOnClick() const { return moveOnClick_; }
    void SetMoveOnClick(TMoveOnClick v) { moveOnClick_ = v; }

    // ---- appearance ----
    TTrackBarThumb* Thumb() const { return thumb_.get(); }
    TTrackBarSlider* Slider() const { return slider_.get(); }
    TTrackBarTick* TickMark() const { return tickMark_.get(); }
    TTrackBarButtons* Buttons() const { return buttons_.get(); }
    TTrackBarLabel* TrackLabel() const { return trackLabel_.get(); }
    void SetThumb(const TTrackBarThumb& v) { thumb_->Assign(v); }
    void SetSlider(const TTrackBarSlider& v) { slider_->Assign(v); }
    void SetTickMark(const TTrackBarTick& v) { tickMark_->Assign(v); }
    void SetButtons(const TTrackBarButtons& v) { buttons_->Assign(v); }
    void SetTrackLabel(const TTrackBarLabel& v) { trackLabel_->Assign(v); }
    TImageList* TickImages() const { return tickImages_; }
    void SetTickImages(TImageList* list);
    TGDIPPicture* BackGround() const { return backGround_.get(); }
    TGDIPPicture* BackGroundDisabled() const { return backGroundDisabled_.get(); }
    TGDIPPicture* RateActive() const { return rateActive_.get(); }
    TGDIPPicture* RateInActive() const { return rateInActive_.get(); }
    bool BackGroundStretched() const { return backGroundStretched_; }
    void SetBackGroundStretched(bool v);
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor v);
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor v) { colorDisabled_ = v; }
    TColor ColorDisabledTo() const { return colorDisabledTo_; }
    void SetColorDisabledTo(TColor v) { colorDisabledTo_ = v; }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v);
    TColor BorderColorDisabled() const { return borderColorDisabled_; }
    void SetBorderColorDisabled(TColor v) { borderColorDisabled_ = v; }
    TTrackGradientDirection Direction() const { return direction_; }
    void SetDirection(TTrackGradientDirection v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool v) { showFocus_ = v; }
    bool TrackHint() const { return trackHint_; }
    void SetTrackHint(bool v) { trackHint_ = v; }
    std::string Version() const { return "1.6.3.0"; }
    void SetVersion(const std::string&) {}

    // Paints the bar in one of the sixteen colour schemes.
    void SetComponentStyle(TVoskStyle style);

    // ---- events ----
    TNotifyEvent OnChange;
    TDrawTickEvent OnDrawTick;
    TGetTrackHintEvent OnGetTrackHint;
    TGetTrackLabelEvent OnGetTrackLabelText;
    TGetTickMarkTextEvent OnGetTickMarkText;

    // ---- geometry (client coordinates; an empty result is (-1, -1, -1, -1)) ----
    TRect GetInnerRect() const;
    TRect GetTrackRect() const;
    TRect GetSliderRect() const;
    virtual void GetTopLeftTickRect(TRect& r) const;
    virtual void GetBottomRightTickRect(TRect& r) const;
    virtual void GetThumbRect(bool hit, TRect& r) const;
    TRect ThumbRect() const {
        TRect r;
        GetThumbRect(false, r);
        return r;
    }
    TRect GetMinButtonRect() const;
    TRect GetMaxButtonRect() const;
    TRect GetTrackLabelRect(bool narrow) const;
    // Rating mode: the item rectangle of position i (empty when it has no place).
    TRect GetRatingItemRect(int i) const;
    TSize GetRatingItemSize() const;
    bool IsRatingMode() const;
    int GetPointerOffset() const;
    // The label text: TrackLabel.Format of Position, then OnGetTrackLabelText. A format the
    // formatter refuses gives an empty text rather than an error out of a paint.
    virtual void GetTrackLabelText(std::string& text) const;

    // ---- interaction state (for tests and painters) ----
    bool ThumbHot() const { return thumbHot_; }
    bool ThumbDown() const { return thumbDown_; }
    bool Sliding() const { return sliding_; }
    bool SliderButtonDown() const { return sliderButtonDown_; }
    bool MinButtonDown() const { return minButtonDown_; }
    bool MaxButtonDown() const { return maxButtonDown_; }
    bool MinButtonHot() const { return minButtonHot_; }
    bool MaxButtonHot() const { return maxButtonHot_; }
    TTimer* RepeatTimer() const { return repeatTimer_.get(); }
    // Made on first use: a hundred bars need no hundred hidden windows until one is dragged.
    TTrackHintWindow* TrackHintWindow();
    bool TrackHintShowing() const { return trackHintShow_; }
    int TextHeightOfTicks() const { return textHeight_; }

    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // ---- hooks a subclass may change ----
    virtual void RepeatTimerTick();
    virtual bool CanClickSlider() const { return true; }
    virtual TTrackBarSlider* CreateSlider();
    virtual bool CanDragThumb() const { return true; }
    virtual bool IsValidPosition(int value) const { return value >= min_ && value <= max_; }
    virtual int GetMinPosition() const { return min_; }
    virtual int GetMaxPosition() const { return max_; }
    virtual bool HasTrackLabelHandler() const { return static_cast<bool>(OnGetTrackLabelText); }
    virtual void StepDown();
    virtual void StepUp();
    virtual void PageTowardsPress();
    virtual int GetThumbLength() const { return thumb_->Width(); }
    friend class TTrackBarThumb;
    virtual bool CanSetThumbPointer(TTrackBarThumb*, TThumbPointer&) { return true; }
    virtual void DrawSlider();
    virtual void DrawThumb();
    virtual void InvalidateTrackLabel();
    virtual void Change();

    // ---- framework overrides ----
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) override;
    virtual bool DoMouseWheelDown(TShiftState shift, const TPoint& pos);
    virtual bool DoMouseWheelUp(TShiftState shift, const TPoint& pos);
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;
    void DoEnter() override;
    void DoExit() override;
    void MouseLeave() override;
    void EnabledChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // Painting steps.
    void DrawBackground();
    void DrawTrackLabel();
    void DrawTickMarks();
    void DrawButtons();
    void DrawButton(bool isMin);
    void DrawRating();
    void DrawThumbShape(const TRect& r, bool hot, bool down);
    // Geometry helpers.
    int TrackLength() const;
    int TickTextHeight() const;
    TRect TickRowAt(int start) const;
    // Pointer to position.
    int JumpPosition(int x, int y) const;
    int DragPosition(int x, int y) const;
    int ClampPosition(int value) const;
    void SetPositionFromPointer(int value);
    int RatingItemAt(int x, int y) const;
    // Repeat timer and pressed states.
    void StartRepeatTimer();
    void StopRepeatTimer();
    void ReleasePresses();
    void InvalidateThumb();
    void ShowDragHint(int value);
    void PartChanged(TObject* sender);
    void MeasureTickText();

    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int pageSize_ = 1;
    TTrackBarOrientation orientation_ = trHorizontal;
    TMoveOnClick moveOnClick_ = mcStep;
    std::unique_ptr<TTrackBarThumb> thumb_;
    std::unique_ptr<TTrackBarSlider> slider_;
    std::unique_ptr<TTrackBarTick> tickMark_;
    std::unique_ptr<TTrackBarButtons> buttons_;
    std::unique_ptr<TTrackBarLabel> trackLabel_;
    std::unique_ptr<TGDIPPicture> backGround_, backGroundDisabled_, rateActive_, rateInActive_;
    TImageList* tickImages_ = nullptr;
    TColor borderColor_ = clNone, borderColorDisabled_ = clNone, colorTo_ = clNone,
           colorDisabled_ = clNone, colorDisabledTo_ = clNone;
    TTrackGradientDirection direction_ = 0;  // gdHorizontal
    bool transparent_ = true;
    bool backGroundStretched_ = false;
    bool showFocus_ = false;
    bool trackHint_ = false;
    int borderWidth_ = 1;
    int offset_ = 2;
    int tickTextOffset_ = 2;
    int textHeight_ = 0;

    bool sliding_ = false;
    bool thumbHot_ = false;
    bool thumbDown_ = false;
    int thumbCenterOffsetX_ = 0;
    int thumbCenterOffsetY_ = 0;
    bool sliderButtonDown_ = false;
    TPoint sliderDownPt_;
    // The direction of the first page step of a track press: +1 toward Max, -1 toward Min,
    // 0 when the thumb covers the press point.
    int pressDirection_ = 0;
    bool minButtonHot_ = false, minButtonDown_ = false;
    bool maxButtonHot_ = false, maxButtonDown_ = false;
    std::unique_ptr<TTimer> repeatTimer_;
    std::unique_ptr<TTrackHintWindow> trackHintWnd_;
    bool trackHintShow_ = false;
    int hintTickIndex_ = -1;
};

class TAdvTrackBar : public TCustomTrackBar {
  public:
    explicit TAdvTrackBar(TComponent* owner = nullptr) : TCustomTrackBar(owner) {}
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

// Routines of the control unit the painters share.
// Stepped gradient of filled bands; adjacent bands overlap by one pixel. System colours are
// resolved before the per-channel arithmetic.
void DrawStepGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps, const TRect& r,
                      bool horizontal);
void DrawDirectionalGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps,
                             const TRect& r, TTrackGradientDirection direction);
// Percent of color1 over color2 (>= 100 color1, <= 0 color2).
TColor BlendColor(TColor color1, TColor color2, int percent);
void Draw3DFrame(TCanvas* canvas, const TRect& r, bool raised, TColor light, TColor dark);
void DrawDottedFocusRect(TCanvas* canvas, const TRect& r, TColor color);
void MeasureText(TCanvas* canvas, const TFont& font, const std::string& text, int& width,
                 int& height);

// Registers the track bar with the window-description loader.
void RegisterTrackBarControls();
