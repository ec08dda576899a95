// The GDI+ layer's share of a curve view's redraw: a 1030 x 231 gradient fill and a 4096-point
// antialiased polyline on a 32-bit ARGB bitmap (one per band edit; it must stay under 1 ms),
// and the selected band's translucent fill under a 4096-point cardinal spline.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "BenchApplication.h"
#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/GDIPFill.h"

namespace {

// The page is the curve view's size; each benchmark draws on its own bitmap of these dimensions,
// and kPoints is the point count of every curve.
constexpr int kPageWidth = 1030;
constexpr int kPageHeight = 231;
constexpr int kPoints = 4096;

QGuiApplication& App() { return BenchApp<QGuiApplication>(); }

// x is spread evenly from 0 to kPageWidth - 1, since t runs from 0 to 1 inclusive; y is a damped
// sine around the integer midline 115 with an amplitude of at most 80. This keeps every point
// between 35 and 195, inside the page. For example, i = 0 gives (0, 115).
std::vector<TGPPointF> Curve() {
    std::vector<TGPPointF> pts(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = double(i) / (kPoints - 1);
        pts[i] = {float(t * (kPageWidth - 1)),
                  float(kPageHeight / 2 + 80 * std::sin(t * 40) * std::exp(-t * 2))};
    }
    return pts;
}

void BM_LinearGradientFill(benchmark::State& state) {
    App();
    TGPBitmap page(kPageWidth, kPageHeight);
    TGPGraphics g(&page);
    const TGPRectF r{0, 0, kPageWidth, kPageHeight};
    for (auto _ : state) {
        // The brush is built inside the loop, so its construction is timed along with the fill, as
        // a redraw would pay for both.
        TGPLinearGradientBrush brush(r, 0xFF203040, 0xFF101010, LinearGradientModeVertical);
        g.FillRectangle(&brush, r);
    }
}
BENCHMARK(BM_LinearGradientFill)->Unit(benchmark::kMicrosecond);

void BM_FillAreaByGradient(benchmark::State& state) {
    App();
    TGPBitmap page(kPageWidth, kPageHeight);
    TGPGraphics g(&page);
    TGradientFillParams p;
    p.Graphics = &g;
    p.R = TGPRectF{0, 0, kPageWidth, kPageHeight};
    p.GradientType = gtVertical;
    p.Color = 0x403020;
    p.ColorTo = 0x101010;
    for (auto _ : state) FillAreaByGradient(p);
}
BENCHMARK(BM_FillAreaByGradient)->Unit(benchmark::kMicrosecond);

void BM_AntialiasedPolyline4096(benchmark::State& state) {
    App();
    TGPBitmap page(kPageWidth, kPageHeight);
    TGPGraphics g(&page);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen pen(0xFFFFC000, 1.0f);
    const auto pts = Curve();
    for (auto _ : state) g.DrawLines(&pen, pts.data(), kPoints);
}
BENCHMARK(BM_AntialiasedPolyline4096)->Unit(benchmark::kMicrosecond);

void BM_BandFillUnderSpline4096(benchmark::State& state) {
    App();
    TGPBitmap page(kPageWidth, kPageHeight);
    TGPGraphics g(&page);
    const auto f = Curve();
    std::vector<TGPPoint> pts(kPoints);
    // The float points are truncated to integers because AddCurve here takes TGPPoint; for
    // example, an x of 0.25 becomes 0.
    for (int i = 0; i < kPoints; ++i) pts[i] = {int(f[i].X), int(f[i].Y)};
    TGPSolidBrush brush(ComposeARGB(30, 128, 128, 128));
    TGPPen pen(ComposeARGB(30, 128, 128, 128), 1.0f);
    for (auto _ : state) {
        // A new path each iteration keeps the spline's construction in the timing along with the
        // stroke and the fill.
        TGPGraphicsPath path;
        path.AddCurve(pts.data(), kPoints);
        // The line runs from the curve's right end along the midline back to x = 0. Filling treats
        // the figure as closed, so the translucent area lies between the curve and the midline.
        path.AddLine(float(kPageWidth - 1), float(kPageHeight / 2), 0.0f, float(kPageHeight / 2));
        g.DrawPath(&pen, &path);
        g.FillPath(&brush, &path);
    }
}
BENCHMARK(BM_BandFillUnderSpline4096)->Unit(benchmark::kMicrosecond);

}  // namespace

RV350_BENCHMARK_MAIN(QGuiApplication, TBenchDisplay::Offscreen)
