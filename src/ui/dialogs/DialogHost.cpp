/*
 * Routes the dialogs' requests to the main window: DialogHost hands out either a host a test
 * installed or a single TMainDialogHost made on first use, and every TMainDialogHost method
 * forwards to fmMain. Each call first checks that fmMain exists, and the ones that write the model
 * also need its UnitControl; otherwise they do nothing or answer a neutral value (address 0, sends
 * not suppressed, empty text).
 */
#include "ui/dialogs/DialogHost.h"

#include "controls/framed/RzRegister.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "controls/instrument/iRegister.h"
#include "model/Lunitcontrol.h"
#include "ui/main/Fmain.h"

namespace {

// Not owned: DialogHost dereferences it until SetDialogHost(nullptr) puts the main window's host
// back.
IDialogHost* testHost = nullptr;

}  // namespace

// Each dialog's constructor calls this before loading its description, so the framed, gdiplus and
// instrument control classes the description names can be created.
void RegisterDialogControls() {
    RegisterFramedControls();
    RegisterGdiplusControls();
    RegisterInstrumentControls();
}

IDialogHost& DialogHost() {
    static TMainDialogHost mainHost;
    return testHost ? *testHost : mainHost;
}

void SetDialogHost(IDialogHost* host) { testHost = host; }

uint8_t TMainDialogHost::GetDeviceAddress() { return fmMain ? fmMain->GetDeviceAddress() : 0; }

bool TMainDialogHost::IsSendSuppressed() { return fmMain && fmMain->IsSendSuppressed(); }

void TMainDialogHost::SendCmd(const LCmd& cmd, int force, int framed) {
    if (fmMain) fmMain->SendCmd(cmd, force, framed);
}

std::string TMainDialogHost::GetLanguageText(const std::string& key) {
    return fmMain ? fmMain->GetLanguageText(key) : std::string();
}

// Narrows the steps to the model's types (gain to int8_t, frequency to uint16_t) and turns high
// into a bool, so any nonzero high selects the high band.
void TMainDialogHost::SetExciterXover(int ch, int gainStep, int freqStep, int high) {
    if (fmMain && fmMain->UnitControl)
        fmMain->UnitControl->StoreExciterXover(ch, static_cast<int8_t>(gainStep),
                                               static_cast<uint16_t>(freqStep), high != 0);
}

void TMainDialogHost::SetBbeXover(int gainStep, int freqStep, int high) {
    if (fmMain && fmMain->UnitControl)
        fmMain->UnitControl->StoreBbeXover(static_cast<int8_t>(gainStep),
                                           static_cast<uint16_t>(freqStep), high != 0);
}

void TMainDialogHost::SetMicExciter(int ch, int on) {
    if (fmMain && fmMain->UnitControl)
        fmMain->UnitControl->SetMicExciter(ch, static_cast<uint16_t>(on));
}

void TMainDialogHost::SetBbeMode(int mode) {
    if (fmMain && fmMain->UnitControl) fmMain->UnitControl->SetBbeMode(static_cast<uint16_t>(mode));
}

void TMainDialogHost::ResetPeqChannel(int ch) {
    if (fmMain) fmMain->ResetPeqChannel(ch);
}

void TMainDialogHost::SelectMicPanel(int selection, bool copy) {
    if (fmMain) fmMain->SelectMicPanel(selection, copy);
}

void TMainDialogHost::SetQuitConfirmed(uint8_t quit) {
    if (fmMain) fmMain->SetExitConfirmed(quit != 0);
}

void TMainDialogHost::CloseMainWindow() {
    if (fmMain) fmMain->Close();
}

void TMainDialogHost::StartFactoryDefault() {
    if (fmMain) fmMain->StartFactoryDefault();
}

void TMainDialogHost::ShowModal(TForm* form) {
    if (fmMain && fmMain->ShowModalForm)
        fmMain->ShowModalForm(form);
    else
        form->ShowModal();
}

// UnitControl is checked even though the main window's SetCompParam is called, so nothing is
// stored or sent before the model exists.
void TMainDialogHost::SetCompParam(int output, int field, int value) {
    if (fmMain && fmMain->UnitControl) fmMain->SetCompParam(output, field, value);
}
