/*
 * A graphic button whose drawn and clickable shape comes from a bitmap's non-transparent pixels.
 * Setting Bitmap or a bevel or border property runs BitmapChanged, which renders a raised and a
 * sunken copy with beveled edges and takes a hit mask from the raised one. While a window
 * description is read that work is skipped, and Loaded builds the mask from the stored images
 * instead. Mouse handlers test the mask when PreciseClick is on and keep the pressed state in
 * state_, which Paint uses to choose the image, under the caption.
 */
#include "controls/framed/RzShapeBtn.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "controls/framed/RzGrafx.h"

const TEnumNames& CaptionPositionNames() {
    static const TEnumNames n = {{"cpCentered", cpCentered}, {"cpXY", cpXY}};
    return n;
}

namespace {

// Masked to 24 bits so pixels compare equal to KeyColor, which is masked the same way.
std::vector<TColor> PixelsOf(const TBitmap& b) {
    std::vector<TColor> px(size_t(b.Width()) * b.Height());
    const TCanvas* c = b.Canvas();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            px[size_t(y) * b.Width() + x] = c->Pixels(x, y) & 0xFFFFFF;
    return px;
}

// An empty bitmap yields an empty byte vector without calling SaveToBytes.
std::vector<uint8_t> BytesOf(const TBitmap& b) {
    return b.Empty() ? std::vector<uint8_t>() : b.SaveToBytes();
}

void LoadBytes(TBitmap& b, const std::vector<uint8_t>& bytes) { LoadBitmapFromStream(b, bytes); }

}  // namespace

// Captures the mouse so MouseMove and MouseUp keep arriving after a press leaves the control;
// starts at 80 by 80 with the parent's font.
TRzShapeButton::TRzShapeButton(TComponent* owner) : TGraphicControl(owner) {
    InitFramedControls();
    controlStyle_ = csCaptureMouse;
    SetBounds(0, 0, 80, 80);
    SetParentFont(true);
}

TRzShapeButton::~TRzShapeButton() = default;

// The bitmap's transparent color reduced to RGB, the key for every mask and bevel comparison.
TColor TRzShapeButton::KeyColor() const {
    return ColorToRGB(bitmap_.TransparentColor()) & 0xFFFFFF;
}

// Re-applying the current bounds lets SetBounds fit the bitmap once auto-size is on.
void TRzShapeButton::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    SetBounds(Left(), Top(), Width(), Height());
}

void TRzShapeButton::SetBevelWidth(int v) {
    // Clamped before the equality check, so 5 becomes 2 and -1 becomes 0.
    v = std::clamp(v, 0, 2);
    if (v == bevelWidth_) return;
    bevelWidth_ = v;
    BitmapChanged();
}
// A bevel or border change rebuilds both images and the mask through BitmapChanged.
void TRzShapeButton::SetBevelHighlightColor(TColor v) {
    if (v == bevelHighlightColor_) return;
    bevelHighlightColor_ = v;
    BitmapChanged();
}
void TRzShapeButton::SetBevelShadowColor(TColor v) {
    if (v == bevelShadowColor_) return;
    bevelShadowColor_ = v;
    BitmapChanged();
}
void TRzShapeButton::SetBorderStyle(TFormBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    BitmapChanged();
}
void TRzShapeButton::SetBorderColor(TColor v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    BitmapChanged();
}
// Rebuilds even when the same image is assigned again.
void TRzShapeButton::SetBitmap(const TBitmap& b) {
    bitmap_.Assign(b);
    BitmapChanged();
}
// Replaced as given, with no rebuild, mask update or repaint.
void TRzShapeButton::SetBitmapUp(const TBitmap& b) { bitmapUp_.Assign(b); }
void TRzShapeButton::SetBitmapDown(const TBitmap& b) { bitmapDown_.Assign(b); }

void TRzShapeButton::SetCaptionPosition(TRzCaptionPosition v) {
    if (v == captionPosition_) return;
    captionPosition_ = v;
    Invalidate();
}

// Changing either coordinate also switches to cpXY, so setting an offset alone moves the caption
// off center.
void TRzShapeButton::SetCaptionXY(int x, int y) {
    bool changed = false;
    if (x != captionX_) {
        captionX_ = x;
        changed = true;
    }
    if (y != captionY_) {
        captionY_ = y;
        changed = true;
    }
    if (changed) {
        captionPosition_ = cpXY;
        Invalidate();
    }
}

