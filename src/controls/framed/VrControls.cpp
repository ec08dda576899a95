/*
 * Supplies the shared base for the framed controls and their value objects. Repaints are
 * suppressed while loading or inside BeginUpdate/EndUpdate batches. Framework notifications are
 * passed on to overridable hooks that fire optional events. Subclasses paint into an off-screen
 * image that Paint then copies to the screen. Palette and 3D-font values batch their changes and
 * report them through OnChange. Free helpers draw bevel rings, embossed text and tiled bitmaps,
 * compute image-and-caption layout, and install a hand cursor once.
 */
#include "controls/framed/VrControls.h"

#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/TextFit.h"

// Each table maps the names written to streams onto enum values. The function-local static is
// built once, on the first call, and then shared.
const TEnumNames& VrImageTextLayoutNames() {
    static const TEnumNames n = {{"ImageLeft", ImageLeft},
                                 {"ImageRight", ImageRight},
                                 {"ImageTop", ImageTop},
                                 {"ImageBottom", ImageBottom}};
    return n;
}
const TEnumNames& VrTextAlignmentNames() {
    static const TEnumNames n = {{"vtaLeft", vtaLeft},
                                 {"vtaCenter", vtaCenter},
                                 {"vtaRight", vtaRight},
                                 {"vtaTopLeft", vtaTopLeft},
                                 {"vtaTop", vtaTop},
                                 {"vtaTopRight", vtaTopRight},
                                 {"vtaBottomLeft", vtaBottomLeft},
                                 {"vtaBottom", vtaBottom},
                                 {"vtaBottomRight", vtaBottomRight}};
    return n;
}
const TEnumNames& VrFont3DStyleNames() {
    static const TEnumNames n = {{"f3dNone", f3dNone},
                                 {"f3dRaised", f3dRaised},
                                 {"f3dSunken", f3dSunken},
                                 {"f3dShadow", f3dShadow}};
    return n;
}

// ---- TVrCustomControl ---------------------------------------------------------------------

TVrCustomControl::TVrCustomControl(TComponent* owner) : TCustomControl(owner) {}

// The count never goes below zero, and every call asks for a repaint. RequestRepaint lets that
// repaint through only once the count has reached zero.
void TVrCustomControl::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    RequestRepaint();
}

void TVrCustomControl::RequestRepaint() {
    // While a form is loading or an update batch is open, repaints are dropped. The closing
    // EndUpdate then repaints once.
    if (IsLoading() || updateCount_ != 0) return;
    Repaint();
}

// Subclasses override these hooks and must call them to keep OnMouseEntered, OnMouseLeft,
// OnFontChanged and OnTextChanged firing. Each of these events is optional.
void TVrCustomControl::MouseEnteredHook() {
    if (OnMouseEntered) OnMouseEntered(this);
}
void TVrCustomControl::MouseLeftHook() {
    if (OnMouseLeft) OnMouseLeft(this);
}
void TVrCustomControl::FontChangedHook() {
    if (OnFontChanged) OnFontChanged(this);
}
void TVrCustomControl::TextChangedHook() {
    if (OnTextChanged) OnTextChanged(this);
}
// The framework's own handler runs first and the hook second, so hook overrides see the base state
// already updated.
void TVrCustomControl::MouseEnter() {
    TCustomControl::MouseEnter();
    MouseEnteredHook();
}
void TVrCustomControl::MouseLeave() {
    TCustomControl::MouseLeave();
    MouseLeftHook();
}
void TVrCustomControl::FontChanged() {
    TCustomControl::FontChanged();
    FontChangedHook();
}
void TVrCustomControl::TextChanged() {
    TCustomControl::TextChanged();
    TextChangedHook();
}

// ---- TVrCustomImageControl ----------------------------------------------------------------

TVrCustomImageControl::TVrCustomImageControl(TComponent* owner) : TVrCustomControl(owner) {}

void TVrCustomImageControl::ClearImage() {
    image_.Canvas()->ReleasePainter();
    // The image follows the control's size on every clear. It is at least 1×1, so a zero-sized
    // control still has a bitmap, and it is filled with the control colour.
    image_.SetSize(std::max(Width(), 1), std::max(Height(), 1));
    image_.Canvas()->Brush()->SetStyle(bsSolid);
    image_.Canvas()->Brush()->SetColor(Color());
    image_.Canvas()->FillRect(Rect(0, 0, Width(), Height()));
}

