/*
 * Holds a memo and a button that clears all its lines; nothing else in this file fills or reads
 * the memo.
 */
#include "ui/dialogs/Fmemo.h"

#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmMemo* fmMemo = nullptr;

TfmMemo::TfmMemo(TComponent* owner) : TForm(owner) {
    RegisterHandler("bnClearMemoClick", &TfmMemo::bnClearMemoClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fmemo.form");
    Memo = FindComponent<TMemo>("Memo");
    bnClearMemo = FindComponent<TButton>("bnClearMemo");
}

TfmMemo::~TfmMemo() {
    if (fmMemo == this) fmMemo = nullptr;
}

void TfmMemo::bnClearMemoClick(TObject*) { Memo->Lines()->Clear(); }
