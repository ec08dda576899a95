#include "widgets/CurveFill.h"

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/ui/Imaging.h"

namespace {

// A light grey veil: the band's area shows without hiding the grid and curves under it.
constexpr ARGB kFillColour = 0x1E808080;  // alpha 30, grey 128
constexpr float kOutlineWidth = 1.0f;
constexpr double kOutlineTolerance = 0.25;

}  // namespace

namespace {
// Strokes x-ascending points strip by strip, each strip clipped to its own columns, so no
// pixel is laid twice: the toolkit strokes a translucent pen through a buffer as large as the
// line's bounds, which for a line across the whole page costs far more than the line itself.
void StrokeInStrips(GpGraphics* graphics, GpPen* pen, const std::vector<GpPointF>& points,
                    int width, int height) {
    constexpr int kStrip = 64;
    constexpr float kReach = 2;  // beyond a strip, the points whose segments can touch it
    const size_t n = points.size();
    size_t first = 0;
    for (int x0 = 0; x0 < width && n >= 2; x0 += kStrip) {
        const float left = static_cast<float>(x0) - kReach;
        const float right = static_cast<float>(x0 + kStrip) + kReach;
        while (first + 1 < n && points[first + 1].X < left) ++first;
        size_t last = first;
        while (last + 1 < n && points[last].X < right) ++last;
        if (last == first) continue;
        GdipSetClipRect(graphics, static_cast<float>(x0), 0, static_cast<float>(kStrip),
                        static_cast<float>(height), CombineModeReplace);
        GdipDrawLines(graphics, pen, points.data() + first, static_cast<int>(last - first + 1));
    }
    GdipResetClip(graphics);
}
}  // namespace

void FillBandArea(TBitmap* page, const SplineSpan& curve, const std::vector<TPoint>& closing) {
    if (!page || curve.spline.size() < 2) return;
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromCanvas(page->Canvas(), &graphics) != Ok) return;
    // Pixel corners, as the canvas draws: the fill lines up with the curve drawn under it.
    GdipSetSmoothingMode(graphics, SmoothingModeNone);
    GpBrush* brush = nullptr;
    GpPen* pen = nullptr;
    GdipCreateSolidFill(kFillColour, &brush);
    GdipCreatePen1(kFillColour, kOutlineWidth, UnitPixel, &pen);
    const std::vector<CurvePointF> flat = FlattenSpline(curve.spline);
    // The figure's corners in their order: the straight lead, the spline, the straight trail,
    // then the closing lines. Filled as one polygon it is the figure those lines make one after
    // the other, closed back to its start, and a polygon takes its thousands of corners at once
    // where a path takes them one by one. This runs at every step of a band drag.
    std::vector<GpPointF> figure;
    figure.reserve(curve.lead.size() + flat.size() + curve.trail.size() + closing.size());
    // A corner on the one before it adds no edge: a dense curve repeats most of its points,
    // and every edge more is rasterised.
    auto corner = [&](float x, float y) {
        if (figure.empty() || figure.back().X != x || figure.back().Y != y)
            figure.push_back(GpPointF{x, y});
    };
    auto corners = [&](const std::vector<TPoint>& points, size_t count) {
        for (size_t i = 0; i < count; ++i)
            corner(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    };
    if (curve.lead.size() >= 2) corners(curve.lead, curve.lead.size());
    for (const CurvePointF& p : flat) corner(p.x, p.y);
    if (curve.trail.size() >= 2) corners(curve.trail, curve.trail.size());
    corners(closing, closing.size() / 2 * 2);  // whole pairs only
    // A pen stroke costs by the corner: the outline follows the curve within a quarter pixel
    // with far fewer of them. It goes along the band's own curve only (its straight lead and
    // trail lie beyond the page), under the fill.
    std::vector<GpPointF> outline;
    const std::vector<CurvePointF> kept = Simplified(flat, kOutlineTolerance);
    outline.reserve(kept.size());
    for (const CurvePointF& p : kept) outline.push_back(GpPointF{p.x, p.y});
    StrokeInStrips(graphics, pen, outline, page->Width(), page->Height());
    GdipFillPolygon(graphics, brush, figure.data(), static_cast<int>(figure.size()),
                    FillModeAlternate);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}
