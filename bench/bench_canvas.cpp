// The curve view's page work: clear and copy a 1030 x 231 page, and draw a 4096-point curve
// on it, as each redraw of a view does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "BenchApplication.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

constexpr int kPageWidth = 1030;
constexpr int kPageHeight = 231;

QGuiApplication& App() { return BenchApp<QGuiApplication>(); }

std::vector<TPoint> Curve(int points) {
    std::vector<TPoint> pts(points);
    for (int i = 0; i < points; ++i) {
        double t = double(i) / (points - 1);
        pts[i] = {int(t * (kPageWidth - 1)),
                  int(kPageHeight / 2 + 80 * std::sin(t * 40) * std::exp(-t * 2))};
    }
    return pts;
}

void BM_FillAndBlitPage(benchmark::State& state) {
    App();
    TBitmap page(kPageWidth, kPageHeight);
    TBitmap screen(kPageWidth, kPageHeight);
    const TRect all{0, 0, kPageWidth, kPageHeight};
    for (auto _ : state) {
        page.Canvas()->Brush()->SetColor(clBtnFace);
        page.Canvas()->FillRect(all);
        screen.Canvas()->CopyRect(all, page.Canvas(), all);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPageWidth * kPageHeight);
}
BENCHMARK(BM_FillAndBlitPage)->Unit(benchmark::kMicrosecond);

void BM_Polyline4096(benchmark::State& state) {
    App();
    TBitmap page(kPageWidth, kPageHeight);
    auto pts = Curve(4096);
    page.Canvas()->Pen()->SetColor(clRed);
    page.Canvas()->Pen()->SetWidth(int(state.range(0)));
    for (auto _ : state) {
        page.Canvas()->Polyline(pts);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_Polyline4096)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DrawPageAndCurve(benchmark::State& state) {
    App();
    TBitmap page(kPageWidth, kPageHeight);
    TBitmap screen(kPageWidth, kPageHeight);
    const TRect all{0, 0, kPageWidth, kPageHeight};
    auto pts = Curve(4096);
    for (auto _ : state) {
        TCanvas* c = page.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(all);
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(clSilver);
        for (int x = 0; x < kPageWidth; x += 50) {
            c->MoveTo(x, 0);
            c->LineTo(x, kPageHeight);
        }
        c->Pen()->SetColor(clRed);
        c->Pen()->SetWidth(2);
        c->Polyline(pts);
        screen.Canvas()->CopyRect(all, c, all);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPageAndCurve)->Unit(benchmark::kMicrosecond);

}  // namespace

RV350_BENCHMARK_MAIN(QGuiApplication, TBenchDisplay::Offscreen)
