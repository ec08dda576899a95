/*
 * Unlocks a locked unit in three steps. OK or Return submits the password, then tmCheck polls
 * every 100 ms for the verdict that the main window passes in through OnPassResult, and then tmCmd
 * starts the parameter upload and closes. The constructor installs the two main-window hooks and
 * the destructor removes them. A wrong password leaves the window open for another try, while a
 * timeout or Cancel closes the link.
 */
#include "ui/dialogs/Flockpassword.h"

#include "link/Lcmd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Flocksetup.h"
#include "ui/main/Fmain.h"

TfmLockPassWord* fmLockPassWord = nullptr;

namespace {

// The Return key's virtual key code.
constexpr uint16_t kVkReturn = 13;
// The value PassResult holds while no verdict has arrived; the unit's verdicts are 0 and 1.
constexpr uint8_t kWaiting = 255;
// At 100 ms a tick, the wait gives up on the 31st tick, about 3.1 seconds after the submit.
constexpr int kCheckTicks = 30;
constexpr uint32_t kOperationLock = 0;

}  // namespace

TfmLockPassWord::TfmLockPassWord(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmLockPassWord::FormShow);
    RegisterHandler("edNameKeyDown", &TfmLockPassWord::edNameKeyDown);
    RegisterHandler("RzBmpButton1Click", &TfmLockPassWord::RzBmpButton1Click);
    RegisterHandler("bnCancelClick", &TfmLockPassWord::bnCancelClick);
    LoadDescription(":/forms/Flockpassword.form");
    edName = FindComponent<TEdit>("edName");
    btnOK = FindComponent<TButton>("btnOK");
    bnCancel = FindComponent<TButton>("bnCancel");
    lblLockPassword = FindComponent<TLabel>("lblLockPassword");
    for (TTimer* t : {&tmCheck, &tmCmd}) {
        t->SetEnabled(false);
        t->SetInterval(100);
    }
    tmCheck.SetOnTimer([this](void* s) { tmCheckTimer(s); });
    tmCmd.SetOnTimer([this](void* s) { tmCmdTimer(s); });
    if (fmMain) {
        fmMain->OnPassResult = [this](uint8_t verdict) { SetPassResult(verdict); };
        fmMain->ShowLockPrompt = [this] {
            // A prompt already on screen is not shown a second time.
            if (fmMain->ShowModalForm && !Visible()) fmMain->ShowModalForm(this);
        };
    }
}

void TfmLockPassWord::FormShow(TObject*) {
    if (fmMain) {
        SetCaption(fmMain->GetLanguageText("SID_UNLOCK_TITLE"));
        lblLockPassword->SetCaption(fmMain->GetLanguageText("SID_UNLOCK_PASSWORD"));
        btnOK->SetCaption(fmMain->GetLanguageText("SID_EXIT_OK"));
        bnCancel->SetCaption(fmMain->GetLanguageText("SID_EXIT_CANCEL"));
    }
    // The placeholder is selected so that the first key typed replaces it.
    edName->SetText("****");
    if (edName->CanFocus()) edName->SetFocus();
    edName->SelectAll();
}

void TfmLockPassWord::edNameKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == kVkReturn) RzBmpButton1Click(btnOK);
}

void TfmLockPassWord::RzBmpButton1Click(TObject*) {
    if (!fmMain || !LockPasswordAccepted(edName->Text())) return;
    fmMain->SendCmd(CM_MCS_PASS_SUBMIT(fmMain->GetDeviceAddress(), kOperationLock,
                                       LockPasswordText(edName->Text())),
                    1);
    // The count and the waiting state are reset before the timer starts, so a verdict left from an
    // earlier submit is not taken for this one.
    CheckCount = 0;
    PassResult = kWaiting;
    tmCheck.SetEnabled(true);
}

void TfmLockPassWord::tmCheckTimer(void*) {
    ++CheckCount;
    // Each tick stops the timer and only the waiting case starts it again, so any verdict ends the
    // polling.
    tmCheck.SetEnabled(false);
    switch (PassResult) {
        case 1:
            tmCmd.SetEnabled(true);
            break;
        case kWaiting:
            if (CheckCount > kCheckTicks) {
                ShowMessage("Check Time Out!");
                bnCancelClick(bnCancel);
            } else {
                tmCheck.SetEnabled(true);
            }
            break;
        case 0:
            DialogProvider().MessageBox("Password Error!!", "Information",
                                        MB_OK | MB_ICONINFORMATION);
            edName->SetText("****");
            if (edName->CanFocus()) edName->SetFocus();
            edName->SelectAll();
            break;
        default:
            break;
    }
}

void TfmLockPassWord::tmCmdTimer(void*) {
    tmCmd.SetEnabled(false);
    if (fmMain) fmMain->StartParameterUpload(0);
    Close();
}

void TfmLockPassWord::bnCancelClick(TObject*) {
    tmCheck.SetEnabled(false);
    if (fmMain) fmMain->CloseLink();
    Close();
}

TfmLockPassWord::~TfmLockPassWord() {
    if (fmLockPassWord == this) fmLockPassWord = nullptr;
    // The main window outlives no dialog it can still call.
    if (fmMain) {
        fmMain->OnPassResult = nullptr;
        fmMain->ShowLockPrompt = nullptr;
    }
}
