#pragma once
// The main window: the hub that owns the model and the open link.

#include "platform/ui/Forms.h"

// The main window unit's own copy of the program name differs from the application title.
inline constexpr const char* kMainProgramName = "RV350 Zovozor Uzuvara Redaza";
inline constexpr const char* kProgramVersion = "V1.1";
inline constexpr int kMainWindowWidth = 1118;
inline constexpr int kMainWindowHeight = 712;

class TfmMain : public TForm {
public:
    explicit TfmMain(TApplication* owner);
    ~TfmMain() override;

protected:
    void FormCreate() override;
};

extern TfmMain* fmMain;
