// Building a window from its description: the main window holds about 1,200 components, so a
// description of that size is read, created and laid out here, as start-up does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "BenchApplication.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"

namespace {

QApplication& App() { return BenchApp<QApplication>(); }

// groups x (a panel holding a label, an edit and a button, plus a picture-less image).
std::string Description(int groups) {
    std::string t = "object fmBench: TForm\n  ClientWidth = 1109\n  ClientHeight = 666\n";
    for (int g = 0; g < groups; ++g) {
        std::string n = std::to_string(g);
        t += "  object rzg" + n + ": TPanel\n    Left = " + std::to_string(g % 20 * 50) +
             "\n    Top = " + std::to_string(g / 20 * 40) +
             "\n    Width = 48\n    Height = 38\n    Visible = False\n"
             "    Font.Color = clWhite\n    Font.Style = [fsBold]\n    ParentFont = False\n";
        t += "    object lb" + n +
             ": TLabel\n      Left = 2\n      Top = 2\n      Caption = '&Gain " + n +
             "'\n    end\n";
        t += "    object cvd" + n +
             ": TEdit\n      Left = 2\n      Top = 16\n      Text = '0.0dB'\n"
             "      ReadOnly = True\n    end\n";
        t += "    object rzb" + n + ": TButton\n      Left = 30\n      Top = 2\n      Tag = " + n +
             "\n      Caption = 'M'\n    end\n";
        t += "    object rzs" + n + ": TImage\n      Left = 0\n      Top = 0\n    end\n";
        t += "  end\n";
    }
    return t + "end\n";
}

void BM_LoadMainWindowSizedDescription(benchmark::State& state) {
    App();
    std::string text = Description(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TForm form;
        form.ReadDescriptionText(text, "bench.form");
        benchmark::DoNotOptimize(form.FindComponent("rzb100"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_LoadMainWindowSizedDescription)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_FindComponentAmongMany(benchmark::State& state) {
    App();
    TForm form;
    form.ReadDescriptionText(Description(240), "bench.form");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(form.FindComponent("RZB" + std::to_string(i++ % 240)));
    }
}
BENCHMARK(BM_FindComponentAmongMany);

}  // namespace

RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)
