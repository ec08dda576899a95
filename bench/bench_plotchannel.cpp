// The channel's adds must stay constant time (a ring overwrite moves nothing), and a trace of
// many points must paint within a frame: the curve follows a slider while it is dragged.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "BenchApplication.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataStore.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

void BM_StoreAdd(benchmark::State& state) {
    // The argument 0 to 3 is cast to a data style, so each of the four stores from NewPlotDataList
    // is measured.
    const auto style = static_cast<TiPlotDataStyle>(state.range(0));
    for (auto _ : state) {
        // A fresh store each iteration measures growth from empty through 100,000 adds.
        auto s = NewPlotDataList(style);
        for (int i = 0; i < 100000; ++i) s->Add(i, i * 0.5, false, false);
        benchmark::DoNotOptimize(s->Count());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_StoreAdd)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RingOverwrite(benchmark::State& state) {
    TiPlotDataNullList s;
    // Once 1,000 points are in, each further Add replaces the oldest, so almost every timed add is
    // an overwrite.
    s.SetRingBufferSize(1000);
    double x = 0;
    for (auto _ : state) {
        x += 1;
        benchmark::DoNotOptimize(s.Add(x, x, false, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingOverwrite);

void BM_ChannelAddXY(benchmark::State& state) {
    App();
    TiXYPlot plot;
    TiXYPlotChannel* c = plot.GetChannel(0);
    c->SetRingBufferSize(10000);
    double x = 0;
    for (auto _ : state) {
        x += 1;
        benchmark::DoNotOptimize(c->AddXY(x, std::sin(x)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChannelAddXY);

void BM_TracePaint(benchmark::State& state) {
    App();
    TiXYPlot plot;
    plot.SetBounds(0, 0, 460, 380);
    for (TiPlotAxis* a : {plot.GetXAxis(0), plot.GetYAxis(0)}) {
        // A fixed span with tracking off keeps the axes from rescaling. The x values run from -40
        // to just under 20 (-39.994 at 10,000 points), and y stays within ±20.
        a->SetMinSpan(-40, 60);
        a->SetTrackingEnabled(false);
    }
    TiXYPlotChannel* c = plot.GetChannel(0);
    for (int i = 0; i < state.range(0); ++i)
        c->AddXY(-40 + 60.0 * i / state.range(0), 20 * std::sin(i * 0.01));
    for (auto _ : state) benchmark::DoNotOptimize(plot.PaintToBitmap());
}
// Three points give the paint's fixed cost; 10,000 points add the cost of each point.
BENCHMARK(BM_TracePaint)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