// Copies the whole image to the screen canvas in one step. Subclasses draw into the image first
// and call this last.
void TVrCustomImageControl::Paint() {
    image_.Canvas()->ReleasePainter();
    Canvas()->CopyRect(Rect(0, 0, Width(), Height()), image_.Canvas(),
                       Rect(0, 0, Width(), Height()));
}

// ---- persistent values --------------------------------------------------------------------

void TVrPersistent::EndUpdate() {
    // Changed is called even while the count is still above zero, where it does nothing. OnChange
    // fires only when the outermost batch closes.
    if (updateCount_ > 0) --updateCount_;
    Changed();
}

// OnChange is the single channel to the owner; the buttons point it at their repaint.
void TVrPersistent::Changed() {
    if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TVrPalette::SetLow(TColor c) {
    if (c == low_) return;
    low_ = c;
    Changed();
}
void TVrPalette::SetHigh(TColor c) {
    if (c == high_) return;
    high_ = c;
    Changed();
}
// A palette source is copied inside one update batch, so two colour changes produce one OnChange.
// Any other source goes to the base Assign.
void TVrPalette::Assign(const TPersistent& source) {
    const auto* p = dynamic_cast<const TVrPalette*>(&source);
    if (!p) {
        TVrPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    SetLow(p->low_);
    SetHigh(p->high_);
    EndUpdate();
}
// Recolours bitmap in place: pixels equal to darkColor become Low, pixels equal to lightColor
// become High, and all others stay. Only the low 24 RGB bits are compared, after ColorToRGB
// resolves system colours. The comparisons read from an untouched copy.
void TVrPalette::ToBMP(TBitmap& bitmap, TColor darkColor, TColor lightColor) const {
    TBitmap copy;
    copy.Assign(bitmap);
    TColor d = ColorToRGB(darkColor) & 0xFFFFFF, l = ColorToRGB(lightColor) & 0xFFFFFF;
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) {
            TColor c = copy.Canvas()->Pixels(x, y) & 0xFFFFFF;
            if (c == d)
                bitmap.Canvas()->SetPixels(x, y, ColorToRGB(low_));
            else if (c == l)
                bitmap.Canvas()->SetPixels(x, y, ColorToRGB(high_));
        }
    bitmap.Canvas()->ReleasePainter();
}

const TClassInfo& TVrPalette::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TVrPalette>("TVrPalette")
                                       .Color("Low", &TVrPalette::Low, &TVrPalette::SetLow)
                                       .Color("High", &TVrPalette::High, &TVrPalette::SetHigh)
                                       .Build();
    return info;
}
const TClassInfo& TVrPalette::ClassInfo() const { return StaticClassInfo(); }

#define VR_SETTER(Cls, Name, Type, field) \
    void Cls::Set##Name(Type v) {         \
        if (v == field) return;           \
        field = v;                        \
        Changed();                        \
    }
VR_SETTER(TVrFont3D, Style, TVrFont3DStyle, style_)
VR_SETTER(TVrFont3D, HighlightColor, TColor, highlightColor_)
VR_SETTER(TVrFont3D, ShadowColor, TColor, shadowColor_)
VR_SETTER(TVrFont3D, HighlightDepth, int, highlightDepth_)
VR_SETTER(TVrFont3D, ShadowDepth, int, shadowDepth_)
#undef VR_SETTER

