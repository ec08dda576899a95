/*
 * Implements two owner-drawn buttons on the image-control base. Each one paints into the
 * off-screen image through ClearImage, draws its rings and text, and then calls the base Paint,
 * which copies the image to the screen. The power button keeps an Active flag that a completed
 * mouse or space press toggles. LayoutStep places its LED and caption again whenever the size,
 * font, caption or a layout property changes. The demo button is a plain push button whose look
 * follows hover, focus and press state. Both raise OnClick only through BaseClick, after their own
 * checks, and both publish their properties through a static class-info registry.
 */
#include "controls/framed/VrButtons.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "controls/framed/RzCommon.h"

// ---- TVrPowerButton -----------------------------------------------------------------------

TVrPowerButton::TVrPowerButton(TComponent* owner)
    : TVrCustomImageControl(owner), palette_(std::make_unique<TVrPalette>()) {
    // Clicks are raised by the button's own release handling.
    controlStyle_ = csCaptureMouse | csSetCaption | csOpaque;
    // Tab stop starts off, so the focus grab in MouseDown does nothing until TabStop is set.
    SetBounds(0, 0, 125, 25);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetTabStop(false);
    // Any change to the palette's colours repaints, because Paint reads the LED colour from the
    // palette on every pass.
    palette_->OnChange = [this](TObject*) { RequestRepaint(); };
}

// The palette lives until the unique_ptr member is destroyed after this body. Clearing its
// callback first keeps it from calling back into a half-destroyed button.
TVrPowerButton::~TVrPowerButton() { palette_->OnChange = nullptr; }

// Each generated setter ignores an unchanged value. This group ends in a repaint; the
// VR_LAYOUT_SETTER group below ends in a fresh LayoutStep instead.
#define VR_REPAINT_SETTER(Name, Type, field) \
    void TVrPowerButton::Set##Name(Type v) { \
        if (v == field) return;              \
        field = v;                           \
        RequestRepaint();                    \
    }
VR_REPAINT_SETTER(Active, bool, active_)
VR_REPAINT_SETTER(BevelWidth, int, bevelWidth_)
VR_REPAINT_SETTER(HighlightColor, TColor, highlightColor_)
VR_REPAINT_SETTER(ShadowColor, TColor, shadowColor_)
VR_REPAINT_SETTER(OutlineColor, TColor, outlineColor_)
VR_REPAINT_SETTER(OutlineWidth, int, outlineWidth_)
VR_REPAINT_SETTER(FocusColor, TColor, focusColor_)
#undef VR_REPAINT_SETTER

#define VR_LAYOUT_SETTER(Name, Type, field)  \
    void TVrPowerButton::Set##Name(Type v) { \
        if (v == field) return;              \
        field = v;                           \
        LayoutStep();                        \
    }
VR_LAYOUT_SETTER(LedWidth, int, ledWidth_)
VR_LAYOUT_SETTER(LedHeight, int, ledHeight_)
VR_LAYOUT_SETTER(Layout, TVrImageTextLayout, layout_)
VR_LAYOUT_SETTER(Margin, int, margin_)
VR_LAYOUT_SETTER(Spacing, int, spacing_)
#undef VR_LAYOUT_SETTER

void TVrPowerButton::LayoutStep() {
    // A 1×1 bitmap gives a canvas that carries the control's font, so the caption can be measured
    // without the on-screen canvas.
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(*Font());
    TRect client = Rect(0, 0, Width(), Height());
    // The layout area is the client minus the outline and bevel rings that Paint draws. With the
    // defaults (1 and 2), a 125×25 button lays out in (3,3,122,22).
    int in = bevelWidth_ + outlineWidth_;
    InflateRect(client, -in, -in);
    TPoint led;
    // Layout codes are 1-based, hence the +1. Worked example with defaults and code 1 (LED before
    // caption): the client is 119×19, the LED 12×12, spacing 5, margin -1 and the caption measures
    // 40×16. Then margin = (119 − 57 + 1) / 2 = 31, the LED lands at (34,7) and the caption at
    // (51,5,91,21).
    CalcImageTextLayout(probe.Canvas(), client, {0, 0}, captionRect_, led, {ledWidth_, ledHeight_},
                        spacing_, margin_, int(layout_) + 1, Caption());
    // Overflow is judged only along the horizontal axis.
    if (captionRect_.Left < client.Left || captionRect_.Right > client.Right) {
        // A caption wider than the button: the LED moves to the edge to give it what room there
        // is, and the caption keeps inside the button, so it is drawn condensed rather than
        // past the edges.
        constexpr int kTightMargin = 2;
        // A margin of -1 is already below kTightMargin, so an automatic margin stays automatic
        // here. Only explicit margins above 2 are lowered.
        CalcImageTextLayout(probe.Canvas(), client, {0, 0}, captionRect_, led,
                            {ledWidth_, ledHeight_}, spacing_, std::min(margin_, kTightMargin),
                            int(layout_) + 1, Caption());
        // After clamping, captionRect_ can be narrower than the measured text. The fit-width
        // drawing in DrawStateText absorbs the difference.
        captionRect_.Left = std::max(captionRect_.Left, client.Left);
        captionRect_.Right = std::min(captionRect_.Right, client.Right);
    }
    // The LED rectangle is rebuilt from the computed corner and the configured size, so LedRect is
    // always LedWidth×LedHeight.
    ledRect_ = Bounds(led.x, led.y, ledWidth_, ledHeight_);
    RequestRepaint();
}

