#pragma once
// Asks before one microphone's settings are copied onto the other when the A+B panel is chosen.

#include <cstdint>

#include "platform/ui/Forms.h"

class TLabel;
class TRzBmpButton;

class TfmMicABSelect : public TForm {
  public:
    explicit TfmMicABSelect(TComponent* owner = nullptr);
    ~TfmMicABSelect() override;

    void SetCurrentPanel(int32_t panel) { CurrentPanel = panel; }
    void SetSelection(int32_t selection) { Selection = selection; }

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void bnCancelClick(TObject* Sender);

    int32_t Selection = 0;
    int32_t CurrentPanel = 0;
    TLabel* lbMessage = nullptr;
    TRzBmpButton* btnOK = nullptr;
    TRzBmpButton* bnCancel = nullptr;
};

extern TfmMicABSelect* fmMicABSelect;