void TVrFont3D::Assign(const TPersistent& source) {
    // Uses the same batching as the palette, so five setters produce one OnChange.
    const auto* f = dynamic_cast<const TVrFont3D*>(&source);
    if (!f) {
        TVrPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    SetStyle(f->style_);
    SetHighlightColor(f->highlightColor_);
    SetShadowColor(f->shadowColor_);
    SetHighlightDepth(f->highlightDepth_);
    SetShadowDepth(f->shadowDepth_);
    EndUpdate();
}

void TVrFont3D::Paint(TCanvas* canvas, const TRect& r, unsigned format,
                      const std::string& text) const {
    // The caller's font colour is saved first because each offset copy changes it. The final pass
    // restores it for the caption itself.
    TColor own = canvas->Font()->Color();
    canvas->Brush()->SetStyle(bsClear);
    auto draw = [&](TColor color, int dx, int dy) {
        TRect t = r;
        OffsetRect(t, dx, dy);
        canvas->Font()->SetColor(color);
        canvas->DrawText(text, t, format);
    };
    // Raised draws shadow down-right by ShadowDepth and highlight up-left by HighlightDepth;
    // Sunken swaps the sides. Shadow draws only the lower-right copy, and f3dNone draws just the
    // caption. With depths of 1, a raised caption at (10,5) gets copies at (11,6) and (9,4).
    switch (style_) {
        case f3dRaised:
            draw(shadowColor_, shadowDepth_, shadowDepth_);
            draw(highlightColor_, -highlightDepth_, -highlightDepth_);
            break;
        case f3dSunken:
            draw(highlightColor_, highlightDepth_, highlightDepth_);
            draw(shadowColor_, -shadowDepth_, -shadowDepth_);
            break;
        case f3dShadow:
            draw(shadowColor_, shadowDepth_, shadowDepth_);
            break;
        default:
            break;
    }
    draw(own, 0, 0);
}

const TClassInfo& TVrFont3D::StaticClassInfo() {
    using F = TVrFont3D;
    static const TClassInfo info =
        TClassBuilder<F>("TVrFont3D")
            .Enum("Style", &F::Style, &F::SetStyle, VrFont3DStyleNames(), f3dNone)
            .Color("HighlightColor", &F::HighlightColor, &F::SetHighlightColor, clBtnHighlight)
            .Color("ShadowColor", &F::ShadowColor, &F::SetShadowColor, clBtnShadow)
            .Int("HighlightDepth", &F::HighlightDepth, &F::SetHighlightDepth, 1)
            .Int("ShadowDepth", &F::ShadowDepth, &F::SetShadowDepth, 1)
            .Build();
    return info;
}
const TClassInfo& TVrFont3D::ClassInfo() const { return StaticClassInfo(); }

// ---- drawing helpers ----------------------------------------------------------------------

void DrawRings3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    // Draws width nested 1-pixel frames moving inward, with top and left in topColor and right and
    // bottom in bottomColor. For the caller, r comes back narrowed by width on each side:
    // (0,0,125,25) with width 2 returns (2,2,123,23). Right and Bottom are made inclusive for the
    // loop and restored afterwards.
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    --r.Bottom;
    --r.Right;
    for (int i = 0; i < width; ++i) {
        canvas->Pen()->SetColor(topColor);
        canvas->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
        canvas->Pen()->SetColor(bottomColor);
        // Ending at Left − 1 makes the bottom edge reach the Left column.
        canvas->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}});
        InflateRect(r, -1, -1);
    }
    ++r.Bottom;
    ++r.Right;
}

