#include "controls/instrument/iRegister.h"

#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotComponent.h"

void RegisterInstrumentControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TiLedRectangle::StaticClassInfo());
    RegisterClass(TiXYPlot::StaticClassInfo());
    RegisterClass(TiPlot::StaticClassInfo());
}
