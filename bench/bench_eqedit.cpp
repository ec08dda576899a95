// One band-gain slider step and one cut-filter handle drag step through the real main window,
// offscreen: the handlers, the model storing the value and queueing its frame, the curve
// recomputed and the view repainted. The drag steps through the shown window deliver the mouse
// through the toolkit and run the event loop until the step is on the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/gdiplus/AdvTrackBar.h"
#include "platform/ui/WidgetSupport.h"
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

// The main window shown on the page of `tag`, as a user sees it.
std::unique_ptr<TfmMain> ShowMainWindow(CountingLink& link, int tag) {
    auto main = OpenMainWindow(link);
    main->Show();
    main->ShowPage(tag);
    QApplication::processEvents();
    return main;
}

// A mouse event on the page's group box at p (its client pixels), delivered by the toolkit.
void SendMouse(QWidget* box, QEvent::Type type, QPoint p) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(box->mapToGlobal(p)), button, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(box, &e);
}

// Where marker `index` of a view sits on its group box.
QPoint MarkerOnBox(LMyFFTDraw* view, int index) {
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const TPoint at = view->GetBlockPos(index);
    return {view->Left() + plot.Left + at.x, view->Top() + plot.Top + at.y};
}

// One step of a drag through the shown main window: the mouse move delivered to the page, the
// band's handler storing and queueing it, the curve timer's redraw, and the event loop run until
// the view's new pixels are painted.
void DragStepShown(benchmark::State& state, int tag, const char* box, const char* viewName,
                   int marker, void (TfmMain::*timer)(TObject*)) {
    CountingLink link;
    auto main = ShowMainWindow(link, tag);
    auto* view = main->FindComponent<LMyFFTDraw>(viewName);
    QWidget* page = WidgetOf(main->FindComponent<TControl>(box));
    if (!view || !page || !view->Showing()) {
        state.SkipWithError("the view is not shown");
        return;
    }
    if (marker < kSectionLowCut) main->rzbEq1InAClick(main->FindComponent("rzbEq8InA"));
    QApplication::processEvents();
    const QPoint at = MarkerOnBox(view, marker);
    SendMouse(page, QEvent::MouseButtonPress, at);
    if (main->PickedBand != marker) {
        state.SkipWithError("the marker was not picked");
        return;
    }
    const int paintsBefore = view->CurveDrawCount();
    int step = 0;
    for (auto _ : state) {
        step = step < 120 ? step + 3 : 0;
        SendMouse(page, QEvent::MouseMove, at + QPoint(step, step / 6));
        (main.get()->*timer)(nullptr);
        QApplication::processEvents();
    }
    SendMouse(page, QEvent::MouseButtonRelease, at);
    state.counters["frames"] = double(link.frames);
    state.counters["curve_redraws"] = double(view->CurveDrawCount() - paintsBefore);
    main->ComLink = nullptr;
    main.reset();
}

void BM_BandDragStepShown(benchmark::State& state) {
    DragStepShown(state, 0, "rzgFftInA", "fftDrawInA", 7, &TfmMain::tmMouseEqCurveTimer);
}
BENCHMARK(BM_BandDragStepShown)->Unit(benchmark::kMicrosecond);

void BM_LowCutDragStepShown(benchmark::State& state) {
    DragStepShown(state, 0, "rzgFftInA", "fftDrawInA", kSectionLowCut, &TfmMain::tmHpLpCurveTimer);
}
BENCHMARK(BM_LowCutDragStepShown)->Unit(benchmark::kMicrosecond);

// Every curve of the window changed at once (a preset recalled): the nine EQ views and the
// three gain views recomputed, and the shown page painted by the event loop.
void BM_AllViewsChangedShown(benchmark::State& state) {
    CountingLink link;
    auto main = ShowMainWindow(link, 0);
    int variant = 0;
    for (auto _ : state) {
        variant ^= 1;
        for (int tag = 0; tag < 9; ++tag) {
            auto* view = main->FindComponent<LMyFFTDraw>("fftDraw" + TfmMain::ChannelSuffix(tag));
            main->Plots[tag]->Section(0)->SetParameter(variant ? 3 : -3, 200, 1, kSectionPeak);
            main->Plots[tag]->DrawSumCurve(tag);
            if (view) view->UpdateCurvePage();
        }
        main->RefreshGainViews();
        QApplication::processEvents();
    }
    main->ComLink = nullptr;
    main.reset();
}
BENCHMARK(BM_AllViewsChangedShown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
