// How the track bar paints itself, and the small drawing routines its painters share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ParentSurface.h"

namespace {

// Sentinel rectangle that the geometry routines return for a part with no place. Painters compare
// against it by value and skip such parts, separately from the zero-area check IsEmpty makes.
const TRect kEmpty = {-1, -1, -1, -1};
// Rounds in the current floating-point rounding mode, which by default sends halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4), then narrows to int.
int Nearest(long double x) { return static_cast<int>(std::nearbyintl(x)); }
// clNone marks an unset colour; every colour choice below tests it before painting with a colour.
bool IsSet(TColor c) { return c != clNone; }
// A null picture and an empty one both count as no image, so callers fall back to colours or to
// another picture.
bool HasImage(const TGDIPPicture* p) { return p && !p->Empty(); }

// A picture at its natural size with its top-left at (x, y).
void DrawPictureAt(TCanvas* c, TGDIPPicture* p, int x, int y) {
    // Refreshed before Width and Height are read, because those two size the destination; the
    // picture is drawn unscaled.
    p->GetImageSizes();
    p->Draw(c, Bounds(x, y, p->Width(), p->Height()));
}

// Pen-only segment from (x1, y1) to (x2, y2). The end pixel follows the canvas's LineTo rule.
void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// GDI+ takes x, y, width and height as floats, so the right and bottom edges become a width and a
// height.
TGPRectF RectF(const TRect& r) {
    return MakeGPRectF(float(r.Left), float(r.Top), float(r.Width()), float(r.Height()));
}

// GDI+ outline of a rounded rectangle (x, y, w, h): arcs of diameter 2 * radius at the corners.
void AddRoundRect(TGPGraphicsPath& path, float x, float y, float w, float h, float radius) {
    // A zero or negative radius gives a plain rectangle. Otherwise the corner arcs go top-left
    // (from 180°), top-right (270°), bottom-right (0°) and bottom-left (90°), each sweeping 90°,
    // and CloseFigure adds the straight edges. Example: x 0, w 20, radius 4 gives d 8, so the
    // right-hand arcs start at x 12.
    if (radius <= 0) {
        path.AddRectangle(MakeGPRectF(x, y, w, h));
        return;
    }
    const float d = radius * 2;
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

// Draws nothing without a graphics object or with an unset colour; otherwise a 1-pixel opaque pen
// traces the path.
void DrawRoundRectOutline(TGPGraphics* g, float x, float y, float w, float h, float radius,
                          TColor color) {
    if (!g || !IsSet(color)) return;
    TGPGraphicsPath path;
    AddRoundRect(path, x, y, w, h, radius);
    TGPPen pen(ColorToOpaqueARGB(color), 1.0f);
    g->DrawPath(&pen, &path);
}

// Fills one half of a mirrored face. Linear kinds run from c1 to c2 across r: vertical maps to the
// vertical mode, forward-diagonal to the forward mode, and any other non-radial kind to the
// backward-diagonal mode.
void FillMirrorHalf(TGPGraphics* g, const TRect& r, TColor c1, TColor c2, TGDIPGradient kind,
                    bool upper) {
    const int w = r.Width(), h = r.Height();
    // A half with no width or height paints nothing.
    if (w <= 0 || h <= 0) return;
    const ARGB a1 = ColorToOpaqueARGB(c1), a2 = ColorToOpaqueARGB(c2);
    if (kind != ggRadial) {
        const LinearGradientMode mode = kind == ggVertical ? LinearGradientModeVertical
                                        : kind == ggDiagonalForward
                                            ? LinearGradientModeForwardDiagonal
                                            : LinearGradientModeBackwardDiagonal;
        TGPLinearGradientBrush brush(RectF(r), a1, a2, mode);
        g->FillRectangle(&brush, RectF(r));
        return;
    }
    // Radial kind: a solid base colour first, then an ellipse path gradient whose centre sits on
    // the half's outer edge and whose single surround colour is the base colour.
    TGPSolidBrush solid(upper ? a1 : a2);
    g->FillRectangle(&solid, RectF(r));
    TGPGraphicsPath path;
    // The upper ellipse is raised by h/2 - 2. Example: top 20 and h 10 give an ellipse spanning
    // 17..27, centred at (middle, 20).
    const float top = upper ? float(r.Top - h / 2 + 2) : float(r.Top);
    path.AddEllipse(float(r.Left), top, float(w), float(h));
    TGPPathGradientBrush brush(&path);
    brush.SetCenterPoint(MakeGPPointF(float(r.Left + w / 2), float(upper ? r.Top : r.Bottom)));
    brush.SetCenterColor(upper ? a2 : a1);
    ARGB surround = upper ? a1 : a2;
    int count = 1;
    // One surround colour serves the whole ellipse boundary.
    brush.SetSurroundColors(&surround, count);
    // The path-gradient brush paints inside its ellipse, so corners of r outside it keep the solid
    // base colour.
    g->FillRectangle(&brush, RectF(r));
}

// Outline style for DrawMirrorOutline: msRounded draws a capsule whose radius is half the shorter
// side; msRectangle draws the plain rectangle.
enum TMirrorShape { msRounded, msRectangle };

// Draws the light outline first, then the border over it, so the border wins wherever the two
// meet.
void DrawMirrorOutline(TGPGraphics* g, const TRect& r, TMirrorShape shape, bool vertical,
                       TColor border, TColor light) {
    const int L = r.Left, T = r.Top, w = r.Width(), h = r.Height();
    // Rounded outlines are centred across the bar with radius half their height (vertical) or
    // width (horizontal). Example: a 12×12 thumb has offset 0 and radius 6, which makes a circle.
    if (IsSet(light)) {
        if (shape == msRounded) {
            if (vertical) {
                DrawRoundRectOutline(g, float(L + (w - h) / 2), float(T), float(w), float(h),
                                     float(h / 2), light);
            } else {
                DrawRoundRectOutline(g, float(L), float(T + (h - w) / 2), float(w), float(h),
                                     float(w / 2), light);
            }
        } else {
            // With a rectangle shape, light and border share one rectangle, so a set border hides
            // the light line.
            DrawRoundRectOutline(g, float(L), float(T), float(w), float(h), 0, light);
        }
    }
    // The rounded border is inset by one pixel on each side. For 12×12 it is 10×10 with radius 5,
    // just inside the light ring.
    if (IsSet(border)) {
        if (shape == msRounded) {
            if (vertical) {
                DrawRoundRectOutline(g, float(L + (w - h) / 2 + 1), float(T + 1), float(w - 2),
                                     float(h - 2), float((h - 2) / 2), border);
            } else {
                DrawRoundRectOutline(g, float(L + 1), float(T + (h - w) / 2 + 1), float(w - 2),
                                     float(h - 2), float((w - 2) / 2), border);
            }
        } else {
            DrawRoundRectOutline(g, float(L), float(T), float(w), float(h), 0, border);
        }
    }
}

// Fills when all four face colours are set, then draws the outline in any case.
void DrawMirrorGradient(TGPGraphics* g, const TRect& r, bool vertical, TGDIPGradient mirrorKind,
                        TGDIPGradient kind, const TFaceColors& c, TColor border, TColor light,
                        TMirrorShape shape) {
    g->SetSmoothingMode(4);
    const int h = r.Height();
    // Lower half first, then upper. They overlap around the middle, and the upper half covers the
    // overlap. Example: Top 0 and h 20 give a lower half of 9..20 and an upper half of 0..11, so
    // rows 9 and 10 take the upper colours.
    if (IsSet(c.Color) && IsSet(c.ColorTo) && IsSet(c.ColorMirror) && IsSet(c.ColorMirrorTo)) {
        FillMirrorHalf(g, Rect(r.Left, r.Top + h / 2 - 1, r.Right, r.Bottom), c.ColorMirrorTo,
                       c.ColorMirror, mirrorKind, false);
        FillMirrorHalf(g, Rect(r.Left, r.Top, r.Right, r.Bottom - h / 2 + 1), c.Color, c.ColorTo,
                       kind, true);
    }
    DrawMirrorOutline(g, r, shape, vertical, border, light);
}

// Maps a GDI+ gradient kind to the stepped-gradient direction used when a face falls back to GDI
// drawing. Radial and horizontal kinds give gdHorizontal.
TTrackGradientDirection DirectionOf(TGDIPGradient g) {
    switch (g) {
        case ggVertical:
        case ggDiagonalBackward:
            return gdVertical;
        case ggDiagonalForward:
            return gdHorizontalInOut;
        default:
            return gdHorizontal;
    }
}

}  // namespace

// ---- shared routines ------------------------------------------------------------------------

void DrawStepGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps,
                      const TRect& rect, bool horizontal) {
    // Zero or negative step counts become one, which keeps the divisions below defined.
    if (steps <= 0) steps = 1;
    // System colours are indexes, not channels: resolve them before any arithmetic.
    const TColor from = ColorToRGB(fromColor), to = ColorToRGB(toColor);
    // The far edge moves in by one pixel along the gradient. Each band is one pixel longer than
    // its stride, so the last band still ends at the original edge.
    TRect r = rect;
    if (horizontal) {
        r.Right -= 1;
    } else {
        r.Bottom -= 1;
    }
    // Per-step channel deltas, signed. Step n gets from + round(n·delta), so the last step stops
    // one delta short of `to`. Example: red 0 to 200 over 4 steps gives 0, 50, 100, 150.
    const long double dr = (GetRValue(to) - GetRValue(from)) / static_cast<long double>(steps);
    const long double dg = (GetGValue(to) - GetGValue(from)) / static_cast<long double>(steps);
    const long double db = (GetBValue(to) - GetBValue(from)) / static_cast<long double>(steps);
    // Pixel stride per step. Example: a 100-pixel width becomes 99, and 80 steps give a stride of
    // 1.2375. The band length `ext` is round(stride) + 1, here 2, so neighbouring bands overlap.
    const long double step =
        (horizontal ? r.Width() : r.Height()) / static_cast<long double>(steps);
    const int ext = Nearest(step) + 1;
    // The margin handed to Paints includes the pen width, so a band whose outline spills past its
    // rectangle still counts as visible.
    const int reach = canvas->Pen()->Width() + 1;
    auto partAt = [&](int n) {
        // A band starts at the rounded multiple of the stride.
        const int off = Nearest(n * step) & 0xFFFF;
        return horizontal ? Rect(r.Left + off, r.Top, r.Left + off + ext, r.Bottom)
                          : Rect(r.Left, r.Top + off, r.Right, r.Top + off + ext);
    };
    // A step outside the window's paint (a thumb's move repaints two thumbs' worth of a long
    // bar) colours nothing; the last one is always run, for the colours it leaves. The steps
    // march one way, so those wholly before or after the paint are found by halving.
    int first = 0, last = steps - 1;
    // The halving search runs only when these bounds on the stride hold. Otherwise first and last
    // keep the whole range 0..steps-1.
    if (step >= 0 && static_cast<long double>(steps) * step < 0x8000) {
        // Half-planes are built as rectangles reaching this far on their open sides.
        constexpr int kFar = 1 << 24;
        // False for a leading run of bands that end before the paint area. Because bands advance
        // in one direction, that run is contiguous, which the halving needs.
        auto reachesTo = [&](int n) {  // the paint has something at or before step n's end
            const TRect p = partAt(n);
            return canvas->Paints(
                horizontal ? Rect(-kFar, -kFar, p.Right, kFar) : Rect(-kFar, -kFar, kFar, p.Bottom),
                reach);
        };
        auto reachesFrom = [&](int n) {  // ... at or after its start
            const TRect p = partAt(n);
            return canvas->Paints(
                horizontal ? Rect(p.Left, -kFar, kFar, kFar) : Rect(-kFar, p.Top, kFar, kFar),
                reach);
        };
        // The first step for which `holds` is false (holding for a leading run of steps).
        auto endOf = [&](auto holds) {
            // Binary search for the first failing index. `holds` is true below lo and false from
            // hi on; the result is in 0..steps.
            int lo = 0, hi = steps;  // holds below lo, fails from hi on
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (holds(mid))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        };
        // `first` is the first band whose end reaches the paint area. `last` is the last band
        // whose start is at or before its far side.
        first = endOf([&](int n) { return !reachesTo(n); });
        // A result of 0 from endOf makes last -1, so the loop's jump sends it straight to the
        // final band.
        last = endOf(reachesFrom) - 1;
    }
    // Across a thin bar many steps fall on one row: an opaque step drawn plainly over the same
    // rectangle leaves nothing of the one before it.
    const TPen& pen = *canvas->Pen();
    // Skipping a band is correct only when the next band repaints it opaquely: copy mode, a solid
    // pen at most 1 wide, and a solid brush without a bitmap.
    const TBrush& brush = *canvas->Brush();
    const bool covers = pen.Mode() == pmCopy && pen.Style() == psSolid && pen.Width() <= 1 &&
                        brush.Style() == bsSolid && !(brush.Bitmap() && !brush.Bitmap()->Empty());
    // Starting at min(first, steps - 1) keeps the final band in reach even when first equals
    // steps.
    for (int n = std::min(first, steps - 1); n < steps; ++n) {
        // Past the visible run, the loop jumps to the final band, which leaves the canvas's pen
        // and brush at the end colour.
        if (n > last && n + 1 < steps) n = steps - 1;
        const TRect part = partAt(n);
        // Bands outside the paint area are skipped, except the final one.
        if (n + 1 < steps && !canvas->Paints(part, reach)) continue;
        // On thin bars several bands round to the same rectangle. Only the last of such a run is
        // drawn, since it would cover the others.
        if (covers && n + 1 < steps && partAt(n + 1) == part) continue;
        // Each channel is the start channel plus the rounded multiple of its delta.
        const TColor c = RGB(GetRValue(from) + Nearest(n * dr), GetGValue(from) + Nearest(n * dg),
                             GetBValue(from) + Nearest(n * db));
        // Pen and brush share the colour, so Rectangle fills the band and its outline leaves no
        // seam.
        canvas->Pen()->SetColor(c);
        canvas->Brush()->SetColor(c);
        canvas->Rectangle(part);
    }
}

