#include "widgets/CurveFill.h"

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/ui/Imaging.h"

namespace {

// A light grey veil: the band's area shows without hiding the grid and curves under it.
constexpr ARGB kFillColour = 0x1E808080;  // alpha 30, grey 128
constexpr float kOutlineWidth = 1.0f;

}  // namespace

void FillBandArea(TBitmap* page, const std::vector<TPoint>& curve,
                  const std::vector<TPoint>& closing) {
    if (!page || curve.size() < 2) return;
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
    std::vector<GpPoint> points(curve.size());
    for (size_t i = 0; i < curve.size(); ++i) points[i] = GpPoint{curve[i].x, curve[i].y};
    GdipAddPathCurveI(path, points.data(), static_cast<int>(points.size()));
    // The outline goes round the band's own curve only, before the closing lines join it.
    GdipDrawPath(graphics, pen, path);
    for (size_t i = 0; i + 1 < closing.size(); i += 2)
        GdipAddPathLine(path, static_cast<float>(closing[i].x), static_cast<float>(closing[i].y),
                        static_cast<float>(closing[i + 1].x), static_cast<float>(closing[i + 1].y));
    GdipFillPath(graphics, brush, path);
    GdipDeletePath(path);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}