// Enabled text is centred on one line and squeezed to fit. Disabled text is embossed: a highlight
// copy one pixel down-right, then the shadow copy on top at r, both without centring flags. The
// font colour is restored afterwards.
void DrawStateText(TCanvas* canvas, const std::string& text, const TRect& r, bool enabled) {
    canvas->Brush()->SetStyle(bsClear);
    TRect t = r;
    // A caption wider than its button is condensed rather than cut at both ends.
    if (enabled) {
        canvas->DrawText(text, t, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_FITWIDTH);
        return;
    }
    TColor own = canvas->Font()->Color();
    OffsetRect(t, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(text, t, DT_SINGLELINE | DT_FITWIDTH);
    t = r;
    canvas->Font()->SetColor(clBtnShadow);
    canvas->DrawText(text, t, DT_SINGLELINE | DT_FITWIDTH);
    canvas->Font()->SetColor(own);
}

void CalcImageTextLayout(TCanvas* canvas, const TRect& client, const TPoint& offset,
                         TRect& textBounds, TPoint& imagePos, const TPoint& imageSize, int spacing,
                         int margin, int layout, const std::string& caption) {
    // C is the client size, G the image size and T the measured caption size. Layout codes 1 and 2
    // place image and text side by side; other codes stack them.
    TPoint C{client.Width(), client.Height()};
    TPoint G = imageSize;
    // DT_CALCRECT measures within the client width. An empty caption is not measured and counts as
    // 0×0.
    TRect t = Rect(0, 0, C.x, 0);
    if (caption.empty())
        t = Rect(0, 0, 0, 0);
    else
        canvas->DrawText(caption, t, DT_CALCRECT);
    TPoint T{t.Width(), t.Height()};
    TPoint img{}, txt{};
    bool horizontal = layout == 1 || layout == 2;
    if (horizontal) {
        // The cross axis is centred, rounding up; for C.y 19 and G.y 12, img.y = 4.
        img.y = (C.y - G.y + 1) / 2;
        txt.y = (C.y - T.y + 1) / 2;
    } else {
        img.x = (C.x - G.x + 1) / 2;
        txt.x = (C.x - T.x + 1) / 2;
    }
    // With no text or no image there is no gap.
    if (T.x == 0 || G.x == 0) spacing = 0;
    int c = horizontal ? C.x : C.y, g = horizontal ? G.x : G.y, tt = horizontal ? T.x : T.y;
    // -1 asks for an automatic value. When both are automatic, the leftover space is split into
    // three equal parts. An automatic margin alone centres the block. An automatic spacing alone
    // centres the text in what remains after the margin and image.
    if (margin == -1 && spacing == -1) {
        margin = (c - (g + tt)) / 3;
        spacing = margin;
    } else if (margin == -1) {
        margin = (c - (g + spacing + tt) + 1) / 2;
    } else if (spacing == -1) {
        spacing = ((c - (margin + g)) - tt) / 2;
    }
    // Code 1 puts the image at the margin and the text after it. Code 2 puts the image a margin
    // from the far edge and the text before it. Code 3 puts the image a margin from the top and
    // the text below. Any other code puts the image a margin from the bottom and the text above.
    switch (layout) {
        case 1:
            img.x = margin;
            txt.x = margin + G.x + spacing;
            break;
        case 2:
            img.x = C.x - margin - G.x;
            txt.x = img.x - spacing - T.x;
            break;
        case 3:
            img.y = margin;
            txt.y = margin + G.y + spacing;
            break;
        default:
            img.y = C.y - margin - G.y;
            txt.y = img.y - spacing - T.y;
            break;
    }
    // Both results are returned in the caller's coordinates: the client origin plus offset.
    imagePos = {img.x + client.Left + offset.x, img.y + client.Top + offset.y};
    textBounds = t;
    // The vertical offset goes into y (the x offset used to land there too).
    OffsetRect(textBounds, client.Left + txt.x + offset.x, client.Top + txt.y + offset.y);
}

void TileBitmap(TCanvas* canvas, const TRect& r, const TBitmap* bitmap) {
    // Tiles start at r's top-left corner and repeat by the bitmap size. They are drawn whole, so
    // the last row and column may reach past r.
    if (!bitmap || bitmap->Empty()) return;
    for (int x = r.Left; x < r.Right; x += bitmap->Width())
        for (int y = r.Top; y < r.Bottom; y += bitmap->Height()) canvas->Draw(x, y, bitmap);
}

// ---- the hand cursor ----------------------------------------------------------------------

namespace {

// The library's cursor picture: '#' outline, '.' fill, blank see-through.
const char* const kHandPoint[32] = {
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "          ##                    ",
    "         #..#                   ", "         #..#                   ",
    "         #..#                   ", "         #..#                   ",
    "         #..###                 ", "         #..#..###              ",
    "         #..#..#..##            ", "      ## #..#..#..#.#           ",
    "     #..##.........#.#          ", "     #...#...........#          ",
    "      #..............#          ", "       #.............#          ",
    "       #.............#          ", "        #............#          ",
    "        #...........#           ", "         #..........#           ",
    "         #.........#            ", "          #........#            ",
    "          #........#            ", "          ##########            ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                "};

}  // namespace

void InstallVrHandCursor() {
    // The static flag makes this a one-time step; later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    TBitmap hand(32, 32);
    TCanvas* c = hand.Canvas();
    // Each character becomes one pixel: '#' black, '.' white and blank fuchsia, which is then made
    // the transparent colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            char ch = kHandPoint[y][x];
            c->SetPixels(x, y, ch == '#' ? clBlack : ch == '.' ? clWhite : clFuchsia);
        }
    c->ReleasePainter();
    hand.SetTransparentColor(clFuchsia);
    hand.SetTransparent(true);
    // Registers the picture under crVrHandPoint with its hotspot at (10,5), the top of the outline
    // in row 5.
    Screen->SetCursors(crVrHandPoint, hand, {10, 5});
}
