// The OPC and editor work that repeats: scaling each new server value (a plot channel may get
// two per update, several times a second), a radio group's buffered paint, and the value
// converter's refresh of its three pages after each committed field.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "BenchApplication.h"
#include "controls/instrument/iOPCLibrary.h"
#include "controls/instrument/iRadioGroup.h"
#include "controls/instrument/iValueConverterEdit.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

void BM_OPCScaleInteger(benchmark::State& state) {
    TVariant v = TVariant::Integer(varLongWord, 4000000000);
    for (auto _ : state) benchmark::DoNotOptimize(OPCScaleValue(v, 0.5, 10));
}
BENCHMARK(BM_OPCScaleInteger);

void BM_OPCScaleDouble(benchmark::State& state) {
    TVariant v = TVariant::Float(varDouble, 3.25);
    for (auto _ : state) benchmark::DoNotOptimize(OPCScaleValue(v, 0.5, 10));
}
BENCHMARK(BM_OPCScaleDouble);

void BM_RadioGroupPaint(benchmark::State& state) {
    App();
    TiRadioGroup g(nullptr);
    g.SetBounds(0, 0, 200, 100);
    for (const char* s : {"Line", "Steps", "Bars", "Dots", "Area"}) g.Items()->Add(s);
    g.SetColumns(2);
    int i = 0;
    for (auto _ : state) {
        g.SetItemIndex(i++ % 5);
        benchmark::DoNotOptimize(g.PaintToBitmap());
    }
}
BENCHMARK(BM_RadioGroupPaint);

void BM_ValueConverterRefresh(benchmark::State& state) {
    App();
    TiValueConverterEditForm form;
    double v = 45000.515625;
    for (auto _ : state) {
        form.SetValue(v);
        v += 0.001;
    }
}
BENCHMARK(BM_ValueConverterRefresh);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
