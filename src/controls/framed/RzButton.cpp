/*
 * Provides the framed push button, its shared caption and hot-track base, and the small control
 * button used inside other controls, along with the name tables and class descriptions used to
 * stream their properties. TRzCustomButton holds the text and hot-track settings and draws the
 * caption with raised, recessed or shadow effects. TRzButton adds default, cancel and modal
 * behaviour and a grouped toggle mode. In that mode a button going down broadcasts
 * CM_RZBUTTONPRESSED to its siblings, and FollowGroupPress raises whichever fellow was down.
 * TRzControlButton draws a plain glyph, arrow or drop-down face, and while RepeatClicks is on it
 * keeps clicking through a lazily created timer for as long as it is held.
 */
#include "controls/framed/RzButton.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <span>

#include "controls/framed/RzGrafx.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextFit.h"

// Name-to-value table used by the Enum registration of TextStyle; the function-local static is
// built once, on the first call.
const TEnumNames& TextStyleNames() {
    static const TEnumNames n = {{"tsNormal", tsNormal},
                                 {"tsRaised", tsRaised},
                                 {"tsRecessed", tsRecessed},
                                 {"tsShadow", tsShadow}};
    return n;
}
const TEnumNames& HotTrackColorTypeNames() {
    static const TEnumNames n = {{"htctComplement", htctComplement}, {"htctActual", htctActual}};
    return n;
}
// Names for the Style property of TRzControlButton, in the same order as the enum values.
const TEnumNames& ControlButtonStyleNames() {
    static const TEnumNames n = {{"cbsNone", cbsNone}, {"cbsLeft", cbsLeft},
                                 {"cbsUp", cbsUp},     {"cbsRight", cbsRight},
                                 {"cbsDown", cbsDown}, {"cbsDropDown", cbsDropDown}};
    return n;
}

// ---- TRzCustomButton ----------------------------------------------------------------------

TRzCustomButton::TRzCustomButton(TComponent* owner) : TCustomControl(owner) {
    InitFramedControls();
    // Clicks come from the button's own release handling.
    controlStyle_ = csCaptureMouse | csSetCaption | csOpaque | csDoubleClicks;
    // The default size is 115 by 17; TRzButton's constructor runs after this one and replaces it
    // with 75 by 25.
    SetBounds(Left(), Top(), 115, 17);
    SetTabStop(true);
}

// Each generated setter ignores an unchanged value, so it requests no needless repaint; otherwise
// it stores the value and invalidates, which defers the redraw to the next paint.
#define RZ_CB_SETTER(Name, Type, field)       \
    void TRzCustomButton::Set##Name(Type v) { \
        if (v == field) return;               \
        field = v;                            \
        Invalidate();                         \
    }
RZ_CB_SETTER(AlignmentVertical, TAlignmentVertical, alignmentVertical_)
RZ_CB_SETTER(HighlightColor, TColor, highlightColor_)
RZ_CB_SETTER(LightTextStyle, bool, lightTextStyle_)
RZ_CB_SETTER(TextStyle, TTextStyle, textStyle_)
RZ_CB_SETTER(TextHighlightColor, TColor, textHighlightColor_)
RZ_CB_SETTER(TextShadowColor, TColor, textShadowColor_)
RZ_CB_SETTER(TextShadowDepth, int, textShadowDepth_)
RZ_CB_SETTER(HotTrack, bool, hotTrack_)
RZ_CB_SETTER(ThemeAware, bool, themeAware_)
#undef RZ_CB_SETTER

void TRzCustomButton::MouseEnter() {
    // hot_ is updated before the inherited call, and a redraw is requested only when hot tracking
    // or the themed look is on, because only those looks draw the hovered state differently.
    hot_ = true;
    TCustomControl::MouseEnter();
    if (hotTrack_ || UsesThemedLook()) Invalidate();
}

void TRzCustomButton::MouseLeave() {
    hot_ = false;
    TCustomControl::MouseLeave();
    if (hotTrack_ || UsesThemedLook()) Invalidate();
}

void TRzCustomButton::TextChanged() {
    TCustomControl::TextChanged();
    // Repaint, unlike the Invalidate used by the setters, redraws at once, so a new caption shows
    // without waiting for the next paint.
    Repaint();
}

void TRzCustomButton::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}

void TRzCustomButton::DoEnter() {
    TCustomControl::DoEnter();
    RefreshFocusLook();
}

void TRzCustomButton::DoExit() {
    TCustomControl::DoExit();
    RefreshFocusLook();
}

