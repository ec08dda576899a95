// The two controls that carry the main window: a track bar moved through 100 positions (each
// step repaints its two thumb areas over the parent's surface), and the texts of the main
// window's 106 value readouts written as a full refresh writes them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchApplication.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

std::vector<uint8_t> Thumb() {
    TBitmap b(29, 16);
    b.Canvas()->Brush()->SetColor(0xFF00FF);
    b.Canvas()->FillRect(Rect(0, 0, 29, 16));
    b.Canvas()->Brush()->SetColor(0x303030);
    b.Canvas()->FillRect(Rect(1, 1, 28, 15));
    b.Canvas()->ReleasePainter();
    return b.SaveToBytes();
}

// Counts its paints, so the figure is known to include them.
class TCountingTrackBar : public TAdvTrackBar {
  public:
    using TAdvTrackBar::TAdvTrackBar;
    int paints = 0;

  protected:
    void Paint() override {
        ++paints;
        TAdvTrackBar::Paint();
    }
};

void BM_TrackBarStep(benchmark::State& state) {
    App();
    RegisterGdiplusControls();
    auto form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 200, 200);
    form->SetColor(0x402010);
    auto* bar = new TCountingTrackBar(form.get());
    bar->BeginLoading();
    bar->SetParent(form.get());
    bar->SetOrientation(trVertical);
    bar->SetBounds(20, 10, 27, 122);
    bar->SetMax(100);
    bar->Slider()->SetSize(3);
    bar->Slider()->SetBorderColor(clMedGray);
    bar->TickMark()->SetStyle(tsNone);
    bar->Thumb()->Picture()->ReadData(Thumb());
    bar->Loaded();
    form->Show();
    QApplication::processEvents();
    bar->paints = 0;
    int steps = 0;
    for (auto _ : state) {
        for (int p = 0; p < 100; ++p) {
            bar->SetPosition((steps & 1) ? 99 - p : p);
            // The step's repaint, as the event loop runs it after a mouse move.
            QApplication::processEvents();
        }
        ++steps;
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["paints_per_step"] = double(bar->paints) / (double(state.iterations()) * 100);
    state.counters["us_per_step"] =
        benchmark::Counter(double(state.iterations()) * 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrackBarStep)->Unit(benchmark::kMillisecond);

void BM_ReadoutTexts(benchmark::State& state) {
    App();
    RegisterGdiplusControls();
    auto form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 1118, 712);
    form->SetColor(0x202020);
    std::vector<TCurvyEdit*> edits;
    for (int i = 0; i < 106; ++i) {
        auto* e = new TCurvyEdit(form.get());
        e->BeginLoading();
        e->SetParent(form.get());
        e->SetBounds((i % 16) * 66 + 8, (i / 16) * 40 + 8, 58, 24);
        e->SetRounding(6);
        e->SetColor(0xFFFFDF);
        e->SetAlignment(taCenter);
        e->SetReadOnly(true);
        e->Loaded();
        edits.push_back(e);
    }
    form->Show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->SetText(std::to_string(round) + "." + std::to_string(i % 10) + "dB");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReadoutTexts)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
