#pragma once
// Sets the unit's operation-lock password, then closes the link a tenth of a second later so
// that the next connection meets the locked unit.

#include <cstdint>
#include <string>

#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TButton;
class TEdit;
class TLabel;

class TfmLockSetup : public TForm {
  public:
    explicit TfmLockSetup(TComponent* owner = nullptr);
    ~TfmLockSetup() override;

    void FormShow(TObject* Sender);
    void edNameKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void RzBmpButton1Click(TObject* Sender);
    void btnExitClick(TObject* Sender);
    void bnCancelClick(TObject* Sender);
    void tmCloseTimer(void* Sender);

    TEdit* edName = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnExit = nullptr;
    TLabel* lblLockPassword = nullptr;
    TTimer tmClose;
};

extern TfmLockSetup* fmLockSetup;

// The password as the edit reads it: letters in upper case, whichever way they got in.
std::string LockPasswordText(const std::string& text);
// A password the lock dialogs take: one to four characters.
bool LockPasswordAccepted(const std::string& text);
