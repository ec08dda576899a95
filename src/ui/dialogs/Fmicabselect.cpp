/*
 * Confirms a microphone panel choice. The caller sets Selection and CurrentPanel before showing
 * the dialog, FormShow picks the message from them, and OK passes Selection to the host's
 * SelectMicPanel before closing.
 */
#include "ui/dialogs/Fmicabselect.h"

#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmMicABSelect* fmMicABSelect = nullptr;

TfmMicABSelect::TfmMicABSelect(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmMicABSelect::FormShow);
    RegisterHandler("btnOKClick", &TfmMicABSelect::btnOKClick);
    RegisterHandler("bnCancelClick", &TfmMicABSelect::bnCancelClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fmicabselect.form");
    lbMessage = FindComponent<TLabel>("lbMessage");
    btnOK = FindComponent<TRzBmpButton>("btnOK");
    bnCancel = FindComponent<TRzBmpButton>("bnCancel");
}

TfmMicABSelect::~TfmMicABSelect() {
    if (fmMicABSelect == this) fmMicABSelect = nullptr;
}

// With Selection 2, a CurrentPanel of 0 gives the A-to-B text and any other value gives B-to-A; a
// Selection outside 0 to 2 leaves lbMessage as it was.
void TfmMicABSelect::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_INFO_TITLE"));
    btnOK->SetCaption(h.GetLanguageText("SID_EXIT_OK"));
    bnCancel->SetCaption(h.GetLanguageText("SID_EXIT_CANCEL"));
    // A+B takes the settings of the microphone on show; a selection of its own has one text.
    if (Selection == 0 || Selection == 1)
        lbMessage->SetCaption(h.GetLanguageText("SID_COPY_A_ADD_B_TO_AB"));
    else if (Selection == 2)
        lbMessage->SetCaption(
            h.GetLanguageText(CurrentPanel != 0 ? "SID_COPY_B_TO_A" : "SID_COPY_A_TO_B"));
}

void TfmMicABSelect::btnOKClick(TObject*) {
    DialogHost().SelectMicPanel(Selection, true);
    Close();
}

// Cancel sends nothing to the host, so the panel choice is dropped.
void TfmMicABSelect::bnCancelClick(TObject*) { Close(); }