// Measures the caption with fixed centred word-break flags, whatever the caller's alignment, to
// get its height h. It then places r vertically: with Top 5, Bottom 20 and h 10, centring gives
// Top (5+20-10)/2 = 7 and Bottom 17, and bottom alignment gives Top 20-10-1 = 9 with Bottom
// unchanged.
void TRzCustomButton::DrawStyledCaption(TCanvas* canvas, const TRect& rect, unsigned flags) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(*Font());
    TRect m = rect;
    // A caption with no space to wrap at is condensed into the button rather than cut.
    flags |= DT_FITWIDTH;
    int h = DrawCanvasText(
        canvas, Caption(), m,
        DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER | DT_FITWIDTH);
    TRect r = rect;
    switch (alignmentVertical_) {
        case avTop:
            r.Bottom = r.Top + h;
            break;
        case avCenter:
            r.Top = (r.Top + r.Bottom - h) / 2;
            r.Bottom = r.Top + h;
            break;
        case avBottom:
            r.Top = r.Bottom - h - 1;
            break;
    }
    // Each effect layer draws into an offset copy, so r itself stays where the main caption will
    // go.
    auto draw = [&](TColor color, int dx, int dy) {
        TRect t = r;
        OffsetRect(t, dx, dy);
        canvas->Font()->SetColor(color);
        DrawCanvasText(canvas, Caption(), t, flags);
    };
    if (Enabled()) {
        // Raised puts the highlight up-left and the shadow down-right; recessed swaps the two
        // colours. LightTextStyle drops the shadow-coloured layer in both cases: down-right for
        // raised, up-left for recessed.
        if (textStyle_ == tsRaised || textStyle_ == tsRecessed) {
            TColor a = textStyle_ == tsRaised ? textHighlightColor_ : textShadowColor_;
            TColor b = textStyle_ == tsRaised ? textShadowColor_ : textHighlightColor_;
            if (textStyle_ == tsRecessed || !lightTextStyle_) draw(b, 1, 1);
            if (textStyle_ == tsRaised || !lightTextStyle_) draw(a, -1, -1);
        } else if (textStyle_ == tsShadow) {
            // With right alignment the shadow moves only downward and the main text is moved left
            // by the depth below. With depth 2 the shadow lands at (0,+2) and the text at (-2,0),
            // which is still two pixels right and down of the text, without pushing the shadow
            // past the right edge.
            if (flags & DT_RIGHT)
                draw(textShadowColor_, 0, textShadowDepth_);
            else
                draw(textShadowColor_, textShadowDepth_, textShadowDepth_);
        }
        canvas->Font()->SetColor(Font()->Color());
        // This left shift applies to every text style whenever DT_RIGHT is set, not only to
        // tsShadow.
        if (flags & DT_RIGHT) OffsetRect(r, -textShadowDepth_, 0);
    } else {
        // A disabled caption is drawn in gray text, unless the face colour is close to that gray;
        // then it is drawn in the dark 3D shadow colour so it stays readable.
        canvas->Font()->SetColor(ColorsAreSimilar(Color(), clGrayText) ? cl3DDkShadow : clGrayText);
    }
    DrawCanvasText(canvas, Caption(), r, flags);
    // Restores the solid brush after the bsClear used for text, since the same canvas is used for
    // the rest of the painting.
    canvas->Brush()->SetStyle(bsSolid);
}

// ---- TRzButton ----------------------------------------------------------------------------

TRzButton::TRzButton(TComponent* owner) : TRzCustomButton(owner) {
    SetBounds(Left(), Top(), 75, 25);
    SetColor(clBtnFace);
}

void TRzButton::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    Invalidate();
}
void TRzButton::SetFrameColor(TColor v) {
    if (v == frameColor_) return;
    frameColor_ = v;
    Invalidate();
}
void TRzButton::SetShowDownPattern(bool v) {
    if (v == showDownPattern_) return;
    showDownPattern_ = v;
    Invalidate();
}
void TRzButton::SetShowFocusRect(bool v) {
    if (v == showFocusRect_) return;
    showFocusRect_ = v;
    Invalidate();
}
// Stores the flag, then walks the whole parent form recursively to find the focused windowed
// control, where the last match wins. It then recomputes active_ as if focus had just moved there.
// With no form, focused stays null and active_ simply becomes the default flag.
void TRzButton::SetDefault(bool v) {
    default_ = v;
    TForm* form = GetParentForm();
    TWinControl* focused = nullptr;
    if (form) {
        std::function<void(TWinControl*)> find = [&](TWinControl* w) {
            for (TControl* c : w->ControlList())
                if (auto* wc = dynamic_cast<TWinControl*>(c)) {
                    if (wc->Focused()) focused = wc;
                    find(wc);
                }
        };
        find(form);
    }
    FocusMovedTo(focused);
}
// Broadcasting makes every fellow of the group copy this AllowAllUp, because FollowGroupPress
// copies the sender's value, and raises a fellow if both are down.
void TRzButton::SetAllowAllUp(bool v) {
    if (v == allowAllUp_) return;
    allowAllUp_ = v;
    GroupStep();
}
// The broadcast goes to the new group only, so fellows of the old index keep whatever state they
// had.
void TRzButton::SetGroupIndex(int v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    GroupStep();
}

