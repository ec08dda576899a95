#pragma once
// The progress window of long transfers: a status line naming the operation and a progress
// bar. Stays on top and offers no close button, and refuses a window manager's close request:
// only the transfer that showed it removes it.

#include "platform/ui/Forms.h"

class TAdvProgressBar;
class TStatusBar;

class TfmProcess : public TForm {
  public:
    explicit TfmProcess(TComponent* owner = nullptr);
    ~TfmProcess() override;

    void FormShow(TObject* Sender);
    // The transfer that showed the window has ended: the window goes at once, and a modal
    // showing's loop ends as soon as control gets back to it. Closing alone would leave the
    // window on top until then, above any window the same handler opens next (the discovery
    // dialog after a lost link), for as long as that one stays open.
    void Finish();

    TAdvProgressBar* ProgressBar = nullptr;
    TStatusBar* StatusBar = nullptr;
};

extern TfmProcess* fmProcess;
