/*
 * Shared code of the recall and store preset lists. The constructor fills the rows with
 * placeholder names: the recall list has 17 rows, the factory row 0 and user presets 1..16, and
 * the store list has 16. FormShow copies the main window's 16 stored names into the user rows.
 * Picking a row fills the store-name dialog with that row's name, index and mode, then shows it.
 */
#include "ui/dialogs/Fpresetlists.h"

#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fpresetrows.h"
#include "ui/dialogs/Fstorename.h"
#include "ui/main/Fmain.h"

TfmRecallPreset* fmRecallPreset = nullptr;
TfmStorePreset* fmStorePreset = nullptr;

namespace {

// Fixed name of the recall list's factory row; SetRowName never replaces it.
constexpr const char* kFactoryName = "KTV1   ";
constexpr const char* kDefaultName = "Default";

}  // namespace

TfmPresetList::TfmPresetList(TComponent* owner, const char* form, bool recall)
    : TForm(owner), recall_(recall) {
    RegisterHandler("FormShow", &TfmPresetList::FormShow);
    RegisterHandler("vledPresetNameSelectCell", &TfmPresetList::vledPresetNameSelectCell);
    RegisterHandler("bnCancelClick", &TfmPresetList::bnCancelClick);
    LoadDescription(form);
    vledPresetName = FindComponent<TValueListEditor>("vledPresetName");
    lPresetSelect = FindComponent<TLabel>("lPresetSelect");
    bnCancel = FindComponent<TButton>("bnCancel");
    // Rows hold names_[0..16] for recall and names_[0..15] for store.
    const int rows = recall ? 17 : 16;
    vledPresetName->Strings()->BeginUpdate();
    for (int r = 0; r < rows; ++r) {
        names_[static_cast<size_t>(r)] = (recall && r == 0) ? kFactoryName : kDefaultName;
        vledPresetName->Strings()->Add(
            PresetRowText(PresetNumberText(PresetOfRow(r)), names_[static_cast<size_t>(r)]));
    }
    vledPresetName->Strings()->EndUpdate();
}

void TfmPresetList::RebuildRow(int row) {
    const std::string text =
        PresetRowText(PresetNumberText(PresetOfRow(row)), names_[static_cast<size_t>(row)]);
    // A row the editor does not yet hold is left unchanged.
    if (row < vledPresetName->Strings()->Count()) vledPresetName->Strings()->Put(row, text);
}

void TfmPresetList::SetRowName(int row, const std::string& name) {
    const int rows = recall_ ? 17 : 16;
    // The factory row keeps its name: the unit reports names of user presets only.
    if (row < (recall_ ? 1 : 0) || row >= rows) return;
    names_[static_cast<size_t>(row)] = name;
    RebuildRow(row);
}

std::string TfmPresetList::RowName(int row) const {
    if (row < 0 || row >= static_cast<int>(names_.size())) return {};
    return names_[static_cast<size_t>(row)];
}

void TfmPresetList::FormShow(TObject*) {
    if (!fmMain) return;
    // The names the last upload read; a store the unit acknowledged has updated them.
    vledPresetName->Strings()->BeginUpdate();
    for (int p = 1; p <= 16; ++p)
        SetRowName(recall_ ? p : p - 1, fmMain->PresetRowNames[static_cast<size_t>(p - 1)]);
    vledPresetName->Strings()->EndUpdate();
    SetCaption(fmMain->GetLanguageText(recall_ ? "SID_RECALL_PRESET" : "SID_SAVE_PRESET"));
    lPresetSelect->SetCaption(Caption());
    bnCancel->SetCaption(fmMain->GetLanguageText("SID_CANCEL"));
    TStrings* titles = vledPresetName->TitleCaptions();
    titles->BeginUpdate();
    titles->Clear();
    titles->Add(fmMain->GetLanguageText("SID_NUMBER"));
    titles->Add(fmMain->GetLanguageText("SID_NAME"));
    titles->EndUpdate();
}

void TfmPresetList::vledPresetNameSelectCell(TObject*, int, int ARow, bool&) {
    // ARow 1 is the first preset row, so k is the index into names_.
    const int k = ARow - 1;
    if (k < 0 || k >= (recall_ ? 17 : 16) || !fmStoreName) return;
    fmStoreName->SetNameText(names_[static_cast<size_t>(k)]);
    fmStoreName->SetPresetIndex(k);
    // Mode 0 for the recall list, 1 for the store list.
    fmStoreName->SetStoreMode(recall_ ? 0 : 1);
    fmStoreName->lTitle->SetCaption(PresetNumberText(PresetOfRow(k)) + " : ");
    fmStoreName->Show();
}

void TfmPresetList::bnCancelClick(TObject*) {
    if (vledPresetName->CanFocus()) vledPresetName->SetFocus();
    Close();
}

TfmRecallPreset::TfmRecallPreset(TComponent* owner)
    : TfmPresetList(owner, ":/forms/Frecallpreset.form", true) {}

TfmStorePreset::TfmStorePreset(TComponent* owner)
    : TfmPresetList(owner, ":/forms/Fstorepreset.form", false) {}

TfmRecallPreset::~TfmRecallPreset() {
    if (fmRecallPreset == this) fmRecallPreset = nullptr;
}

TfmStorePreset::~TfmStorePreset() {
    if (fmStorePreset == this) fmStorePreset = nullptr;
}
