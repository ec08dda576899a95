// The handlers of the main window's microphone and music inputs, output scene and gain views, as
// the window description binds them. They do nothing yet: the editors that fill them in come with
// their own changes.

#include "ui/main/Fmain.h"

void TfmMain::vrbMicAClick(TObject*) {}
void TfmMain::rzbFbtLevel0InAClick(TObject*) {}
void TfmMain::rzsExciterSetupInAClick(TObject*) {}
void TfmMain::rzbGateInAClick(TObject*) {}
void TfmMain::isGainInAChange(TObject*) {}
void TfmMain::rzbInvInAClick(TObject*) {}
void TfmMain::rzbIn0Click(TObject*) {}
void TfmMain::rzsBBESetupClick(TObject*) {}
void TfmMain::isDvdGainChange(TObject*) {}
void TfmMain::rzsKeyShiftSubInCClick(TObject*) {}
void TfmMain::vrbHiModeAutoClick(TObject*) {}
void TfmMain::vrbHiModeManualClick(TObject*) {}
void TfmMain::rzbBackupIn0Click(TObject*) {}
void TfmMain::vrbFftGainMicAClick(TObject*) {}
void TfmMain::vrbFftGainEchoClick(TObject*) {}
