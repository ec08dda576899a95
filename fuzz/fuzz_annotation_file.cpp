// Annotation files: what passes the checks applies, and the annotations written from it load
// into a fresh plot and write out the same bytes.
#include <cstdint>
#include <exception>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotComponent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiXYPlot plot;
    try {
        plot.LoadAnnotationsFromBytes({data, size}, "fuzz");
    } catch (const std::exception&) {
        return 0;
    }
    const std::vector<uint8_t> written = plot.AnnotationBytes();
    TiXYPlot again;
    again.LoadAnnotationsFromBytes(written, "again");
    FuzzCheck(again.AnnotationBytes() == written, "annotations");
    return 0;
}