// Size, font and caption all change the layout. Each of these notifications runs the base handler
// first, which keeps the hook events firing, and then LayoutStep.
void TVrPowerButton::Resize() {
    TVrCustomImageControl::Resize();
    LayoutStep();
}
void TVrPowerButton::FontChanged() {
    TVrCustomImageControl::FontChanged();
    LayoutStep();
}
void TVrPowerButton::TextChanged() {
    TVrCustomImageControl::TextChanged();
    LayoutStep();
}

// Draws the outer outline (the focus colour while focused), then the bevel rings, the LED and the
// caption. Each ring pass shrinks r inward by its width.
void TVrPowerButton::Paint() {
    ClearImage();
    TCanvas* c = ImageCanvas();
    TRect r = Rect(0, 0, Width(), Height());
    TColor outline = focused_ ? focusColor_ : outlineColor_;
    DrawRings3D(c, r, outline, outline, outlineWidth_);
    // While pressed, r restarts at the outer edge. The outline pass is painted again in
    // outlineColor_ with highlight at the lower right, so the focus colour does not show. The
    // bevel is inverted, with shadow at the top left, giving a sunken look.
    if (pressed_) {
        r = Rect(0, 0, Width(), Height());
        DrawRings3D(c, r, outlineColor_, highlightColor_, outlineWidth_);
        DrawRings3D(c, r, shadowColor_, outlineColor_, bevelWidth_);
    } else {
        DrawRings3D(c, r, highlightColor_, shadowColor_, bevelWidth_);
    }
    // A copy is taken because DrawRings3D shrinks the rectangle it is given. Two 1-pixel rings
    // inset the fill by 2 per side, so a 12×12 LED fills 8×8.
    TRect l = ledRect_;
    DrawRings3D(c, l, shadowColor_, highlightColor_, 1);
    DrawRings3D(c, l, clBlack, clBlack, 1);
    c->Brush()->SetStyle(bsSolid);
    // Palette slot 1 is used when Active and slot 0 otherwise. A disabled button shows the LED in
    // the background colour.
    c->Brush()->SetColor(Enabled() ? palette_->ColorAt(active_ ? 1 : 0) : Color());
    c->FillRect(l);
    c->SetFont(*Font());
    c->Brush()->SetStyle(bsClear);
    // A clear brush lets the caption lie over the face that ClearImage already filled.
    DrawStateText(c, Caption(), captionRect_, Enabled());
    // This must come last, because the base Paint copies the finished image to the screen.
    TVrCustomImageControl::Paint();
}

// Only the left button presses. The base MouseDown runs afterwards in every case.
void TVrPowerButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        mouseDown_ = true;
        pressed_ = true;
        RequestRepaint();
        if (TabStop() && CanFocus()) SetFocus();
    }
    TVrCustomImageControl::MouseDown(button, shift, x, y);
}

void TVrPowerButton::MouseMove(TShiftState shift, int x, int y) {
    TVrCustomImageControl::MouseMove(shift, x, y);
    // While the mouse is held the toolkit reports no leave or enter; the position tells.
    if (!mouseDown_) return;
    // pressed_ follows the pointer while the button is held, so sliding off shows the raised look
    // and sliding back shows it pressed again.
    bool inside = ClientRect().Contains({x, y});
    if (inside != pressed_) {
        pressed_ = inside;
        RequestRepaint();
    }
}

