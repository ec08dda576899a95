#include "controls/framed/RzGrafx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

int GroupSteps(uint8_t g) { return g <= 8 ? std::max<int>(g, 1) : 255 / g + 1; }

struct Fixed3 {
    int64_t r, g, b;  // 16.16
    static Fixed3 Of(TColor c) {
        return {int64_t(GetRValue(c)) << 16, int64_t(GetGValue(c)) << 16,
                int64_t(GetBValue(c)) << 16};
    }
    TColor Color() const { return RGB(int(r >> 16), int(g >> 16), int(b >> 16)); }
    void Add(const Fixed3& d) {
        r += d.r;
        g += d.g;
        b += d.b;
    }
};

Fixed3 StepOf(TColor from, TColor to, int64_t steps) {
    if (steps <= 0) steps = 1;
    Fixed3 a = Fixed3::Of(from), b = Fixed3::Of(to);
    return {(b.r - a.r) / steps, (b.g - a.g) / steps, (b.b - a.b) / steps};
}

void Fill(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->FillRect(r);
}

// Colours of positions 1..n along a line, walking from `from` at position n towards `to`;
// bands end at the first colour change after at least `group` steps.
void WalkBands(int first, int last, TColor from, TColor to, int span, int group,
               const std::function<void(int lo, int hi, TColor)>& paint) {
    Fixed3 c = Fixed3::Of(from), d = StepOf(from, to, span + 1);
    int pos = last;
    while (pos >= first) {
        TColor band = c.Color();
        int hi = pos, n = 0;
        while (pos >= first && (c.Color() == band || n < group)) {
            c.Add(d);
            --pos;
            ++n;
        }
        paint(pos + 1, hi, band);
    }
}

void LinearCentered(TCanvas* c, int length, int centre, bool alongX, int across, TColor s, TColor e,
                    int group) {
    auto paint = [&](int lo, int hi, TColor col) {
        // positions are 1-based
        if (alongX)
            Fill(c, Rect(lo - 1, 0, hi, across), col);
        else
            Fill(c, Rect(0, lo - 1, across, hi), col);
    };
    if (centre < 0) {
        WalkBands(1, length, e, s, length - 1, group, paint);
        return;
    }
    WalkBands(1, centre + 1, e, s, centre, group, paint);
    if (length >= centre + 2)
        WalkBands(centre + 2, length, s, e, length - centre - 2, group, paint);
}

// A colour walk in 16.16 steps; channels are held inside 0..255 where a walk overshoots its end.
struct ColourWalk {
    Fixed3 c, d;
    ColourWalk(TColor from, TColor to, int64_t steps)
        : c(Fixed3::Of(from)), d(StepOf(from, to, steps)) {}
    TColor Now() const {
        auto ch = [](int64_t v) { return std::clamp(int(v >> 16), 0, 255); };
        return RGB(ch(c.r), ch(c.g), ch(c.b));
    }
    void Step() { c.Add(d); }
};

void FillPolygon(TCanvas* c, TColor colour, std::initializer_list<TPoint> points) {
    c->Brush()->SetColor(colour);
    std::vector<TPoint> v(points);
    c->Polygon(v);
}

// The top-left quarter of a box gradient, as L-shaped bands from the centre out to the edges.
void BoxQuarter(TCanvas* c, int w, int h, int insetX, int insetY, TColor s, TColor e, int group) {
    if (s == e || w < 5 || h <= 4) {
        Fill(c, Rect(0, 0, w + 1, h + 1), s);
        return;
    }
    const int hh = (w - 1) / 2, vv = (h - 1) / 2;
    const int ax = hh - insetX, ay = vv - insetY;
    const int steps = std::max(ax, ay) + 1;
    ColourWalk colour(e, s, steps);
    int64_t cx = int64_t(ax) << 16, cy = int64_t(ay) << 16;
    const int64_t dx = (int64_t(ax) << 16) / steps, dy = (int64_t(ay) << 16) / steps;
    // The first band reaches the centre, so the flat area the insets leave is the end colour.
    int prevX = hh + 1, prevY = vv + 1;
    while (cx >= 0 || cy >= 0) {
        TColor band = colour.Now();
        int n = 0;
        while ((cx >= 0 || cy >= 0) && (colour.Now() == band || n < group)) {
            colour.Step();
            cx -= dx;
            cy -= dy;
            ++n;
        }
        // Rounded up: the band that takes the corner below 0 is the one that paints the edge
        // row and column, in the start colour.
        int x = std::max(int(-((-cx) >> 16)), 0), y = std::max(int(-((-cy) >> 16)), 0);
        if (prevY > y && hh + 1 > x) Fill(c, Rect(x, y, hh + 1, prevY), band);
        if (prevX > x && vv + 1 > y) Fill(c, Rect(x, y, prevX, vv + 1), band);
        prevX = x;
        prevY = y;
    }
}

