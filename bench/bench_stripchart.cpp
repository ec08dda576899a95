// A strip chart of a long history must paint within a frame: the fast trace draws at most a
// few lines per pixel column however many points fall into it, and a capped polynomial trace
// stays bounded however long the series grows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_stripchart";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

// Range 0: points; range 1: the interpolation style.
void BM_StripChartPaint(benchmark::State& state) {
    App();
    TiPlot plot;
    plot.SetBounds(0, 0, 460, 380);
    const int n = int(state.range(0));
    plot.GetXAxis(0)->SetMinSpan(0, n);
    plot.GetYAxis(0)->SetMinSpan(-1.5, 3);
    TiPlotChannel* c = plot.GetChannel(0);
    c->SetInterpolationStyle(static_cast<TiPlotInterpolationStyle>(state.range(1)));
    for (int i = 0; i < n; ++i) c->AddXY(i, std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7));
    for (auto _ : state) benchmark::DoNotOptimize(plot.PaintToBitmap());
    state.SetItemsProcessed(state.iterations() * n);
}
// Every style at 100 k points, so that their costs per point read side by side: none may cost
// more than the straight line.
BENCHMARK(BM_StripChartPaint)
    ->Args({100, ipistStraightLine})
    ->Args({100000, ipistStraightLine})
    ->Args({1000000, ipistStraightLine})
    ->Args({100000, ipistDifferential})
    ->Args({100000, ipistDifferentialTerminated})
    ->Args({100000, ipistCubicSpline})
    ->Args({100, ipistPolynomial})
    ->Args({100000, ipistPolynomial})
    ->Args({100, ipistRational})
    ->Args({100000, ipistRational})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
