#pragma once
// The information box: one line of message and an OK button. The caller sets lbMessage's
// caption, then shows the box modally.

#include "platform/ui/Forms.h"

class TLabel;
class TButton;

class TfmInformation : public TForm {
  public:
    explicit TfmInformation(TComponent* owner = nullptr);
    ~TfmInformation() override;

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);

    TLabel* lbMessage = nullptr;
    TButton* btnOK = nullptr;
};

extern TfmInformation* fmInformation;
