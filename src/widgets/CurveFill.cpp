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
    std::vector<GpPointF> spline, outline;
    for (const CurvePointF& p : flat) spline.push_back(GpPointF{p.x, p.y});
    // A pen stroke costs by the corner: the outline follows the curve within a quarter pixel
    // with far fewer of them.
    for (const CurvePointF& p : Simplified(flat, kOutlineTolerance))
        outline.push_back(GpPointF{p.x, p.y});
    if (lead.size() >= 2) GdipAddPathLine2I(path, lead.data(), static_cast<int>(lead.size()));
    GdipAddPathLine2(path, spline.data(), static_cast<int>(spline.size()));
    if (trail.size() >= 2) GdipAddPathLine2I(path, trail.data(), static_cast<int>(trail.size()));
    // The outline goes along the band's own curve only, before the closing lines join it (its
    // straight lead and trail lie beyond the page).
    GdipDrawLines(graphics, pen, outline.data(), static_cast<int>(outline.size()));
    for (size_t i = 0; i + 1 < closing.size(); i += 2)
        GdipAddPathLine(path, static_cast<float>(closing[i].x), static_cast<float>(closing[i].y),
                        static_cast<float>(closing[i + 1].x), static_cast<float>(closing[i + 1].y));
    GdipFillPath(graphics, brush, path);
    GdipDeletePath(path);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}