// Completes a picture painted in its top-left quarter: the quarter flipped into the bottom half,
// then the left half flipped into the right half (both as the stretching copies they are).
void MirrorHalf(TBitmap& bmp, int w, int h) {
    TCanvas* c = bmp.Canvas();
    const int hw = w / 2, hh = h / 2, b = hw % 2;
    if (hw > 0 && hh > 0) c->CopyRect(Rect(0, h - hh, hw + 1, h), c, Rect(0, hh, hw, 0));
    if (hw - b > 0 && h > 0) c->CopyRect(Rect(w - hw - b, 0, w, h), c, Rect(hw - b, 0, 0, h));
}

// Bands parallel to the top-left to bottom-right diagonal, each one polygon in one colour: a
// first sweep from the start corner to the diagonal, a second from the diagonal to the far corner.
void Diagonal(TCanvas* c, int sw, int h, TColor s, TColor e, int group) {
    const int w = std::abs(sw);
    const int n = int(std::sqrt(double(sw) * sw + double(h) * h)) + 1;
    const int half = std::max(n / 2, 1);
    const bool forward = sw > 0;
    const int x0 = forward ? 0 : w, xe = forward ? w : 0;
    ColourWalk colour(forward ? s : e, forward ? e : s, n);
    const int64_t dx = ((int64_t(w) << 16) / half) * (forward ? 1 : -1);
    const int64_t dy = (int64_t(h) << 16) / half;
    auto sweep = [&](auto&& band, auto&& close) {
        int64_t x = int64_t(x0) << 16, y = int64_t(h) << 16;
        int px = x0, py = h;
        TColor last = colour.Now();
        while (y >= 0) {
            last = colour.Now();
            int k = 0;
            while ((colour.Now() == last || k < group) && y >= 0) {
                colour.Step();
                x += dx;
                y -= dy;
                ++k;
            }
            if (y < 0) break;
            int nx = int(x >> 16), ny = int(y >> 16);
            if (ny < py || nx != px) {
                band(last, nx, ny, px, py);
                px = nx;
                py = ny;
            }
        }
        close(last, int(x >> 16), px, py);
    };
    // Start corner to the diagonal: bands from the left (or right) edge to the bottom edge.
    sweep(
        [&](TColor col, int x, int y, int px, int py) {
            FillPolygon(c, col, {{x0, y}, {x0, py}, {px, h}, {x, h}});
        },
        [&](TColor col, int, int px, int py) {
            if (py > 0 || px != xe) FillPolygon(c, col, {{x0, 0}, {x0, py}, {px, h}, {xe, h}});
        });
    // The diagonal to the far corner: bands from the top edge to the right (or left) edge.
    sweep(
        [&](TColor col, int x, int y, int px, int py) {
            FillPolygon(c, col, {{x, 0}, {px, 0}, {xe, py}, {xe, y}});
        },
        [&](TColor col, int x, int px, int py) {
            if (py > 0 || px != xe) FillPolygon(c, col, {{x, 0}, {px, 0}, {xe, py}, {xe, 0}});
        });
}

}  // namespace

void PaintGradientRect(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor start,
                       TColor stop, uint8_t grouping) {
    if (r.IsEmpty()) return;
    if (direction == gdHorizontalEnd) {
        GradientFillCanvas(canvas, ColorToRGB(start), ColorToRGB(stop), r, gdVertical);
    } else if (direction == gdVerticalEnd) {
        GradientFillCanvas(canvas, ColorToRGB(start), ColorToRGB(stop), r, gdHorizontal);
    } else {
        PaintGradientBands(canvas, r, direction, start, stop, grouping);
    }
}

