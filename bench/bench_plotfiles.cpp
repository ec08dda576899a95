// The plot's data files: a four-channel file of 100000 points per channel should write and
// read back within a second either way, so saving a long recording never stalls the editor.
#include <benchmark/benchmark.h>

#include <vector>

#include "controls/instrument/iPlotDataFiles.h"

namespace {

std::vector<TiFileChannel> Recording(int points) {
    std::vector<TiFileChannel> channels(4);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < points; ++i) channels[c].push_back({i * 0.5, c + i * 0.25});
    return channels;
}

void BM_TextDataWriteAndRead(benchmark::State& state) {
    const auto channels = Recording(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = BuildTextDataFile({"a", "b", "c", "d"}, channels, '\t');
        benchmark::DoNotOptimize(ParseTextDataFile(bytes));
    }
}
BENCHMARK(BM_TextDataWriteAndRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CompactIntervalWriteAndRead(benchmark::State& state) {
    const auto channels = Recording(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TiCompactIntervalBytes file = BuildCompactIntervalFile(channels);
        benchmark::DoNotOptimize(ParseCompactIntervalFile(file.Bytes));
    }
}
BENCHMARK(BM_CompactIntervalWriteAndRead)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
