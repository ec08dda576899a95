// Speed of the command path: packing and parsing a PEQ frame, and the queue's coalescing while
// a dragged slider floods it.

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

#include "link/LSendQueue.h"
#include "link/Lcmd.h"

namespace {

void BM_PackPeqFrame(benchmark::State& state) {
    uint16_t gain = 0;
    for (auto _ : state) {
        CM_MCS_PEQ cmd(1, 0, 3, PeqBandRecord{gain++, 170, 50, 0});
        std::vector<uint8_t> frame = cmd.Pack(kPackFrame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_PackPeqFrame);

void BM_ParsePeqFrame(benchmark::State& state) {
    const std::vector<uint8_t> frame =
        CM_MCS_PEQ(1, 0, 3, PeqBandRecord{130, 170, 50, 0}).Pack(kPackFrame);
    for (auto _ : state) {
        LCmd reply(frame, true);
        benchmark::DoNotOptimize(reply.GetPayload().data());
    }
}
BENCHMARK(BM_ParsePeqFrame);

// 10,000 unforced PEQ frames for 20 bands, enqueued while a reply is awaited. Interleaved:
// the band changes with every frame, so nothing may be coalesced (10,000 stay queued). Dragged:
// each band is dragged through 500 values in turn, so 20 frames stay queued.
void EnqueueWhileBusy(benchmark::State& state, bool interleaved) {
    constexpr int kFrames = 10000;
    constexpr int kBands = 20;
    std::vector<std::vector<uint8_t>> frames;
    frames.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const int band = interleaved ? i % kBands : i / (kFrames / kBands);
        frames.push_back(CM_MCS_PEQ(1, 0, band, PeqBandRecord{static_cast<uint16_t>(i), 170, 50, 0})
                             .Pack(kPackFrame));
    }
    const std::vector<uint8_t> inFlight = CM_MCS_CMD(1, kCmdLevels).Pack(kPackFrame);
    std::recursive_mutex lock;
    size_t queued = 0;
    for (auto _ : state) {
        LSendQueue queue(lock, [](const std::vector<uint8_t>&) {});
        queue.Enqueue(inFlight, false);
        for (const auto& f : frames) queue.Enqueue(f, false);
        queued = queue.Size();
        benchmark::DoNotOptimize(queued);
    }
    state.counters["queued"] = static_cast<double>(queued);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_Enqueue10000PeqFramesInterleavedBands(benchmark::State& state) {
    EnqueueWhileBusy(state, true);
}
BENCHMARK(BM_Enqueue10000PeqFramesInterleavedBands)->Unit(benchmark::kMicrosecond);

void BM_Enqueue10000PeqFramesDraggedBands(benchmark::State& state) {
    EnqueueWhileBusy(state, false);
}
BENCHMARK(BM_Enqueue10000PeqFramesDraggedBands)->Unit(benchmark::kMicrosecond);

}  // namespace