void PaintGradientBands(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor start,
                        TColor stop, uint8_t grouping) {
    int w = std::abs(r.Right - r.Left), h = std::abs(r.Bottom - r.Top);
    if (w == 0 || h == 0) return;
    TColor s = ColorToRGB(start) & 0xFFFFFF, e = ColorToRGB(stop) & 0xFFFFFF;
    int group = GroupSteps(grouping);
    TBitmap bmp(w, h);
    TCanvas* c = bmp.Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psClear);
    c->Pen()->SetMode(pmCopy);
    c->Brush()->SetStyle(bsSolid);
    switch (direction) {
        case gdDiagonalUp:
        case gdDiagonalDown:
            if (s == e)
                Fill(c, Rect(0, 0, w, h), s);
            else
                Diagonal(c, direction == gdDiagonalUp ? w : -w, h, s, e, group);
            break;
        case gdHorizontalCenter:
            LinearCentered(c, h, h / 2, false, w, s, e, group);
            break;
        case gdVerticalCenter:
            LinearCentered(c, w, w / 2, true, h, s, e, group);
            break;
        case gdHorizontalBox:
            Fill(c, Rect(0, 0, w, h), s);
            BoxQuarter(c, w, h, w / 4, 0, s, e, group);
            MirrorHalf(bmp, w, h);
            break;
        case gdVerticalBox:
            BoxQuarter(c, w, h, 0, h / 4, s, e, group);
            MirrorHalf(bmp, w, h);
            break;
        case gdSquareBox:
            Fill(c, Rect(0, 0, w, h), s);
            BoxQuarter(c, w, h, 0, 0, s, e, group);
            MirrorHalf(bmp, w, h);
            break;
        case gdBigSquareBox:
            BoxQuarter(c, w, h, w / 4, h / 4, s, e, group);
            MirrorHalf(bmp, w, h);
            break;
        default:
            break;
    }
    c->ReleasePainter();
    canvas->Draw(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), &bmp);
}

namespace {

// The source part of bitmap at the destination's size, with the key colour see-through.
void KeyedPart(const TBitmap* bitmap, const TRect& dest, const TRect& source, TColor key,
               TBitmap& out) {
    int w = std::abs(dest.Width()), h = std::abs(dest.Height());
    out.SetSize(w, h);
    out.Canvas()->CopyRect(Rect(0, 0, w, h), bitmap->Canvas(), source);
    out.Canvas()->ReleasePainter();
    out.SetTransparentColor(ColorToRGB(key) & 0xFFFFFF);
    out.SetTransparent(true);
}

}  // namespace

void DrawTransparentBitmapRect(TCanvas* canvas, const TBitmap* bitmap, const TRect& dest,
                               const TRect& source, TColor transparentColor) {
    if (!bitmap || bitmap->Empty() || dest.IsEmpty() || source.IsEmpty()) return;
    TBitmap part;
    KeyedPart(bitmap, dest, source, transparentColor, part);
    canvas->Draw(dest.Left, dest.Top, &part);
    canvas->SetCopyMode(cmSrcPaint);
}

void StretchTransparentBitmap(TCanvas* canvas, const TBitmap* bitmap, const TRect& dest,
                              const TRect& source, TColor transparentColor) {
    if (!bitmap || bitmap->Empty() || dest.IsEmpty() || source.IsEmpty()) return;
    TBitmap part;
    KeyedPart(bitmap, dest, source, transparentColor, part);
    canvas->Draw(dest.Left, dest.Top, &part);
}

void DrawTransparentBitmap(TCanvas* canvas, const TBitmap* bitmap, const TRect& r,
                           TColor transparentColor) {
    if (!bitmap || bitmap->Empty()) return;
    DrawTransparentBitmapRect(canvas, bitmap, r, Rect(0, 0, bitmap->Width(), bitmap->Height()),
                              transparentColor);
}

void TileTransparentBitmap(TCanvas* canvas, const TBitmap* bitmap, const TRect& r,
                           TColor transparentColor) {
    if (!bitmap || bitmap->Empty()) return;
    int bw = bitmap->Width(), bh = bitmap->Height();
    for (int y = r.Top; y < r.Bottom; y += bh) {
        for (int x = r.Left; x < r.Right; x += bw) {
            int w = std::min(bw, r.Right - x), h = std::min(bh, r.Bottom - y);
            DrawTransparentBitmapRect(canvas, bitmap, Rect(x, y, x + w, y + h), Rect(0, 0, w, h),
                                      transparentColor);
        }
    }
}