void TRzButton::SetHotTrack(bool v) {
    TRzCustomButton::SetHotTrack(v);
    // transparent_ simply follows HotTrack after the inherited setter has stored it.
    transparent_ = HotTrack();
    Invalidate();
}

// Rules, in order: an ungrouped button can never be down; an unchanged value does nothing; a down
// grouped button cannot be raised unless AllowAllUp is set. Going down shows bsExclusive and
// broadcasts, so any other down fellow comes up; going up sends nothing.
void TRzButton::SetDown(bool v) {
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    if (down_ && !allowAllUp_ && groupIndex_ != 0) return;
    down_ = v;
    state_ = v ? bsExclusive : bsUp;
    Invalidate();
    if (v) GroupStep();
}

// Iterates over a copy of the sibling list so handlers that add or remove controls cannot disturb
// the loop. Every sibling receives the message, this button included; FollowGroupPress ignores the
// sender itself and any other group index.
void TRzButton::GroupStep() {
    if (groupIndex_ == 0 || !Parent()) return;
    for (TControl* c : std::vector<TControl*>(Parent()->ControlList()))
        c->Perform(CM_RZBUTTONPRESSED, WPARAM(groupIndex_), LPARAM(this));
}

// active_ decides the default look. When focus is on a push button (TRzButton or TButton), only
// that button is active; anywhere else, the default button is. For example, with focus in an edit
// the default OK is active, but with focus on Cancel, OK loses it and Cancel gains it. A repaint
// happens only on a change.
void TRzButton::FocusMovedTo(TWinControl* control) {
    bool a = default_;
    if (dynamic_cast<TRzButton*>(control) || dynamic_cast<TButton*>(control)) a = control == this;
    if (a != active_) {
        active_ = a;
        Repaint();
    }
}

void TRzButton::Click() {
    // The parent form's modal result is set before the click handler runs, and this happens even
    // when modalResult_ is 0.
    if (TForm* form = GetParentForm()) form->SetModalResult(modalResult_);
    TRzCustomButton::Click();
}

// A grouped button toggles Down, still subject to SetDown's rules, while a plain one just
// refreshes its pressed look. clicking_ is cleared even if the handler throws, because Paint draws
// the window-frame border while it is set.
void TRzButton::PerformClickAction() {
    if (Grouped())
        SetDown(!down_);
    else
        RefreshPressLook();
    clicking_ = true;
    try {
        Click();
    } catch (...) {
        clicking_ = false;
        throw;
    }
    clicking_ = false;
}

void TRzButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TRzCustomButton::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled()) return;
    // The press starts only if the button really holds focus after trying to take it, so a button
    // that cannot take focus never looks pressed and never clicks from the mouse.
    if (!Focused() && CanFocus()) SetFocus();
    if (Focused()) {
        pressedLook_ = true;
        RefreshPressLook();
        pressing_ = true;
    }
}

void TRzButton::MouseMove(TShiftState shift, int x, int y) {
    TRzCustomButton::MouseMove(shift, x, y);
    if (!pressing_) return;
    // While pressed, the sunken look follows whether the cursor is still over the button; a redraw
    // happens only when that changes.
    bool over = x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
    if (over != pressedLook_) {
        pressedLook_ = over;
        RefreshPressLook();
    }
}

void TRzButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TRzCustomButton::MouseUp(button, shift, x, y);
    if (!pressing_) return;
    // pressing_ is cleared before the click so a nested mouse event cannot start a second click; a
    // release outside the client rectangle cancels the press.
    pressing_ = false;
    pressedLook_ = false;
    if (Rect(0, 0, ClientWidth(), ClientHeight()).Contains({x, y})) PerformClickAction();
    RefreshPressLook();
}

void TRzButton::KeyDown(uint16_t& key, TShiftState shift) {
    // Space without Alt arms keyToggle_ and shows the press. KeyUp clicks only when armed, and
    // DoExit disarms it, so a space that was pressed elsewhere does not click here.
    if (key == VK_SPACE && !(shift & ssAlt)) {
        keyToggle_ = true;
        pressedLook_ = true;
        RefreshPressLook();
    }
    TRzCustomButton::KeyDown(key, shift);
}

