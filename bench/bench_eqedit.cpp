// One band-gain slider step and one cut-filter handle drag step through the real main window,
// offscreen: the handlers, the model storing the value and queueing its frame, the curve
// recomputed and the view repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/gdiplus/AdvTrackBar.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"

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

// The main window, created as at start-up, sending to link.
std::unique_ptr<TfmMain> OpenMainWindow(CountingLink& link) {
    App();
    auto main = std::make_unique<TfmMain>(nullptr);
    fmMain = main.get();
    main->DoCreate();
    main->tmStartConnect.SetEnabled(false);
    main->ComLink = &link;
    return main;
}

void BM_BandGainDragStep(benchmark::State& state) {
    CountingLink link;
    auto main = OpenMainWindow(link);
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

// One step of a drag of microphone A's "HPF" handle: the mouse handler, the low-cut slider's
// handler storing the filter and queueing its frame, the cut filter's cascade rebuilt at the
// curve timer, the total recomputed and the view repainted.
void BM_LowCutHandleDragStep(benchmark::State& state) {
    CountingLink link;
    auto main = OpenMainWindow(link);
    auto* view = main->FindComponent<LMyFFTDraw>("fftDrawInA");
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const int y = plot.Top + view->GetPlotHeight() / 2;  // 0 dB, where the handle sits
    const int x = plot.Left + view->GetBlockPos(kSectionLowCut).x;
    main->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, x, y);
    if (main->PickedBand != kSectionLowCut) state.SkipWithError("the handle was not picked");
    int step = 0;
    for (auto _ : state) {
        step = step < 200 ? step + 4 : 0;
        main->fftDrawInAMouseMove(view, TShiftState{}, x + step, y);
        main->tmHpLpCurveTimer(nullptr);
    }
    main->fftDrawInAMouseUp(view, mbLeft, TShiftState{}, x, y);
    state.counters["frames"] = double(link.frames);
    main->ComLink = nullptr;
    main.reset();
}
BENCHMARK(BM_LowCutHandleDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
