/*
 * Drives the echo feedback filter window, with three frequency sliders and three slope lists told
 * apart by their Tag of 0 to 2. A change to either control of a section sends one command carrying
 * the section, its filter kind, the slider position and the list index. Each send therefore reads
 * the current value of the partner control by name. Only a frequency change rewrites that
 * section's readout.
 */
#include "ui/dialogs/Fechofbeq.h"

#include "controls/framed/RzCmboBx.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Lscales.h"
#include "platform/core/SafeFormat.h"
#include "ui/dialogs/DialogHost.h"

TfmEchoFbEq* fmEchoFbEq = nullptr;

namespace {

// The unit's filter kind of each section: the first is a low cut, the other two high cuts.
constexpr int kFilterKind[3] = {1, 0, 0};

// Tags outside 0 to 2 map to -1, and both handlers then send nothing; this also keeps the
// kFilterKind lookup in range.
int Band(int tag) { return tag >= 0 && tag < 3 ? tag : -1; }

}  // namespace

std::string EchoFbEqFreqText(int step) {
    // Example: a value of 1500 gives "1.50KHz", exactly 1000 gives "1.00KHz", and 250 gives "
    // 250.0Hz".
    const double v = FreqStepToValue(step);
    if (v >= 1000) return FormatSafe("%4.2fKHz", {v * 0.001});
    return FormatSafe(" %4.1fHz", {v});
}

TfmEchoFbEq::TfmEchoFbEq(TComponent* owner) : TForm(owner) {
    RegisterHandler("isEchoEqFreq1Change", &TfmEchoFbEq::isEchoEqFreq1Change);
    RegisterHandler("rzcEchoEqType1Change", &TfmEchoFbEq::rzcEchoEqType1Change);
    RegisterDialogControls();
    LoadDescription(":/forms/Fechofbeq.form");
}

TfmEchoFbEq::~TfmEchoFbEq() {
    if (fmEchoFbEq == this) fmEchoFbEq = nullptr;
}

void TfmEchoFbEq::isEchoEqFreq1Change(TObject* Sender) {
    auto* bar = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!bar || Band(bar->Tag()) < 0) return;
    const std::string n = std::to_string(bar->Tag() + 1);
    auto* type = FindComponent<TRzComboBox>("rzcEchoEqType" + n);
    auto* readout = FindComponent<TCurvyEdit>("cvdEchoEqFreq" + n);
    if (!type || !readout) return;
    readout->SetText(EchoFbEqFreqText(bar->Position()));
    IDialogHost& h = DialogHost();
    h.SendCmd(CM_MCS_ECHO_FB_EQ(h.GetDeviceAddress(), bar->Tag(), kFilterKind[bar->Tag()],
                                bar->Position(), type->ItemIndex()),
              0, kPackFrame);
}

void TfmEchoFbEq::rzcEchoEqType1Change(TObject* Sender) {
    auto* type = dynamic_cast<TRzComboBox*>(Sender);
    if (!type || Band(type->Tag()) < 0) return;
    auto* bar = FindComponent<TAdvTrackBar>("isEchoEqFreq" + std::to_string(type->Tag() + 1));
    if (!bar || Band(bar->Tag()) < 0) return;
    IDialogHost& h = DialogHost();
    h.SendCmd(CM_MCS_ECHO_FB_EQ(h.GetDeviceAddress(), type->Tag(), kFilterKind[bar->Tag()],
                                bar->Position(), type->ItemIndex()),
              0, kPackFrame);
}
