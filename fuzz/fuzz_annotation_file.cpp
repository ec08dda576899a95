// Annotation files: what passes the checks applies, and the annotations written from it load
// into a fresh plot and write out the same bytes.
#include <cstdint>

#include "PlotFuzz.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iXYPlotChannel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QApplication>("fuzz_plot_files");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzLoadWriteLoad<TiXYPlot>(
        data, size, [](TiXYPlot& p, auto bytes) { p.LoadAnnotationsFromBytes(bytes, "fuzz"); },
        [](TiXYPlot& p) { return p.AnnotationBytes(); }, "annotations");
    return 0;
}
