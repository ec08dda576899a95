// Speed of the response calculator: the work behind one slider step must stay far below a
// 60 Hz frame (16.7 ms); the goal for one band change of a 20-band channel is under 0.1 ms.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "BandEditSteps.h"
#include "widgets/Plot.h"

namespace {

// A view that takes what it is handed and does nothing with it, as a hidden view would.
class NullView : public IPlotView {
  public:
    void FFTDraw(const double* y, int, int, int32_t, int) override { benchmark::DoNotOptimize(y); }
    void DrawBlock(double, double, int32_t, int, bool, int) override {}
    void SetBlockParameter(int, double, double, double, int) override {}
    void DrawParam(int, double, double, float, double, int32_t) override {}
    void DrawCurveFill(int, const double* y, int) override { benchmark::DoNotOptimize(y); }
    void SetCurveDisplay(bool) override {}
};

// One section's 4096-point response (a new frequency each time, so nothing is cached).
void BM_SectionResponse(benchmark::State& state) {
    FilterSection s;
    double freq = 1000;
    for (auto _ : state) {
        freq = freq < 2000 ? freq + 1 : 1000;
        s.SetParameter(6, freq, 1.41, kSectionPeak);
        benchmark::DoNotOptimize(s.GetResponse().data());
    }
}
BENCHMARK(BM_SectionResponse);

// One slider step on band 7 of a 20-band channel with both cut filters: the band's section,
// its marker, the selected band and the total curve.
void BM_PeqBandChange(benchmark::State& state) {
    NullView view;
    Plot plot(&view);
    BuildPeqCurve(plot, BenchChannel(20), 0);
    BuildHpLpCurve(plot, true, 8, 60);
    BuildHpLpCurve(plot, false, 9, 15000);
    double gain = 0;
    for (auto _ : state) BandGainStep(plot, gain);
}
BENCHMARK(BM_PeqBandChange);

// The same step through the whole-channel path: all 20 bands set again, 19 of them unchanged.
void BM_PeqChannelRebuildOneBandChanged(benchmark::State& state) {
    NullView view;
    Plot plot(&view);
    std::vector<PeqBand> bands = BenchChannel(20);
    BuildPeqCurve(plot, bands, 0);
    for (auto _ : state) {
        bands[7].gain = bands[7].gain < 12 ? bands[7].gain + 0.1 : -12;
        BuildPeqCurve(plot, bands, 0);
    }
}
BENCHMARK(BM_PeqChannelRebuildOneBandChanged);

// A low-cut slider step: the Butterworth -24 cascade at a new frequency and the total.
void BM_CutFilterChange(benchmark::State& state) {
    NullView view;
    Plot plot(&view);
    BuildPeqCurve(plot, BenchChannel(20), 0);
    int step = 40;
    for (auto _ : state) {
        step = step < 120 ? step + 1 : 40;
        BuildCutCurve(plot, true, 8, step, 0);
    }
}
BENCHMARK(BM_CutFilterChange);

// The twelve views of the main window: nine PEQ channels with their band counts, the cut
// filters of the channels that have them, and the three total-gain views fed from the totals
// of others. `variant` shifts every value, so that each build changes every section.
constexpr std::array<int, 9> kChannelBands = {20, 20, 10, 9, 6, 5, 6, 5, 5};

void BuildAllViews(std::vector<std::unique_ptr<Plot>>& plots, int variant) {
    for (int tag = 0; tag < 9; ++tag) {
        Plot& p = *plots[static_cast<size_t>(tag)];
        std::vector<PeqBand> bands = BenchChannel(kChannelBands[static_cast<size_t>(tag)]);
        for (PeqBand& b : bands) b.gain += 0.1 * variant;
        BuildPeqCurve(p, bands, tag);
        if (tag <= 2 || tag == 5) BuildCutCurve(p, true, 8, 60 + variant, tag);
        if (tag == 5) BuildCutCurve(p, false, 6, 250 + variant, tag);
    }
    for (int v = 9; v < 12; ++v) {
        Plot& p = *plots[static_cast<size_t>(v)];
        p.Section(0)->WritableResponse() =
            plots[static_cast<size_t>(v - 9)]->Section(kSectionTotal)->GetResponse();
        p.DrawSumCurve(v);
    }
}

// Every curve of all twelve views recomputed, as after a preset load.
void BM_AllViewsFromScratch(benchmark::State& state) {
    NullView view;
    std::vector<std::unique_ptr<Plot>> plots;
    for (int v = 0; v < 12; ++v) plots.push_back(std::make_unique<Plot>(&view));
    int variant = 0;
    for (auto _ : state) {
        BuildAllViews(plots, variant);
        variant ^= 1;
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_AllViewsFromScratch)->Unit(benchmark::kMillisecond);

// The same at start-up, with the twelve calculators created first (the first touch of their
// memory included).
void BM_AllViewsAtStartUp(benchmark::State& state) {
    NullView view;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Plot>> plots;
        for (int v = 0; v < 12; ++v) plots.push_back(std::make_unique<Plot>(&view));
        BuildAllViews(plots, 0);
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_AllViewsAtStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
