// The band and cut-filter drags of the main window measured as a user meets them: the program on
// the real X11 platform of an X server of its own, the mouse made in the X server and read by
// the toolkit, the curve timers firing from the event loop, and each step run until the X server
// has the new pixels. The figure to read is the process's CPU time per step (every thread of
// it), as the window system's own accounting would give it; the wall time includes the waits
// for the 1 ms curve timers.
//
// BM_ToolkitAloneDragStepShown takes the same steps over a window of plain toolkit widgets that
// repaints what a band drag repaints, and BM_ToolkitAloneAllViewsShown puts twelve new pictures
// of a view's size on the screen: the shares of the toolkit and the X server, which no code of
// the program's can save.
//
// The step benchmarks whose names end in "Unshown" call the handlers of a window never shown:
// the model's and the calculators' share alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchApplication.h"
#include "DragFloor.h"
#include "XInput.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSupport.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

// The program's application over the toolkit's: its timer service runs the window's timers from
// the event loop, as in the program.
struct TProgramApplication {
    int argc = 1;
    char name[13] = "bench_eqedit";
    char* argv[2] = {name, nullptr};
    TApplication app{argc, argv};
};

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

void BM_BandGainStepUnshown(benchmark::State& state) {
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
BENCHMARK(BM_BandGainStepUnshown)->Unit(benchmark::kMicrosecond);

// One step of a drag of microphone A's "HPF" handle: the mouse handler, the low-cut slider's
// handler storing the filter and queueing its frame, the cut filter's cascade rebuilt at the
// curve timer, the total recomputed and the view repainted.
void BM_LowCutHandleStepUnshown(benchmark::State& state) {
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
BENCHMARK(BM_LowCutHandleStepUnshown)->Unit(benchmark::kMicrosecond);

// One step of a drag of microphone A's band 8 marker, unshown: the mouse handler storing the band
// in the table, whose frequency and gain readouts take the new texts, and the curve timer
// showing the band in the sliders and their readouts. The pointer runs through 31 places 4
// pixels apart and back to the first, 2 pixels up or down each step, so the readouts are given
// the texts of a quick hand's drag over and over.
void BM_BandHandleStepUnshown(benchmark::State& state) {
    CountingLink link;
    auto main = OpenMainWindow(link);
    main->rzbEq1InAClick(main->FindComponent("rzbEq8InA"));
    auto* view = main->FindComponent<LMyFFTDraw>("fftDrawInA");
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const TPoint at = view->GetBlockPos(7);
    const int x = plot.Left + at.x, y = plot.Top + at.y;
    main->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, x, y);
    if (main->PickedBand != 7) state.SkipWithError("the marker was not picked");
    int step = 0;
    for (auto _ : state) {
        step = step < 30 ? step + 1 : 0;
        main->fftDrawInAMouseMove(view, TShiftState{}, x + 4 * step, y + (step % 2 ? 2 : -2));
        main->tmMouseEqCurveTimer(nullptr);
    }
    main->fftDrawInAMouseUp(view, mbLeft, TShiftState{}, x, y);
    state.counters["frames"] = double(link.frames);
    main->ComLink = nullptr;
    main.reset();
}
BENCHMARK(BM_BandHandleStepUnshown)->Unit(benchmark::kMicrosecond);

// Runs the loop until the X server has mapped and exposed window, five seconds at most.
void WaitUntilExposed(QWidget* window) {
    QElapsedTimer clock;
    clock.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
           clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The main window shown on the page of `tag`, as a user sees it, and mapped by the X server.
std::unique_ptr<TfmMain> ShowMainWindow(CountingLink& link, int tag) {
    auto main = OpenMainWindow(link);
    main->Show();
    main->ShowPage(tag);
    WaitUntilExposed(WidgetOf(main.get()));
    QApplication::processEvents();
    return main;
}

// Where marker `index` of a view sits on the screen.
QPoint MarkerOnScreen(LMyFFTDraw* view, int index) {
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const TPoint at = view->GetBlockPos(index);
    QWidget* box = WidgetOf(view->Parent());
    return box->mapToGlobal(QPoint(view->Left() + plot.Left + at.x, view->Top() + plot.Top + at.y));
}

// Runs the event loop until `done`, waking at least every 100 ms; false after two seconds.
bool RunLoopUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(100);
    while (!done()) {
        if (clock.elapsed() > 2000) return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The repaints the loop has queued delivered and handed to the X server, and the server done
// with them.
void RunLoopUntilFlushed() {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    WaitForToolkitRequests();
}

// Counts the mouse moves the toolkit delivers to the program's widgets.
class TMoveCounter : public QObject {
  public:
    TMoveCounter() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && watched->isWidgetType()) ++moves;
        return false;
    }
    int moves = 0;
};

// The steps of a drag whose button is held at `at`: each moves the pointer in the X server and
// runs the loop until the toolkit has delivered the move, `idle` says the curve timer has run
// and the new pixels are in the X server. Each step moves the pointer 4 pixels across and 2 up
// or down, so that the band's frequency step or gain changes as it does in a quick hand's drag.
void DragSteps(benchmark::State& state, TXInput& mouse, QPoint at,
               const std::function<bool()>& idle) {
    TMoveCounter delivered;
    int step = 0;
    for (auto _ : state) {
        step = step < 30 ? step + 1 : 0;
        const int moves = delivered.moves;
        mouse.MoveTo(at.x() + 4 * step, at.y() + (step % 2 ? 2 : -2));
        if (!RunLoopUntil([&] { return delivered.moves != moves && idle(); })) {
            state.SkipWithError("a mouse move was not delivered");
            break;
        }
        RunLoopUntilFlushed();
    }
}

// One step of a drag through the shown main window: the mouse moved in the X server, the move
// read and delivered by the toolkit, the handler storing and queueing it, the curve timer's
// redraw when it fires from the loop, and the loop run until the new pixels are in the X
// server.
void DragStepShown(benchmark::State& state, int tag, const char* viewName, int marker,
                   const char* timerName) {
    TProgramApplication program;
    CountingLink link;
    auto main = ShowMainWindow(link, tag);
    TXInput mouse;
    auto* view = main->FindComponent<LMyFFTDraw>(viewName);
    auto* timer = main->FindComponent<TTimerComponent>(timerName);
    if (!mouse.Connected() || !view || !view->Showing() || !timer) {
        state.SkipWithError("no X server with XTest, or the view is not shown");
        return;
    }
    if (marker < kSectionLowCut) main->rzbEq1InAClick(main->FindComponent("rzbEq8InA"));
    QApplication::processEvents();
    const QPoint at = MarkerOnScreen(view, marker);
    mouse.MoveTo(at.x(), at.y());
    mouse.LeftButton(true);
    if (!RunLoopUntil([&] { return main->PickedBand == marker; })) {
        mouse.LeftButton(false);
        state.SkipWithError("the marker was not picked");
        return;
    }
    RunLoopUntilFlushed();
    const int drawsBefore = view->CurveDrawCount();
    DragSteps(state, mouse, at, [&] { return !timer->Enabled(); });
    mouse.LeftButton(false);
    RunLoopUntil([&] { return main->PickedBand == -1; });
    state.counters["frames"] = double(link.frames);
    state.counters["curve_redraws"] = benchmark::Counter(
        double(view->CurveDrawCount() - drawsBefore), benchmark::Counter::kAvgIterations);
    main->ComLink = nullptr;
    main.reset();
}

void BM_BandDragStepShown(benchmark::State& state) {
    DragStepShown(state, 0, "fftDrawInA", 7, "tmMouseEqCurve");
}
BENCHMARK(BM_BandDragStepShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_LowCutDragStepShown(benchmark::State& state) {
    DragStepShown(state, 0, "fftDrawInA", kSectionLowCut, "tmHpLpCurve");
}
BENCHMARK(BM_LowCutDragStepShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same steps over a window of the toolkit's plain widgets that repaints what a band drag
// repaints, with solid fills (DragFloor.h): the toolkit's and the window system's share of a
// step, nothing of the program's own.
void BM_ToolkitAloneDragStepShown(benchmark::State& state) {
    App();
    dragfloor::TDragFloorWindow window;
    window.show();
    WaitUntilExposed(&window);
    TXInput mouse;
    if (!mouse.Connected()) {
        state.SkipWithError("no X server with XTest");
        return;
    }
    const QPoint at = window.View()->mapToGlobal(QPoint(500, 150));
    mouse.MoveTo(at.x(), at.y());
    mouse.LeftButton(true);
    RunLoopUntilFlushed();
    DragSteps(state, mouse, at, [&] { return !window.CurveTimerOf().isActive(); });
    mouse.LeftButton(false);
    RunLoopUntilFlushed();
}
BENCHMARK(BM_ToolkitAloneDragStepShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Every curve of the window changed at once, as a preset recall changes them: every band of the
// nine EQ channels given a new gain in its table, each channel's curve recomputed from its table,
// the three gain views following, and the event loop painting with all twelve views on the
// screen. The program shows one page at a time, so for this each view's group box, the view in
// it as on its page, is moved onto a window of its own, the twelve one under the other.
void BM_AllViewsChangedShown(benchmark::State& state) {
    CountingLink link;
    auto main = ShowMainWindow(link, 0);
    std::vector<LMyFFTDraw*> views;
    for (const auto& plot : main->Plots)
        if (auto* v = plot ? dynamic_cast<LMyFFTDraw*>(plot->View()) : nullptr) views.push_back(v);
    TForm host(nullptr);
    host.SetColor(main->Color());
    int top = 0, width = 0;
    struct TPlace {
        TWinControl* box;
        TWinControl* parent;
        TRect bounds;
    };
    std::vector<TPlace> places;
    for (LMyFFTDraw* v : views) {
        TWinControl* box = v->Parent();
        places.push_back({box, box->Parent(), box->BoundsRect()});
        box->SetParent(&host);
        box->SetBounds(0, top, box->Width(), box->Height());
        box->SetVisible(true);
        top += box->Height() + 2;
        width = std::max(width, box->Width());
    }
    host.SetBounds(0, 0, width, top);
    host.Show();
    WaitUntilExposed(WidgetOf(&host));
    RunLoopUntilFlushed();
    for (LMyFFTDraw* v : views)
        if (!v->Showing()) {
            state.SkipWithError("a view is not on the screen");
            return;
        }
    int variant = 0;
    for (auto _ : state) {
        variant ^= 1;
        {
            LSuppressSend quiet(main->SendSuppression);
            for (int tag = 0; tag < 9; ++tag) {
                const std::string sfx = TfmMain::ChannelSuffix(tag);
                auto* table = main->FindComponent<TMyPEQGain>("peqPeq" + sfx);
                auto* view = main->FindComponent<LMyFFTDraw>("fftDraw" + sfx);
                if (!table || !view) continue;
                for (int band = 0; band < table->ChannelNumber(); ++band)
                    table->SetGainValue(band, float((band % 2) == variant ? 3 : -3));
                main->CalcPeqCurve(view);
                view->UpdateCurvePage();
            }
        }
        main->RefreshGainViews();
        RunLoopUntilFlushed();
    }
    state.counters["views_shown"] = double(views.size());
    // Back on their pages, so that the window takes them down with itself.
    for (const TPlace& p : places) {
        p.box->SetParent(p.parent);
        p.box->SetBoundsRect(p.bounds);
    }
    main->ComLink = nullptr;
    main.reset();
}
BENCHMARK(BM_AllViewsChangedShown)->Unit(benchmark::kMicrosecond);

// The toolkit's share of "all twelve views": twelve boxes of a curve view's group box size one
// under the other, each with a picture of a view's size in it, every picture changed at each
// step (two made beforehand, taken in turn) and the loop run until the X server has the new
// pixels. Nothing of the program's own runs.
class TPictureBox : public QWidget {
  public:
    TPictureBox(QWidget* parent, const QImage* pictures) : QWidget(parent), pictures_(pictures) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Flip() {
        shown_ ^= 1;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, pictures_[shown_]); }

  private:
    const QImage* pictures_;
    int shown_ = 0;
};

void BM_ToolkitAloneAllViewsShown(benchmark::State& state) {
    App();
    constexpr int kBoxWidth = 1112, kBoxHeight = 260, kViewWidth = 1030, kViewHeight = 231;
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i] = QImage(kViewWidth, kViewHeight, QImage::Format_RGB32);
        pictures[i].fill(i ? QColor(20, 20, 20) : QColor(0, 0, 0));
        QPainter p(&pictures[i]);
        p.setPen(QPen(Qt::green, 2));
        for (int x = 0; x + 8 < kViewWidth; x += 8) p.drawLine(x, 100 + i * 9, x + 8, 109 - i * 9);
    }
    QWidget host;
    std::vector<TPictureBox*> views;
    for (int i = 0; i < 12; ++i) {
        auto* box = new QWidget(&host);
        box->setGeometry(0, i * (kBoxHeight + 2), kBoxWidth, kBoxHeight);
        auto* view = new TPictureBox(box, pictures);
        view->setGeometry(18, 22, kViewWidth, kViewHeight);
        views.push_back(view);
    }
    host.resize(kBoxWidth, 12 * (kBoxHeight + 2));
    host.show();
    WaitUntilExposed(&host);
    RunLoopUntilFlushed();
    for (auto _ : state) {
        for (TPictureBox* view : views) view->Flip();
        RunLoopUntilFlushed();
    }
}
BENCHMARK(BM_ToolkitAloneAllViewsShown)->Unit(benchmark::kMicrosecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Xvfb)
