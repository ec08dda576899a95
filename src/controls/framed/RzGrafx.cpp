#include "controls/framed/RzGrafx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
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

void BoxQuarter(TCanvas* c, int w, int h, int insetX, int insetY, TColor s, TColor e, int group) {
    (void)group;
    if (s == e || w < 5 || h <= 4) {
        Fill(c, Rect(0, 0, w + 1, h + 1), s);
        return;
    }
    int hh = (w - 1) / 2, vv = (h - 1) / 2;
    int ax = std::max(hh - insetX, 0), ay = std::max(vv - insetY, 0);
    int steps = std::max(ax, ay) + 1;
    Fixed3 d = StepOf(e, s, steps);
    // Outermost ring first; each inner ring overpaints the quarter's inner part, leaving an L.
    // Steps that land on the same corner as the ring before add nothing.
    int lastX = -1, lastY = -1;
    for (int k = steps; k >= 0; --k) {
        Fixed3 col = Fixed3::Of(e);
        for (int i = 0; i < k; ++i) col.Add(d);
        int x = int((int64_t(ax) * (steps - k)) / steps),
            y = int((int64_t(ay) * (steps - k)) / steps);
        if (k == steps) x = y = 0;
        if (x == lastX && y == lastY) continue;
        lastX = x;
        lastY = y;
        Fill(c, Rect(x, y, hh + 1, vv + 1), col.Color());
    }
}

// Completes a picture painted in its top-left quarter by mirroring it down and across.
void MirrorHalf(TBitmap& bmp, int w, int h) {
    int hh = (w - 1) / 2, vv = (h - 1) / 2;
    TBitmap snap;
    snap.Assign(bmp);
    for (int y = vv + 1; y < h; ++y)
        bmp.Canvas()->CopyRect(Rect(0, y, w, y + 1), snap.Canvas(), Rect(0, h - 1 - y, w, h - y));
    snap.Assign(bmp);
    for (int x = hh + 1; x < w; ++x)
        bmp.Canvas()->CopyRect(Rect(x, 0, x + 1, h), snap.Canvas(), Rect(w - 1 - x, 0, w - x, h));
}

void Diagonal(TBitmap& bmp, int sw, int h, TColor s, TColor e, int group) {
    int w = std::abs(sw);
    int n = int(std::sqrt(double(sw) * sw + double(h) * h)) + 1;
    TColor from = sw > 0 ? s : e, to = sw > 0 ? e : s;
    Fixed3 d = StepOf(from, to, n);
    // The colour of each step along the walk, grouped into bands.
    std::vector<TColor> colours(n + 1);
    Fixed3 c = Fixed3::Of(from);
    TColor band = c.Color();
    int inBand = 0;
    for (int k = 0; k <= n; ++k) {
        TColor now = c.Color();
        if (now != band && inBand >= group) {
            band = now;
            inBand = 0;
        }
        colours[k] = band;
        ++inBand;
        c.Add(d);
    }
    TCanvas* cv = bmp.Canvas();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance along the walk: from the start corner (bottom-left for a positive width,
            // bottom-right otherwise) towards the opposite corner.
            double fx = w > 1 ? double(sw > 0 ? x : w - 1 - x) / (w - 1) : 0;
            double fy = h > 1 ? double(h - 1 - y) / (h - 1) : 0;
            int k = std::clamp(int((fx + fy) / 2 * n), 0, n);
            cv->SetPixels(x, y, colours[k]);
        }
    }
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
                Diagonal(bmp, direction == gdDiagonalUp ? w : -w, h, s, e, group);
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
