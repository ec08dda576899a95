#pragma once
// Unlocks a unit whose operation lock is set: submits the password, waits for the unit's
// verdict and, once accepted, starts the parameter upload itself.

#include <cstdint>

#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TButton;
class TEdit;
class TLabel;

class TfmLockPassWord : public TForm {
  public:
    explicit TfmLockPassWord(TComponent* owner = nullptr);
    ~TfmLockPassWord() override;

    // The unit's verdict on the last password: 0 wrong, 1 accepted (255 while waiting).
    void SetPassResult(uint8_t verdict) { PassResult = verdict; }

    void FormShow(TObject* Sender);
    void edNameKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void RzBmpButton1Click(TObject* Sender);
    void bnCancelClick(TObject* Sender);
    void tmCheckTimer(void* Sender);
    void tmCmdTimer(void* Sender);

    uint8_t PassResult = 0;
    int8_t CheckCount = 0;

    TEdit* edName = nullptr;
    TButton* btnOK = nullptr;
    TButton* bnCancel = nullptr;
    TLabel* lblLockPassword = nullptr;
    TTimer tmCheck;
    TTimer tmCmd;
};

extern TfmLockPassWord* fmLockPassWord;
