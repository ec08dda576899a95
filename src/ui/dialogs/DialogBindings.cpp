#include "ui/dialogs/DialogBindings.h"

#include <string>
#include <utility>

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/dialogs/Fdocument.h"
#include "ui/dialogs/Fechofbeq.h"
#include "ui/dialogs/Fexciter.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Ffactory.h"
#include "ui/dialogs/Fhiddata.h"
#include "ui/dialogs/Fmicabselect.h"
#include "ui/dialogs/Frvb.h"
#include "ui/dialogs/Ftest.h"
#include "ui/main/Fmain.h"

namespace {

// The windows the main window opens by name; read when asked, so a window created later or
// gone already is seen as it is then.
TForm* WindowNamed(const std::string& name) {
    const std::pair<const char*, TForm*> windows[] = {
        {"fmAbout", fmAbout},
        {"fmEchoFbEq", fmEchoFbEq},
        {"fmRvb", fmRvb},
        {"fmTest", fmTest},
        {"fmIrCode", fmIrCode},
        {"fmIrCodeEnglish", fmIrCodeEnglish},
        {"fmWorkingStatus", fmWorkingStatus},
        {"fmWorkingStatusEnglish", fmWorkingStatusEnglish},
        {"fmRs232Code", fmRs232Code},
        {"fmRs232CodeEnglish", fmRs232CodeEnglish},
    };
    for (const auto& [n, w] : windows)
        if (name == n) return w;
    return nullptr;
}

void ShowModal(TForm* form) {
    if (form && fmMain && fmMain->ShowModalForm) fmMain->ShowModalForm(form);
}

// The exciter dialog shows the model's record of the microphone; its sliders stay silent while
// they are filled.
void ShowExciter(int channel, const std::array<uint16_t, 5>& exciter) {
    TfmExciter* d = fmExciter;
    if (!d) return;
    d->SetChannel(channel != 0 ? 1 : 0);
    d->SetLoading(1);
    d->isExciterLowFreq->SetPosition(exciter[1]);
    d->isExciterLowGain->SetPosition(exciter[0]);
    d->isExciterHighFreq->SetPosition(exciter[3]);
    d->isExciterHighGain->SetPosition(exciter[2]);
    const bool on = exciter[4] == 1;
    d->bnBypass->SetCaption(
        DialogHost().GetLanguageText(on ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
    d->bnBypass->SetDown(on);
    d->SetLoading(0);
    ShowModal(d);
}

// The BBE dialog shows what the last refresh from the model put into it; its handlers stay
// silent while it is filled, and a mode outside 0..2 leaves every mode button as it was.
void RefreshBbe(const std::array<uint16_t, 5>& bbe) {
    TfmBbe* d = fmBbe;
    if (!d) return;
    d->SetLoading(1);
    d->isBbeLowGain->SetPosition(bbe[0]);
    d->isBbeLowFreq->SetPosition(bbe[1]);
    d->isBbeHighGain->SetPosition(bbe[2]);
    d->isBbeHighFreq->SetPosition(bbe[3]);
    TRzBmpButton* const modes[3] = {d->rzbMode0, d->rzbMode1, d->rzbMode2};
    if (bbe[4] < 3) modes[bbe[4]]->SetDown(true);
    d->SetLoading(0);
}

}  // namespace

void BindDialogWindows() {
    if (!fmMain) return;
    fmMain->ShowDocumentWindow = [](const std::string& name) {
        // The traffic window stays open beside the main window while frames come and go.
        if (name == "fmHidData") {
            if (fmHidData) fmHidData->Show();
            return;
        }
        ShowModal(WindowNamed(name));
    };
    // The Exit item waits for the answer; when a close request already asks, without waiting,
    // that question is brought to the front instead.
    fmMain->ShowExitDialogModal = [] {
        if (!fmExit) return;
        if (fmExit->Visible()) {
            fmExit->SetFocus();
            return;
        }
        ShowModal(fmExit);
    };
    fmMain->ShowExciterDialog = ShowExciter;
    fmMain->ShowBbeDialog = [] { ShowModal(fmBbe); };
    fmMain->RefreshBbeDialog = RefreshBbe;
    fmMain->ShowFactoryDialog = [] { ShowModal(fmFactory); };
    fmMain->ShowMicABSelect = [](int currentPanel, int selection) {
        if (!fmMicABSelect) return;
        fmMicABSelect->SetCurrentPanel(currentPanel);
        fmMicABSelect->SetSelection(selection);
        ShowModal(fmMicABSelect);
    };
}
