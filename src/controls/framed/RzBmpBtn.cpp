/*
 * Implements a button drawn from up to six bitmaps, with an optional group latch, sizing to its Up
 * bitmap, and painting into an off-screen bitmap. TRzButtonBitmaps holds the bitmaps and
 * transparent colour and calls OnChange, which the button routes to BitmapsChanged. A mouse or
 * space press sets pressing_ and the down face; the release goes through GroupStep and then
 * FinishStep, which toggles the latch of a grouped button and clicks. Latching broadcasts
 * CM_RZBMPBUTTONPRESSED to the siblings. A checkered down pattern is shared by all live buttons.
 */
#include "controls/framed/RzBmpBtn.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "controls/framed/RzGrafx.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ParentSurface.h"

namespace {

// Counts the live buttons, so the last destructor can free the shared pattern.
int gLiveButtons = 0;
std::unique_ptr<TBitmap> gDownPattern;

// Built once on first use as an 8 x 8 checkerboard: white where x and y share parity, button face
// elsewhere. For example, (0,0) is white and (1,0) is face.
TBitmap* DownPattern() {
    if (!gDownPattern) {
        gDownPattern = std::make_unique<TBitmap>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                gDownPattern->Canvas()->SetPixels(
                    x, y, (x % 2) == (y % 2) ? clWhite : ColorToRGB(clBtnFace));
        gDownPattern->Canvas()->ReleasePainter();
    }
    return gDownPattern.get();
}

// An empty bitmap stores as no bytes.
std::vector<uint8_t> BitmapBytes(TBitmap* b) {
    return b->Empty() ? std::vector<uint8_t>() : b->SaveToBytes();
}

void LoadBitmapBytes(TBitmap& b, const std::vector<uint8_t>& bytes) {
    LoadBitmapFromStream(b, bytes);
}

}  // namespace

// Name tables that map the stored enum names to their values for the property entries below.
const TEnumNames& ButtonBorderNames() {
    static const TEnumNames n = {
        {"bbNone", bbNone}, {"bbSingle", bbSingle}, {"bbButton", bbButton}};
    return n;
}
const TEnumNames& BtnSizeNames() {
    static const TEnumNames n = {{"bszNeither", bszNeither},
                                 {"bszButtonToBitmap", bszButtonToBitmap},
                                 {"bszStretchToButton", bszStretchToButton},
                                 {"bszTileToButton", bszTileToButton}};
    return n;
}
const TEnumNames& ButtonStyleNames() {
    static const TEnumNames n = {
        {"bsAutoDetect", bsAutoDetect}, {"bsWin31", bsWin31}, {"bsNew", bsNew}};
    return n;
}
const TEnumNames& ButtonLayoutNames() {
    static const TEnumNames n = {{"blGlyphLeft", blGlyphLeft},
                                 {"blGlyphRight", blGlyphRight},
                                 {"blGlyphTop", blGlyphTop},
                                 {"blGlyphBottom", blGlyphBottom}};
    return n;
}

// ---- TRzButtonBitmaps ---------------------------------------------------------------------

TRzButtonBitmaps::TRzButtonBitmaps() = default;
TRzButtonBitmaps::~TRzButtonBitmaps() = default;

void TRzButtonBitmaps::Changed() {
    if (OnChange) OnChange(this);
}

// Assigns and then notifies the owner, so a button sized to its bitmap resizes.
void TRzButtonBitmaps::Copy(TBitmap& dst, const TBitmap& src) {
    dst.Assign(src);
    Changed();
}

// Setting the same colour again sends no notification.
void TRzButtonBitmaps::SetTransparentColor(TColor c) {
    if (c == transparentColor_) return;
    transparentColor_ = c;
    Changed();
}

