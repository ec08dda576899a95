/*
 * The transfer progress window. Its caption comes from the main window's language text; Finish
 * removes the window when a transfer ends.
 */
#include "ui/dialogs/Fprocess.h"

#include "controls/gdiplus/AdvProgressBar.h"
#include "platform/ui/ComCtrls.h"
#include "ui/main/Fmain.h"

TfmProcess* fmProcess = nullptr;

TfmProcess::~TfmProcess() {
    if (fmProcess == this) fmProcess = nullptr;
}

TfmProcess::TfmProcess(TComponent* owner) : TForm(owner) {
    RegisterGdiplusControls();
    RegisterHandler("FormShow", &TfmProcess::FormShow);
    LoadDescription(":/forms/Fprocess.form");
    ProgressBar = FindComponent<TAdvProgressBar>("ProgressBar");
    StatusBar = FindComponent<TStatusBar>("StatusBar");
}

void TfmProcess::FormShow(TObject*) {
    if (fmMain) SetCaption(fmMain->GetLanguageText("SID_PROCESS"));
}

void TfmProcess::Finish() {
    // Nothing happens on a hidden window, so a second call or a call after hiding has no effect.
    if (!Visible()) return;
    Close();
    Hide();
}
