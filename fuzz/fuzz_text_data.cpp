// Text data files of either layout: what reads whole writes out as a table and reads back to
// the same points.
#include <cstdint>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TiDataFileContents file = ParseTextDataFile({data, size});
    if (!file.Error.empty()) return 0;
    const std::vector<std::string> titles(file.Channels.size(), "t");
    const char sep = size > 0 && data[0] % 2 ? ',' : '\t';
    const TiDataFileContents again =
        ParseTextDataFile(BuildTextDataFile(titles, file.Channels, sep));
    FuzzCheck(again.Error.empty() && again.Channels == file.Channels, "text data points");
    return 0;
}
