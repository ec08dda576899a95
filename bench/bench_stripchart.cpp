// A strip chart of a long history must paint within a frame: the fast trace draws at most a
// few lines per pixel column however many points fall into it, a dense fill or digital trace
// leaves out what would be covered, and a polynomial trace stays bounded however long the
// series grows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "BenchApplication.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

enum TLook { kLine, kFilled, kDigital, kDigitalFilled };

// Range 0: points; range 1: the interpolation style; range 2: the look (TLook). A digital trace
// reads the same wave as high above zero and low below it.
void BM_StripChartPaint(benchmark::State& state) {
    App();
    TiPlot plot;
    plot.SetBounds(0, 0, 460, 380);
    const int n = int(state.range(0));
    const TLook look = static_cast<TLook>(state.range(2));
    const bool digital = look == kDigital || look == kDigitalFilled;
    plot.GetXAxis(0)->SetMinSpan(0, n);
    plot.GetYAxis(0)->SetMinSpan(-1.5, 3);
    TiPlotChannel* c = plot.GetChannel(0);
    c->SetInterpolationStyle(static_cast<TiPlotInterpolationStyle>(state.range(1)));
    c->SetDigitalEnabled(digital);
    if (look == kFilled || look == kDigitalFilled) {
        c->SetFillEnabled(true);
        c->SetFillReference(0);
    }
    for (int i = 0; i < n; ++i) {
        const double y = std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7);
        c->AddXY(i, digital ? (y > 0 ? 1 : 0) : y);
    }
    for (auto _ : state) benchmark::DoNotOptimize(plot.PaintToBitmap());
    state.SetItemsProcessed(state.iterations() * n);
}
// Every style, filled or not, and the digital trace, at 100 k and 1 M points: each must paint
// within one 60 Hz frame at 100 k and within two at 1 M.
void StripChartCases(benchmark::internal::Benchmark* b) {
    const int styles[] = {ipistStraightLine, ipistDifferential, ipistDifferentialTerminated,
                          ipistCubicSpline,  ipistPolynomial,   ipistRational};
    for (int n : {100000, 1000000}) {
        for (int style : styles)
            for (int look : {kLine, kFilled}) b->Args({n, style, look});
        for (int look : {kDigital, kDigitalFilled}) b->Args({n, ipistStraightLine, look});
    }
    b->Args({100, ipistStraightLine, kLine})
        ->Args({100, ipistPolynomial, kLine})
        ->Args({100, ipistRational, kLine});
}
BENCHMARK(BM_StripChartPaint)->Apply(StripChartCases)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
