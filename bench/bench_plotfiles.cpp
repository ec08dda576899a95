// The plot's data files: a four-channel file of 100000 points per channel should write and
// read back within a second either way, so saving a long recording never stalls the editor.
// A file of the most points a plot's buffers take, a day's log of sixteen channels sampled each
// second, and a text file of nothing but line ends as long as a data file may be, should each be
// read within a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPropText.h"
#include "platform/core/Files.h"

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

void BM_CompactIntervalOfTheMostPoints(benchmark::State& state) {
    std::vector<TiFileChannel> channels(1);
    for (int64_t i = 0; i < kMaxFilePoints; ++i) channels[0].push_back({double(i), double(i % 7)});
    const TiCompactIntervalBytes file = BuildCompactIntervalFile(channels);
    for (auto _ : state) benchmark::DoNotOptimize(ParseCompactIntervalFile(file.Bytes));
}
BENCHMARK(BM_CompactIntervalOfTheMostPoints)->Unit(benchmark::kMillisecond);

// The file read a piece at a time, as the plot reads it.
void ReadDataFile(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    const std::string path = "bench_plotfiles.tmp";
    WriteAllBytes(path, bytes);
    for (auto _ : state) {
        TByteInput in(path, kMaxDataFileBytes);
        benchmark::DoNotOptimize(ParseTextDataFile(in));
    }
    std::remove(path.c_str());
}

void BM_TextDataDayLogOfSixteenChannels(benchmark::State& state) {
    std::string text = "(X)";
    for (int c = 0; c < 16; ++c) text += "\tc" + std::to_string(c) + "(Y)";
    text += "\r\n";
    for (int i = 0; i < 86400; ++i) {
        std::string row = FloatToStr(46000 + i / 86400.0);
        for (int c = 0; c < 16; ++c) row += "\t" + FloatToStr(std::sin(i * 1e-3 + c) * 1000 / 3);
        text += row + "\r\n";
    }
    ReadDataFile(state, {text.begin(), text.end()});
}
BENCHMARK(BM_TextDataDayLogOfSixteenChannels)->Unit(benchmark::kMillisecond);

void BM_TextDataOfLineEndsOnly(benchmark::State& state) {
    std::vector<uint8_t> bytes = {'(', 'X', ')', '\t', 'a', '(', 'Y', ')'};
    bytes.resize(kMaxDataFileBytes, '\n');
    ReadDataFile(state, bytes);
}
BENCHMARK(BM_TextDataOfLineEndsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
