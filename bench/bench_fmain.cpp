// The main window's start-up and refresh: building the 1,195 components from the description,
// creation (the calculators, the model, the first refresh) up to a shown window, the memory the
// process holds afterwards, and one full refresh of every control from the model.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "BenchApplication.h"
#include "ui/main/Fmain.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

// Decimal megabytes, as the memory goal is set.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

std::unique_ptr<TfmMain> StartMainWindow() {
    auto main = std::make_unique<TfmMain>(nullptr);
    fmMain = main.get();
    main->DoCreate();
    main->tmStartConnect.SetEnabled(false);  // no connecting during the measurement
    main->Show();
    QApplication::processEvents();
    return main;
}

void BM_MainWindowStartUp(benchmark::State& state) {
    App();
    for (auto _ : state) {
        auto main = StartMainWindow();
        benchmark::DoNotOptimize(main.get());
        state.PauseTiming();
        main.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    auto main = StartMainWindow();
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_MainWindowStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MainWindowFullRefresh(benchmark::State& state) {
    App();
    auto main = StartMainWindow();
    for (auto _ : state) {
        LSuppressSend quiet(main->SendSuppression);
        main->UpdateAllFromUnit();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MainWindowFullRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
