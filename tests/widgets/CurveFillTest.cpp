// The selected band's translucent fill, against the same figure drawn as a path line by line.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "widgets/CurveFill.h"
#include "widgets/CurvePath.h"

namespace {

constexpr ARGB kFill = 0x1E808080;

// The figure as a path: the lead, the spline's polyline, the trail and the closing pairs added
// line by line to one open figure, the outline stroked along the curve first, then the path
// filled.
void FillAlongPath(TBitmap* page, const SplineSpan& curve, const std::vector<TPoint>& closing) {
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromCanvas(page->Canvas(), &g), Ok);
    GdipSetSmoothingMode(g, SmoothingModeNone);
    GpBrush* brush = nullptr;
    GpPen* pen = nullptr;
    GpPath* path = nullptr;
    GdipCreateSolidFill(kFill, &brush);
    GdipCreatePen1(kFill, 1.0f, UnitPixel, &pen);
    GdipCreatePath(FillModeAlternate, &path);
    auto ints = [](const std::vector<TPoint>& pts) {
        std::vector<GpPoint> out;
        for (const TPoint& p : pts) out.push_back(GpPoint{p.x, p.y});
        return out;
    };
    const std::vector<CurvePointF> flat = FlattenSpline(curve.spline);
    std::vector<GpPointF> spline;
    for (const CurvePointF& p : flat) spline.push_back(GpPointF{p.x, p.y});
    const std::vector<GpPoint> lead = ints(curve.lead), trail = ints(curve.trail);
    if (lead.size() >= 2) GdipAddPathLine2I(path, lead.data(), static_cast<int>(lead.size()));
    GdipAddPathLine2(path, spline.data(), static_cast<int>(spline.size()));
    if (trail.size() >= 2) GdipAddPathLine2I(path, trail.data(), static_cast<int>(trail.size()));
    // The outline strip by strip, each strip's part of the curve simplified on its own and
    // clipped to the strip's columns, so no pixel gets the translucent pen twice.
    size_t first = 0;
    const size_t n = flat.size();
    for (int x0 = 0; x0 < page->Width() && n >= 2; x0 += 64) {
        const float left = static_cast<float>(x0) - 2, right = static_cast<float>(x0 + 64) + 2;
        while (first + 1 < n && flat[first + 1].x < left) ++first;
        size_t last = first;
        while (last + 1 < n && flat[last].x < right) ++last;
        if (last == first) continue;
        std::vector<GpPointF> outline;
        for (const CurvePointF& p :
             Simplified(std::vector<CurvePointF>(flat.begin() + first, flat.begin() + last + 1),
                        0.25))
            outline.push_back(GpPointF{p.x, p.y});
        GdipSetClipRect(g, static_cast<float>(x0), 0, 64, static_cast<float>(page->Height()),
                        CombineModeReplace);
        GdipDrawLines(g, pen, outline.data(), static_cast<int>(outline.size()));
    }
    GdipResetClip(g);
    for (size_t i = 0; i + 1 < closing.size(); i += 2)
        GdipAddPathLine(path, static_cast<float>(closing[i].x), static_cast<float>(closing[i].y),
                        static_cast<float>(closing[i + 1].x), static_cast<float>(closing[i + 1].y));
    GdipFillPath(g, brush, path);
    GdipDeletePath(path);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(g);
}

struct TFigure {
    std::string name;
    std::vector<TPoint> points;  // the band's response in page pixels, x ascending
    std::vector<TPoint> closing;
};

// 4096 points across the page and beyond it, as a view's response lies on its plot page.
std::vector<TPoint> Response(int width, const std::function<int(double)>& y) {
    std::vector<TPoint> pts;
    for (int i = 0; i < 4096; ++i) {
        const double x = -40.0 + (width + 80.0) * i / 4095.0;
        pts.push_back({static_cast<int>(std::lround(x)), y(x)});
    }
    return pts;
}

// How many pixels two images of one size differ in.
int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(CurveFill, OnePolygonFillsAsTheFigureDrawnLineByLine) {
    const int w = 920, h = 200, zero = 100;
    std::vector<TFigure> figures = {
        {"peak back along 0 dB",
         Response(
             w, [&](double x) { return zero - int(60 * std::exp(-std::pow((x - 400) / 30, 2))); }),
         {{-40, zero}, {w + 40, zero}}},
        {"dip with flat runs of repeated points",
         Response(w,
                  [&](double x) {
                      return zero + int(std::round(45 * std::exp(-std::pow((x - 600) / 90, 2))));
                  }),
         {{-40, zero}, {w + 40, zero}}},
        {"low shelf up the left edge",
         Response(w, [&](double x) { return zero - int(50 / (1 + std::exp((x - 200) / 25))); }),
         {{w + 40, zero}, {-40, zero}, {-40, zero}, {-40, 0}}},
        {"high shelf beyond the top",
         Response(w, [&](double x) { return zero - int(140 / (1 + std::exp(-(x - 700) / 20))); }),
         {{w + 40, 0}, {w + 40, zero}, {w + 40, zero}, {-40, zero}}},
        {"cut down to the bottom, wiggling across itself",
         Response(w,
                  [&](double x) {
                      return zero + int(30 * std::sin(x / 7)) + (x < 150 ? int(150 - x) : 0);
                  }),
         {{w + 40, zero}, {w + 40, h}, {w + 40, h}, {-40, h}}},
        {"a ripple of a pixel, its curve running on and about the rows' centre lines",
         Response(w, [&](double x) { return zero + (static_cast<int>(x) / 3 % 2); }),
         {{-40, zero}, {w + 40, zero}}},
        {"closing lines round the figure twice, where the alternate rule shows",
         Response(w, [&](double) { return 150; }),
         {{w + 40, 20}, {-40, 20}, {-40, 160}, {w + 40, 160}, {w + 40, 30}, {-40, 30}}},
    };
    for (const TFigure& f : figures) {
        SCOPED_TRACE(f.name);
        const SplineSpan span = SpanNear(f.points, Rect(0, 0, w, h), 2);
        TBitmap fast(w, h), reference(w, h), under(w, h);
        for (TBitmap* b : {&fast, &reference, &under}) {
            // A grid under the fill: the veil must blend with what is there, pixel for pixel.
            b->Canvas()->Brush()->SetColor(clBlack);
            b->Canvas()->FillRect(Rect(0, 0, w, h));
            b->Canvas()->Pen()->SetColor(0x004800);
            for (int x = 0; x < w; x += 37) {
                b->Canvas()->MoveTo(x, 0);
                b->Canvas()->LineTo(x, h);
            }
        }
        FillBandArea(&fast, span, f.closing);
        FillAlongPath(&reference, span, f.closing);
        EXPECT_EQ(Differing(fast.ToImage(), reference.ToImage()), 0);
        EXPECT_GT(Differing(fast.ToImage(), under.ToImage()), 500) << "nothing was filled";
    }
}

}  // namespace