// Dispatches on direction. The two in-out cases mirror a gradient, so the edges start at fromColor
// and both halves run toward toColor at the middle.
void DrawDirectionalGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps,
                             const TRect& r, TTrackGradientDirection direction) {
    switch (direction) {
        case gdHorizontal:
            DrawStepGradient(canvas, fromColor, toColor, steps, r, true);
            break;
        case gdVertical:
            DrawStepGradient(canvas, fromColor, toColor, steps, r, false);
            break;
        // Example: Left 0 and width 100 give halves 0..50 and 49..100. The second starts one
        // column early so the halves overlap and no gap shows at the middle.
        case gdHorizontalInOut: {
            const int mid = r.Left + r.Width() / 2;
            DrawStepGradient(canvas, fromColor, toColor, steps, Rect(r.Left, r.Top, mid, r.Bottom),
                             true);
            // Colours swapped: the right half runs from toColor at the middle back to fromColor at
            // the edge.
            DrawStepGradient(canvas, toColor, fromColor, steps,
                             Rect(mid - 1, r.Top, r.Right, r.Bottom), true);
            break;
        }
        // Any other direction value splits the rectangle top and bottom in the same mirrored way.
        default: {
            const int mid = r.Top + r.Height() / 2;
            DrawStepGradient(canvas, fromColor, toColor, steps, Rect(r.Left, r.Top, r.Right, mid),
                             false);
            DrawStepGradient(canvas, toColor, fromColor, steps,
                             Rect(r.Left, mid - 1, r.Right, r.Bottom), false);
            break;
        }
    }
}

