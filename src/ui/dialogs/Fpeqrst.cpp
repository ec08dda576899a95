/*
 * Confirmation dialog for resetting one channel's EQ. FormShow takes its captions from the dialog
 * host. OK hides the window, has the host reset the channel set through SetChannel, then closes;
 * Cancel (btnExitClick) only closes.
 */
#include "ui/dialogs/Fpeqrst.h"

#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmPeqRst* fmPeqRst = nullptr;

TfmPeqRst::TfmPeqRst(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmPeqRst::FormShow);
    RegisterHandler("btnOKClick", &TfmPeqRst::btnOKClick);
    RegisterHandler("btnExitClick", &TfmPeqRst::btnExitClick);
    // Registered before LoadDescription, as the handler names above are, so that the description
    // can refer to them.
    RegisterDialogControls();
    LoadDescription(":/forms/Fpeqrst.form");
    lbReset = FindComponent<TLabel>("lbReset");
    btnOK = FindComponent<TRzBmpButton>("btnOK");
    btnCancel = FindComponent<TRzBmpButton>("btnCancel");
}

TfmPeqRst::~TfmPeqRst() {
    if (fmPeqRst == this) fmPeqRst = nullptr;
}

void TfmPeqRst::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_PEQRST"));
    lbReset->SetCaption(h.GetLanguageText("SID_PEQRST_RESET"));
    btnOK->SetCaption(h.GetLanguageText("SID_PEQRST_OK"));
    btnCancel->SetCaption(h.GetLanguageText("SID_PEQRST_CANCEL"));
}

void TfmPeqRst::btnOKClick(TObject*) {
    // Out of the way at once: the reset sends every band and redraws the curves behind it.
    Hide();
    // Channel is whatever SetChannel last set, 0 if it was never called.
    DialogHost().ResetPeqChannel(Channel);
    Close();
}

void TfmPeqRst::btnExitClick(TObject*) { Close(); }