// Auto-size adds 4 pixels each way, so a 40×30 bitmap gives 44×34. It is skipped while reading a
// window description, keeping stored bounds, and when there is no bitmap.
void TRzShapeButton::SetBounds(int left, int top, int width, int height) {
    if (autoSize_ && !(ComponentState() & csReading) && !bitmap_.Empty()) {
        width = bitmap_.Width() + 4;
        height = bitmap_.Height() + 4;
    }
    TGraphicControl::SetBounds(left, top, width, height);
}

// One flag per pixel in row-major order, true where the pixel differs from key.
std::vector<bool> TRzShapeButton::OpaqueMask(const TBitmap& image, TColor key) {
    std::vector<TColor> px = PixelsOf(image);
    std::vector<bool> m(px.size());
    for (size_t i = 0; i < px.size(); ++i) m[i] = px[i] != key;
    return m;
}

// An empty mask makes every point a hit, and no point outside the mask's bounds is one.
bool TRzShapeButton::PtInMask(int x, int y) const {
    if (hitMask_.empty()) return true;
    if (x < 0 || y < 0 || x >= maskWidth_ || y >= maskHeight_) return false;
    return hitMask_[size_t(y) * maskWidth_ + x];
}

// Grows up to n one-pixel rings into the transparent area around the opaque shape while keeping
// the bitmap's size, so the rings fit only in the image's transparent margin.
void TRzShapeButton::BuildBevelImage(TBitmap& target, bool raised) {
    int w = bitmap_.Width(), h = bitmap_.Height();
    TColor key = KeyColor();
    std::vector<TColor> src = PixelsOf(bitmap_);
    std::vector<TColor> t = src;
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && src[size_t(y) * w + x] != key;
    };
    TColor highlight = ColorToRGB(bevelHighlightColor_) & 0xFFFFFF;
    // A highlight equal to the key would be drawn as transparent, so DarkenColor's result is used
    // instead.
    if (highlight == key) highlight = DarkenColor(bevelHighlightColor_, 1) & 0xFFFFFF;
    TColor shadow = ColorToRGB(bevelShadowColor_) & 0xFFFFFF;
    TColor border = ColorToRGB(borderColor_) & 0xFFFFFF;
    // One extra ring for a single border: width 2 with bsSingle gives three rings, the outermost
    // in the border color.
    int n = bevelWidth_ + (borderStyle_ == bsSingle ? 1 : 0);
    for (int k = 1; k <= n; ++k) {
        // A snapshot per ring, so pixels colored by an earlier ring no longer count as
        // transparent. Pixels reached by both passes of this ring end with pass 1's color.
        std::vector<TColor> s = t;
        for (int pass = 0; pass < 2; ++pass) {
            // The sunken image leaves the outermost right and bottom ring transparent.
            if (!raised && k == n && pass == 0) continue;
            std::vector<TPoint> offsets;
            // Pass 0 looks for opaque pixels exactly k to the left or above, coloring the shape's
            // right and bottom sides; pass 1 looks k to the right or below and colors the left and
            // top.
            if (pass == 0) {
                for (int dy = -k; dy <= k; ++dy) offsets.push_back({k, dy});
                for (int dx = k - 1; dx >= -k; --dx) offsets.push_back({dx, k});
            } else {
                for (int dy = k - 1; dy >= -k; --dy) offsets.push_back({-k, dy});
                for (int dx = -k + 1; dx <= k - 1; ++dx) offsets.push_back({dx, -k});
            }
            TColor color;
            // Raised puts shadow right and bottom and highlight left and top, sunken swaps them,
            // and the border ring overrides both.
            if (borderStyle_ == bsSingle && k == n)
                color = border;
            else if (raised)
                color = pass == 0 ? shadow : highlight;
            else
                color = pass == 0 ? highlight : shadow;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (s[size_t(y) * w + x] != key) continue;
                    for (const TPoint& o : offsets)
                        if (opaque(x - o.x, y - o.y)) {
                            t[size_t(y) * w + x] = color;
                            break;
                        }
                }
        }
    }
    target.SetSize(w, h);
    TCanvas* c = target.Canvas();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c->SetPixels(x, y, t[size_t(y) * w + x]);
    c->ReleasePainter();
}

