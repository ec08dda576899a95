#pragma once
// Asks before the unit goes back to its factory settings.

#include "platform/ui/Forms.h"

class TLabel;
class TRzBmpButton;

class TfmFactory : public TForm {
  public:
    explicit TfmFactory(TComponent* owner = nullptr);
    ~TfmFactory() override;

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void bnCancelClick(TObject* Sender);

    TLabel* lbMessage = nullptr;
    TRzBmpButton* btnOK = nullptr;
    TRzBmpButton* bnCancel = nullptr;
};

extern TfmFactory* fmFactory;