// The early returns hand back the input colour unresolved, so a system colour survives a blend of
// 100 or 0.
TColor BlendColor(TColor color1, TColor color2, int percent) {
    if (percent >= 100) return color1;
    if (percent <= 0) return color2;
    // Resolved to RGB before the channels are split.
    const TColor a = ColorToRGB(color1), b = ColorToRGB(color2);
    const long double p = percent / 100.0L;
    // Each channel is p·x + (1 - p)·y, rounded. Example: 60 percent of channel 100 over 200 gives
    // 60 + 80 = 140.
    auto mix = [p](int x, int y) { return Nearest(p * x + (1 - p) * y); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// The first pen colour (dark when raised) draws the left and top edges plus an inner right and
// bottom line two pixels in. The second colour draws the outer right and bottom edges and an inner
// left and top line one pixel in.
void Draw3DFrame(TCanvas* c, const TRect& r, bool raised, TColor light, TColor dark) {
    c->Pen()->SetColor(raised ? dark : light);
    if (r.Height() > 2) Line(c, r.Left, r.Top, r.Left, r.Bottom);
    Line(c, r.Left, r.Top, r.Right, r.Top);
    // The left edge is drawn only on frames taller than two pixels; the other lines are drawn in
    // any case.
    Line(c, r.Right - 2, r.Top, r.Right - 2, r.Bottom - 2);
    Line(c, r.Right - 2, r.Bottom - 2, r.Left, r.Bottom - 2);
    // These second-colour lines are drawn after the first set and can overwrite its pixels where
    // they cross.
    c->Pen()->SetColor(raised ? light : dark);
    Line(c, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
    Line(c, r.Right - 1, r.Bottom - 1, r.Right - 1, r.Top - 1);
    Line(c, r.Left + 1, r.Bottom - 1, r.Left + 1, r.Top + 1);
    Line(c, r.Left + 1, r.Top + 1, r.Right - 2, r.Top + 1);
}

// The counter n is shared by all four edges, so the alternation carries on around the corners. The
// right and bottom edges sit on r.Right and r.Bottom themselves, which is why Paint passes Width-1
// and Height-1.
void DrawDottedFocusRect(TCanvas* c, const TRect& r, TColor color) {
    // Every second pixel along the four edges, as an alternate-pixel cosmetic pen draws them.
    const TColor rgb = ColorToRGB(color);
    // Edges are walked clockwise, and each edge starts where the previous one stopped, so every
    // corner is visited once.
    int n = 0;
    auto dot = [&](int x, int y) {
        if ((n++ & 1) == 0) c->SetPixels(x, y, rgb);
    };
    for (int x = r.Left; x < r.Right; ++x) dot(x, r.Top);
    for (int y = r.Top; y < r.Bottom; ++y) dot(r.Right, y);
    for (int x = r.Right; x > r.Left; --x) dot(x, r.Bottom);
    for (int y = r.Bottom; y > r.Top; --y) dot(r.Left, y);
}

// Measures text in the given font without disturbing the caller: the canvas font is saved first
// and restored afterwards.
void MeasureText(TCanvas* canvas, const TFont& font, const std::string& text, int& width,
                 int& height) {
    // A copy, so SetFont(font) below cannot alter it.
    TFont saved(*canvas->Font());
    canvas->SetFont(font);
    TSize s = canvas->TextExtent(text);
    width = s.cx;
    height = s.cy;
    canvas->SetFont(saved);
}

// ---- the bar's painters ---------------------------------------------------------------------

void TCustomTrackBar::Paint() {
    // The steps run back to front. Later parts paint over earlier ones, so the thumb lies over the
    // ticks and slider, and the buttons sit on top.
    TCanvas* c = Canvas();
    // With Transparent on, the parent's surface is copied in first, and any area the bar leaves
    // unpainted shows it.
    if (transparent_) PaintParentSurface(this, c);
    DrawBackground();
    // Rating mode paints only the item pictures. It returns before the focus rectangle as well.
    if (IsRatingMode()) {
        DrawRating();
        return;
    }
    // A paint never lets an error out: a bad picture or format only leaves its part blank.
    try {
        // Runs inside the try. A throwing step ends this sequence for the current paint, and the
        // focus rectangle below is still drawn.
        DrawTrackLabel();
        DrawSlider();
        DrawTickMarks();
        DrawThumb();
        DrawButtons();
    } catch (const std::exception&) {
    }
    // Drawn last, so the dotted frame sits over everything else.
    if (Focused() && showFocus_)
        DrawDottedFocusRect(c, Rect(0, 0, Width() - 1, Height() - 1), clBlack);
}

// A picture takes precedence over colours. Colours are used only when the bar is not transparent;
// the border is drawn in both cases.
void TCustomTrackBar::DrawBackground() {
    TCanvas* c = Canvas();
    const bool en = Enabled();
    // The disabled picture replaces the normal one only while disabled and only if it has an
    // image. Otherwise a disabled bar shows the normal picture.
    TGDIPPicture* pic =
        en || !HasImage(backGroundDisabled_.get()) ? backGround_.get() : backGroundDisabled_.get();
    const TColor border = en ? borderColor_ : borderColorDisabled_;
    const TColor c1 = en ? Color() : colorDisabled_;
    const TColor c2 = en ? colorTo_ : colorDisabledTo_;
    const TRect all = Rect(0, 0, Width(), Height());
    // A picture is drawn even on a transparent bar, over the parent's surface.
    if (HasImage(pic)) {
        if (backGroundStretched_) {
            pic->Draw(c, all);
        } else {
            DrawPictureAt(c, pic, 0, 0);
        }
    } else if (!transparent_ && (IsSet(c1) || IsSet(c2))) {
        if (IsSet(c1) && IsSet(c2)) {
            // Two set colours give an 80-step gradient; one set colour fills solid.
            DrawDirectionalGradient(c, c1, c2, 80, all, direction_);
        } else {
            c->Brush()->SetColor(IsSet(c1) ? c1 : c2);
            c->FillRect(all);
        }
    }
    // Outline only: the brush is cleared so Rectangle leaves the interior alone.
    if (IsSet(border) && borderWidth_ >= 1) {
        c->Pen()->SetColor(border);
        c->Pen()->SetWidth(borderWidth_);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(all);
        // Pen width goes back to 1. DrawStepGradient's overlap test and visibility margin both
        // read the pen width.
        c->Pen()->SetWidth(1);
    }
}

// Items min+1..max each get a picture, and item i is active when i ≤ Position. Example: Min 0, Max
// 5, Position 3 draw items 1–3 active and 4–5 inactive.
void TCustomTrackBar::DrawRating() {
    TCanvas* c = Canvas();
    for (int i = min_ + 1; i <= max_; ++i) {
        TRect r = GetRatingItemRect(i);
        // The first item without a place ends the row; items after it are not tried.
        if (r == kEmpty) break;
        // Items whose left or bottom is at or before 0 are skipped, but later items are still
        // drawn.
        if (r.Left <= 0 || r.Bottom <= 0) continue;
        DrawPictureAt(c, i <= position_ ? rateActive_.get() : rateInActive_.get(), r.Left, r.Top);
    }
}

// Draws nothing when the label is hidden. A vertical bar ignores the label Position's alignment
// and draws rotated text into the narrow rectangle.
void TCustomTrackBar::DrawTrackLabel() {
    if (!trackLabel_->Visible()) return;
    TCanvas* c = Canvas();
    std::string text;
    // Goes through the virtual getter, so subclasses and the OnGetTrackLabelText handler shape the
    // text.
    GetTrackLabelText(text);
    TRect r = GetTrackLabelRect(false);
    c->SetFont(*trackLabel_->Font());
    c->Brush()->SetStyle(bsClear);
    const TLabelPosition pos = trackLabel_->Position();
    // The narrow rectangle replaces the first one, and the text starts 3 pixels in from its left
    // at its top.
    if (orientation_ == trVertical) {
        // The text runs upward from the bottom of its narrow rectangle.
        TFont rotated(*trackLabel_->Font());
        rotated.SetOrientation(900);  // a quarter turn counter-clockwise
        c->SetFont(rotated);
        r = GetTrackLabelRect(true);
        c->TextOut(r.Left + 3, r.Top, text);
        return;
    }
    // Single line, with '&' printed as itself. Centre and right alignment follow the label
    // position; left is the default.
    unsigned flags = DT_SINGLELINE | DT_NOPREFIX;
    if (pos == lpTopCenter || pos == lpBottomCenter) flags |= DT_CENTER;
    if (pos == lpTopRight || pos == lpBottomRight) flags |= DT_RIGHT;
    // Relies on the enum order, where every top position is at or before lpTopRight: top positions
    // centre vertically, the others sit on the bottom edge.
    flags |= pos <= lpTopRight ? DT_VCENTER : DT_BOTTOM;
    c->DrawText(text, r, flags);
}

// Splits the slider into a completed part, from the Min end up to the thumb's centre, and a rest,
// and fills each from its own picture or colours.
void TCustomTrackBar::DrawSlider() {
    // Nothing is drawn in rating mode, at size 0 or below, or when the slider is hidden.
    if (IsRatingMode() || slider_->Size() <= 0 || !slider_->Visible()) return;
    TCanvas* c = Canvas();
    const bool en = Enabled();
    TTrackBarSlider& sl = *slider_;
    // Like the background, the disabled picture replaces the normal one only while disabled and
    // only when it has an image.
    TGDIPPicture* pic = en || !HasImage(sl.PictureDisabled()) ? sl.Picture() : sl.PictureDisabled();
    // The completed picture has no such fallback. A disabled bar with an empty completed-disabled
    // picture draws its completed part from colours, if any are set.
    TGDIPPicture* picDone = en ? sl.PictureCompleted() : sl.PictureCompletedDisabled();
    const TColor border = en ? sl.BorderColor() : sl.BorderColorDisabled();
    const TColor c1 = en ? sl.Color() : sl.ColorDisabled();
    const TColor c2 = en ? sl.ColorTo() : sl.ColorDisabledTo();
    const TColor d1 = en ? sl.ColorCompleted() : sl.ColorCompletedDisabled();
    const TColor d2 = en ? sl.ColorCompletedTo() : sl.ColorCompletedDisabledTo();
    const TRect S = GetSliderRect();
    const bool vertical = orientation_ == trVertical;
    // Needs a first completed colour or a completed picture; a second colour alone does not create
    // a completed part.
    const bool hasDone = IsSet(d1) || HasImage(picDone);
    TRect done = kEmpty, rest = S;
    if (hasDone) {
        const TRect th = ThumbRect();
        // At Min nothing is completed. At Max the whole slider is completed and the rest is empty.
        if (position_ == min_) {
            done = kEmpty;
        } else if (position_ == max_) {
            done = S;
            rest = kEmpty;
        } else {
            // The split is at the thumb's centre. Example, horizontal: thumb Left 40 and width 10
            // give mid 45, so completed runs to 45 and the rest starts at 44, one pixel of
            // overlap. Vertical bars put the completed part below mid.
            const int mid = (vertical ? th.Top : th.Left) + thumb_->Width() / 2;
            if (vertical) {
                done = {S.Left, mid, S.Right, S.Bottom};
                rest = {S.Left, S.Top, S.Right, mid + 1};
            } else {
                done = {S.Left, S.Top, mid, S.Bottom};
                rest = {mid - 1, S.Top, S.Right, S.Bottom};
            }
        }
    }
    // Rounded clipping applies only to colour fills; a slider with a picture is left square.
    const bool rounded = sl.Rounded() && !HasImage(pic);
    c->SaveDC();
    // The rounded clip (7×7 corners) stays selected until the matching RestoreDC.
    if (rounded) c->SelectClipRegion(TRegion::FromRoundRect(S, 7, 7));
    auto fillPart = [&](const TRect& part, TColor a, TColor b) {
        // Empty parts and the sentinel paint nothing. One set colour gives a solid fill; two give
        // a stepped gradient in the slider's direction.
        if (part == kEmpty || part.IsEmpty()) return;
        if (IsSet(a) && IsSet(b)) {
            DrawDirectionalGradient(c, a, b, sl.Steps(), part, sl.Direction());
        } else if (IsSet(a) || IsSet(b)) {
            c->Brush()->SetColor(IsSet(a) ? a : b);
            c->FillRect(part);
        }
    };
    auto drawPicture = [&](TGDIPPicture* p, const TRect& part) {
        if (part == kEmpty || part.IsEmpty() || !HasImage(p)) return;
        // A stretched picture is scaled into its part. Otherwise it is drawn at natural size from
        // the slider's top-left and clipped to the part, so both parts show slices aligned to one
        // origin.
        if (sl.PictureStretched()) {
            p->Draw(c, part);
        } else if (part.Left > 0 && part.Right > 0) {
            c->SaveDC();
            c->IntersectClipRect(part);
            DrawPictureAt(c, p, S.Left, S.Top);
            c->RestoreDC();
        }
    };
    // Pictures and colours do not mix. When the normal picture has an image, the completed part
    // comes from the completed picture alone.
    if (!HasImage(pic)) {
        if (hasDone) fillPart(done, d1, d2);
        fillPart(rest, c1, c2);
    } else {
        if (hasDone) drawPicture(picDone, done);
        drawPicture(pic, rest);
    }
    c->RestoreDC();
    // Drawn after RestoreDC, so the border is not cut by the rounded clip.
    if (!IsSet(border)) return;
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(border);
    // Rounded 3D draws the border, then a white inner round rectangle. Square 3D uses Draw3DFrame
    // with a light of 10% border over white.
    if (sl.Rounded() && sl.Border3D()) {
        c->RoundRect(S.Left, S.Top, S.Right, S.Bottom, 7, 7);
        c->Pen()->SetColor(clWhite);
        c->RoundRect(S.Left + 1, S.Top + 1, S.Right - 1, S.Bottom - 1, 7, 7);
    } else if (sl.Rounded()) {
        c->RoundRect(S.Left, S.Top, S.Right, S.Bottom, 7, 7);
    } else if (sl.Border3D()) {
        Draw3DFrame(c, S, true, BlendColor(border, clWhite, 10), border);
    } else {
        c->Rectangle(S);
    }
}

// Lays value ticks along the track; each tick sits where the thumb's leading edge would be for
// that value.
void TCustomTrackBar::DrawTickMarks() {
    TTrackBarTick& tm = *tickMark_;
    // Only the automatic tick style draws, and only at a positive size and outside rating mode.
    if (tm.Style() != tsAuto || tm.Size() <= 0 || IsRatingMode()) return;
    TCanvas* c = Canvas();
    TRect tl, br;
    GetTopLeftTickRect(tl);
    GetBottomRightTickRect(br);
    const bool vertical = orientation_ == trVertical;
    // Only the leading coordinate of this rectangle is used. Any tick position except tmTopLeft
    // takes the bottom-right one.
    const TRect& used = (tm.Position() == tmTopLeft) ? tl : br;
    // Without a draw handler or text, ticks are capped at one per two pixels of free length.
    // Example: width 200 and lead 10 give 90, so Max 100 stops at 90 while Max 50 keeps 50.
    const int M = std::max(Width(), Height());
    const int m = vertical ? used.Top : used.Left;
    int last = (M - 2 * m) / 2;
    // A draw handler or tick text lifts the cap to Max.
    if (OnDrawTick || tm.ShowText() || max_ < last) last = max_;
    if (tm.ShowText()) {
        // Text takes textHeight_ from the outer side of each row: the top-left row moves away from
        // its edge, the bottom-right row shrinks on its far side.
        if (tl != kEmpty) (vertical ? tl.Left : tl.Top) += textHeight_;
        if (br != kEmpty) (vertical ? br.Right : br.Bottom) -= textHeight_;
    }
    // Pixels per value across the track length less the thumb width. Example: track 110, thumb 10,
    // values 0..10 give k = 10, so tick 3 sits at offset 30. A single value gives k = 0.
    const long double k = last == min_ ? 0.0L
                                       : static_cast<long double>(TrackLength() - thumb_->Width()) /
                                             static_cast<long double>(last - min_);
    const TColor color = Enabled() ? tm.Color() : tm.ColorDisabled();
    const TColor textColor = tm.Font()->Color();
    int lastDrawn = -100;
    for (int i = min_; i <= last; ++i) {
        // Truncated, not rounded, so an offset never overshoots.
        const int o = static_cast<int>(std::trunc((i - min_) * k));
        // Without a handler, a tick within one pixel of the last one drawn is dropped, which thins
        // dense ranges. The starting value -100 lets the first tick through.
        if (!OnDrawTick && o <= lastDrawn + 1) continue;
        lastDrawn = o;
        // Row 0 is the top-left rectangle and row 1 the bottom-right one. A row is drawn whenever
        // its rectangle is not the sentinel.
        for (int row = 0; row < 2; ++row) {
            const TRect& R = row == 0 ? tl : br;
            if (R == kEmpty) continue;
            int length = tm.Size();
            TColor col = color, tcol = textColor;
            std::string text;
            if (tm.ShowText()) {
                // The default text is the decimal value; OnGetTickMarkText may replace it.
                text = std::to_string(i);
                if (OnGetTickMarkText) OnGetTickMarkText(this, i, text);
            }
            bool defaultDraw = true;
            const int x0 = R.Left, x1 = R.Right, y0 = R.Top, y1 = R.Bottom;
            // Vertical offsets count up from the bottom, so Min sits at the bottom; horizontal
            // offsets count from the left.
            const int y = R.Bottom - o, x = R.Left + o;
            // The location passed to OnDrawTick. For the horizontal bottom row it is the row's
            // top, not the line's start.
            TPoint loc = vertical ? (row == 0 ? Point(x0, y) : Point(x1 - length, y))
                                  : (row == 0 ? Point(x, y0) : Point(x, R.Top));
            // The handler can change length, both colours and text, and can turn off default
            // drawing.
            if (OnDrawTick)
                OnDrawTick(this, c, loc, i, row == 0 ? tmTopLeft : tmBottomRight, length, col, tcol,
                           text, defaultDraw);
            // Set before the checks below, so a handler's colour also reaches the line pen.
            c->Pen()->SetColor(col);
            // Both filters clear defaultDraw, which suppresses lines as well as images; text below
            // is still drawn. Example: steps 5 keep ticks 0, 5, 10.
            if (tm.ShowImageAtThumbOnly() && i != position_) defaultDraw = false;
            if (tm.ShowImageAtSteps() > 1 && i % tm.ShowImageAtSteps() != 0) defaultDraw = false;
            if (defaultDraw) {
                if (tickImages_ && tickImages_->Count() > 0) {
                    // A value with no image of its own uses image 0. Example: 3 images and value 7
                    // draw image 0, centred on the tick.
                    const int idx = i < tickImages_->Count() ? i : 0;
                    if (vertical) {
                        tickImages_->Draw(c, row == 0 ? x0 : x1 - length,
                                          y - tickImages_->Height() / 2, idx, Enabled());
                    } else {
                        tickImages_->Draw(c, x - tickImages_->Width() / 2, row == 0 ? y0 : R.Top,
                                          idx, Enabled());
                    }
                } else {
                    if (vertical) {
                        if (row == 0) {
                            Line(c, x0, y, x0 + length, y);
                        } else {
                            Line(c, x1 - length, y, x1, y);
                        }
                    } else if (row == 0) {
                        Line(c, x, y0, x, y0 + length);
                    } else {
                        Line(c, x, y1 - length, x, y1);
                    }
                    // The 3D line adds a near-white copy (10% of the colour over white), one pixel
                    // before the tick on vertical bars and one after it on horizontal ones.
                    if (tm.Line3D()) {
                        c->Pen()->SetColor(BlendColor(col, clWhite, 10));
                        if (vertical) {
                            if (row == 0) {
                                Line(c, x0, y - 1, x0 + length, y - 1);
                            } else {
                                Line(c, x1 - length, y - 1, x1, y - 1);
                            }
                        } else if (row == 0) {
                            Line(c, x + 1, y0, x + 1, y0 + length);
                        } else {
                            Line(c, x + 1, y1 - length, x + 1, y1);
                        }
                    }
                }
            }
            // Text is drawn when ShowText is on, after the line or image or in place of it.
            if (!tm.ShowText()) continue;
            TFont f(*tm.Font());
            f.SetColor(tcol);
            c->Brush()->SetStyle(bsClear);
            int tw = 0, th = 0;
            // tw centres the text on its tick.
            MeasureText(c, f, text, tw, th);
            // Rotated text is placed half its width beyond the tick along the bar, which centres
            // it on the tick.
            if (vertical && tm.RotateFontVert()) {
                f.SetOrientation(row == 0 ? 900 : 2700);
                c->SetFont(f);
                if (row == 0) {
                    c->TextOut(x0 + tickTextOffset_ - textHeight_, y + tw / 2, text);
                } else {
                    c->TextOut(x1 + textHeight_, y - tw / 2, text);
                }
            } else if (vertical) {
                c->SetFont(f);
                if (row == 0) {
                    c->TextOut(x0 - tw - tickTextOffset_, y - textHeight_ / 2, text);
                } else {
                    c->TextOut(x1 + tickTextOffset_, y - textHeight_ / 2, text);
                }
            } else {
                c->SetFont(f);
                if (row == 0) {
                    c->TextOut(x - tw / 2, y0 - textHeight_ + tickTextOffset_, text);
                } else {
                    c->TextOut(x - tw / 2, y1 + tickTextOffset_, text);
                }
            }
        }
    }
}

void TCustomTrackBar::DrawThumb() {
    // No thumb in rating mode or below size 1.
    if (IsRatingMode() || thumb_->Size() < 1) return;
    // With ShowAtMinMax off, the thumb is hidden at either end of the range.
    if (!thumb_->ShowAtMinMax() && (position_ == min_ || position_ == max_)) return;
    DrawThumbShape(ThumbRect(), thumbHot_, thumbDown_);
}

// Disabled overrides down, and down overrides hot. A state's picture replaces the normal one only
// when it has an image, but the state's colours always replace the normal colours.
void TCustomTrackBar::DrawThumbShape(const TRect& r, bool hot, bool down) {
    TCanvas* c = Canvas();
    TTrackBarThumb& t = *thumb_;
    TGDIPPicture* pic = t.Picture();
    TFaceColors col = t.Normal();
    if (down) {
        if (HasImage(t.PictureDown())) pic = t.PictureDown();
        col = t.Down();
    } else if (hot) {
        if (HasImage(t.PictureHot())) pic = t.PictureHot();
        col = t.Hot();
    }
    if (!Enabled()) {
        if (HasImage(t.PictureDisabled())) pic = t.PictureDisabled();
        col = t.Disabled();
    }
    // A picture is drawn unscaled at the thumb's top-left, with no outline or grip.
    if (HasImage(pic)) {
        DrawPictureAt(c, pic, r.Left, r.Top);
        return;
    }
    const bool vertical = orientation_ == trVertical;
    const TTickMark tp = tickMark_->Position();
    // tmBoth puts a tip on both sides.
    const bool tipTL = tp == tmTopLeft || tp == tmBoth;
    const bool tipBR = tp == tmBottomRight || tp == tmBoth;
    const int w = r.Width(), h = r.Height();

    // The outline as points, inset by k pixels, for the fill and the three outline passes.
    auto outline = [&](int k) {
        // R and B are the last pixels inside r. Each k insets all four sides, so outline(1) and
        // outline(2) nest inside outline(0).
        std::vector<TPoint> pts;
        const int L = r.Left + k, T = r.Top + k, R = r.Right - 1 - k, B = r.Bottom - 1 - k;
        switch (t.Shape()) {
            // The tip depth is half the thumb's length along the bar. Example, horizontal w 10, h
            // 20, tip bottom: d 5, the body ends at 14, and the tip is at (5, 19).
            case tsPointer: {
                const int d = vertical ? h / 2 : w / 2;
                if (vertical) {
                    const int bl = tipTL ? L + d : L, bR = tipBR ? R - d : R;
                    pts.push_back({bR, B});
                    pts.push_back({bl, B});
                    if (tipTL) pts.push_back({L, r.Top + h / 2});
                    pts.push_back({bl, T});
                    pts.push_back({bR, T});
                    if (tipBR) pts.push_back({R, r.Top + h / 2});
                } else {
                    const int bt = tipTL ? T + d : T, bb = tipBR ? B - d : B;
                    pts.push_back({L, bb});
                    pts.push_back({L, bt});
                    if (tipTL) pts.push_back({r.Left + w / 2, T});
                    pts.push_back({R, bt});
                    pts.push_back({R, bb});
                    if (tipBR) pts.push_back({r.Left + w / 2, B});
                }
                break;
            }
            case tsPointerLeftUp:
            case tsPointerRightUp: {
                const bool right = t.Shape() == tsPointerRightUp;
                const int dv = h / 2, dh = w / 2;
                TPoint tlp{L, T}, trp{R, T}, brp{R, B}, blp{L, B};
                if (vertical) {
                    // Vertical bars lower one bottom corner, or both under tmBoth, by half the
                    // height. Which corner moves depends on the shape and on the tick side.
                    const bool moveBL = tp == tmBoth || (right == (tp == tmTopLeft));
                    const bool moveBR = tp == tmBoth || (right != (tp == tmTopLeft));
                    if (moveBL) blp.y -= dv;
                    if (moveBR) brp.y -= dv;
                } else {
                    // Horizontal bars slide a top or bottom corner inward by half the width, on
                    // the left for RightUp and the right for LeftUp. Top corners move unless ticks
                    // are bottom-right; bottom corners move unless ticks are top-left.
                    const bool leftSide = right;
                    if (tp != tmBottomRight) (leftSide ? tlp : trp).x += leftSide ? dh : -dh;
                    if (tp != tmTopLeft) (leftSide ? blp : brp).x += leftSide ? dh : -dh;
                }
                pts = {tlp, trp, brp, blp};
                break;
            }
            // Direction choice: tsTriangle follows the tick side, or becomes a diamond under
            // tmBoth. The left and right variants follow the bar's orientation alone.
            case tsTriangle:
            case tsTriangleLeft:
            case tsTriangleRight: {
                const TPoint mt{(L + R) / 2, T}, mb{(L + R) / 2, B}, ml{L, (T + B) / 2},
                    mr{R, (T + B) / 2};
                int dir;  // 0 right, 1 left, 2 up, 3 down, 4 diamond
                if (t.Shape() == tsTriangle) {
                    dir = tp == tmBoth ? 4
                          : vertical   ? (tp == tmTopLeft ? 0 : 1)
                                       : (tp == tmTopLeft ? 2 : 3);
                } else if (t.Shape() == tsTriangleLeft) {
                    dir = vertical ? 2 : 0;
                } else {
                    dir = vertical ? 3 : 1;
                }
                switch (dir) {
                    case 0:
                        pts = {{L, T}, mr, {L, B}};
                        break;
                    case 1:
                        pts = {{R, T}, ml, {R, B}};
                        break;
                    case 2:
                        pts = {mt, {R, B}, {L, B}};
                        break;
                    case 3:
                        pts = {{L, T}, {R, T}, mb};
                        break;
                    default:
                        pts = {mt, mr, mb, ml};
                        break;
                }
                break;
            }
            // Other shapes have no polygon. strokePoly then draws nothing, as it needs two points.
            default:
                break;
        }
        return pts;
    };
    auto polyRegion = [](const std::vector<TPoint>& pts) {
        std::vector<TPoint> closed = pts;
        return TRegion::FromPolygon(closed);
    };
    // The first point is appended twice, so the closing edge reaches the start.
    auto strokePoly = [&](const std::vector<TPoint>& pts, TColor color) {
        if (pts.size() < 2) return;
        c->Pen()->SetColor(color);
        std::vector<TPoint> closed = pts;
        closed.push_back(pts.front());
        closed.push_back(pts.front());  // the last point of a polyline is left out
        c->Polyline(closed);
    };
    // Used only by the stepped-gradient fallback.
    const TTrackGradientDirection dir = DirectionOf(t.Gradient());
    // Three tiers. With all four colours and a path, a GDI+ mirror gradient is clipped to the
    // path. With Color and ColorTo, a stepped gradient is clipped to the region. With Color alone,
    // a solid fill. Otherwise nothing.
    auto fill = [&](const TRegion& region, TGPGraphicsPath* path, const TRect& area,
                    TMirrorShape ms) {
        // The mirror fill passes no outline colours, so outlines are drawn separately by each
        // shape.
        const bool mirror = IsSet(col.ColorMirror) && IsSet(col.ColorMirrorTo);
        if (IsSet(col.Color) && IsSet(col.ColorTo) && mirror && path) {
            TGPGraphics g(c);
            TGPRegion clip(path);
            g.SetClip(&clip);
            DrawMirrorGradient(&g, area, vertical, t.GradientMirror(), t.Gradient(), col, clNone,
                               clNone, ms);
        } else if (IsSet(col.Color) && IsSet(col.ColorTo)) {
            c->SaveDC();
            c->SelectClipRegion(region);
            DrawDirectionalGradient(c, col.Color, col.ColorTo, t.Steps(), area, dir);
            c->RestoreDC();
        } else if (IsSet(col.Color)) {
            c->SaveDC();
            c->SelectClipRegion(region);
            c->Brush()->SetColor(col.Color);
            c->FillRect(area);
            c->RestoreDC();
        }
    };
    // A line of length len centred on the thumb and running across the bar, in the border colour
    // or black.
    auto grip = [&](int len) {
        c->Pen()->SetColor(IsSet(col.Border) ? col.Border : clBlack);
        if (vertical) {
            const int x = r.Left + (w - len) / 2, y = r.Top + h / 2;
            Line(c, x, y, x + len, y);
        } else {
            const int x = r.Left + w / 2, y = r.Top + (h - len) / 2;
            Line(c, x, y, x, y + len);
        }
    };

    switch (t.Shape()) {
        case tsPointer: {
            auto pts = outline(0);
            TGPGraphicsPath path;
            std::vector<TGPPointF> fp;
            for (auto p : pts) fp.push_back(MakeGPPointF(float(p.x), float(p.y)));
            path.AddPolygon(fp.data(), int(fp.size()));
            // The GDI+ path and the GDI region come from the same points, so either fill tier
            // stays inside the pointer.
            fill(polyRegion(pts), &path, r, msRectangle);
            if (IsSet(col.Border)) {
                // White outer, border inset 1, white inset 2: a bevelled rim, drawn only with a
                // set border.
                strokePoly(outline(0), clWhite);
                strokePoly(outline(1), col.Border);
                strokePoly(outline(2), clWhite);
                // Grip length. Example: horizontal h 20 gives 8.
                const int s = vertical ? w / 2 - 3 : h / 2 - 2;
                c->Pen()->SetColor(col.Border);
                if (vertical) {
                    const int x = r.Left + (w + 1 - s) / 2, y = r.Top + h / 2;
                    Line(c, x, y, x + s, y);
                } else {
                    const int x = r.Left + w / 2, y = r.Top + (h + 1 - s) / 2;
                    Line(c, x, y, x, y + s);
                }
            }
            break;
        }
        case tsRectangle:
        case tsRoundRect:
        case tsRound: {
            // Example: tsRound with Size 16 gives 8.
            const int corner = t.Shape() == tsRectangle   ? 1
                               : t.Shape() == tsRoundRect ? 8
                                                          : t.Size() / 2;
            TGPGraphicsPath path;
            AddRoundRect(path, float(r.Left), float(r.Top), float(w), float(h), float(corner));
            TRect area = r;
            // The rectangle shape fills one pixel short at right and bottom, inside its outline.
            if (t.Shape() == tsRectangle) area = Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
            fill(TRegion::FromRoundRect(r, corner, corner), &path, area,
                 t.Shape() == tsRound ? msRounded : msRectangle);
            c->Brush()->SetStyle(bsClear);
            // Round thumbs get the capsule outline with a white light, then a small dot near the
            // centre; no grip.
            if (t.Shape() == tsRound) {
                if (IsSet(col.Border)) {
                    TGPGraphics g(c);
                    g.SetSmoothingMode(4);
                    DrawMirrorOutline(&g, r, msRounded, vertical, col.Border, clWhite);
                    c->Brush()->SetColor(col.Border);
                    c->Pen()->SetColor(col.Border);
                    // The dot centre is one pixel right of and below the thumb's middle.
                    const int cx = r.Left + w / 2 + 1, cy = r.Top + h / 2 + 1;
                    c->RoundRect(cx - 2, cy - 2, cx + 2, cy + 2, 5, 5);
                }
                break;
            }
            // White outer round rectangle, then the border inset by one. The brush was cleared
            // above, so these are outlines.
            c->Pen()->SetColor(clWhite);
            c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, corner, corner);
            if (IsSet(col.Border)) {
                c->Pen()->SetColor(col.Border);
                c->RoundRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, corner, corner);
            }
            // The rectangle shape adds a white inner frame inset by two.
            if (t.Shape() == tsRectangle) {
                c->Pen()->SetColor(clWhite);
                c->Rectangle(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
            }
            grip(vertical ? w / 2 - 2 : h / 2 - 2);
            break;
        }
        // Four parallel lines across the thumb's middle: ColorTo, Color, then 60% and 10% blends
        // of Color over white. Unset Color falls back to black, and unset ColorTo to Color.
        case tsLine: {
            const TColor base = IsSet(col.Color) ? col.Color : clBlack;
            const TColor to = IsSet(col.ColorTo) ? col.ColorTo : base;
            const TColor lines[4] = {to, base, BlendColor(base, clWhite, 60),
                                     BlendColor(base, clWhite, 10)};
            for (int i = 0; i < 4; ++i) {
                c->Pen()->SetColor(lines[i]);
                if (vertical) {
                    const int y = r.Top + h / 2 - 1 + i;
                    Line(c, r.Left, y, r.Right, y);
                } else {
                    const int x = r.Left + w / 2 - 1 + i;
                    Line(c, x, r.Top, x, r.Bottom);
                }
            }
            break;
        }
        // Pointer-up shapes and triangles: a stepped gradient clipped to the polygon, a white
        // inset outline, the border on the outer edge, and a quarter-length grip.
        default: {
            auto pts = outline(0);
            c->SaveDC();
            c->SelectClipRegion(polyRegion(pts));
            DrawDirectionalGradient(c, col.Color, col.ColorTo, t.Steps(), r, dir);
            c->RestoreDC();
            strokePoly(outline(1), clWhite);
            if (IsSet(col.Border)) strokePoly(pts, col.Border);
            grip(vertical ? w / 4 : h / 4);
            break;
        }
    }
}

// Min button first, then max; nothing in rating mode or with buttons hidden.
void TCustomTrackBar::DrawButtons() {
    if (!buttons_->Visible() || IsRatingMode()) return;
    DrawButton(true);
    DrawButton(false);
}

void TCustomTrackBar::DrawButton(bool isMin) {
    TCanvas* c = Canvas();
    TTrackBarButtons& b = *buttons_;
    const bool down = isMin ? minButtonDown_ : maxButtonDown_;
    const bool hot = isMin ? minButtonHot_ : maxButtonHot_;
    // Down overrides hot for colours and pictures alike. A state's picture is used by itself: when
    // it is empty the button is drawn from colours, not from the normal picture.
    const TFaceColors col = down ? b.Down() : hot ? b.Hot() : b.Normal();
    TGDIPPicture* pic = isMin ? (down  ? b.MinPictureDown()
                                 : hot ? b.MinPictureHot()
                                       : b.MinPicture())
                              : (down  ? b.MaxPictureDown()
                                 : hot ? b.MaxPictureHot()
                                       : b.MaxPicture());
    const TRect r = isMin ? GetMinButtonRect() : GetMaxButtonRect();
    const bool vertical = orientation_ == trVertical;
    // Pictures are drawn unscaled, and a picture button gets no glyph.
    if (HasImage(pic)) {
        pic->GetImageSizes();
        // Horizontal buttons clip the picture to the button rectangle. On vertical bars a
        // max-button picture taller than the button size is aligned to the rectangle's bottom.
        if (!vertical) {
            c->SaveDC();
            c->IntersectClipRect(r);
            DrawPictureAt(c, pic, r.Left, r.Top);
            c->RestoreDC();
        } else if (!isMin && pic->Height() > b.Size()) {
            DrawPictureAt(c, pic, r.Left, r.Bottom - pic->Height());
        } else {
            DrawPictureAt(c, pic, r.Left, r.Top);
        }
        return;
    }
    // A size×size square, centred across the bar, that holds the glyph and the round shape.
    const int size = b.Size();
    // The button's square, centred across the bar.
    TRect sq = vertical ? Bounds(r.Left + (r.Width() - size) / 2, r.Top, size, size)
                        : Bounds(r.Left, r.Top + (r.Height() - size) / 2, size, size);
    // Light outline colour: 30% of the border over white.
    const TColor light = BlendColor(col.Border, clWhite, 30);
    {
        // The block ends the GDI+ graphics' lifetime before the glyph is drawn with the canvas's
        // pen and brush.
        TGPGraphics g(c);
        // Round buttons clip to the circle of the square. Square buttons fill the whole button
        // rectangle, not just the square.
        if (b.Shape() == bsRound) {
            TGPGraphicsPath path;
            AddRoundRect(path, float(sq.Left), float(sq.Top), float(size), float(size),
                         float(size / 2));
            TGPRegion clip(&path);
            g.SetClip(&clip);
            DrawMirrorGradient(&g, sq, vertical, b.GradientMirror(), b.Gradient(), col, col.Border,
                               light, msRounded);
        } else {
            // The glyph is drawn over this face in both shapes.
            DrawMirrorGradient(&g, r, vertical, b.GradientMirror(), b.Gradient(), col, col.Border,
                               light, msRectangle);
        }
    }
    // The glyph: a minus bar, and a plus of two bars, 3 pixels thick.
    int n = size / 2 - 4;
    // The bar length starts at size/2 - 4, is rounded up to even, then gets 4 more. Example: size
    // 20 gives 6, kept, then 10; size 18 gives 5, then 6, then 10.
    if (n % 2) ++n;
    n += 4;
    const int cx = sq.Left + size / 2, cy = sq.Top + size / 2;
    // Each bar is 3 pixels thick (cy-1..cy+2 or cx-1..cx+2), filled with Color or white and
    // outlined in Border or black.
    auto bar = [&](bool across) {
        TRect g = across ? Rect(cx - n / 2, cy - 1, cx + n / 2, cy + 2)
                         : Rect(cx - 1, cy - n / 2, cx + 2, cy + n / 2);
        c->Brush()->SetColor(IsSet(col.Color) ? col.Color : clWhite);
        c->Pen()->SetColor(IsSet(col.Border) ? col.Border : clBlack);
        c->Rectangle(g);
    };
    // On a vertical bar with RotateText, the minus becomes an upright bar; the plus is the same
    // either way.
    const bool verticalBar = vertical && b.RotateText();
    if (isMin) {
        bar(!verticalBar);
    } else {
        bar(true);
        bar(false);
    }
}
