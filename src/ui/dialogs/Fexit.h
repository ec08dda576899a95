#pragma once
// Asks before the program quits; shown from the Exit item and from the main window's own close.

#include "platform/ui/Forms.h"

class TLabel;
class TRzBmpButton;

class TfmExit : public TForm {
  public:
    explicit TfmExit(TComponent* owner = nullptr);
    ~TfmExit() override;

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnExitClick(TObject* Sender);

    TLabel* lbExit = nullptr;
    TRzBmpButton* btnOK = nullptr;
    TRzBmpButton* btnCancel = nullptr;
};

extern TfmExit* fmExit;