// Bounds are re-applied first so auto-size follows the new bitmap. An empty bitmap clears images
// and mask, which makes PtInMask accept every point.
void TRzShapeButton::BitmapChanged() {
    SetBounds(Left(), Top(), Width(), Height());
    if (!(ComponentState() & (csReading | csLoading))) {
        if (bitmap_.Empty()) {
            bitmapUp_.SetSize(0, 0);
            bitmapDown_.SetSize(0, 0);
            hitMask_.clear();
        } else {
            BuildBevelImage(bitmapUp_, true);
            BuildBevelImage(bitmapDown_, false);
            // Taken from the raised image, so the mask covers the bevel and border rings as well
            // as the shape.
            hitMask_ = OpaqueMask(bitmapUp_, KeyColor());
            maskWidth_ = bitmapUp_.Width();
            maskHeight_ = bitmapUp_.Height();
        }
    }
    Invalidate();
}

void TRzShapeButton::Loaded() {
    TGraphicControl::Loaded();
    // The mask is the bitmap's opaque pixels OR-ed with the stored raised image's, over the area
    // both share, so clicks on a stored bevel still count.
    if (bitmap_.Width() >= 1 && bitmap_.Height() >= 1) {
        TColor key = KeyColor();
        hitMask_ = OpaqueMask(bitmap_, key);
        maskWidth_ = bitmap_.Width();
        maskHeight_ = bitmap_.Height();
        if (!bitmapUp_.Empty()) {
            std::vector<bool> up = OpaqueMask(bitmapUp_, key);
            for (int y = 0; y < std::min(maskHeight_, bitmapUp_.Height()); ++y)
                for (int x = 0; x < std::min(maskWidth_, bitmapUp_.Width()); ++x)
                    if (up[size_t(y) * bitmapUp_.Width() + x])
                        hitMask_[size_t(y) * maskWidth_ + x] = true;
        }
    }
}

void TRzShapeButton::Paint() {
    // Any state other than 2 is drawn raised; 1 and 3 are reset to 0 here.
    if (state_ == 1 || state_ == 3) state_ = 0;
    TCanvas* c = Canvas();
    const TBitmap& image = state_ == 0 ? bitmapUp_ : bitmapDown_;
    if (!image.Empty()) {
        // The sunken image moves one pixel right and down, like the caption in DrawShapeCaption.
        int d = state_ == 0 ? 0 : 1;
        DrawTransparentBitmapRect(c, &image, Bounds(d, d, image.Width(), image.Height()),
                                  Rect(0, 0, image.Width(), image.Height()), KeyColor());
        c->SetCopyMode(cmSrcCopy);
    }
    if (!Caption().empty()) {
        c->SetFont(*Font());
        TRect r;
        GetShapeCaptionRect(c, Caption(), r);
        DrawShapeCaption(c, Caption(), state_, r);
    }
}

void TRzShapeButton::GetShapeCaptionRect(TCanvas* canvas, const std::string& text, TRect& r) {
    if (captionPosition_ == cpCentered) {
        r = ClientRect();
        return;
    }
    // For cpXY the text is measured with DT_CALCRECT at the client width, then moved by the
    // caption offsets.
    r = Rect(0, 0, ClientWidth(), 0);
    DrawCanvasText(canvas, text, r, DT_CALCRECT);
    OffsetRect(r, captionX_, captionY_);
}

void TRzShapeButton::DrawShapeCaption(TCanvas* canvas, const std::string& text, int state,
                                      const TRect& r) {
    canvas->Brush()->SetStyle(bsClear);
    TRect t = r;
    // State 2 is pressed, so the caption follows the sunken image.
    if (state == 2) OffsetRect(t, 1, 1);
    DrawCenteredText(canvas, text, t);
}

// Without PreciseClick the whole rectangle is hit; with it only points in the mask.
bool TRzShapeButton::HitTest(int x, int y) const { return !preciseClick_ || PtInMask(x, y); }

void TRzShapeButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button == mbLeft && Enabled()) {
        // A press outside the mask does not sink the button but still starts tracking, so dragging
        // onto the shape then sinks it.
        if (!preciseClick_ || PtInMask(x, y)) {
            state_ = 2;
            Repaint();
        }
        pressing_ = true;
    }
}

void TRzShapeButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    bool in = PtInMask(x, y);
    // Outside the shape, PreciseShowHint turns the hint settings off after saving them. Otherwise,
    // with PreciseClick on, the cursor is saved and reset to the default. The hint branch wins
    // when both are on, leaving the cursor alone. Moving back inside restores whatever was saved.
    if (preciseShowHint_ && !in) {
        if (!hintSaved_) {
            savedParentShowHint_ = ParentShowHint();
            savedShowHint_ = ShowHint();
            hintSaved_ = true;
            SetParentShowHint(false);
            SetShowHint(false);
        }
    } else if (preciseClick_ && !in) {
        if (!cursorSaved_) {
            savedCursor_ = Cursor();
            cursorSaved_ = true;
            SetCursor(crDefault);
        }
    } else {
        if (hintSaved_) {
            SetShowHint(savedShowHint_);
            SetParentShowHint(savedParentShowHint_);
            hintSaved_ = false;
        }
        if (cursorSaved_) {
            SetCursor(savedCursor_);
            cursorSaved_ = false;
        }
    }
    // While pressed, the image tracks whether the pointer is over the shape, or over the client
    // area without PreciseClick, repainting only on a state change.
    if (pressing_) {
        bool over =
            preciseClick_ ? in : (x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight());
        int s = over ? 2 : 0;
        if (s != state_) {
            state_ = s;
            Repaint();
        }
    }
}

void TRzShapeButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!pressing_) return;
    pressing_ = false;
    // Uses the same inside test as MouseMove, so dragging off and releasing gives no click.
    bool counts = preciseClick_ ? PtInMask(x, y)
                                : (x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight());
    if (state_ == 2) {
        state_ = 0;
        Repaint();
    }
    if (counts) Click();
}

void TRzShapeButton::FontChanged() {
    TGraphicControl::FontChanged();
    Invalidate();
}

void TRzShapeButton::TextChanged() {
    TGraphicControl::TextChanged();
    Invalidate();
}

void TRzShapeButton::Dispatch(TMessage& m) {
    // An accelerator matching the caption clicks an enabled button and marks the message handled,
    // skipping base dispatch.
    if (m.Msg == CM_DIALOGCHAR) {
        if (IsAcceleratorPress(m, Caption()) && Enabled()) {
            Click();
            m.Result = 1;
            return;
        }
    }
    TGraphicControl::Dispatch(m);
}

// Bitmap loads into a temporary and goes through SetBitmap, so the images and mask are rebuilt.
// BitmapUp and BitmapDown load straight into their members and are stored only when non-empty.
const TClassInfo& TRzShapeButton::StaticClassInfo() {
    using B = TRzShapeButton;
    static const TEnumNames borderNames = {{"bsNone", bsNone}, {"bsSingle", bsSingle}};
    static const TClassInfo info =
        TClassBuilder<B>("TRzShapeButton")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Bool("AutoSize", &B::AutoSize, &B::SetAutoSize, true)
            .Int("BevelWidth", &B::BevelWidth, &B::SetBevelWidth, 2)
            .Color("BevelHighlightColor", &B::BevelHighlightColor, &B::SetBevelHighlightColor,
                   clBtnHighlight)
            .Color("BevelShadowColor", &B::BevelShadowColor, &B::SetBevelShadowColor, clBtnShadow)
            .Picture(
                "Bitmap", [](B& b) { return BytesOf(*b.Bitmap()); },
                [](B& b, const std::vector<uint8_t>& v) {
                    TBitmap t;
                    LoadBytes(t, v);
                    b.SetBitmap(t);
                })
            .Enum("BorderStyle", &B::BorderStyle, &B::SetBorderStyle, borderNames, bsSingle)
            .Color("BorderColor", &B::BorderColor, &B::SetBorderColor, cl3DDkShadow)
            .Bool("PreciseClick", &B::PreciseClick, &B::SetPreciseClick, true)
            .Bool("PreciseShowHint", &B::PreciseShowHint, &B::SetPreciseShowHint, true)
            .Enum("CaptionPosition", &B::CaptionPosition, &B::SetCaptionPosition,
                  CaptionPositionNames(), cpCentered)
            .Int("CaptionX", &B::CaptionX, &B::SetCaptionX, 0)
            .Int("CaptionY", &B::CaptionY, &B::SetCaptionY, 0)
            // The raised and sunken images as the window description keeps them.
            .Picture(
                "BitmapUp", [](B& b) { return BytesOf(*b.BitmapUp()); },
                [](B& b, const std::vector<uint8_t>& v) { LoadBytes(*b.BitmapUp(), v); })
            .StoredIf([](B& b) { return !b.BitmapUp()->Empty(); })
            .Picture(
                "BitmapDown", [](B& b) { return BytesOf(*b.BitmapDown()); },
                [](B& b, const std::vector<uint8_t>& v) { LoadBytes(*b.BitmapDown(), v); })
            .StoredIf([](B& b) { return !b.BitmapDown()->Empty(); })
            .Build();
    return info;
}
const TClassInfo& TRzShapeButton::ClassInfo() const { return StaticClassInfo(); }