const TClassInfo& TRzButtonBitmaps::StaticClassInfo() {
    using B = TRzButtonBitmaps;
    // Makes the read and write pair for one bitmap member. Writing loads the bytes and calls
    // Changed, so a loaded bitmap resizes and repaints the owning button.
    auto pic = [](TBitmap* (B::*get)()) {
        return std::make_pair([get](B& b) { return BitmapBytes((b.*get)()); },
                              [get](B& b, const std::vector<uint8_t>& v) {
                                  LoadBitmapBytes(*(b.*get)(), v);
                                  b.Changed();
                              });
    };
    // Built once on the first call and shared by every later one.
    static const TClassInfo info = [&] {
        TClassBuilder<B> c("TRzButtonBitmaps");
        auto add = [&](const char* name, TBitmap* (B::*get)()) {
            auto [g, s] = pic(get);
            c.Picture(name, g, s);
        };
        add("Up", &B::Up);
        add("UpAndFocused", &B::UpAndFocused);
        add("Disabled", &B::Disabled);
        add("Down", &B::Down);
        add("StayDown", &B::StayDown);
        add("Hot", &B::Hot);
        c.Color("TransparentColor", &B::TransparentColor, &B::SetTransparentColor, clTeal);
        return c.Build();
    }();
    return info;
}
const TClassInfo& TRzButtonBitmaps::ClassInfo() const { return StaticClassInfo(); }

// ---- TRzBmpButton -------------------------------------------------------------------------

int TRzBmpButton::LiveCount() { return gLiveButtons; }
// True from the first DownPattern call until the last button is destroyed.
bool TRzBmpButton::DownPatternExists() { return gDownPattern != nullptr; }

TRzBmpButton::TRzBmpButton(TComponent* owner)
    : TCustomControl(owner), bitmaps_(std::make_unique<TRzButtonBitmaps>()) {
    InitFramedControls();
    // Clicks come from the button's own release handling, after OnMouseUp.
    controlStyle_ = csCaptureMouse | csOpaque | csDoubleClicks;
    // Sets the default 80 x 30 through this class's SetBounds, which also runs AutoSizeStep.
    SetBounds(Left(), Top(), 80, 30);
    // Every bitmap or colour change reaches BitmapsChanged.
    bitmaps_->OnChange = [this](TObject*) { BitmapsChanged(); };
    SetParentFont(true);
    SetTabStop(true);
    ++gLiveButtons;
}

TRzBmpButton::~TRzBmpButton() {
    // Cleared first, so nothing from the bitmaps reaches this button while it is being destroyed.
    bitmaps_->OnChange = nullptr;
    bitmaps_.reset();
    // The last button frees the pattern; the next DownPattern call rebuilds it.
    if (--gLiveButtons == 0) gDownPattern.reset();
}

void TRzBmpButton::SetAllowAllUp(bool v) {
    if (v == allowAllUp_) return;
    allowAllUp_ = v;
    // A new latch mode or group is announced to the siblings, or resets the face when there is no
    // group.
    GroupStep();
}
void TRzBmpButton::SetGroupIndex(int v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    GroupStep();
}
void TRzBmpButton::SetCaptionDownOffset(int v) {
    if (v == captionDownOffset_) return;
    captionDownOffset_ = v;
    Invalidate();
}
void TRzBmpButton::SetButtonBorder(TButtonBorder v) {
    if (v == buttonBorder_) return;
    buttonBorder_ = v;
    AutoSizeStep();
    Invalidate();
}
void TRzBmpButton::SetButtonSize(TBtnSize v) {
    if (v == buttonSize_) return;
    buttonSize_ = v;
    AutoSizeStep();
    Invalidate();
}
void TRzBmpButton::SetButtonStyle(TButtonStyle v) {
    if (v == buttonStyle_) return;
    buttonStyle_ = v;
    AutoSizeStep();
    Invalidate();
}
void TRzBmpButton::SetShowDownPattern(bool v) {
    if (v == showDownPattern_) return;
    showDownPattern_ = v;
    Invalidate();
}
void TRzBmpButton::SetShowFocus(bool v) {
    if (v == showFocus_) return;
    showFocus_ = v;
    Invalidate();
}
void TRzBmpButton::SetLayout(TButtonLayout v) {
    if (v == layout_) return;
    layout_ = v;
    Invalidate();
}
void TRzBmpButton::SetSpacing(int v) {
    if (v == spacing_) return;
    spacing_ = v;
    Invalidate();
}
void TRzBmpButton::SetMargin(int v) {
    // Values below -1 are ignored; -1 means automatic placement in PlaceGlyphAndCaption.
    if (v == margin_ || v < -1) return;
    margin_ = v;
    Invalidate();
}
void TRzBmpButton::SetButtonColor(TColor c) { SetColor(c); }

