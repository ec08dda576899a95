#include "widgets/CurveFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "widgets/StripPrints.h"

namespace {

// A light grey veil: the band's area shows without hiding the grid and curves under it.
constexpr ARGB kFillColour = 0x1E808080;  // alpha 30, grey 128
constexpr float kOutlineWidth = 1.0f;
constexpr double kOutlineTolerance = 0.25;
// Beyond a strip, the points whose segments can touch it.
constexpr float kStripReach = 2;

uint64_t PointBits(const CurvePointF& p) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return static_cast<uint64_t>(x) << 32 | y;
}

// A fill without smoothing colours a pixel by where the figure's edges cross the line through the
// centres of the pixel's row; an edge that crosses no such line colours nothing. The band of
// rows a corner lies in: false when it lies within a margin of a centre line (the toolkit rounds
// corners to a 64th of a pixel, the sum below is off by less than a 200th), or further off than
// any page reaches.
constexpr float kCentreMargin = 1.0f / 16;

bool BetweenCentres(float y, long& band) {
    if (!(std::fabs(y) < 1e5f)) return false;
    const float t = y + 0.5f;  // centre lines at whole values of t
    long k = static_cast<long>(t);
    if (static_cast<float>(k) > t) --k;  // rounded down below zero too
    const float f = t - static_cast<float>(k);
    if (f < kCentreMargin || 1 - f < kCentreMargin) return false;
    band = k;
    return true;
}

// The figure with every corner left out that lies between the same two centre lines as the
// corners kept before and after it: the edges it made and the one that replaces them all lie
// between those lines, so every row is crossed where it was and the fill is the very same, with
// far fewer edges to set up (a dense curve has several corners a pixel).
std::vector<CurvePointF> WithoutCornersBetweenCentres(const std::vector<CurvePointF>& figure) {
    std::vector<CurvePointF> kept;
    const size_t n = figure.size();
    if (n < 3) return figure;
    kept.reserve(n);
    // Each corner's band is worked out once, as the one after, then as this one.
    constexpr long kOnALine = std::numeric_limits<long>::min();
    auto bandOf = [](const CurvePointF& p) {
        long band = 0;
        return BetweenCentres(p.y, band) ? band : kOnALine;
    };
    kept.push_back(figure[0]);
    long before = bandOf(figure[0]), here = bandOf(figure[1]);
    for (size_t i = 1; i + 1 < n; ++i) {
        const long after = bandOf(figure[i + 1]);
        if (here == kOnALine || here != before || here != after) {
            kept.push_back(figure[i]);
            before = here;
        }
        here = after;
    }
    kept.push_back(figure[n - 1]);
    return kept;
}

int FloorColumn(float x) { return static_cast<int>(std::floor(std::clamp(x, -1e6f, 1e6f))); }
int CeilColumn(float x) { return static_cast<int>(std::ceil(std::clamp(x, -1e6f, 1e6f))); }

}  // namespace

