#include "ui/main/Fmain.h"

#include <string>

TfmMain* fmMain = nullptr;

TfmMain::~TfmMain() {
    DestroyHid();
    if (fmMain == this) fmMain = nullptr;
}

TfmMain::TfmMain(TApplication* owner) : TForm(owner) {
    SetName("fmMain");
    SetCaption(std::string(kMainProgramName) + " " + kProgramVersion);
    SetPosition(poScreenCenter);
    CreateHid();
}

void TfmMain::FormCreate() {
    SetWidth(kMainWindowWidth);
    SetHeight(kMainWindowHeight);
}
