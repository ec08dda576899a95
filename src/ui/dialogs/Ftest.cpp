#include "ui/dialogs/Ftest.h"

#include "link/Lcmd.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmTest* fmTest = nullptr;

namespace {

// The sine wave's work mode; the others are the radio buttons' Tags.
constexpr int kSineWave = 3;

}  // namespace

TfmTest::TfmTest(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmTest::FormShow);
    RegisterHandler("rbAnalogInClick", &TfmTest::rbAnalogInClick);
    RegisterHandler("cbSineFreqSelect", &TfmTest::cbSineFreqSelect);
    RegisterHandler("bnExitClick", &TfmTest::bnExitClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Ftest.form");
    rbAnalogIn = FindComponent<TRadioButton>("rbAnalogIn");
    rbPinkNoise = FindComponent<TRadioButton>("rbPinkNoise");
    rbWhiteNoise = FindComponent<TRadioButton>("rbWhiteNoise");
    rbSineWave = FindComponent<TRadioButton>("rbSineWave");
    cbSineFreq = FindComponent<TComboBox>("cbSineFreq");
    bnExit = FindComponent<TButton>("bnExit");
}

TfmTest::~TfmTest() {
    if (fmTest == this) fmTest = nullptr;
}

void TfmTest::FormShow(TObject*) {}

void TfmTest::SendWorkMode(int mode) {
    IDialogHost& h = DialogHost();
    h.SendCmd(CM_MCS_WORK_MODE(h.GetDeviceAddress(), mode, cbSineFreq->ItemIndex()), 1, kPackFrame);
}

void TfmTest::rbAnalogInClick(TObject* Sender) {
    if (auto* b = dynamic_cast<TComponent*>(Sender)) SendWorkMode(b->Tag());
}

void TfmTest::cbSineFreqSelect(TObject*) {
    // Checking the sine wave runs its click as well when it was not checked: the unit then
    // hears the same command twice, which it takes as once.
    rbSineWave->SetChecked(true);
    SendWorkMode(kSineWave);
}

void TfmTest::bnExitClick(TObject*) { Close(); }
