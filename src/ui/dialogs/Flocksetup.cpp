/*
 * Sets a new lock password on the unit. The edit opens with the default password selected, and OK
 * or Return sends the upper-cased text. tmClose then closes the link and the window 100 ms later.
 * The two helpers at the top also serve the unlock dialog, so both dialogs check and send a
 * password the same way.
 */
#include "ui/dialogs/Flocksetup.h"

#include "link/Lcmd.h"
#include "platform/core/CodePage.h"
#include "platform/ui/EditAccess.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"

TfmLockSetup* fmLockSetup = nullptr;

namespace {

constexpr uint16_t kVkReturn = 13;
constexpr const char* kDefaultPassword = "0846";

}  // namespace

std::string LockPasswordText(const std::string& text) {
    std::string upper = text;
    // Only ASCII a to z change; digits and other bytes pass through, so "ab1" becomes "AB1".
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool LockPasswordAccepted(const std::string& text) {
    // Length is counted in bytes of the ANSI code page text, not in UTF-8 bytes, so a character
    // that takes two UTF-8 bytes may count as one; an empty edit gives 0 and is refused.
    const size_t n = Utf8ToAnsi(text).size();
    return n >= 1 && n <= kPasswordBytes;
}

TfmLockSetup::TfmLockSetup(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmLockSetup::FormShow);
    RegisterHandler("edNameKeyDown", &TfmLockSetup::edNameKeyDown);
    RegisterHandler("RzBmpButton1Click", &TfmLockSetup::RzBmpButton1Click);
    RegisterHandler("btnExitClick", &TfmLockSetup::btnExitClick);
    RegisterHandler("bnCancelClick", &TfmLockSetup::bnCancelClick);
    LoadDescription(":/forms/Flocksetup.form");
    edName = FindComponent<TEdit>("edName");
    // The four password characters sit in the middle of the edit; the standard edit's
    // description has no alignment of its own.
    EditSetAlignment(*edName, taCenter);
    btnOK = FindComponent<TButton>("btnOK");
    btnExit = FindComponent<TButton>("btnExit");
    lblLockPassword = FindComponent<TLabel>("lblLockPassword");
    tmClose.SetEnabled(false);
    tmClose.SetInterval(100);
    tmClose.SetOnTimer([this](void* s) { tmCloseTimer(s); });
}

void TfmLockSetup::FormShow(TObject*) {
    if (fmMain) {
        SetCaption(fmMain->GetLanguageText("SID_LOCK_TITLE"));
        lblLockPassword->SetCaption(fmMain->GetLanguageText("SID_LOCK_PASSWORD"));
        btnOK->SetCaption(fmMain->GetLanguageText("SID_EXIT_OK"));
        btnExit->SetCaption(fmMain->GetLanguageText("SID_EXIT_CANCEL"));
    }
    edName->SetText(kDefaultPassword);
    if (edName->CanFocus()) edName->SetFocus();
    edName->SelectAll();
}

void TfmLockSetup::edNameKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == kVkReturn) RzBmpButton1Click(btnOK);
}

void TfmLockSetup::RzBmpButton1Click(TObject*) {
    // An empty password would lock the unit with bytes nobody typed.
    if (!fmMain || !LockPasswordAccepted(edName->Text()) || tmClose.Enabled()) return;
    fmMain->SendCmd(CM_MCS_SET_LOCK(fmMain->GetDeviceAddress(), LockPasswordText(edName->Text())),
                    1);
    tmClose.SetEnabled(true);
}

void TfmLockSetup::tmCloseTimer(void*) {
    tmClose.SetEnabled(false);
    if (fmMain) fmMain->CloseLink();
    Close();
}

void TfmLockSetup::btnExitClick(TObject*) { Close(); }

void TfmLockSetup::bnCancelClick(TObject*) { Close(); }

TfmLockSetup::~TfmLockSetup() {
    if (fmLockSetup == this) fmLockSetup = nullptr;
}