void TRzBmpButton::SetDown(bool v) {
    // A button in group 0 can never latch. A latched button releases only when AllowAllUp is set,
    // and latching tells the group, so the others can let go.
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    if (down_ && !allowAllUp_) return;
    down_ = v;
    state_ = v ? bsExclusive : bsUp;
    Invalidate();
    if (v) GroupStep();
}

// With a group and a parent, sends the message to every control on the parent, this one included,
// walking a copy of the list. Otherwise it only resets the face to up.
void TRzBmpButton::GroupStep() {
    if (groupIndex_ != 0 && Parent()) {
        for (TControl* c : std::vector<TControl*>(Parent()->ControlList()))
            c->Perform(CM_RZBMPBUTTONPRESSED, WPARAM(groupIndex_), LPARAM(this));
    } else {
        state_ = bsUp;
    }
}

// Group notices go to FollowGroupPress with result 0, and repaint only when it reports a change.
// An accelerator press matching the caption clicks an enabled button and marks the message
// handled.
void TRzBmpButton::Dispatch(TMessage& m) {
    if (m.Msg == CM_RZBMPBUTTONPRESSED) {
        m.Result = 0;
        if (FollowGroupPress(*this, m, groupIndex_, down_, state_, allowAllUp_)) Invalidate();
        return;
    }
    if (m.Msg == CM_DIALOGCHAR) {
        if (IsAcceleratorPress(m, Caption()) && Enabled()) {
            Click();
            m.Result = 1;
            return;
        }
    }
    TCustomControl::Dispatch(m);
}

void TRzBmpButton::Click() {
    // The parent form's modal result is set before the click handlers run.
    if (TForm* form = GetParentForm()) form->SetModalResult(modalResult_);
    TCustomControl::Click();
}

void TRzBmpButton::Loaded() {
    TCustomControl::Loaded();
    // AutoSizeStep does nothing while loading, so the size is settled once loading ends.
    AutoSizeStep();
}

void TRzBmpButton::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    AutoSizeStep();
}

// Only bszButtonToBitmap changes the size, to Up plus the border on each side: 0, 1, 2 for new
// style, or 3. For example, a 40 x 20 Up with a new-style bbButton border gives 44 x 24. The base
// SetBounds is used so this does not recurse.
void TRzBmpButton::AutoSizeStep() {
    if (IsLoading() || buttonSize_ == bszNeither || !bitmaps_ || bitmaps_->Up()->Empty()) return;
    if (buttonSize_ == bszButtonToBitmap) {
        int b = buttonBorder_ == bbNone ? 0 : buttonBorder_ == bbSingle ? 1 : NewStyle() ? 2 : 3;
        int w = bitmaps_->Up()->Width() + 2 * b, h = bitmaps_->Up()->Height() + 2 * b;
        if (w != Width() || h != Height()) TCustomControl::SetBounds(Left(), Top(), w, h);
    }
    Invalidate();
}

void TRzBmpButton::BitmapsChanged() {
    if (buttonSize_ == bszButtonToBitmap) AutoSizeStep();
    Invalidate();
}

// Focus is taken first; a left press takes hold only if the button is focused afterwards. A double
// press raises DblClick only on a latched button.
void TRzBmpButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (Enabled() && !focused_ && Visible() && CanFocus()) SetFocus();
    if (button == mbLeft && Enabled() && focused_) {
        if (!down_) {
            state_ = bsDown;
            RepaintNow();
        }
        pressing_ = true;
    }
    if (button == mbLeft && (shift & ssDouble) && down_) TCustomControl::DblClick();
}

