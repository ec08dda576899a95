// One band-gain slider step through the real main window, offscreen: the slider's handler, the
// curve timer writing the band table, the band handler storing it in the model and queueing its
// frame, the curve recomputed and the view repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/gdiplus/AdvTrackBar.h"
#include "ui/main/Fmain.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_eqedit";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    static QApplication app(argc, argv);
    return app;
}

// Counts the frames it is handed; nothing leaves the process.
class CountingLink : public LLink {
  public:
    CountingLink() : LLink(nullptr) {}
    void Close() override {}
    void SendBytes(const uint8_t*, size_t) override { ++frames; }
    void SendVector(const std::vector<uint8_t>&) override { ++frames; }
    void OnRxByte(uint8_t) override {}
    void Enqueue(std::vector<uint8_t>, bool) override { ++frames; }
    long frames = 0;
};

void BM_BandGainDragStep(benchmark::State& state) {
    App();
    CountingLink link;
    auto main = std::make_unique<TfmMain>(nullptr);
    fmMain = main.get();
    main->DoCreate();
    main->tmStartConnect.SetEnabled(false);
    main->ComLink = &link;
    main->rzbEq1InAClick(main->FindComponent("rzbEq8InA"));
    auto* gain = main->FindComponent<TAdvTrackBar>("isEqGainInA");
    int position = 0;
    for (auto _ : state) {
        position = position < 240 ? position + 1 : 0;
        gain->SetPosition(position);
        main->tmEqCurveTimer(nullptr);
    }
    state.counters["frames"] = double(link.frames);
    main->ComLink = nullptr;
    main.reset();
}
BENCHMARK(BM_BandGainDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