void TRzButton::KeyUp(uint16_t& key, TShiftState shift) {
    if (key == VK_SPACE) {
        pressedLook_ = false;
        if (keyToggle_) PerformClickAction();
        RefreshPressLook();
    }
    TRzCustomButton::KeyUp(key, shift);
}

bool TRzButton::WantsKey(uint16_t key, TShiftState shift) const {
    // Reports space as wanted so it reaches KeyDown and KeyUp here.
    return key == VK_SPACE || TRzCustomButton::WantsKey(key, shift);
}

// Every TRzButton on the form is told that focus is now on this button, so this button becomes
// active and the default button drops its ring. A TRzButton is itself a windowed control, so the
// walk also recurses into it.
void TRzButton::DoEnter() {
    TRzCustomButton::DoEnter();
    // Every push button of the form recomputes its default look.
    if (TForm* form = GetParentForm()) {
        std::function<void(TWinControl*)> tell = [&](TWinControl* w) {
            for (TControl* c : w->ControlList()) {
                if (auto* b = dynamic_cast<TRzButton*>(c)) b->FocusMovedTo(this);
                if (auto* wc = dynamic_cast<TWinControl*>(c)) tell(wc);
            }
        };
        tell(form);
    }
}

void TRzButton::DoExit() {
    TRzCustomButton::DoExit();
    // Nothing is refreshed while the control is being destroyed. Otherwise the press is disarmed
    // and FocusMovedTo(nullptr) returns active_ to the Default setting.
    if (IsDestroying()) return;
    keyToggle_ = false;
    pressedLook_ = false;
    RefreshPressLook();
    FocusMovedTo(nullptr);
}

void TRzButton::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case CM_RZBUTTONPRESSED: {
            // Group notifications are answered here with 0 and never reach the inherited handler;
            // a fellow that came up is repainted.
            m.Result = 0;
            if (FollowGroupPress(*this, m, groupIndex_, down_, state_, allowAllUp_)) Invalidate();
            return;
        }
        case CM_DIALOGKEY: {
            TShiftState shift = TShiftState(m.LParam);
            // Return triggers an active button and Escape a Cancel button, but only with no Shift,
            // Ctrl or Alt held. Result 1 marks the key as consumed; anything else falls through to
            // the inherited handler.
            bool plain = !(shift & (ssShift | ssCtrl | ssAlt));
            if (plain && CanFocus() &&
                ((m.WParam == VK_RETURN && active_) || (m.WParam == VK_ESCAPE && cancel_))) {
                Click();
                m.Result = 1;
                return;
            }
            break;
        }
        case CM_DIALOGCHAR:
            // The accelerator character of the caption clicks the button without moving focus to
            // it.
            if (IsAcceleratorPress(m, Caption()) && CanFocus()) {
                Click();
                m.Result = 1;
                return;
            }
            break;
        default:
            break;
    }
    TRzCustomButton::Dispatch(m);
}

void TRzButton::GetContentRect(TRect& r) const {
    // The caption area is the client area inset by 5 and shifted by 1,1 when drawn pressed in the
    // classic look. For a 75 by 25 button that is (5,5,70,20), or (6,6,71,21) when pressed.
    r = Rect(0, 0, ClientWidth(), ClientHeight());
    InflateRect(r, -5, -5);
    if (!HotTrack() && !UsesThemedLook() && DrawnPressed()) OffsetRect(r, 1, 1);
}

void TRzButton::PaintButtonCaption() {
    unsigned flags = alignment_ == taLeftJustify    ? DT_LEFT
                     : alignment_ == taRightJustify ? DT_RIGHT
                                                    : DT_CENTER;
    flags |= DT_WORDBREAK | DT_EXPANDTABS;
    TRect r;
    GetContentRect(r);
    DrawStyledCaption(Canvas(), r, flags);
}

// Builds an 8 by 8 checkerboard with dots where x and y have the same parity. The alpha byte is
// masked off so only RGB is compared: the dots are silver, or gray on a silver face, so the
// pattern stays visible.
void TRzButton::MakeDownPattern(TBitmap& bitmap) {
    bitmap.SetSize(8, 8);
    TColor face = ColorToRGB(Color()) & 0xFFFFFF;
    TColor dot = face == (ColorToRGB(clSilver) & 0xFFFFFF) ? clGray : clSilver;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.Canvas()->SetPixels(x, y, (x % 2) == (y % 2) ? dot : face);
    bitmap.Canvas()->ReleasePainter();
}

