/*
 * Confirms or cancels quitting. OK records the confirmation with the host and closes the main
 * window, while the other button records a refusal; both close this dialog first.
 */
#include "ui/dialogs/Fexit.h"

#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmExit* fmExit = nullptr;

TfmExit::TfmExit(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmExit::FormShow);
    RegisterHandler("btnOKClick", &TfmExit::btnOKClick);
    RegisterHandler("btnExitClick", &TfmExit::btnExitClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fexit.form");
    lbExit = FindComponent<TLabel>("lbExit");
    btnOK = FindComponent<TRzBmpButton>("btnOK");
    btnCancel = FindComponent<TRzBmpButton>("btnCancel");
}

TfmExit::~TfmExit() {
    if (fmExit == this) fmExit = nullptr;
}

void TfmExit::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_EXIT"));
    lbExit->SetCaption(h.GetLanguageText("SID_EXIT_QUIT"));
    btnOK->SetCaption(h.GetLanguageText("SID_EXIT_OK"));
    btnCancel->SetCaption(h.GetLanguageText("SID_EXIT_CANCEL"));
}

void TfmExit::btnOKClick(TObject*) {
    IDialogHost& h = DialogHost();
    Close();
    // The flag is set before the main window is asked to close, so that close already finds the
    // quit confirmed.
    h.SetQuitConfirmed(1);
    h.CloseMainWindow();
}

void TfmExit::btnExitClick(TObject*) {
    Close();
    DialogHost().SetQuitConfirmed(0);
}