// While held, the face shows down only with the pointer over an unlatched button; moving off shows
// up or latched.
void TRzBmpButton::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (!pressing_) return;
    TButtonState s = down_ ? bsExclusive : bsUp;
    if (Over(x, y)) s = down_ ? bsExclusive : bsDown;
    if (s != state_) {
        state_ = s;
        RepaintNow();
    }
}

// The release counts only over the button. GroupStep runs before FinishStep, and resets an
// ungrouped face to up.
void TRzBmpButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (!pressing_) return;
    pressing_ = false;
    bool counts = Over(x, y);
    GroupStep();
    FinishStep(counts);
}

// An ungrouped button just repaints. A grouped release over it toggles the latch through SetDown;
// elsewhere it restores the face.
void TRzBmpButton::FinishStep(bool counts) {
    if (groupIndex_ == 0) {
        RepaintNow();
    } else if (counts) {
        SetDown(!down_);
    } else {
        // Let go away from it: the face goes back to what the latch says, also when no move
        // said the mouse had left (a press a window coming up ended).
        state_ = down_ ? bsExclusive : bsUp;
        RepaintNow();
    }
    if (counts) Click();
}

// Return clicks at once; space presses like the left mouse button and counts at KeyUp.
void TRzBmpButton::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == VK_RETURN) {
        Click();
    } else if (key == VK_SPACE && Enabled()) {
        if (!down_) {
            state_ = bsDown;
            RepaintNow();
        }
        pressing_ = true;
    }
}

void TRzBmpButton::KeyUp(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyUp(key, shift);
    // A space release always counts as over the button.
    if (key != VK_SPACE || !pressing_) return;
    pressing_ = false;
    if (groupIndex_ == 0) state_ = bsUp;
    FinishStep(true);
}

// Claims Return and space, so they reach KeyDown rather than the form's navigation.
bool TRzBmpButton::WantsKey(uint16_t key, TShiftState shift) const {
    return key == VK_RETURN || key == VK_SPACE || TCustomControl::WantsKey(key, shift);
}

void TRzBmpButton::DblClick() {
    // Raised after the second press has been handled, and only for a latched button.
}

void TRzBmpButton::DoEnter() {
    focused_ = true;
    Invalidate();
    TCustomControl::DoEnter();
}

void TRzBmpButton::DoExit() {
    focused_ = false;
    Invalidate();
    TCustomControl::DoExit();
}

void TRzBmpButton::MouseEnter() {
    hot_ = true;
    TCustomControl::MouseEnter();
    // Repaints only when a Hot bitmap exists, since otherwise the face does not change.
    if (!bitmaps_->Hot()->Empty()) Invalidate();
}

void TRzBmpButton::MouseLeave() {
    hot_ = false;
    TCustomControl::MouseLeave();
    if (!bitmaps_->Hot()->Empty()) Invalidate();
}

void TRzBmpButton::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}
void TRzBmpButton::FontChanged() {
    TCustomControl::FontChanged();
    Invalidate();
}
void TRzBmpButton::TextChanged() {
    TCustomControl::TextChanged();
    Invalidate();
}

