// Speed of the response-curve views at the main window's size (1030 x 231), on the real X11
// platform of an X server of its own: one band edit from the calculator to the pixels on the
// screen, and all twelve views repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BandEditSteps.h"
#include "BenchApplication.h"
#include "platform/ui/Forms.h"
#include "widgets/CurveViewsRegister.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/Plot.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

void SetUpView(LMyFFTDraw* v, int top) {
    v->SetAutoRedraw(false);
    v->SetBounds(0, top, 1030, 231);
    v->SetAxisColor(0x880000);
    v->SetGridColor(0x580000);
    v->SetXAutoScale(false);
    v->SetYAutoScale(false);
    v->SetYMax(18);
    v->SetYMin(-18);
    v->SetXMin(966);
    v->SetXMax(3840);
    v->SetShowXTitle(false);
    v->SetShowYTitle(false);
    v->SetShowPlotTitle(false);
    v->SetSampleRate(n96000);
    TFont f;
    f.SetColor(0x00BB00);
    v->SetAxisLabelFont(f);
    v->SetAutoRedraw(true);
}

struct Window {
    std::unique_ptr<TForm> form;
    std::vector<LMyFFTDraw*> views;
    std::vector<std::unique_ptr<Plot>> plots;

    explicit Window(int count) {
        App();
        RegisterCurveViews();
        form = std::make_unique<TForm>();
        form->SetBounds(0, 0, 1040, 240 * count + 20);
        for (int i = 0; i < count; ++i) {
            auto* v = new LMyFFTDraw(form.get());
            v->SetParent(form.get());
            SetUpView(v, i * 240);
            views.push_back(v);
            plots.push_back(std::make_unique<Plot>(v));
            BuildPeqCurve(*plots.back(), BenchChannel(20), 0);
            BuildHpLpCurve(*plots.back(), true, 8, 60);
            plots.back()->ShowSelectedBand(0, 7, 3, 2, true);
            plots.back()->DrawSumCurve(0);
            v->DrawTextA(335, 55, 60, 0xFF, "Times New Roman", "");
        }
        form->Show();
        App().processEvents();
        for (LMyFFTDraw* v : views) v->Repaint();
    }
};

// One step of a band's gain slider: the band's section, its marker, the selected band, the
// total, the page update, and the paint that puts it on the screen.
void BM_BandEditEndToEnd(benchmark::State& state) {
    Window w(1);
    Plot& plot = *w.plots[0];
    LMyFFTDraw* view = w.views[0];
    double gain = 0;
    for (auto _ : state) {
        BandGainStep(plot, gain);
        view->UpdateCurvePage();
        view->Repaint();
    }
}
BENCHMARK(BM_BandEditEndToEnd)->Unit(benchmark::kMicrosecond);

// The view's share alone: from the calculator's calls to the page on the screen.
void BM_ViewShareOfBandEdit(benchmark::State& state) {
    Window w(1);
    Plot& plot = *w.plots[0];
    LMyFFTDraw* view = w.views[0];
    for (auto _ : state) {
        plot.DrawSumCurve(0);
        view->UpdateCurvePage();
        view->Repaint();
    }
}
BENCHMARK(BM_ViewShareOfBandEdit)->Unit(benchmark::kMicrosecond);

// The parts of a band edit's view share: the curve layer, the plot page laid with its overlays,
// and the copy to the screen.
void BM_CurveLayer(benchmark::State& state) {
    Window w(1);
    // The total handed over again: the view takes it as a changed curve.
    for (auto _ : state) w.plots[0]->DrawSumCurve(0);
}
BENCHMARK(BM_CurveLayer)->Unit(benchmark::kMicrosecond);

void BM_PlotPageLaid(benchmark::State& state) {
    Window w(1);
    for (auto _ : state) {
        w.views[0]->SetCurveDisplay(true);
        w.views[0]->UpdateCurvePage();
    }
}
BENCHMARK(BM_PlotPageLaid)->Unit(benchmark::kMicrosecond);

void BM_PlotPageLaidWithoutFill(benchmark::State& state) {
    Window w(1);
    for (auto _ : state) {
        w.views[0]->SetCurveDisplay(false);
        w.views[0]->UpdateCurvePage();
    }
}
BENCHMARK(BM_PlotPageLaidWithoutFill)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) {
    Window w(1);
    for (auto _ : state) {
        w.views[0]->Invalidate();
        w.views[0]->Repaint();
    }
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

// A language change: every page of the twelve views drawn again and painted.
void BM_TwelveViewsRedrawn(benchmark::State& state) {
    Window w(12);
    for (auto _ : state) {
        for (LMyFFTDraw* v : w.views) v->Redraw();
        w.form->ClientWidget()->repaint();
    }
}
BENCHMARK(BM_TwelveViewsRedrawn)->Unit(benchmark::kMillisecond);

// The same when the views only have to be shown again (their pages kept).
void BM_TwelveViewsRepainted(benchmark::State& state) {
    Window w(12);
    for (auto _ : state) {
        for (LMyFFTDraw* v : w.views) v->Invalidate();
        w.form->ClientWidget()->repaint();
    }
}
BENCHMARK(BM_TwelveViewsRepainted)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Xvfb)