// The enter and leave hooks do the same tracking as MouseMove whenever they are reported during a
// press. The base hook is still called so OnMouseEntered and OnMouseLeft fire.
void TVrPowerButton::MouseEnteredHook() {
    if (mouseDown_ && !pressed_) {
        pressed_ = true;
        RequestRepaint();
    }
    TVrCustomImageControl::MouseEnteredHook();
}

void TVrPowerButton::MouseLeftHook() {
    if (mouseDown_ && pressed_) {
        pressed_ = false;
        RequestRepaint();
    }
    TVrCustomImageControl::MouseLeftHook();
}

void TVrPowerButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // This is cleared for any mouse button, so no later move or enter/leave goes on tracking.
    mouseDown_ = false;
    bool toggled = false;
    if (pressed_) {
        pressed_ = false;
        // Let go away from the button (a press a window coming up ended, at no point of it) it
        // toggles nothing; the pressed look goes all the same.
        if (ClientRect().Contains({x, y})) {
            // SetActive always repaints here, because the value changes. That repaint also removes
            // the pressed look, since pressed_ is already false.
            SetActive(!active_);
            toggled = true;
        } else {
            RequestRepaint();
        }
    }
    // The base MouseUp runs before OnClick, so handlers see a finished release and an Active that
    // has already flipped.
    TVrCustomImageControl::MouseUp(button, shift, x, y);
    if (toggled) BaseClick();
}

void TVrPowerButton::KeyDown(uint16_t& key, TShiftState shift) {
    // The base handler runs first and may change key through the reference; only a key still equal
    // to space starts a press. Held-key repeats just set the same flags again.
    TVrCustomImageControl::KeyDown(key, shift);
    if (key == VK_SPACE) {
        spaceDown_ = true;
        pressed_ = true;
        RequestRepaint();
    }
}

void TVrPowerButton::KeyUp(uint16_t& key, TShiftState shift) {
    TVrCustomImageControl::KeyUp(key, shift);
    if (key != VK_SPACE) return;
    // Capture is released and pressed_ cleared before the spaceDown_ check, so the pressed look
    // always ends on a space release.
    SetMouseCapture(false);
    pressed_ = false;
    // Only a space press that started on this button toggles it: a release that belongs to a
    // press elsewhere would send a command nobody asked for.
    if (!spaceDown_) {
        RequestRepaint();
        return;
    }
    spaceDown_ = false;
    // Active flips before OnClick, so a handler reads the new state.
    SetActive(!active_);
    BaseClick();
}

// Claiming space makes it reach KeyDown and KeyUp.
bool TVrPowerButton::WantsKey(uint16_t key, TShiftState shift) const {
    return key == VK_SPACE || TVrCustomImageControl::WantsKey(key, shift);
}

void TVrPowerButton::DoEnter() {
    if (!focused_) {
        focused_ = true;
        RequestRepaint();
    }
    TVrCustomImageControl::DoEnter();
}

void TVrPowerButton::DoExit() {
    // Dropping spaceDown_ when focus is lost means a space held while focus moves away toggles
    // nothing when it is released.
    spaceDown_ = false;
    if (focused_) {
        focused_ = false;
        RequestRepaint();
    }
    TVrCustomImageControl::DoExit();
}

void TVrPowerButton::EnabledChanged() {
    TVrCustomImageControl::EnabledChanged();
    RequestRepaint();
}

void TVrPowerButton::Dispatch(TMessage& m) {
    // An accelerator key in the caption raises OnClick directly, without toggling Active or
    // showing a press.
    if (m.Msg == CM_DIALOGCHAR) {
        if (Enabled() && IsAcceleratorPress(m, Caption())) BaseClick();
        m.Result = 0;  // other controls still see the character
        return;
    }
    TVrCustomImageControl::Dispatch(m);
}

