#pragma once
// The progress window of long transfers: a status line naming the operation and a progress
// bar. Stays on top and offers no close button: only the transfer that showed it removes it.

#include "platform/ui/Forms.h"

class TAdvProgressBar;
class TStatusBar;

class TfmProcess : public TForm {
  public:
    explicit TfmProcess(TComponent* owner = nullptr);
    ~TfmProcess() override;

    void FormShow(TObject* Sender);

    TAdvProgressBar* ProgressBar = nullptr;
    TStatusBar* StatusBar = nullptr;
};

extern TfmProcess* fmProcess;