// The glyph size counts only for bszNeither; other sizes fill the face, so the caption is placed
// alone. With margin -1, the glyph and caption centre as a block: for W 80, glyph 16, caption 40
// and spacing 4, m = 40 - 60/2 = 10, so gx = 10 and cx = 30. With both at -1, margin and spacing
// are (80 - 56)/3 = 8.
void TRzBmpButton::PlaceGlyphAndCaption(const TRect& client, TCanvas* canvas, const TBitmap* glyph,
                                        TRect& glyphRect, TRect& captionRect) const {
    int W = client.Width(), H = client.Height();
    int gw = 0, gh = 0;
    if (buttonSize_ == bszNeither && glyph && !glyph->Empty()) {
        gw = glyph->Width();
        gh = glyph->Height();
    }
    TRect t = Rect(0, 0, W, 0);
    if (!Caption().empty())
        DrawCanvasText(canvas, Caption(), t, DT_CALCRECT);
    else
        t = Rect(0, 0, 0, 0);
    int tw = t.Width(), th = t.Height();
    int gx = 0, gy = 0, cx = 0, cy = 0;
    bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    if (horizontal) {
        gy = H / 2 - gh / 2;
        cy = H / 2 - th / 2;
    } else {
        gx = W / 2 - gw / 2;
        cx = W / 2 - tw / 2;
    }
    int m = margin_, s = spacing_;
    // Spacing is dropped when only one of glyph and caption is present.
    if (tw == 0 || gw == 0) s = 0;
    int C = horizontal ? W : H, G = horizontal ? gw : gh, T = horizontal ? tw : th;
    if (m == -1 && s == -1) {
        m = (C - (G + T)) / 3;
        s = m;
    } else if (m == -1) {
        m = C / 2 - (G + s + T) / 2;
    } else if (s == -1) {
        s = (C - (m + G)) / 2 - T / 2;
    }
    switch (layout_) {
        case blGlyphLeft:
            gx = m;
            cx = m + gw + s;
            break;
        case blGlyphRight:
            gx = W - m - gw;
            cx = gx - s - tw;
            break;
        case blGlyphTop:
            gy = m;
            cy = m + gh + s;
            break;
        case blGlyphBottom:
            gy = H - m - gh;
            cy = gy - s - th;
            break;
    }
    captionRect = t;
    OffsetRect(captionRect, client.Left + cx, client.Top + cy);
    // A caption wider than the button keeps inside it, so it is drawn condensed rather than
    // past both edges.
    captionRect.Left = std::max(captionRect.Left, client.Left);
    captionRect.Right = std::min(captionRect.Right, client.Right);
    glyphRect = client;
    // Without a sized glyph, the glyph rectangle is the whole client rectangle.
    if (gw && gh) glyphRect = Bounds(client.Left + gx, client.Top + gy, gw, gh);
}

// Builds the disabled face from Up when no Disabled bitmap is given, through a monochrome mask of
// Up.
void TRzBmpButton::MakeDisabledImage(TBitmap& out) {
    TBitmap* up = bitmaps_->Up();
    int w = up->Width(), h = up->Height();
    up->Canvas()->ReleasePainter();
    // The mask: white where Up is black. A monochrome Up is inverted through a colour copy
    // first, so its black pixels are the ones that come out white.
    TBitmap colour;
    colour.Assign(*up);
    colour.Canvas()->Brush()->SetColor(clBlack);
    if (up->Monochrome()) {
        colour.Canvas()->Font()->SetColor(clWhite);
        TBitmap inverted(w, h);
        inverted.Canvas()->Brush()->SetColor(clBlack);
        inverted.Canvas()->Font()->SetColor(clWhite);
        inverted.Canvas()->CopyRect(Rect(0, 0, w, h), up->Canvas(), Rect(0, 0, w, h));
        inverted.Canvas()->ReleasePainter();
        colour.Assign(inverted);
        colour.Canvas()->Brush()->SetColor(clWhite);
    }
    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(w, h);
    mono.Canvas()->CopyRect(Rect(0, 0, w, h), colour.Canvas(), Rect(0, 0, w, h));
    mono.Canvas()->ReleasePainter();

    out.SetSize(w, h);
    TCanvas* c = out.Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, w, h));
    // The embossed look: the highlight one pixel down-right, the black pixels cut out, then
    // filled with the button shadow; every other colour vanishes into the face.
    struct Pass {
        int offset;
        TColor brush, font;
        TCopyMode mode;
    };
    // Three passes over the mask: a white highlight offset by one pixel, the mask cut into the
    // face, then the button shadow painted in.
    const Pass kPasses[] = {{1, clBlack, clWhite, cmMergePaint},
                            {0, clBlack, clWhite, cmSrcAnd},
                            {0, clBtnShadow, clBlack, cmSrcPaint}};
    for (const Pass& p : kPasses) {
        c->Brush()->SetColor(p.brush);
        c->Font()->SetColor(p.font);
        c->SetCopyMode(p.mode);
        c->CopyRect(Rect(p.offset, p.offset, w + p.offset, h + p.offset), mono.Canvas(),
                    Rect(0, 0, w, h));
    }
    // The copy mode is restored, so later drawing on this canvas copies normally.
    c->SetCopyMode(cmSrcCopy);
    c->ReleasePainter();
}