const TClassInfo& TVrPowerButton::StaticClassInfo() {
    using B = TVrPowerButton;
    // The registry is built once, on first use. The defaults given here equal the member
    // initializers in the header, so keep both in step. Version is read-only: its setter ignores
    // the value and NotStored keeps it out of streams.
    static const TClassInfo info =
        TClassBuilder<B>("TVrPowerButton")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Bool("Active", &B::Active, &B::SetActive, false)
            .Int("LedWidth", &B::LedWidth, &B::SetLedWidth, 12)
            .Int("LedHeight", &B::LedHeight, &B::SetLedHeight, 12)
            .Object("Palette", &B::Palette, TVrPalette::StaticClassInfo())
            .Int("BevelWidth", &B::BevelWidth, &B::SetBevelWidth, 2)
            .Color("HighlightColor", &B::HighlightColor, &B::SetHighlightColor, clBtnHighlight)
            .Color("ShadowColor", &B::ShadowColor, &B::SetShadowColor, clBtnShadow)
            .Color("OutlineColor", &B::OutlineColor, &B::SetOutlineColor, clBlack)
            .Int("OutlineWidth", &B::OutlineWidth, &B::SetOutlineWidth, 1)
            .Int("Spacing", &B::Spacing, &B::SetSpacing, 5)
            .Int("Margin", &B::Margin, &B::SetMargin, -1)
            .Enum("Layout", &B::Layout, &B::SetLayout, VrImageTextLayoutNames(), ImageLeft)
            .Color("FocusColor", &B::FocusColor, &B::SetFocusColor, clBlue)
            .Str(
                "Version", [](B& b) { return b.Version(); }, [](B&, const std::string&) {})
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TVrPowerButton::ClassInfo() const { return StaticClassInfo(); }

// ---- TVrDemoButton ------------------------------------------------------------------------

TVrDemoButton::TVrDemoButton(TComponent* owner)
    : TVrCustomImageControl(owner), font3D_(std::make_unique<TVrFont3D>()) {
    // No double-click event: a double-click arrives as a second press.
    controlStyle_ = (controlStyle_ | csOpaque) & ~(csDoubleClicks | csClickEvents);
    // The default size is 150×25. Both fonts start as 12-point bold Arial, red while hovered and
    // black otherwise.
    SetBounds(0, 0, 150, 25);
    SetColor(clBtnFace);
    SetParentColor(false);
    for (TFont* f : {&fontEnter_, &fontLeave_}) {
        f->SetName("Arial");
        f->SetSize(12);
        f->SetStyle(fsBold);
    }
    fontEnter_.SetColor(clRed);
    fontLeave_.SetColor(clBlack);
    // Edits made through FontEnter, FontLeave or Font3D repaint the button. The destructor clears
    // these callbacks before the members go away.
    fontEnter_.OnChange = [this] { RequestRepaint(); };
    fontLeave_.OnChange = [this] { RequestRepaint(); };
    font3D_->OnChange = [this](TObject*) { RequestRepaint(); };
}

TVrDemoButton::~TVrDemoButton() {
    fontEnter_.OnChange = nullptr;
    fontLeave_.OnChange = nullptr;
    font3D_->OnChange = nullptr;
}

void TVrDemoButton::SetBitmap(const TBitmap& b) {
    // Assign copies the picture, so the caller keeps its own bitmap.
    bitmap_.Assign(b);
    RequestRepaint();
}

// Each demo setter ignores an unchanged value and otherwise repaints. This button has no stored
// layout; Paint computes everything on each pass.
#define VR_DEMO_SETTER(Name, Type, field)   \
    void TVrDemoButton::Set##Name(Type v) { \
        if (v == field) return;             \
        field = v;                          \
        RequestRepaint();                   \
    }
VR_DEMO_SETTER(OutlineColor, TColor, outlineColor_)
VR_DEMO_SETTER(ShadowColor, TColor, shadowColor_)
VR_DEMO_SETTER(HighlightColor, TColor, highlightColor_)
VR_DEMO_SETTER(BevelWidth, int, bevelWidth_)
VR_DEMO_SETTER(OutlineWidth, int, outlineWidth_)
VR_DEMO_SETTER(TextAlignment, TVrTextAlignment, textAlignment_)
VR_DEMO_SETTER(DisabledTextColor, TColor, disabledTextColor_)
VR_DEMO_SETTER(FocusColor, TColor, focusColor_)
VR_DEMO_SETTER(Flat, bool, flat_)
#undef VR_DEMO_SETTER

