/*
 * Keeps a list box of traffic lines that grows only while the window is visible; the Clear button
 * empties it.
 */
#include "ui/dialogs/Fhiddata.h"

#include "platform/ui/StdCtrls.h"

TfmHidData* fmHidData = nullptr;

TfmHidData::~TfmHidData() {
    if (fmHidData == this) fmHidData = nullptr;
}

TfmHidData::TfmHidData(TComponent* owner) : TForm(owner) {
    RegisterHandler("bnClearClick", &TfmHidData::bnClearClick);
    LoadDescription(":/forms/Fhiddata.form");
    hbHidData = FindComponent<TListBox>("hbHidData");
    bnClear = FindComponent<TButton>("bnClear");
}

void TfmHidData::AddLine(const std::string& line) {
    if (!Visible()) return;
    // Selecting the new index scrolls the list to it.
    const int index = hbHidData->Items()->Add(line);
    hbHidData->SetItemIndex(index);
}

void TfmHidData::bnClearClick(TObject*) { hbHidData->Clear(); }
