#include "widgets/WidgetsRegister.h"

#include "controls/framed/RzRegister.h"
#include "platform/ui/TypInfo.h"
#include "widgets/LProgressBar.h"
#include "widgets/MyPEQGain.h"
#include "widgets/MyPEQHpLp.h"

void RegisterWidgets() {
    static bool done = false;
    if (done) return;
    done = true;
    // The band tables are built of framed controls, which must be set up first.
    RegisterFramedControls();
    RegisterClass(LProgressBar::StaticClassInfo());
    RegisterClass(TMyPEQGain::StaticClassInfo());
    RegisterClass(TMyPEQHpLp::StaticClassInfo());
}
