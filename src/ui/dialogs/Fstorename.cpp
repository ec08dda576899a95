/*
 * The preset name dialog's behaviour: it puts language texts on its captions, enables and focuses
 * the name edit only in store mode, and on OK fits the name to seven code-page bytes. It then
 * closes itself and the list that opened it and asks the main window to store or recall.
 * BindPresetDialogs routes names the main window learns to the rows of both preset lists.
 */
#include "ui/dialogs/Fstorename.h"

#include "platform/core/CodePage.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fpresetlists.h"
#include "ui/main/Fmain.h"

TfmStoreName* fmStoreName = nullptr;

namespace {

constexpr size_t kNameBytes = 7;
constexpr uint16_t kVkReturn = 13;

}  // namespace

void BindPresetDialogs() {
    if (!fmMain) return;
    // Preset n (1..16) is row n in the recall list but row n - 1 in the store list, whose rows
    // count slots from 0.
    fmMain->OnPresetRowName = [](int preset, const std::string& name) {
        if (fmRecallPreset) fmRecallPreset->SetRowName(preset, name);
        if (fmStorePreset) fmStorePreset->SetRowName(preset - 1, name);
    };
}

TfmStoreName::TfmStoreName(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmStoreName::FormShow);
    RegisterHandler("FormActivate", &TfmStoreName::FormActivate);
    RegisterHandler("edNameKeyDown", &TfmStoreName::edNameKeyDown);
    RegisterHandler("btnOKClick", &TfmStoreName::btnOKClick);
    RegisterHandler("bnCancelClick", &TfmStoreName::bnCancelClick);
    LoadDescription(":/forms/Fstorename.form");
    edName = FindComponent<TEdit>("edName");
    lTitle = FindComponent<TLabel>("lTitle");
    lblPresetName = FindComponent<TLabel>("lblPresetName");
    btnOK = FindComponent<TButton>("btnOK");
    bnCancel = FindComponent<TButton>("bnCancel");
}

void TfmStoreName::SetNameText(const std::string& name) {
    std::string shown = name;
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\r')) shown.pop_back();
    edName->SetText(AnsiToUtf8(shown));
}

void TfmStoreName::FormShow(TObject*) {
    if (!fmMain) return;
    SetCaption(fmMain->GetLanguageText("SID_PST_NAME"));
    lblPresetName->SetCaption(fmMain->GetLanguageText("SID_PST_NAME"));
    btnOK->SetCaption(fmMain->GetLanguageText("SID_EXIT_OK"));
    bnCancel->SetCaption(fmMain->GetLanguageText("SID_EXIT_CANCEL"));
}

void TfmStoreName::FormActivate(TObject*) {
    edName->SetEnabled(StoreMode != 0);
    // The toolkit may report the activation after the dialog has already closed again.
    if (StoreMode == 0 || !edName->CanFocus()) return;
    edName->SetFocus();
    edName->SelectAll();
}

void TfmStoreName::edNameKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == kVkReturn) btnOKClick(btnOK);
}

void TfmStoreName::btnOKClick(TObject*) {
    // Cut in the code page without splitting a double-byte character, then pad to seven.
    std::string name = CutAnsi(Utf8ToAnsi(edName->Text()), kNameBytes);
    // Pads a short name with spaces, so "Hi" becomes "Hi" plus five blanks; a longer one was
    // already cut to seven bytes.
    name.resize(kNameBytes, ' ');
    edName->SetText(AnsiToUtf8(name));
    if (!fmMain) return;
    // Sets the link check limit to 15 seconds just before the store or recall command goes out.
    fmMain->SetLinkCheckLimit(15);
    TfmPresetList* list = StoreMode ? static_cast<TfmPresetList*>(fmStorePreset)
                                    : static_cast<TfmPresetList*>(fmRecallPreset);
    // The list is hidden only while connected, but it is closed either way.
    if (list && fmMain->IsConnected()) list->Hide();
    Close();
    if (list) list->Close();
    // The rows take the new name once the unit has acknowledged the store, not before.
    if (StoreMode)
        fmMain->StorePreset(PresetIndex, name);
    else
        fmMain->RecallPreset(PresetIndex);
}

void TfmStoreName::bnCancelClick(TObject*) { Close(); }

TfmStoreName::~TfmStoreName() {
    // Clears the global only when it still points at this dialog, so another instance stays
    // reachable.
    if (fmStoreName == this) fmStoreName = nullptr;
}
