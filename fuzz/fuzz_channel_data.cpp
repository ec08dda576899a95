// A channel's data files: what reads whole writes out and reads back to the same points.
#include <cstdint>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TiDataFileContents file = ParseChannelDataFile({data, size});
    if (!file.Error.empty()) return 0;
    const TiDataFileContents again =
        ParseChannelDataFile(BuildChannelDataFile(file.Channels[0], ','));
    FuzzCheck(again.Error.empty() && again.Channels == file.Channels, "channel data points");
    return 0;
}
