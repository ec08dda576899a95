#pragma once
// The small box that explains the BBE's automatic mode.

#include "platform/ui/Forms.h"

class TLabel;
class TButton;

class TfmBbeInformation : public TForm {
  public:
    explicit TfmBbeInformation(TComponent* owner = nullptr);
    ~TfmBbeInformation() override;

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);

    TLabel* lbMessage = nullptr;
    TButton* btnOK = nullptr;
};

extern TfmBbeInformation* fmBbeInformation;
