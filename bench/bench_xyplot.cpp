// The compressor dialog's plot: every paint rebuilds both axes' ticks and lays the plot out
// twice, so a whole paint must stay well inside one frame (16 ms) even while the user drags.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "BenchApplication.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotText.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

void BM_CompressorPlotPaint(benchmark::State& state) {
    App();
    TiXYPlot plot;
    plot.SetBounds(0, 0, 460, 380);
    for (TiPlotAxis* a : {plot.GetXAxis(0), plot.GetYAxis(0)}) {
        a->SetMinSpan(-40, 60);
        a->SetDesiredStart(10);
        a->SetDesiredIncrement(1);
    }
    plot.GetDataView(0)->SetGridLineColor(10485760);
    for (auto _ : state) benchmark::DoNotOptimize(plot.PaintToBitmap());
}
BENCHMARK(BM_CompressorPlotPaint)->Unit(benchmark::kMicrosecond);

void BM_ValueTexts(benchmark::State& state) {
    TiPlotTextSetting s;
    double v = -40;
    for (auto _ : state) {
        for (auto f : {iptfValue, iptfExponent, iptfPrefix, iptfPrice32nds, iptfThousands}) {
            s.Format = f;
            benchmark::DoNotOptimize(PlotValueText(s, v, 60, false));
        }
        v += 0.37;
        if (v > 20) v = -40;
    }
}
BENCHMARK(BM_ValueTexts);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
