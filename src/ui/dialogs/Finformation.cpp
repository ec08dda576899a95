/*
 * Shows a message box whose text the caller puts into lbMessage; FormShow sets only the caption
 * and the OK text, and OK closes.
 */
#include "ui/dialogs/Finformation.h"

#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"

TfmInformation* fmInformation = nullptr;

TfmInformation::~TfmInformation() {
    if (fmInformation == this) fmInformation = nullptr;
}

TfmInformation::TfmInformation(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmInformation::FormShow);
    RegisterHandler("btnOKClick", &TfmInformation::btnOKClick);
    LoadDescription(":/forms/Finformation.form");
    lbMessage = FindComponent<TLabel>("lbMessage");
    btnOK = FindComponent<TButton>("btnOK");
}

void TfmInformation::FormShow(TObject*) {
    // Without a main window the captions stay as the description gives them.
    if (!fmMain) return;
    SetCaption(fmMain->GetLanguageText("SID_INFO_TITLE"));
    btnOK->SetCaption(fmMain->GetLanguageText("SID_EXIT_OK"));
}

void TfmInformation::btnOKClick(TObject*) { Close(); }
