// Translation files: a file that reads whole writes out and reads back to the same pairs.
#include <cstdint>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotTranslation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TiTranslationFileContents file = ParseTranslationFile({data, size});
    if (!file.Error.empty()) return 0;
    const TiTranslationFileContents again = ParseTranslationFile(BuildTranslationFile(file.Pairs));
    FuzzCheck(again.Error.empty() && again.Pairs == file.Pairs, "translation pairs");
    return 0;
}