void TRzBmpButton::Paint() {
    // A disabled button drops any press in progress; on re-enable it returns to down or up by the
    // latch.
    if (!Enabled()) {
        state_ = bsDisabled;
        pressing_ = false;
    } else if (state_ == bsDisabled) {
        state_ = down_ ? bsDown : bsUp;
    }
    int W = Width(), H = Height();
    // A zero-sized button paints nothing.
    if (W <= 0 || H <= 0) return;
    // Everything is drawn off-screen and copied onto the control in one Draw at the end.
    TBitmap off(W, H);
    TCanvas* c = off.Canvas();
    c->SetFont(*Font());
    c->Brush()->SetColor(Color());
    TRect face = Rect(0, 0, W, H);
    switch (buttonBorder_) {
        case bbNone:
            // The parent's surface shows where the bitmap leaves it. No pause here: a window
            // repaints all its buttons at once.
            PaintParentSurface(this, c);
            break;
        case bbSingle:
            c->FillRect(face);
            c->Brush()->SetColor(clBlack);
            c->FrameRect(face);
            c->Brush()->SetColor(Color());
            InflateRect(face, -1, -1);
            break;
        case bbButton: {
            // The frame sinks when pressed or latched, and the face moves one pixel down-right
            // with it.
            bool sunken = state_ == bsDown || state_ == bsExclusive;
            c->FillRect(face);
            PaintButtonFrame(c, face, sunken);
            face = Rect(1, 1, W - 2, H - 2);
            if (sunken) OffsetRect(face, 1, 1);
            InflateRect(face, -1, -1);
            break;
        }
    }
    // A latched face is filled with the checker pattern inside the border; the brush bitmap is
    // cleared afterwards.
    if (state_ == bsExclusive) {
        if (showDownPattern_) c->Brush()->SetBitmap(DownPattern());
        if (buttonBorder_ != bbNone) {
            int b = BevelWidth(), e = NewStyle() ? 2 : 1;
            c->FillRect(Rect(face.Left - b, face.Top - b, face.Right - e + b, face.Bottom - e + b));
        }
        c->Brush()->SetBitmap(nullptr);
    }
    TRzButtonBitmaps& bm = *bitmaps_;
    const TBitmap* glyph = nullptr;
    TBitmap disabledImage;
    // No glyph is drawn when Up is empty, unless the button is disabled and has its own Disabled
    // bitmap.
    if (!(bm.Up()->Empty() && (bm.Disabled()->Empty() || state_ != bsDisabled))) {
        switch (state_) {
            case bsUp:
                // The hot bitmap wins over focused, which wins over Up; a latched face falls back
                // from StayDown to Down to Up.
                if (hot_ && !bm.Hot()->Empty())
                    glyph = bm.Hot();
                else if (focused_ && showFocus_ && !bm.UpAndFocused()->Empty())
                    glyph = bm.UpAndFocused();
                else
                    glyph = bm.Up();
                break;
            case bsDisabled:
                if (!bm.Disabled()->Empty()) {
                    glyph = bm.Disabled();
                } else {
                    MakeDisabledImage(disabledImage);
                    glyph = &disabledImage;
                }
                break;
            case bsDown:
                glyph = !bm.Down()->Empty() ? bm.Down() : bm.Up();
                break;
            case bsExclusive:
                glyph = !bm.StayDown()->Empty() ? bm.StayDown()
                        : !bm.Down()->Empty()   ? bm.Down()
                                                : bm.Up();
                break;
        }
    }
    TRect glyphRect, captionRect;
    PlaceGlyphAndCaption(face, c, glyph, glyphRect, captionRect);
    if (glyph) {
        TColor key = bm.TransparentColor();
        TRect src = Rect(0, 0, glyph->Width(), glyph->Height());
        // bszNeither draws at the placed rectangle; the other sizes stretch, draw or tile over the
        // whole face.
        switch (buttonSize_) {
            case bszNeither:
                DrawTransparentBitmapRect(c, glyph, glyphRect, src, key);
                break;
            case bszButtonToBitmap:
                StretchTransparentBitmap(c, glyph, face, src, key);
                break;
            case bszStretchToButton:
                DrawTransparentBitmap(c, glyph, face, key);
                break;
            case bszTileToButton:
                TileTransparentBitmap(c, glyph, face, key);
                break;
        }
        c->SetCopyMode(cmSrcCopy);
    }
    c->SetFont(*Font());
    if (!Caption().empty()) {
        c->Brush()->SetStyle(bsClear);
        // A disabled caption is drawn twice: white offset by one pixel, then grey, for an etched
        // look.
        if (state_ == bsDisabled) {
            TRect r = captionRect;
            OffsetRect(r, 1, 1);
            c->Font()->SetColor(clWhite);
            DrawCenteredText(c, Caption(), r);
            c->Font()->SetColor(RGB(128, 128, 128));
            DrawCenteredText(c, Caption(), captionRect);
        } else {
            // A pressed or latched caption moves by CaptionDownOffset in both directions.
            if (state_ == bsDown || state_ == bsExclusive)
                OffsetRect(captionRect, captionDownOffset_, captionDownOffset_);
            DrawCenteredText(c, Caption(), captionRect);
        }
        if (focused_ && showFocus_) {
            TRect f = captionRect;
            InflateRect(f, 2, 2);
            DrawFocusRect(c, f);
        }
    }
    c->ReleasePainter();
    Canvas()->Draw(0, 0, &off);
}

