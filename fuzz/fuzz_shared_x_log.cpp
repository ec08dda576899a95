// Rows of a shared-X text log under a fixed header: what reads whole writes out as a table and
// reads back to the same points, and the log's own rows of them with values that are no finite
// number read back too.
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
    // The log's own rows of the same points with values that are no finite number: row r holds
    // point r of the channels before the first without one, all at the first one's X.
    const std::vector<TiFileChannel> words = WithValuesNoFiniteNumber(file.Channels, data, size);
    std::string log = SharedXLogHeader({"a", "b", "c"}, '\t') + "\r\n";
    std::vector<TiFileChannel> logged(3);
    for (size_t r = 0; r < words[0].size(); ++r) {
        std::vector<TiFilePoint> row;
        for (size_t c = 0; c < 3 && r < words[c].size(); ++c) {
            row.push_back(words[c][r]);
            row.back().X = row[0].X;
            logged[c].push_back(row.back());
        }
        log += SharedXLogRow(row[0].X, row, '\t', 3) + "\r\n";
    }
    const TiDataFileContents loggedAgain =
        ParseTextDataFile({reinterpret_cast<const uint8_t*>(log.data()), log.size()});
    FuzzCheck(loggedAgain.Error.empty() && loggedAgain.Channels == logged,
              "shared-X log rows with values that are no finite number");
    return 0;
}