void TVrDemoButton::Paint() {
    ClearImage();
    TCanvas* c = ImageCanvas();
    TRect r = Rect(0, 0, Width(), Height());
    // While down, the tiled background shifts one pixel down and right, matching the caption shift
    // further on.
    if (down_) OffsetRect(r, 1, 1);
    if (!bitmap_.Empty()) TileBitmap(c, r, &bitmap_);
    // r is reset because only the background takes the shift; the rings always start at the outer
    // edge.
    r = Rect(0, 0, Width(), Height());
    TColor outline = focused_ ? focusColor_ : outlineColor_;
    DrawRings3D(c, r, outline, outline, outlineWidth_);
    // Down wins over hover and gives a sunken bevel. A raised bevel is drawn when the button is
    // not flat, or when it is flat and hovered. A flat, idle button draws no bevel but still
    // insets r by the bevel width, so the caption area is the same in every state.
    if (down_) {
        DrawRings3D(c, r, shadowColor_, highlightColor_, bevelWidth_);
    } else if (!flat_ || hot_) {
        DrawRings3D(c, r, highlightColor_, shadowColor_, bevelWidth_);
    } else {
        InflateRect(r, -bevelWidth_, -bevelWidth_);
    }
    // The hover font is used only while enabled. A disabled button then replaces the colour on the
    // canvas font with disabledTextColor_.
    c->SetFont(hot_ && Enabled() ? fontEnter_ : fontLeave_);
    if (!Enabled()) c->Font()->SetColor(disabledTextColor_);
    c->Brush()->SetStyle(bsClear);
    if (down_) OffsetRect(r, 1, 1);
    // The rows follow the order of VrTextAlignmentNames: the middle row first (left, centre,
    // right), then top, then bottom. textAlignment_ indexes the table directly, so the enum order
    // and this table must match.
    static const unsigned align[] = {
        DT_VCENTER | DT_LEFT, DT_VCENTER | DT_CENTER, DT_VCENTER | DT_RIGHT,
        DT_TOP | DT_LEFT,     DT_TOP | DT_CENTER,     DT_TOP | DT_RIGHT,
        DT_BOTTOM | DT_LEFT,  DT_BOTTOM | DT_CENTER,  DT_BOTTOM | DT_RIGHT};
    // Font3D draws its shadow or highlight copies first, and the caption in the canvas font colour
    // last.
    font3D_->Paint(c, r, DT_SINGLELINE | align[textAlignment_], Caption());
    TVrCustomImageControl::Paint();
}

// pressed_ means a press is in progress, and down_ means the button is drawn down and would click
// if released now. Capture keeps moves and the release coming here after the pointer leaves.
void TVrDemoButton::StartPress() {
    pressed_ = true;
    down_ = true;
    SetMouseCapture(true);
    if (TabStop() && CanFocus()) SetFocus();
    RequestRepaint();
}

void TVrDemoButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TVrCustomImageControl::MouseDown(button, shift, x, y);
    // Because of the inside check, a left press whose coordinates fall outside the client area
    // starts nothing.
    if (button == mbLeft && ClientRect().Contains({x, y})) StartPress();
}

void TVrDemoButton::MouseMove(TShiftState shift, int x, int y) {
    TVrCustomImageControl::MouseMove(shift, x, y);
    if (!pressed_) return;
    bool inside = ClientRect().Contains({x, y});
    // down_ follows the pointer while pressed, so sliding off cancels the click and sliding back
    // restores it.
    if (inside != down_) {
        down_ = inside;
        RequestRepaint();
    }
}

void TVrDemoButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        SetMouseCapture(false);
        // Only a release over the button counts, also when no move said it left first.
        bool counts = pressed_ && down_ && ClientRect().Contains({x, y});
        // Both flags are cleared before OnClick, so a handler sees IsDown() as false. The base
        // MouseUp runs after the click.
        pressed_ = false;
        down_ = false;
        if (counts) {
            RequestRepaint();
            BaseClick();
        } else {
            RequestRepaint();
        }
    }
    TVrCustomImageControl::MouseUp(button, shift, x, y);
}

void TVrDemoButton::KeyDown(uint16_t& key, TShiftState shift) {
    TVrCustomImageControl::KeyDown(key, shift);
    // The !down_ test ignores key repeats while the key is held. It also lets space start a press
    // when a mouse press has slid off the button.
    if (key == VK_SPACE && !down_) StartPress();
}