TBandFill PlanBandFill(const SplineSpan& curve, const std::vector<TPoint>& closing, int width,
                       int height) {
    TBandFill fill;
    fill.width = width;
    fill.height = height;
    if (curve.spline.size() < 2) return fill;
    const std::vector<CurvePointF> flat = FlattenSpline(curve.spline);
    // The figure's corners in their order: the straight lead, the spline, the straight trail,
    // then the closing lines. Filled as one polygon it is the figure those lines make one after
    // the other, closed back to its start, and a polygon takes its thousands of corners at once
    // where a path takes them one by one. This runs at every step of a band drag.
    std::vector<CurvePointF>& figure = fill.figure;
    figure.reserve(curve.lead.size() + flat.size() + curve.trail.size() + closing.size());
    // A corner on the one before it adds no edge: a dense curve repeats most of its points,
    // and every edge more is rasterised.
    auto corner = [&](float x, float y) {
        if (figure.empty() || figure.back().x != x || figure.back().y != y)
            figure.push_back(CurvePointF{x, y});
    };
    auto corners = [&](const std::vector<TPoint>& points, size_t count) {
        for (size_t i = 0; i < count; ++i)
            corner(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    };
    if (curve.lead.size() >= 2) corners(curve.lead, curve.lead.size());
    for (const CurvePointF& p : flat) corner(p.x, p.y);
    if (curve.trail.size() >= 2) corners(curve.trail, curve.trail.size());
    corners(closing, closing.size() / 2 * 2);  // whole pairs only
    fill.filled = WithoutCornersBetweenCentres(figure);
    // A pen stroke costs by the corner: the outline follows the curve within a quarter pixel
    // with far fewer of them. It goes along the band's own curve only (its straight lead and
    // trail lie beyond the page), strip by strip, each strip clipped to its own columns so no
    // pixel gets the translucent pen twice; the toolkit strokes such a pen through a buffer as
    // large as the line's bounds, which for a line across the whole page costs far more than
    // the line itself. Each strip is simplified on its own, so that a change of the curve
    // changes the outline only in the strips over the change.
    const size_t n = flat.size();
    size_t first = 0;
    for (int x0 = 0; x0 < width && n >= 2; x0 += kBandFillStrip) {
        const float left = static_cast<float>(x0) - kStripReach;
        const float right = static_cast<float>(x0 + kBandFillStrip) + kStripReach;
        while (first + 1 < n && flat[first + 1].x < left) ++first;
        size_t last = first;
        while (last + 1 < n && flat[last].x < right) ++last;
        if (last == first) continue;
        const std::vector<CurvePointF> run(flat.begin() + static_cast<std::ptrdiff_t>(first),
                                           flat.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        fill.outline.push_back({x0, Simplified(run, kOutlineTolerance)});
    }
    return fill;
}

void AddBandFillPrints(const TBandFill& fill, TStripPrints& prints) {
    const size_t n = fill.figure.size();
    if (n < 2) return;
    // An edge decides the fill only where it runs; what lies between edges on either side is
    // decided by the edges' ends, which every strip's print holds with the edges over it. The
    // corner of each edge's ends and a pixel more each side for the rasteriser's rounding.
    for (size_t i = 0; i < n; ++i) {
        const CurvePointF& a = fill.figure[i];
        const CurvePointF& b = fill.figure[(i + 1) % n];
        // Both ends' bits in two words: thousands of edges are printed at every drag step.
        TPrint print;
        print.Add(PointBits(a)).Add(PointBits(b));
        prints.Add(FloorColumn(std::min(a.x, b.x)) - 1, CeilColumn(std::max(a.x, b.x)) + 1, print);
    }
    for (const TBandFill::OutlineStrip& strip : fill.outline) {
        TPrint print;
        print.Add(strip.left).Add(static_cast<uint64_t>(strip.points.size()));
        for (const CurvePointF& p : strip.points) print.Add(PointBits(p));
        prints.Add(strip.left, strip.left + kBandFillStrip - 1, print);
    }
}

namespace {

// The outline strips for which `take` is true, each clipped to its own columns alone.
template <class Take>
void StrokeOutline(TBitmap* target, const TBandFill& fill, Take take) {
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromCanvas(target->Canvas(), &graphics) != Ok) return;
    // Pixel corners, as the canvas draws: the outline lines up with the curve drawn under it.
    GdipSetSmoothingMode(graphics, SmoothingModeNone);
    GpPen* pen = nullptr;
    GdipCreatePen1(kFillColour, kOutlineWidth, UnitPixel, &pen);
    std::vector<GpPointF> points;
    for (const TBandFill::OutlineStrip& strip : fill.outline) {
        if (strip.points.size() < 2 || !take(strip)) continue;
        points.clear();
        for (const CurvePointF& p : strip.points) points.push_back(GpPointF{p.x, p.y});
        // Within the page, so that the clip is the same on a larger scratch bitmap.
        GdipSetClipRect(graphics, static_cast<float>(strip.left), 0,
                        static_cast<float>(std::min(kBandFillStrip, fill.width - strip.left)),
                        static_cast<float>(fill.height), CombineModeReplace);
        GdipDrawLines(graphics, pen, points.data(), static_cast<int>(points.size()));
    }
    GdipResetClip(graphics);
    GdipDeletePen(pen);
    GdipDeleteGraphics(graphics);
}

}  // namespace

void DrawBandFill(TBitmap* page, const TBandFill& fill, const TColumnRuns& runs, TBitmap* scratch) {
    if (!page || fill.figure.size() < 2) return;
    TCanvas* c = page->Canvas();
    // How much of a strip the runs cover: 0 none, 1 part, 2 all.
    auto cover = [&](int left, int right) {
        if (runs.empty()) return 2;
        int covered = 0;
        for (const auto& [l, r] : runs)
            covered += std::max(0, std::min(r, right) - std::max(l, left));
        return covered == 0 ? 0 : covered >= right - left ? 2 : 1;
    };
    auto stripRight = [&](const TBandFill::OutlineStrip& s) {
        return std::min(s.left + kBandFillStrip, fill.width);
    };
    // Each outline strip is clipped to its own columns and nothing else, as on a page laid whole:
    // the toolkit moves a one-pixel line's ends to where a clip lies before it steps along the
    // line, so under another clip a strip could come out a pixel apart.
    c->SaveDC();
    c->ClearClip();
    StrokeOutline(page, fill, [&](const TBandFill::OutlineStrip& s) {
        return cover(s.left, stripRight(s)) == 2;
    });
    c->RestoreDC();
    for (const TBandFill::OutlineStrip& s : fill.outline) {
        const int right = stripRight(s);
        if (s.points.size() < 2 || cover(s.left, right) != 1) continue;
        auto only = [&](const TBandFill::OutlineStrip& t) { return &t == &s; };
        if (!scratch) {
            StrokeOutline(page, fill, only);  // under the page's own clip
            continue;
        }
        // Drawn whole on a copy of the page's columns laid again (what lies beside them on the
        // copy goes nowhere), and copied back there.
        auto copyLaid = [&](TBitmap* to, const TBitmap& from) {
            for (const auto& [l, r] : runs)
                if (std::min(r, right) > std::max(l, s.left))
                    to->CopyPixels(from,
                                   Rect(std::max(l, s.left), 0, std::min(r, right), fill.height));
        };
        copyLaid(scratch, *page);
        StrokeOutline(scratch, fill, only);
        copyLaid(page, *scratch);
    }
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromCanvas(c, &graphics) != Ok) return;
    GdipSetSmoothingMode(graphics, SmoothingModeNone);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(kFillColour, &brush);
    std::vector<GpPointF> points;
    points.reserve(fill.filled.size());
    for (const CurvePointF& p : fill.filled) points.push_back(GpPointF{p.x, p.y});
    GdipFillPolygon(graphics, brush, points.data(), static_cast<int>(points.size()),
                    FillModeAlternate);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}

void FillBandArea(TBitmap* page, const SplineSpan& curve, const std::vector<TPoint>& closing) {
    if (!page) return;
    DrawBandFill(page, PlanBandFill(curve, closing, page->Width(), page->Height()));
}
