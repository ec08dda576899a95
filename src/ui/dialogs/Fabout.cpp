/*
 * The About box is built from its form description and writes the fixed product name each time it
 * opens; the version label keeps what the description gives it, and OK closes the box.
 */
#include "ui/dialogs/Fabout.h"

#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmAbout* fmAbout = nullptr;

TfmAbout::TfmAbout(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmAbout::FormShow);
    RegisterHandler("btnOKClick", &TfmAbout::btnOKClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fabout.form");
    ProductName = FindComponent<TLabel>("ProductName");
    Version = FindComponent<TLabel>("Version");
    btnOK = FindComponent<TRzBmpButton>("btnOK");
}

// Clears the global only while it still names this window.
TfmAbout::~TfmAbout() {
    if (fmAbout == this) fmAbout = nullptr;
}

void TfmAbout::FormShow(TObject*) {
    // The product's name is the same in every language.
    ProductName->SetCaption("Product Name :              RV350 Zovozor Uzuvara Redaza");
}

void TfmAbout::btnOKClick(TObject*) { Close(); }
