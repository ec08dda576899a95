// The compressor LEDs' work: a buffered paint of a 30 x 12 LED (each level reply may switch
// four of them, every 300 ms), and a property-text round trip of one LED. And the worst a
// property text may ask within its limits: a hundred size changes of an LED as large as the
// area allows should load within 100 ms (one bitmap, sized when painted, not a hundred).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "BenchApplication.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPropText.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

void BM_LedFacePaint(benchmark::State& state) {
    App();
    TiLedRectangle led(nullptr);
    led.SetBounds(0, 0, 30, 12);
    led.SetActiveColor(clYellow);
    bool on = false;
    for (auto _ : state) {
        led.SetActive(on = !on);
        benchmark::DoNotOptimize(led.PaintToBitmap());
    }
}
BENCHMARK(BM_LedFacePaint);

void BM_LedPropertyTextRoundTrip(benchmark::State& state) {
    App();
    TiLedRectangle source(nullptr), target(nullptr);
    source.SetCenterLabelText("COMP");
    for (auto _ : state) {
        TStringList lines;
        WritePropertiesToList(&source, "", lines, nullptr, false);
        ReadPropertiesFromList(&target, "", lines);
        benchmark::DoNotOptimize(target.ActiveColor());
    }
}
BENCHMARK(BM_LedPropertyTextRoundTrip);

void BM_LedHundredSizeChangesAtTheLargestArea(benchmark::State& state) {
    App();
    TStringList text;
    text.Add("Height = 2048");
    for (int i = 0; i < 100; ++i) text.Add("Width = " + std::to_string(8192 - i % 2));
    for (auto _ : state) {
        TiLedRectangle led(nullptr);
        TStringList lines;
        lines.Assign(text);
        ReadPropertiesFromList(&led, "", lines);
        benchmark::DoNotOptimize(led.Width());
    }
}
BENCHMARK(BM_LedHundredSizeChangesAtTheLargestArea)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
