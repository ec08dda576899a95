/*
 * Declares the two button classes over TVrCustomImageControl. Their public getters and setters
 * form the published properties, and the protected overrides receive the framework's paint, mouse,
 * key, focus and message notifications. The private fields hold the press and layout state that
 * those overrides share.
 */
#pragma once
// The instrument-style buttons: a two-state power button with a small square LED beside its
// caption, and a beveled push button with hover and rest fonts and a 3D text style. Both paint
// through the off-screen image of their base.

#include <cstdint>
#include <memory>

#include "controls/framed/VrControls.h"

class TVrPowerButton : public TVrCustomImageControl {
  public:
    explicit TVrPowerButton(TComponent* owner = nullptr);
    ~TVrPowerButton() override;

    bool Active() const { return active_; }
    void SetActive(bool v);
    int LedWidth() const { return ledWidth_; }
    void SetLedWidth(int v);
    int LedHeight() const { return ledHeight_; }
    void SetLedHeight(int v);
    TVrPalette* Palette() { return palette_.get(); }
    // Copies the colours into the owned palette rather than taking the object, so the palette's
    // change callback stays wired to this button.
    void SetPalette(const TVrPalette& p) { palette_->Assign(p); }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(TColor v);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v);
    TColor OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(TColor v);
    int OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(int v);
    int Spacing() const { return spacing_; }
    void SetSpacing(int v);
    int Margin() const { return margin_; }
    void SetMargin(int v);
    TVrImageTextLayout Layout() const { return layout_; }
    void SetLayout(TVrImageTextLayout v);
    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor v);

    // These are read-only views of state computed elsewhere. Pressed reflects the current press
    // look, and the two rectangles are the last LayoutStep result in client coordinates.
    bool Pressed() const { return pressed_; }
    TRect CaptionRect() const { return captionRect_; }
    TRect LedRect() const { return ledRect_; }
    // The button raises OnClick itself; the framework's own click does nothing here.
    void Click() override {}

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void MouseEnteredHook() override;
    void MouseLeftHook() override;
    void Resize() override;
    void FontChanged() override;
    void TextChanged() override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;
    void Dispatch(TMessage& message) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;

  private:
    void LayoutStep();
    // Calls the base Click past the empty override. This is the only path by which these buttons
    // raise OnClick.
    void BaseClick() { TVrCustomImageControl::Click(); }

    // Toggled by a completed mouse or space press; Paint uses it to pick the LED palette slot.
    bool active_ = false;
    int ledWidth_ = 12, ledHeight_ = 12;
    // An owned palette. Its OnChange is pointed at this button in the constructor and cleared in
    // the destructor.
    std::unique_ptr<TVrPalette> palette_;
    int bevelWidth_ = 2;
    TColor highlightColor_ = clBtnHighlight, shadowColor_ = clBtnShadow;
    TColor outlineColor_ = clBlack;
    int outlineWidth_ = 1;
    // A value of -1 for either asks CalcImageTextLayout to compute it. With margin -1 and a fixed
    // spacing, the LED-and-caption block is centred in the free width.
    int spacing_ = 5, margin_ = -1;
    TVrImageTextLayout layout_ = ImageLeft;
    bool focused_ = false;
    TColor focusColor_ = clBlue;
    // mouseDown_ means the left button went down here and is still held. pressed_ is the look
    // being drawn; mouse or space sets it, and release or the pointer leaving clears it.
    bool mouseDown_ = false, pressed_ = false;
    // Set only by a space KeyDown on this button, so KeyUp can tell its own press from a stray
    // release.
    bool spaceDown_ = false;
    // Both are filled by LayoutStep and read by Paint; they stay empty until the first layout.
    TRect captionRect_{}, ledRect_{};
};

class TVrDemoButton : public TVrCustomImageControl {
  public:
    explicit TVrDemoButton(TComponent* owner = nullptr);
    ~TVrDemoButton() override;

    // Bitmap, FontEnter and FontLeave hand out pointers to members owned by the button, valid for
    // the button's lifetime.
    TBitmap* Bitmap() { return &bitmap_; }
    void SetBitmap(const TBitmap& b);
    TFont* FontEnter() { return &fontEnter_; }
    TFont* FontLeave() { return &fontLeave_; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    int OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(int v);
    TColor OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(TColor v);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v);
    TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(TColor v);
    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor v);
    TVrTextAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TVrTextAlignment v);
    TColor DisabledTextColor() const { return disabledTextColor_; }
    void SetDisabledTextColor(TColor v);
    TVrFont3D* Font3D() { return font3D_.get(); }
    bool Flat() const { return flat_; }
    void SetFlat(bool v);

    bool IsDown() const { return down_; }
    bool Hot() const { return hot_; }
    // As in the power button, the override is empty. OnClick comes through BaseClick from a
    // release over the button, a space release or an accelerator.
    void Click() override {}

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void MouseEnteredHook() override;
    void MouseLeftHook() override;
    void TextChanged() override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override;
    void Dispatch(TMessage& message) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;

  private:
    void StartPress();
    void BaseClick() { TVrCustomImageControl::Click(); }

    TBitmap bitmap_;
    // Hover and rest fonts; Paint picks one of them on each pass.
    TFont fontEnter_, fontLeave_;
    int bevelWidth_ = 2, outlineWidth_ = 1;
    TColor outlineColor_ = clBlack, shadowColor_ = clBtnShadow, highlightColor_ = clBtnHighlight;
    TColor focusColor_ = clBlue;
    TVrTextAlignment textAlignment_ = vtaCenter;
    TColor disabledTextColor_ = clInactiveCaption;
    std::unique_ptr<TVrFont3D> font3D_;
    bool flat_ = false;
    // hot_ means the pointer is over the button, and focused_ selects the outline colour. pressed_
    // means a press is in progress, and down_ means the button is drawn down right now.
    bool hot_ = false, focused_ = false, down_ = false, pressed_ = false;
};
