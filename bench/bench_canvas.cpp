// The curve view's page work: clear and copy a 1030 x 231 page, and draw a 4096-point curve
// on it, as each redraw of a view does. And wrapped text laid out in a narrow box: a long run
// a line may break nowhere in but beside its ideographs must take time that follows its length.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <string>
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

// A run of `bytes` bytes of UTF-8 repeating unit.
std::string Run(const std::string& unit, size_t bytes) {
    std::string text;
    while (text.size() + unit.size() <= bytes) text += unit;
    return text;
}

// Laid out as a wrapped label lays it out, in a box 60 px wide. "1效": no blank and no place a
// line may break but beside an ideograph, so every line is a part broken out of one long word;
// "a效": a line may break wherever a Latin letter meets an ideograph.
void WrapRun(benchmark::State& state, const std::string& unit) {
    App();
    TBitmap page(200, 200);
    TCanvas* c = page.Canvas();
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    const std::string text = Run(unit, size_t(state.range(0)));
    int height = 0;
    for (auto _ : state) {
        TRect r{0, 0, 60, 200};
        height = c->DrawText(text, r, DT_WORDBREAK | DT_CALCRECT);
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = double(height) / c->TextHeight("Ag");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_WrapUnbrokenRun(benchmark::State& state) { WrapRun(state, "1\xe6\x95\x88"); }
BENCHMARK(BM_WrapUnbrokenRun)->Arg(4000)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

void BM_WrapLatinAndIdeographs(benchmark::State& state) { WrapRun(state, "a\xe6\x95\x88"); }
BENCHMARK(BM_WrapLatinAndIdeographs)->Arg(4000)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QGuiApplication, TBenchDisplay::Offscreen)