const TClassInfo& TRzBmpButton::StaticClassInfo() {
    using B = TRzBmpButton;
    // The stored property table; the last argument of each entry is the default value that is not
    // written out.
    static const TClassInfo info =
        TClassBuilder<B>("TRzBmpButton")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Bool("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp, false)
            .Int("CaptionDownOffset", &B::CaptionDownOffset, &B::SetCaptionDownOffset, 1)
            .Int("ModalResult", &B::ModalResult, &B::SetModalResult, 0)
            .Int("GroupIndex", &B::GroupIndex, &B::SetGroupIndex, 0)
            .Bool("Down", &B::Down, &B::SetDown, false)
            .Object("Bitmaps", &B::Bitmaps, TRzButtonBitmaps::StaticClassInfo())
            .Enum("ButtonBorder", &B::ButtonBorder, &B::SetButtonBorder, ButtonBorderNames(),
                  bbNone)
            .Bool("ShowDownPattern", &B::ShowDownPattern, &B::SetShowDownPattern, true)
            .Bool("ShowFocus", &B::ShowFocus, &B::SetShowFocus, true)
            .Enum("ButtonSize", &B::ButtonSize, &B::SetButtonSize, BtnSizeNames(),
                  bszButtonToBitmap)
            .Enum("ButtonStyle", &B::ButtonStyle, &B::SetButtonStyle, ButtonStyleNames(),
                  bsAutoDetect)
            .Enum("Layout", &B::Layout, &B::SetLayout, ButtonLayoutNames(), blGlyphLeft)
            .Int("Margin", &B::Margin, &B::SetMargin, -1)
            .Int("Spacing", &B::Spacing, &B::SetSpacing, 4)
            .Build();
    return info;
}
const TClassInfo& TRzBmpButton::ClassInfo() const { return StaticClassInfo(); }