void TRzButton::Paint() {
    TCanvas* c = Canvas();
    TRect f = Rect(0, 0, ClientWidth(), ClientHeight());
    // f is the focus-frame rectangle: inset 3 with hot tracking and 4 without, and moved 1,1 when
    // a grouped button is shown pressed.
    InflateRect(f, HotTrack() ? -3 : -4, HotTrack() ? -3 : -4);
    if (Grouped() ? (state_ == bsDown || state_ == bsExclusive || pressedLook_) : false)
        OffsetRect(f, 1, 1);
    TRect r = Rect(0, 0, ClientWidth(), ClientHeight());
    bool pressed = state_ == bsDown || state_ == bsExclusive || pressedLook_;
    auto line = [c](int x1, int y1, int x2, int y2) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    // The hot-track look uses the parent's colour: the outer edge is darker at top and left and
    // lighter at bottom and right. The four outermost corner pixels are left unpainted, which
    // rounds the corners.
    if (HotTrack()) {
        TColor p = Parent() ? Parent()->Color() : clBtnFace;
        TColor u = Enabled() ? DarkenColor(p, 20) : p, w = Enabled() ? LightenColor(p, 20) : p;
        c->Pen()->SetColor(u);
        line(r.Left, r.Top + 2, r.Left, r.Bottom - 2);
        line(r.Left + 2, r.Top, r.Right - 2, r.Top);
        c->Pen()->SetColor(w);
        line(r.Right - 1, r.Top + 2, r.Right - 1, r.Bottom - 2);
        line(r.Left + 2, r.Bottom - 1, r.Right - 2, r.Bottom - 1);
        c->SetPixels(r.Left + 1, r.Top + 1, ColorToRGB(u));
        c->SetPixels(r.Right - 2, r.Top + 1, ColorToRGB(u));
        c->SetPixels(r.Left + 1, r.Bottom - 2, ColorToRGB(u));
        c->SetPixels(r.Right - 2, r.Bottom - 2, ColorToRGB(w));
        InflateRect(r, -1, -1);
        // Inner ring: FrameColor when enabled; when disabled, a lightened button shadow on a
        // standard face or a much darker face colour otherwise.
        TColor ring = Enabled()              ? frameColor_
                      : Color() == clBtnFace ? LightenColor(clBtnShadow, 30)
                                             : DarkenColor(Color(), 80);
        c->Pen()->SetColor(ring);
        line(r.Left, r.Top + 1, r.Left, r.Bottom - 1);
        line(r.Left + 1, r.Top, r.Right - 1, r.Top);
        line(r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        line(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
        InflateRect(r, -1, -1);
        c->Brush()->SetStyle(bsSolid);
        if (!Enabled()) {
            c->Brush()->SetColor(Color());
            c->FillRect(r);
        } else if (pressed) {
            c->Brush()->SetColor(DarkenColor(Color(), 10));
            c->FillRect(r);
        } else {
            c->Pen()->SetColor(DarkenColor(Color(), 20));
            line(r.Left, r.Bottom - 2, r.Right, r.Bottom - 2);
            c->Pen()->SetColor(DarkenColor(Color(), 30));
            line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
            TRect g = r;
            g.Bottom -= 2;
            if (FullColorScreen)
                PaintGradientRect(c, g, gdHorizontalEnd, LightenColor(Color(), 30),
                                  DarkenColor(Color(), 10), 1);
            else {
                c->Brush()->SetColor(Color());
                c->FillRect(g);
            }
            // Hovering wins over the focus ring. The complement colour type derives both gradient
            // colours from the complement of HotTrackColor instead of mixing HotTrackColor with
            // white.
            if (hot_) {
                TColor c1 = HotTrackColor(), c2 = MixColors(clWhite, HotTrackColor(), 190);
                if (HotTrackColorType() == htctComplement) {
                    c2 = ComplementColor(HotTrackColor(), 180);
                    c1 = DarkenColor(c2, 30);
                }
                PaintGradientRing(c, r, gdHorizontalEnd, c1, c2);
            } else if (!Grouped() && (active_ || Focused())) {
                TColor l = LightenColor(Color(), 30);
                TColor h = ColorsAreSimilar(HighlightColor(), clBtnFace)
                               ? DarkenColor(HighlightColor(), 30)
                               : HighlightColor();
                PaintGradientRing(c, r, gdHorizontalEnd, MixColors(h, l, 160), MixColors(h, l, 60));
            }
        }
    } else {
        // Classic look: an ungrouped button gets a window-frame border while it is active or
        // focused and not held down, and also during a click.
        if (!Grouped() && (((active_ || Focused()) && !pressedLook_) || clicking_))
            r = PaintRectSides(c, r, clWindowFrame, clWindowFrame, sdAllSides);
        // The standard face uses the system frame helpers, other colours the face-tinted ones. A
        // grouped button shows lowered while down, while an ungrouped one follows only the
        // held-mouse look.
        if (Color() == clBtnFace) {
            if (!Grouped())
                r = PaintButtonFrame(c, r, pressedLook_);
            else
                r = PaintFrameStyle(c, r, pressed ? fsLowered : fsButtonUp);
        } else {
            if (!Grouped())
                r = PaintFaceButtonFrame(c, r, Color(), pressedLook_);
            else if (pressed)
                r = PaintFaceFrameStyle(c, r, Color(), fsLowered);
            else
                r = PaintFaceButtonFrame(c, r, Color(), false);
        }
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    // The latched state of a grouped button is overlaid with the checkerboard. The brush bitmap is
    // cleared before the local pattern goes out of scope.
    if (Grouped() && state_ == bsExclusive && showDownPattern_) {
        TBitmap pattern;
        MakeDownPattern(pattern);
        c->Brush()->SetBitmap(&pattern);
        c->FillRect(r);
        c->Brush()->SetBitmap(nullptr);
    }
    c->SetFont(*Font());
    c->Brush()->SetColor(Color());
    PaintButtonCaption();
    if (Focused() && showFocusRect_) PaintDottedFocusFrame(c, f);
}

const TClassInfo& TRzButton::StaticClassInfo() {
    using B = TRzButton;
    // Built once. The trailing values are the defaults used when streaming. FrameFlat reads and
    // writes HotTrack but is marked not stored, so older descriptions still load while new ones
    // never write it.
    static const TClassInfo info =
        TClassBuilder<B>("TRzButton")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Enum("AlignmentVertical", &B::AlignmentVertical, &B::SetAlignmentVertical,
                  AlignmentVerticalNames(), avCenter)
            .Color("HotTrackColor", &B::HotTrackColor, &B::SetHotTrackColor, RGB(240, 155, 20))
            .Enum("HotTrackColorType", &B::HotTrackColorType, &B::SetHotTrackColorType,
                  HotTrackColorTypeNames(), htctActual)
            .Color("HighlightColor", &B::HighlightColor, &B::SetHighlightColor, clHighlight)
            .Bool("LightTextStyle", &B::LightTextStyle, &B::SetLightTextStyle, false)
            .Enum("TextStyle", &B::TextStyle, &B::SetTextStyle, TextStyleNames(), tsNormal)
            .Color("TextHighlightColor", &B::TextHighlightColor, &B::SetTextHighlightColor,
                   clBtnHighlight)
            .Color("TextShadowColor", &B::TextShadowColor, &B::SetTextShadowColor, clBtnShadow)
            .Int("TextShadowDepth", &B::TextShadowDepth, &B::SetTextShadowDepth, 2)
            .Bool("HotTrack", &B::HotTrack, &B::SetHotTrack, false)
            .Bool("ThemeAware", &B::ThemeAware, &B::SetThemeAware, true)
            .Enum("Alignment", &B::Alignment, &B::SetAlignment, AlignmentNamesRz(), taCenter)
            .Bool("Default", &B::Default, &B::SetDefault, false)
            .Bool("Cancel", &B::Cancel, &B::SetCancel, false)
            .Int("ModalResult", &B::ModalResult, &B::SetModalResult, 0)
            .Bool("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp, false)
            .Bool("Down", &B::Down, &B::SetDown, false)
            .Int("GroupIndex", &B::GroupIndex, &B::SetGroupIndex, 0)
            .Bool("ShowDownPattern", &B::ShowDownPattern, &B::SetShowDownPattern, true)
            .Bool("ShowFocusRect", &B::ShowFocusRect, &B::SetShowFocusRect, true)
            .Bool("DropDownOnEnter", &B::DropDownOnEnter, &B::SetDropDownOnEnter, true)
            .Color("FrameColor", &B::FrameColor, &B::SetFrameColor, cl3DDkShadow)
            // An older description's flat look is today's hot tracking.
            .Bool("FrameFlat", &B::HotTrack, &B::SetHotTrack)
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TRzButton::ClassInfo() const { return StaticClassInfo(); }

// ---- TRzControlButton ---------------------------------------------------------------------

TRzControlButton::TRzControlButton(TComponent* owner) : TGraphicControl(owner) {
    InitFramedControls();
    controlStyle_ = csCaptureMouse;
    SetBounds(Left(), Top(), 17, 21);
    SetColor(clBtnFace);
}

// The timer, whose callback captures this, is released first in the destructor.
TRzControlButton::~TRzControlButton() { timer_.reset(); }

void TRzControlButton::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    Repaint();
}
// When OnGlyphChange is assigned, it replaces GlyphChanged entirely, so neither the cell-count
// detection nor the invalidation happens.
void TRzControlButton::SetGlyph(const TBitmap& b) {
    glyph_.Assign(b);
    if (OnGlyphChange)
        OnGlyphChange(this);
    else
        GlyphChanged();
}
void TRzControlButton::SetNumGlyphs(int v) {
    // Values outside 1..4 are clamped, so 0 becomes 1 and 9 becomes 4.
    v = std::clamp(v, 1, 4);
    if (v == numGlyphs_) return;
    numGlyphs_ = v;
    Invalidate();
}
void TRzControlButton::SetStyle(TRzControlButtonStyle v) {
    if (v == style_) return;
    style_ = v;
    Invalidate();
}

// When the width is an exact multiple of the height, the cell count becomes width/height, but only
// if that ratio is below 5. A 64 by 16 strip gives 4 cells, 80 by 16 gives 1, and 40 by 16 leaves
// the count unchanged. A zero height is skipped, and a zero width gives 1.
void TRzControlButton::GlyphChanged() {
    int h = glyph_.Height(), w = glyph_.Width();
    if (h != 0 && w % h == 0) numGlyphs_ = w / h < 5 ? std::max(w / h, 1) : 1;
    Invalidate();
}

TPoint TRzControlButton::GetGlyphCellSize() const {
    // The division relies on numGlyphs_ staying at least 1, which the setter and GlyphChanged both
    // keep.
    return {glyph_.Width() / numGlyphs_, glyph_.Height()};
}

void TRzControlButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The flag is reset before the inherited call; if it comes back set, the press is abandoned
    // before any pressed look or capture.
    pressAborted_ = false;
    TGraphicControl::MouseDown(button, shift, x, y);
    if (pressAborted_) {
        pressAborted_ = false;
        return;
    }
    if (button == mbLeft && Enabled()) {
        if (!pressed_) {
            pressed_ = true;
            Invalidate();
        }
        pressing_ = true;
        SetMouseCapture(true);
    }
    // The timer is created on first use and restarted on every press, left or not. The first tick
    // comes after InitialDelay and later ones every Delay, for example 400 then every 100 ms.
    // Ticks click only while pressed with the mouse captured.
    if (repeatClicks_) {
        if (!timer_) {
            timer_ = std::make_unique<TTimer>();
            timer_->SetEnabled(false);
            timer_->SetOnTimer([this](void*) { TimerTick(); });
        }
        timer_->SetInterval(initialDelay_);
        timer_->SetEnabled(true);
    }
}

void TRzControlButton::TimerTick() {
    timer_->SetInterval(delay_);
    if (pressed_ && MouseCapture()) {
        try {
            Click();
        } catch (...) {
            // A throwing click handler stops the timer before the exception propagates, so the
            // failing click is not retried at each interval.
            timer_->SetEnabled(false);
            throw;
        }
    }
}

void TRzControlButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (pressing_) {
        pressing_ = false;
        // Unlike TRzButton's move test, the release test excludes the bottom edge. The button is
        // repainted unpressed before Click runs, so the handler sees the released look.
        bool counts = x >= 0 && x < ClientWidth() && y >= 0 && y < ClientHeight();
        pressed_ = false;
        hot_ = false;
        SetMouseCapture(false);
        Repaint();
        if (counts) Click();
        // The release cleared the hot look; whatever lies under the cursor now decides it
        // again, with the enter and leave events a user handler expects.
        if (flat_ && Enabled()) Perform(IsUnderCursor(x, y) ? CM_MOUSEENTER : CM_MOUSELEAVE);
    }
    // The timer stops on every release, pressed or not.
    if (timer_) timer_->SetEnabled(false);
}

bool TRzControlButton::IsUnderCursor(int x, int y) const {
    if (!Parent()) return false;
    // Converts to the parent's coordinates; the result is true only when this is the control the
    // parent finds at that point.
    return Parent()->ControlAtPos({Left() + x, Top() + y}) == this;
}

void TRzControlButton::MouseEnter() {
    hot_ = true;
    TGraphicControl::MouseEnter();
    if (flat_) Repaint();
}

void TRzControlButton::MouseLeave() {
    hot_ = false;
    TGraphicControl::MouseLeave();
    if (flat_) Repaint();
}

void TRzControlButton::PaintGlyphCell(const TRect& g) {
    TPoint cell = GetGlyphCellSize();
    // Cell choice: with more than two cells, pressed uses cell 2 even when disabled; otherwise a
    // single cell or an enabled button uses cell 0, and a disabled one uses cell 1. Cell 3 is
    // never chosen. With 16-pixel cells, pressed copies (32,0,48,h).
    int k = (numGlyphs_ > 2 && pressed_) ? 2 : (numGlyphs_ < 2 || Enabled()) ? 0 : 1;
    TRect src = Rect(k * cell.x, 0, (k + 1) * cell.x, cell.y);
    StretchTransparentBitmap(Canvas(), &glyph_, g, src, glyph_.TransparentColor());
}

// A raised button shows a flat shadow frame while pressed and the given style otherwise. A flat
// button draws a frame only while Active() holds, and otherwise the fill reaches the edge.
void TRzControlButton::PaintFaceFrame(TRect& r, TFrameStyle upStyle) {
    TCanvas* c = Canvas();
    if (!flat_) {
        if (pressed_)
            r = PaintFlatFrame(c, r, clBtnShadow);
        else
            r = PaintFrameStyle(c, r, upStyle);
    } else if (Active()) {
        r = PaintFrameStyle(c, r, pressed_ ? fsStatus : fsPopup);
    }
}

void TRzControlButton::FillFace(const TRect& r, TColor color) {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(color);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
}

void TRzControlButton::PaintPlainFace(TRect& r) {
    PaintFaceFrame(r, fsRaised);
    FillFace(r, flat_ ? Color() : clBtnFace);
}

void TRzControlButton::PaintArrowFace(TRect& r) {
    TCanvas* c = Canvas();
    PaintFaceFrame(r, fsButtonUp);
    // Inside a spin edit, found through the owner's owner's class name, a raised button keeps the
    // standard face colour.
    bool inSpin =
        Owner() && Owner()->Owner() && Owner()->Owner()->ClassName() == std::string("TRzSpinEdit");
    FillFace(r, !flat_ && inSpin ? clBtnFace : Color());
    // Up maps to 0, down to 1, left to 2, and right or any other style to 3.
    int dir = style_ == cbsUp ? 0 : style_ == cbsDown ? 1 : style_ == cbsLeft ? 2 : 3;
    PaintArrowGlyph(c, r, 0, dir, 0, Enabled());
}

void TRzControlButton::PaintDropDownFace(TRect& r) {
    PaintFaceFrame(r, fsButtonUp);
    FillFace(r, flat_ ? Color() : clBtnFace);
    PaintDropDownArrow(Canvas(), r, 0, Enabled());
}

void TRzControlButton::Paint() {
    TRect r = Rect(0, 0, ClientWidth(), ClientHeight());
    switch (style_) {
        case cbsNone: {
            PaintPlainFace(r);
            if (glyph_.Empty()) return;
            // The glyph is centred in the client area inset by 1, nudged 1,1 down-right, and by
            // another 1,1 while pressed.
            TRect in = Rect(0, 0, ClientWidth(), ClientHeight());
            InflateRect(in, -1, -1);
            TPoint cell = GetGlyphCellSize();
            TRect g = RectCenteredIn(in, cell.x, cell.y);
            OffsetRect(g, 1, 1);
            if (pressed_) OffsetRect(g, 1, 1);
            PaintGlyphCell(g);
            break;
        }
        case cbsDropDown:
            PaintDropDownFace(r);
            break;
        default:
            PaintArrowFace(r);
            break;
    }
}

const TClassInfo& TRzControlButton::StaticClassInfo() {
    using B = TRzControlButton;
    static const TClassInfo info =
        TClassBuilder<B>("TRzControlButton")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Bool("Flat", &B::Flat, &B::SetFlat, false)
            .Picture(
                "Glyph",
                [](B& b) {
                    // An empty glyph is stored as no bytes. Loading goes through SetGlyph, so the
                    // glyph-change handling runs then too.
                    return b.Glyph()->Empty() ? std::vector<uint8_t>() : b.Glyph()->SaveToBytes();
                },
                [](B& b, const std::vector<uint8_t>& v) {
                    TBitmap glyph;
                    LoadBitmapFromStream(glyph, v);
                    b.SetGlyph(glyph);
                })
            .Int("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs, 1)
            .Bool("RepeatClicks", &B::RepeatClicks, &B::SetRepeatClicks, false)
            .Int("InitialDelay", &B::InitialDelay, &B::SetInitialDelay, 400)
            .Int("Delay", &B::Delay, &B::SetDelay, 100)
            .Enum("Style", &B::Style, &B::SetStyle, ControlButtonStyleNames(), cbsNone)
            .Build();
    return info;
}
const TClassInfo& TRzControlButton::ClassInfo() const { return StaticClassInfo(); }