void TVrDemoButton::KeyUp(uint16_t& key, TShiftState shift) {
    TVrCustomImageControl::KeyUp(key, shift);
    if (key != VK_SPACE) return;
    SetMouseCapture(false);
    // A space release ends any press, mouse or keyboard, and clicks only if the button is drawn
    // down at that moment.
    if (pressed_ && down_) {
        down_ = false;
        RequestRepaint();
        BaseClick();
    }
    pressed_ = false;
}

bool TVrDemoButton::WantsKey(uint16_t key, TShiftState shift) const {
    return key == VK_SPACE || TVrCustomImageControl::WantsKey(key, shift);
}

// hot_ tracks the pointer independently of any press. It selects the hover font and, for flat
// buttons, the raised bevel.
void TVrDemoButton::MouseEnteredHook() {
    TVrCustomImageControl::MouseEnteredHook();
    hot_ = true;
    RequestRepaint();
}

void TVrDemoButton::MouseLeftHook() {
    TVrCustomImageControl::MouseLeftHook();
    hot_ = false;
    RequestRepaint();
}

void TVrDemoButton::TextChanged() {
    TVrCustomImageControl::TextChanged();
    RequestRepaint();
}

// Focus changes repaint unconditionally to switch the outline between focusColor_ and
// outlineColor_.
void TVrDemoButton::DoEnter() {
    focused_ = true;
    RequestRepaint();
    TVrCustomImageControl::DoEnter();
}

void TVrDemoButton::DoExit() {
    focused_ = false;
    RequestRepaint();
    TVrCustomImageControl::DoExit();
}

void TVrDemoButton::EnabledChanged() {
    TVrCustomImageControl::EnabledChanged();
    RequestRepaint();
}

void TVrDemoButton::Dispatch(TMessage& m) {
    // This is the same accelerator handling as the power button: OnClick fires with no pressed
    // look.
    if (m.Msg == CM_DIALOGCHAR) {
        if (Enabled() && IsAcceleratorPress(m, Caption())) BaseClick();
        m.Result = 0;
        return;
    }
    TVrCustomImageControl::Dispatch(m);
}

const TClassInfo& TVrDemoButton::StaticClassInfo() {
    using B = TVrDemoButton;
    // FontEnter and FontLeave are registered without setters, so the registry edits the owned
    // fonts in place through their pointers. The Bitmap property is stored only when the bitmap is
    // not empty.
    static const TClassInfo info =
        TClassBuilder<B>("TVrDemoButton")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            // The tiled background, in the framework's bitmap stream form.
            .Picture(
                "Bitmap",
                [](B& b) {
                    // An empty bitmap is written as an empty byte vector rather than as a picture
                    // stream.
                    return b.Bitmap()->Empty() ? std::vector<uint8_t>() : b.Bitmap()->SaveToBytes();
                },
                [](B& b, const std::vector<uint8_t>& v) {
                    // The bytes are loaded into a temporary bitmap, which SetBitmap then copies
                    // before repainting.
                    TBitmap t;
                    LoadBitmapFromStream(t, v);
                    b.SetBitmap(t);
                })
            .StoredIf([](B& b) { return !b.Bitmap()->Empty(); })
            .Object("FontEnter", &B::FontEnter, FontClassInfo())
            .Object("FontLeave", &B::FontLeave, FontClassInfo())
            .Int("BevelWidth", &B::BevelWidth, &B::SetBevelWidth, 2)
            .Int("OutlineWidth", &B::OutlineWidth, &B::SetOutlineWidth, 1)
            .Color("OutlineColor", &B::OutlineColor, &B::SetOutlineColor, clBlack)
            .Color("ShadowColor", &B::ShadowColor, &B::SetShadowColor, clBtnShadow)
            .Color("HighlightColor", &B::HighlightColor, &B::SetHighlightColor, clBtnHighlight)
            .Color("FocusColor", &B::FocusColor, &B::SetFocusColor, clBlue)
            .Enum("TextAlignment", &B::TextAlignment, &B::SetTextAlignment, VrTextAlignmentNames(),
                  vtaCenter)
            .Color("DisabledTextColor", &B::DisabledTextColor, &B::SetDisabledTextColor,
                   clInactiveCaption)
            .Object("Font3D", &B::Font3D, TVrFont3D::StaticClassInfo())
            .Bool("Flat", &B::Flat, &B::SetFlat, false)
            .Str(
                "Version", [](B& b) { return b.Version(); }, [](B&, const std::string&) {})
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TVrDemoButton::ClassInfo() const { return StaticClassInfo(); }
