// The handlers of the main window's page buttons, preset buttons and menu commands, as the window
// description binds them. They do nothing yet: the editors that fill them in come with their own
// changes.

#include "controls/framed/RzBmpBtn.h"
#include "ui/main/Fmain.h"

void TfmMain::bStoreClick(TObject*) {}
void TfmMain::bRecallClick(TObject*) {}
void TfmMain::rzbMenuInAClick(TObject*) {}
void TfmMain::FactoryDefaultClick(TObject*) {}
void TfmMain::ExitClick(TObject*) {}
// The Link menu's item does what the link button does, through the button's own click.
void TfmMain::ConnectClick(TObject*) {
    if (rzbMenuLink) rzbMenuLink->Click();
}
void TfmMain::ConnectHelpClick(TObject*) {}
void TfmMain::LockSetupClick(TObject*) {}
void TfmMain::MemorizeClick(TObject*) {}
void TfmMain::WorkingStatusHelpClick(TObject*) {}
void TfmMain::Effect1Click(TObject*) {}
void TfmMain::ChineseSimplifiedClick(TObject*) {}
void TfmMain::InfraredCodeClick(TObject*) {}
void TfmMain::Rs232CodeClick(TObject*) {}
void TfmMain::BlockClick(TObject*) {}
void TfmMain::MemoShowClick(TObject*) {}
void TfmMain::HidDataClick(TObject*) {}
void TfmMain::RvbClick(TObject*) {}
void TfmMain::Allpass1Click(TObject*) {}
void TfmMain::ToneClick(TObject*) {}
void TfmMain::EchoEbEq1Click(TObject*) {}
void TfmMain::AboutClick(TObject*) {}
