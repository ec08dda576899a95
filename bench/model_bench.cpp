// Speed of the parameter model's bulk work: loading a preset (221 commands built, framed and
// queued), packing one, and writing and reading a unit file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "link/Lcmd.h"
#include "model/Lfiles.h"
#include "model/Lunitcontrol.h"

namespace {

// Frames every command and queues it, as the main window's send routine does.
class QueueHost : public IUnitHost {
  public:
    std::vector<std::vector<uint8_t>> Queue;
    uint8_t GetDeviceAddress() override { return 1; }
    bool IsSendSuppressed() override { return false; }
    void SendCmd(const LCmd& cmd, int, int framed) override { Queue.push_back(cmd.Pack(framed)); }
};

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("rv350-bench-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

void BM_UnpackPreset(benchmark::State& state) {
    QueueHost host;
    LUnitControl m(&host);
    const std::vector<uint8_t> packed = m.PackPreset();
    const std::vector<uint8_t> preset(packed.begin() + kPresetMagicSize, packed.end());
    host.Queue.reserve(256);
    for (auto _ : state) {
        host.Queue.clear();
        m.UnpackPreset(preset);
        benchmark::DoNotOptimize(host.Queue.data());
    }
    state.counters["commands"] = static_cast<double>(host.Queue.size());
}
BENCHMARK(BM_UnpackPreset);

void BM_PackPreset(benchmark::State& state) {
    LUnitControl m;
    m.SetPeqBand(0, 3, {100, 61, 30, 1}, true);
    for (auto _ : state) benchmark::DoNotOptimize(m.PackPreset());
}
BENCHMARK(BM_PackPreset);

LUnitControl FullUnit() {
    LUnitControl m;
    for (int k = 0; k < 16; ++k) {
        m.SlotStatus[k] = 1;
        m.SlotImages[k + 1].fill(static_cast<uint8_t>(k));
        m.SlotImages[k + 1][1] = 0xFF;
    }
    return m;
}

void BM_BuildUnitFile(benchmark::State& state) {
    const LUnitControl m = FullUnit();
    for (auto _ : state) benchmark::DoNotOptimize(m.BuildUnitFile());
}
BENCHMARK(BM_BuildUnitFile);

// Includes the temporary file, fsync and rename that make the save safe.
void BM_WriteUnitFile(benchmark::State& state) {
    const LUnitControl m = FullUnit();
    const std::string path = TempPath("write.unt");
    for (auto _ : state) benchmark::DoNotOptimize(m.SaveUnitFile(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteUnitFile)->Unit(benchmark::kMicrosecond);

void BM_ReadUnitFile(benchmark::State& state) {
    const std::string path = TempPath("read.unt");
    FullUnit().SaveUnitFile(path);
    for (auto _ : state) benchmark::DoNotOptimize(ReadUnitFile(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadUnitFile)->Unit(benchmark::kMicrosecond);

}  // namespace
