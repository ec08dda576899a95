// A channel's data files: what reads whole writes out and reads back to the same points, as do
// the same points with values that are no finite number, and every row the channel writes, and
// every start of one a crash may leave, is known as its own when its log is appended to, with the
// separator it was written with.
#include <cstdint>
#include <string>
#include <string_view>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TiDataFileContents file = ParseChannelDataFile({data, size});
    if (!file.Error.empty()) return 0;
    const TiDataFileContents again =
        ParseChannelDataFile(BuildChannelDataFile(file.Channels[0], ','));
    FuzzCheck(again.Error.empty() && again.Channels == file.Channels, "channel data points");
    const std::vector<TiFileChannel> words = WithValuesNoFiniteNumber(file.Channels, data, size);
    const TiDataFileContents wordsAgain =
        ParseChannelDataFile(BuildChannelDataFile(words[0], '\t'));
    FuzzCheck(wordsAgain.Error.empty() && wordsAgain.Channels == words,
              "channel data points with values that are no finite number");
    // The first points are enough: each row's starts are looked at one by one.
    for (size_t i = 0; i < words[0].size() && i < 64; ++i)
        for (const char separator : {'\t', ','}) {
            const std::string row = ChannelDataLine(words[0][i], separator);
            FuzzCheck(row.size() <= kMaxChannelRowBytes &&
                          ChannelRowFit(row) == TChannelRowFit::Whole &&
                          ChannelFileSeparator(row) == separator,
                      "a written row reads as a channel row of its separator");
            for (size_t n = 1; n < row.size(); ++n)
                FuzzCheck(ChannelRowFit(std::string_view(row).substr(0, n)) != TChannelRowFit::None,
                          "a torn row reads as the start of a channel row");
        }
    return 0;
}
