/*
 * Declares two buttons. A focusable push button sits on an abstract base that keeps the hover,
 * pressing and pressed-look flags and the caption text styling. A graphic button owns a glyph
 * bitmap, a press flag and a repeat timer. The base leaves the click to PerformClickAction, so
 * each subclass decides what a click does. TRzButton answers RefreshPressLook with Invalidate and
 * chooses its pressed look through DrawnPressed, which reads both the group state_ and
 * pressedLook_. A non-zero GroupIndex puts a push button in a group, and CM_RZBUTTONPRESSED
 * carries the group notice between buttons.
 */
#pragma once
// The push button (three looks, styled caption text, a default-button frame, Enter and Escape
// handling and an optional toggle group with a latched Down) and the graphic control button
// (plain face with a glyph, an arrow or a drop-down face, with auto-repeat while held).

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzCommon.h"
#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"

// The group notification of push buttons (WParam: group index, LParam: the sender).
constexpr uint32_t CM_RZBUTTONPRESSED = 0x0400 + 0x2021;

// Each of these three enums has a name table declared at the end of the header:
// HotTrackColorTypeNames, TextStyleNames and ControlButtonStyleNames.
enum TRzHotTrackColorType : uint8_t { htctComplement, htctActual };
enum TTextStyle : uint8_t { tsNormal, tsRaised, tsRecessed, tsShadow };
enum TRzControlButtonStyle : uint8_t { cbsNone, cbsLeft, cbsUp, cbsRight, cbsDown, cbsDropDown };

// Abstract, because PerformClickAction is pure: a concrete button supplies the click action, while
// this class holds the shared hover, press and caption-styling state.
class TRzCustomButton : public TCustomControl {
  public:
    explicit TRzCustomButton(TComponent* owner = nullptr);

    TAlignmentVertical AlignmentVertical() const { return alignmentVertical_; }
    virtual void SetAlignmentVertical(TAlignmentVertical v);
    TColor HotTrackColor() const { return hotTrackColor_; }
    void SetHotTrackColor(TColor v) { hotTrackColor_ = v; }
    TRzHotTrackColorType HotTrackColorType() const { return hotTrackColorType_; }
    void SetHotTrackColorType(TRzHotTrackColorType v) { hotTrackColorType_ = v; }
    TColor HighlightColor() const { return highlightColor_; }
    virtual void SetHighlightColor(TColor v);
    bool LightTextStyle() const { return lightTextStyle_; }
    virtual void SetLightTextStyle(bool v);
    TTextStyle TextStyle() const { return textStyle_; }
    virtual void SetTextStyle(TTextStyle v);
    TColor TextHighlightColor() const { return textHighlightColor_; }
    virtual void SetTextHighlightColor(TColor v);
    TColor TextShadowColor() const { return textShadowColor_; }
    virtual void SetTextShadowColor(TColor v);
    int TextShadowDepth() const { return textShadowDepth_; }
    virtual void SetTextShadowDepth(int v);
    bool HotTrack() const { return hotTrack_; }
    virtual void SetHotTrack(bool v);
    bool ThemeAware() const { return themeAware_; }
    virtual void SetThemeAware(bool v);
    bool Hot() const { return hot_; }
    bool PressedLook() const { return pressedLook_; }

    // Both conditions must hold: with ThemeAware set but themes off, the classic look is used.
    // Being virtual, a subclass may add further conditions.
    virtual bool UsesThemedLook() const { return themeAware_ && ThemesEnabled(); }
    virtual void DrawStyledCaption(TCanvas* canvas, const TRect& r, unsigned flags);

  protected:
    // Runs when the pressed look changes. The base does nothing; TRzButton overrides it to
    // invalidate, so the next Paint shows the change.
    virtual void RefreshPressLook() {}
    // By default a focus change redraws at once through Repaint rather than waiting for a queued
    // paint.
    virtual void RefreshFocusLook() { Repaint(); }
    virtual void PerformClickAction() = 0;
    void MouseEnter() override;
    void MouseLeave() override;
    void TextChanged() override;
    void EnabledChanged() override;
    void DoEnter() override;
    void DoExit() override;

    // These flags are protected so subclasses read and set them directly. pressing_ and
    // pressedLook_ are kept apart, and only pressedLook_ feeds DrawnPressed in TRzButton.
    bool pressing_ = false;
    bool hot_ = false;
    bool pressedLook_ = false;
    bool transparent_ = false;

  private:
    TAlignmentVertical alignmentVertical_ = avCenter;
    TColor hotTrackColor_ = RGB(240, 155, 20);
    TRzHotTrackColorType hotTrackColorType_ = htctActual;
    TColor highlightColor_ = clHighlight;
    bool lightTextStyle_ = false;
    TTextStyle textStyle_ = tsNormal;
    TColor textHighlightColor_ = clBtnHighlight;
    TColor textShadowColor_ = clBtnShadow;
    int textShadowDepth_ = 2;
    bool hotTrack_ = false;
    bool themeAware_ = true;
};

class TRzButton : public TRzCustomButton {
  public:
    explicit TRzButton(TComponent* owner = nullptr);

    TAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TAlignment v);
    bool Default() const { return default_; }
    virtual void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int v) { modalResult_ = v; }
    bool AllowAllUp() const { return allowAllUp_; }
    virtual void SetAllowAllUp(bool v);
    bool Down() const { return down_; }
    virtual void SetDown(bool v);
    int GroupIndex() const { return groupIndex_; }
    virtual void SetGroupIndex(int v);
    bool ShowDownPattern() const { return showDownPattern_; }
    virtual void SetShowDownPattern(bool v);
    bool ShowFocusRect() const { return showFocusRect_; }
    virtual void SetShowFocusRect(bool v);
    bool DropDownOnEnter() const { return dropDownOnEnter_; }
    void SetDropDownOnEnter(bool v) { dropDownOnEnter_ = v; }
    TColor FrameColor() const { return frameColor_; }
    virtual void SetFrameColor(TColor v);
    // TRzButton replaces the base's hot-track setter with its own.
    void SetHotTrack(bool v) override;

    bool Active() const { return active_; }
    TButtonState State() const { return state_; }
    // Told by the button that took the focus, so every button recomputes its default look.
    void FocusMovedTo(TWinControl* control);

    void Click() override;
    // Virtual so a subclass can move or shrink the area the caption is laid out in; the result is
    // written into the caller's r.
    virtual void GetContentRect(TRect& r) const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void PerformClickAction() override;
    void RefreshPressLook() override { Invalidate(); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Dispatch(TMessage& message) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;
    virtual void PaintButtonCaption();
    // Draws into the bitmap the caller passes in, rather than returning a new one.
    virtual void MakeDownPattern(TBitmap& bitmap);

  private:
    void GroupStep();
    // GroupIndex 0 means the button is in no group; any other value groups it.
    bool Grouped() const { return groupIndex_ != 0; }
    // A grouped button draws pressed while latched (bsDown or bsExclusive) or while pressedLook_
    // is set. An ungrouped one draws pressed only from pressedLook_, so a latched state_ alone
    // shows nothing there. For example, GroupIndex 3 with state_ bsDown still draws pressed once
    // pressedLook_ is false.
    bool DrawnPressed() const {
        return Grouped() ? (state_ == bsDown || state_ == bsExclusive || pressedLook_)
                         : pressedLook_;
    }

    TAlignment alignment_ = taCenter;
    bool clicking_ = false;
    bool default_ = false;
    bool cancel_ = false;
    bool active_ = false;
    int modalResult_ = 0;
    bool keyToggle_ = false;
    bool allowAllUp_ = false;
    bool down_ = false;
    int groupIndex_ = 0;
    bool showDownPattern_ = true;
    bool showFocusRect_ = true;
    bool dropDownOnEnter_ = true;
    TColor frameColor_ = cl3DDkShadow;
    // Starts as bsUp; Grouped buttons read it in DrawnPressed.
    TButtonState state_ = bsUp;
};

// Derives from TGraphicControl and overrides only mouse methods here, so no key handling is
// declared for it.
class TRzControlButton : public TGraphicControl {
  public:
    explicit TRzControlButton(TComponent* owner = nullptr);
    ~TRzControlButton() override;

    bool Flat() const { return flat_; }
    virtual void SetFlat(bool v);
    TBitmap* Glyph() { return &glyph_; }
    virtual void SetGlyph(const TBitmap& b);
    int NumGlyphs() const { return numGlyphs_; }
    virtual void SetNumGlyphs(int v);
    bool RepeatClicks() const { return repeatClicks_; }
    void SetRepeatClicks(bool v) { repeatClicks_ = v; }
    int InitialDelay() const { return initialDelay_; }
    // Narrows to 16 bits, so the value read back can differ from the one set: 70000 is stored as
    // 4464, and -1 as 65535.
    void SetInitialDelay(int v) { initialDelay_ = uint16_t(v); }
    int Delay() const { return delay_; }
    // Same 16-bit narrowing as SetInitialDelay.
    void SetDelay(int v) { delay_ = uint16_t(v); }
    TRzControlButtonStyle Style() const { return style_; }
    virtual void SetStyle(TRzControlButtonStyle v);

    // Replaces the glyph-changed step when set: the owner of the button decides what a new
    // glyph means (the spin buttons swap between their arrows and the user's glyph).
    std::function<void(TObject* Sender)> OnGlyphChange;
    // Called from an OnMouseDown handler: the rest of the press is dropped silently.
    void AbortPress() { pressAborted_ = true; }

    bool Pressed() const { return pressed_; }
    bool Hot() const { return hot_; }
    // The button keeps ownership through timer_. The pointer is null whenever timer_ is empty.
    TTimer* RepeatTimer() const { return timer_.get(); }
    TPoint GetGlyphCellSize() const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    virtual void PaintPlainFace(TRect& r);
    virtual void PaintArrowFace(TRect& r);
    virtual void PaintDropDownFace(TRect& r);
    virtual void PaintGlyphCell(const TRect& r);
    // The face's frame, shrinking r to the inside: upStyle while up, a shadow line while pressed;
    // a flat button shows its frame only while active.
    void PaintFaceFrame(TRect& r, TFrameStyle upStyle);
    void FillFace(const TRect& r, TColor color);

  private:
    void GlyphChanged();
    // Whether the control under (x, y) of the button is the button itself.
    bool IsUnderCursor(int x, int y) const;
    void TimerTick();
    // The test behind "active" in the frame rule above. Being pressed counts even while disabled;
    // hovering counts only while enabled.
    bool Active() const { return pressed_ || (hot_ && Enabled()); }

    bool pressed_ = false;
    bool pressing_ = false;
    bool pressAborted_ = false;
    bool flat_ = false;
    bool hot_ = false;
    TBitmap glyph_;
    int numGlyphs_ = 1;
    bool repeatClicks_ = false;
    std::unique_ptr<TTimer> timer_;
    // Defaults of 400 and 100, held as 16-bit values; see the setters for how larger values wrap.
    uint16_t initialDelay_ = 400;
    uint16_t delay_ = 100;
    TRzControlButtonStyle style_ = cbsNone;
};

// Name tables for TTextStyle, TRzHotTrackColorType and TRzControlButtonStyle, in that order of
// declaration.
const TEnumNames& TextStyleNames();
const TEnumNames& HotTrackColorTypeNames();
const TEnumNames& ControlButtonStyleNames();
