// Compact Interval files: the reader ends on every input within the file's length (run with
// -timeout), and what it reads and the writer accepts reads back to the same points.
#include <cmath>
#include <cstdint>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TiDataFileContents file = ParseCompactIntervalFile({data, size});
    if (!file.Error.empty()) return 0;
    const TiCompactIntervalBytes bytes = BuildCompactIntervalFile(file.Channels);
    if (!bytes.Error.empty()) return 0;
    const TiDataFileContents again = ParseCompactIntervalFile(bytes.Bytes);
    FuzzCheck(again.Error.empty() && again.Channels.size() == file.Channels.size(),
              "compact interval channels");
    for (size_t c = 0; c < file.Channels.size(); ++c) {
        FuzzCheck(again.Channels[c].size() == file.Channels[c].size(), "compact interval count");
        for (size_t i = 0; i < file.Channels[c].size(); ++i) {
            const TiFilePoint& a = file.Channels[c][i];
            const TiFilePoint& b = again.Channels[c][i];
            // Later X come from the first two as singles, so they may differ in the last bits.
            FuzzCheck(a.Y == b.Y, "compact interval Y");
            FuzzCheck(std::fabs(a.X - b.X) <= 1e-5 * std::fmax(1.0, std::fabs(a.X)),
                      "compact interval X");
        }
    }
    return 0;
}
