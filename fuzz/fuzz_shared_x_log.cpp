// Rows of a shared-X text log under a fixed header: what reads whole writes out as a table and
// reads back to the same points.
#include <cstdint>
#include <string>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = SharedXLogHeader({"a", "b", "c"}, '\t') + "\r\n";
    text.append(reinterpret_cast<const char*>(data), size);
    const TiDataFileContents file =
        ParseTextDataFile({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!file.Error.empty()) return 0;
    FuzzCheck(file.Channels.size() == 3, "shared-X channel count");
    const TiDataFileContents again =
        ParseTextDataFile(BuildTextDataFile({"a", "b", "c"}, file.Channels, '\t'));
    FuzzCheck(again.Error.empty() && again.Channels == file.Channels, "shared-X log points");
    return 0;
}
