/*
 * Registers six instrument control classes through their class descriptions. The static flag makes
 * every call after the first return at once.
 */
#include "controls/instrument/iRegister.h"

#include "controls/instrument/iCheckBox.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iOPCManager.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iRadioGroup.h"

void RegisterInstrumentControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TiLedRectangle::StaticClassInfo());
    RegisterClass(TiXYPlot::StaticClassInfo());
    RegisterClass(TiPlot::StaticClassInfo());
    RegisterClass(TiOPCManager::StaticClassInfo());
    RegisterClass(TiCheckBox::StaticClassInfo());
    RegisterClass(TiRadioGroup::StaticClassInfo());
}
