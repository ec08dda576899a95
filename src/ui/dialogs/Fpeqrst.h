/*
 * The caller sets Channel before showing the form, and the OK handler passes that value to the
 * dialog host.
 */
#pragma once
// Asks before one channel's EQ goes back to its defaults.

#include <cstdint>

#include "platform/ui/Forms.h"

class TLabel;
class TRzBmpButton;

class TfmPeqRst : public TForm {
  public:
    explicit TfmPeqRst(TComponent* owner = nullptr);
    ~TfmPeqRst() override;

    void SetChannel(int32_t channel) { Channel = channel; }

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnExitClick(TObject* Sender);

    // 0 until SetChannel is called.
    int32_t Channel = 0;
    TLabel* lbReset = nullptr;
    TRzBmpButton* btnOK = nullptr;
    TRzBmpButton* btnCancel = nullptr;
};

extern TfmPeqRst* fmPeqRst;
