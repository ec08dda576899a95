#pragma once
// The About box: the product's name and the program's version.

#include "platform/ui/Forms.h"

class TLabel;
class TRzBmpButton;

class TfmAbout : public TForm {
  public:
    explicit TfmAbout(TComponent* owner = nullptr);
    ~TfmAbout() override;

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);

    TLabel* ProductName = nullptr;
    TLabel* Version = nullptr;
    TRzBmpButton* btnOK = nullptr;
};

extern TfmAbout* fmAbout;
