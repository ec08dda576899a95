/*
 * Confirms a reset of the unit to factory settings. The captions come from the language table on
 * each show; OK asks the host to start the reset and then closes, and Cancel only closes.
 */
#include "ui/dialogs/Ffactory.h"

#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmFactory* fmFactory = nullptr;

TfmFactory::TfmFactory(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmFactory::FormShow);
    RegisterHandler("btnOKClick", &TfmFactory::btnOKClick);
    RegisterHandler("bnCancelClick", &TfmFactory::bnCancelClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Ffactory.form");
    lbMessage = FindComponent<TLabel>("lbMessage");
    btnOK = FindComponent<TRzBmpButton>("btnOK");
    bnCancel = FindComponent<TRzBmpButton>("bnCancel");
}

TfmFactory::~TfmFactory() {
    if (fmFactory == this) fmFactory = nullptr;
}

void TfmFactory::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_INFO_TITLE"));
    lbMessage->SetCaption(h.GetLanguageText("SID_FACTORY_DEFAULT"));
    // The buttons reuse the exit dialog's OK and Cancel texts rather than keys of their own.
    btnOK->SetCaption(h.GetLanguageText("SID_EXIT_OK"));
    bnCancel->SetCaption(h.GetLanguageText("SID_EXIT_CANCEL"));
}

void TfmFactory::btnOKClick(TObject*) {
    DialogHost().StartFactoryDefault();
    Close();
}

void TfmFactory::bnCancelClick(TObject*) { Close(); }
