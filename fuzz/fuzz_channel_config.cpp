// Channel settings files: what passes the checks applies without an error, and the settings
// written from it load into a fresh channel and write out the same bytes.
#include <cstdint>
#include <exception>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iXYPlotChannel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiXYPlot plot;
    TiXYPlotChannel& first = *plot.GetChannel(0);
    try {
        first.LoadPropertiesFromBytes({data, size}, "fuzz");
    } catch (const std::exception&) {
        return 0;
    }
    const std::vector<uint8_t> written = first.PropertiesBytes();
    TiXYPlotChannel& second = *plot.GetChannel(plot.AddChannel());
    second.LoadPropertiesFromBytes(written, "again");
    FuzzCheck(second.PropertiesBytes() == written, "channel settings");
    return 0;
}
