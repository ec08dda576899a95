/*
 * Registers the framed control classes by name so window descriptions can create them.
 */
#include "controls/framed/RzRegister.h"

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzButton.h"
#include "controls/framed/RzFrameController.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/RzRegIniFile.h"
#include "controls/framed/RzRegisterEdits.h"
#include "controls/framed/RzShapeBtn.h"
#include "controls/framed/VrButtons.h"
#include "controls/framed/VrControls.h"
#include "platform/ui/TypInfo.h"

// A static flag makes every later call return at once. Standard classes, framed-control setup and
// the hand cursor come before any framed class. The edit controls are added last through their own
// guarded function.
void RegisterFramedControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterStandardClasses();
    InitFramedControls();
    InstallVrHandCursor();
    RegisterClass(TRzPanel::StaticClassInfo());
    RegisterClass(TRzGroupBox::StaticClassInfo());
    RegisterClass(TRzFrameController::StaticClassInfo());
    RegisterClass(TRzRegIniFile::StaticClassInfo());
    RegisterClass(TRzBmpButton::StaticClassInfo());
    RegisterClass(TRzButton::StaticClassInfo());
    RegisterClass(TRzControlButton::StaticClassInfo());
    RegisterClass(TVrPowerButton::StaticClassInfo());
    RegisterClass(TVrDemoButton::StaticClassInfo());
    RegisterClass(TRzShapeButton::StaticClassInfo());
    RegisterFramedEditControls();
}
