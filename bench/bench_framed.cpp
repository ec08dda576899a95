// The paint path of a live front panel: one bitmap button among the main window's 176 repainted
// (a drag step changes one control), and a full repaint of a window with all 176 at once, each
// over a transparent frame: each shows its parent's surface under its keyed, stretched bitmap.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchApplication.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/RzRegister.h"
#include "platform/ui/Forms.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

struct Panel {
    std::unique_ptr<TForm> form;
    std::vector<TRzBmpButton*> buttons;
};

Panel MakePanel(int count) {
    App();
    RegisterFramedControls();
    Panel p;
    p.form = std::make_unique<TForm>();
    p.form->SetBounds(0, 0, 1024, 700);
    p.form->SetColor(clBlack);
    auto* frame = new TRzGroupBox(p.form.get());
    frame->SetParent(p.form.get());
    frame->SetGroupStyle(gsCustom);
    frame->SetTransparent(true);
    frame->SetBounds(0, 0, 1024, 700);
    TBitmap up(40, 20);
    up.Canvas()->Brush()->SetColor(clTeal);
    up.Canvas()->FillRect(Rect(0, 0, 40, 20));
    up.Canvas()->Brush()->SetColor(clGreen);
    up.Canvas()->FillRect(Rect(2, 2, 38, 18));
    up.Canvas()->ReleasePainter();
    for (int i = 0; i < count; ++i) {
        auto* b = new TRzBmpButton(p.form.get());
        b->SetParent(frame);
        b->SetButtonSize(bszStretchToButton);
        b->SetShowFocus(false);
        b->Bitmaps()->SetUp(up);
        b->SetBounds((i % 16) * 62 + 4, (i / 16) * 30 + 4, 58, 26);
        b->SetCaption("EQ");
        p.buttons.push_back(b);
    }
    p.form->Show();
    QApplication::processEvents();
    return p;
}

void BM_RepaintOneBitmapButton(benchmark::State& state) {
    Panel p = MakePanel(int(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        p.buttons[i]->Repaint();
        i = (i + 37) % p.buttons.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintOneBitmapButton)->Arg(176)->Unit(benchmark::kMicrosecond);

void BM_RepaintBitmapButtons(benchmark::State& state) {
    Panel p = MakePanel(int(state.range(0)));
    for (auto _ : state) {
        QImage shot = p.form->ClientWidget()->grab().toImage();
        benchmark::DoNotOptimize(shot);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RepaintBitmapButtons)->Arg(176)->Unit(benchmark::kMillisecond);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
