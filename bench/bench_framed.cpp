// A full repaint of a window with the main window's 176 bitmap buttons over a transparent frame:
// each paints its parent's surface under itself and its keyed, stretched bitmap.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/RzRegister.h"
#include "platform/ui/Forms.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_framed";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

void BM_RepaintBitmapButtons(benchmark::State& state) {
    App();
    RegisterFramedControls();
    auto form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 1024, 700);
    form->SetColor(clBlack);
    auto* frame = new TRzGroupBox(form.get());
    frame->SetParent(form.get());
    frame->SetGroupStyle(gsCustom);
    frame->SetTransparent(true);
    frame->SetBounds(0, 0, 1024, 700);
    TBitmap up(40, 20);
    up.Canvas()->Brush()->SetColor(clTeal);
    up.Canvas()->FillRect(Rect(0, 0, 40, 20));
    up.Canvas()->Brush()->SetColor(clGreen);
    up.Canvas()->FillRect(Rect(2, 2, 38, 18));
    up.Canvas()->ReleasePainter();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* b = new TRzBmpButton(form.get());
        b->SetParent(frame);
        b->SetButtonSize(bszStretchToButton);
        b->SetShowFocus(false);
        b->Bitmaps()->SetUp(up);
        b->SetBounds((i % 16) * 62 + 4, (i / 16) * 30 + 4, 58, 26);
        b->SetCaption("EQ");
    }
    form->Show();
    for (auto _ : state) {
        QImage shot = form->ClientWidget()->grab().toImage();
        benchmark::DoNotOptimize(shot);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RepaintBitmapButtons)->Arg(176)->Unit(benchmark::kMillisecond);

}  // namespace
