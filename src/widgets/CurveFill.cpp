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

std::vector<GpPoint> ToGp(const std::vector<TPoint>& points) {
    std::vector<GpPoint> out(points.size());
    for (size_t i = 0; i < points.size(); ++i) out[i] = GpPoint{points[i].x, points[i].y};
    return out;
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
    GpPath* path = nullptr;
    GdipCreateSolidFill(kFillColour, &brush);
    GdipCreatePen1(kFillColour, kOutlineWidth, UnitPixel, &pen);
    GdipCreatePath(FillModeAlternate, &path);
    const std::vector<GpPoint> lead = ToGp(curve.lead), trail = ToGp(curve.trail);
    const std::vector<CurvePointF> flat = FlattenSpline(curve.spline);
    // Sized once: this runs at every step of a band drag.
    std::vector<GpPointF> spline, outline;
    spline.reserve(flat.size());
    for (const CurvePointF& p : flat) spline.push_back(GpPointF{p.x, p.y});
    // A pen stroke costs by the corner: the outline follows the curve within a quarter pixel
    // with far fewer of them.
    const std::vector<CurvePointF> corners = Simplified(flat, kOutlineTolerance);
    outline.reserve(corners.size());
    for (const CurvePointF& p : corners) outline.push_back(GpPointF{p.x, p.y});
    if (lead.size() >= 2) GdipAddPathLine2I(path, lead.data(), static_cast<int>(lead.size()));
    GdipAddPathLine2(path, spline.data(), static_cast<int>(spline.size()));
    if (trail.size() >= 2) GdipAddPathLine2I(path, trail.data(), static_cast<int>(trail.size()));
    // The outline goes along the band's own curve only, before the closing lines join it (its
    // straight lead and trail lie beyond the page).
    StrokeInStrips(graphics, pen, outline, page->Width(), page->Height());
    for (size_t i = 0; i + 1 < closing.size(); i += 2)
        GdipAddPathLine(path, static_cast<float>(closing[i].x), static_cast<float>(closing[i].y),
                        static_cast<float>(closing[i + 1].x), static_cast<float>(closing[i + 1].y));
    GdipFillPath(graphics, brush, path);
    GdipDeletePath(path);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}
