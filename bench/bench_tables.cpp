// The band tables and level meters at the rates the main window drives them: every level reply
// (each 300 ms) sets the eleven meters, a refresh after a recall writes every band of the nine
// tables, and start-up builds the nine tables of 50 rows each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchApplication.h"
#include "link/Lscales.h"
#include "platform/ui/Forms.h"
#include "widgets/LProgressBar.h"
#include "widgets/MyPEQGain.h"
#include "widgets/WidgetsRegister.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

std::unique_ptr<TForm> ShownForm() {
    App();
    RegisterWidgets();
    auto form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 1024, 700);
    form->SetColor(clBlack);
    return form;
}

// Eleven meters take a new position each and the window paints once.
void BM_LevelReplyOnElevenMeters(benchmark::State& state) {
    auto form = ShownForm();
    std::vector<LProgressBar*> meters;
    for (int i = 0; i < 11; ++i) {
        auto* m = new LProgressBar(form.get());
        m->SetParent(form.get());
        m->SetBounds(20 + 24 * i, 20, 14, 175);
        m->SetThirdNum(7);
        m->SetMax(10);
        meters.push_back(m);
    }
    form->Show();
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (size_t i = 0; i < meters.size(); ++i)
            meters[i]->SetPosition(static_cast<int>((step + i) % 11));
        QImage shot = form->ClientWidget()->grab(QRect(0, 0, 300, 200)).toImage();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_LevelReplyOnElevenMeters)->Unit(benchmark::kMicrosecond);

// The owner writes all 20 bands of a table, each followed by its Change.
void BM_WriteTwentyBands(benchmark::State& state) {
    auto form = ShownForm();
    auto* t = new TMyPEQGain(form.get());
    t->SetParent(form.get());
    t->SetBounds(0, 0, 520, 530);
    t->SetChannelNumber(20);
    t->SetBypassBackColor(clSilver);
    int changes = 0;
    t->OnChange = [&](TObject*) { ++changes; };
    form->Show();
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int band = 0; band < 20; ++band)
            t->SetEqParamValue(band, FreqStepToValue((step * 7 + band * 13) % 301),
                               (step + band) % 101, StepToGain((step + band * 3) % 241), band % 5,
                               (step + band) % 2);
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_WriteTwentyBands)->Unit(benchmark::kMicrosecond);

// Start-up: one table of 50 rows built, sized and shown rows set.
void BM_CreateTable(benchmark::State& state) {
    auto form = ShownForm();
    for (auto _ : state) {
        auto* t = new TMyPEQGain(form.get());
        t->SetParent(form.get());
        t->SetBounds(0, 0, 520, 530);
        t->SetChannelNumber(20);
        delete t;
    }
}
BENCHMARK(BM_CreateTable)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
