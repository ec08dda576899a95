/*
 * The box that explains the BBE's automatic mode takes its title and OK text from the language
 * table when shown, while the caller writes lbMessage beforehand; OK closes it.
 */
#include "ui/dialogs/Fbbeinformation.h"

#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmBbeInformation* fmBbeInformation = nullptr;

TfmBbeInformation::TfmBbeInformation(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmBbeInformation::FormShow);
    RegisterHandler("btnOKClick", &TfmBbeInformation::btnOKClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fbbeinformation.form");
    lbMessage = FindComponent<TLabel>("lbMessage");
    btnOK = FindComponent<TButton>("btnOK");
}

// Clears the global only while it still points at this box.
TfmBbeInformation::~TfmBbeInformation() {
    if (fmBbeInformation == this) fmBbeInformation = nullptr;
}

void TfmBbeInformation::FormShow(TObject*) {
    SetCaption(DialogHost().GetLanguageText("SID_INFO_TITLE"));
    btnOK->SetCaption(DialogHost().GetLanguageText("SID_EXIT_OK"));
}

void TfmBbeInformation::btnOKClick(TObject*) { Close(); }
