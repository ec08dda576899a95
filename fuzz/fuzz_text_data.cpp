// Text data files of either layout: what reads whole writes out as a table and reads back to
// the same points, as do the same points with values that are no finite number.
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
    const std::vector<TiFileChannel> words = WithValuesNoFiniteNumber(file.Channels, data, size);
    const TiDataFileContents wordsAgain = ParseTextDataFile(BuildTextDataFile(titles, words, sep));
    FuzzCheck(wordsAgain.Error.empty() && wordsAgain.Channels == words,
              "text data points with values that are no finite number");
    return 0;
}
