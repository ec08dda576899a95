// The page buttons, the preset bar's store and recall buttons and the main menu's commands.

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/VrButtons.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Flocksetup.h"
#include "ui/dialogs/Fpresetlists.h"
#include "ui/main/Fmain.h"

namespace {

// The button and panel names of a page: "rzbMenu", "rzgFft" and "rzgParam" with the page's
// ending. The microphone page shows B's panels while mic B is chosen.
struct TPageNames {
    std::string Button, Fft, Param;
};

TPageNames PageNames(int tag, bool micB) {
    std::string button, panel;
    if (tag == 8) {
        button = panel = "Gain";
    } else if (tag >= 3 && tag <= 7) {
        button = panel = "Out" + std::to_string(tag - 2);
    } else {
        button = std::string("In") + static_cast<char>('A' + tag);
        panel = std::string("In") + static_cast<char>(tag == 0 && micB ? 'B' : 'A' + tag);
    }
    return {"rzbMenu" + button, "rzgFft" + panel, "rzgParam" + panel};
}

}  // namespace

void TfmMain::ShowPage(int tag) {
    if (tag == CurrentPage) return;
    // A page switch takes a while on the unit's side; the serial link may resend once freely.
    if (auto* com = dynamic_cast<LComm*>(ComLink.load())) {
        com->SetFreeRetry(1);
        LinkCheckCount = 0;
    }
    auto* micB = FindComponent<TVrPowerButton>("vrbMicB");
    const bool showsMicB = micB && micB->Active();
    const TPageNames was = PageNames(CurrentPage, showsMicB);
    auto* oldButton = FindComponent<TControl>(was.Button);
    auto* oldFft = FindComponent<TControl>(was.Fft);
    auto* oldParam = FindComponent<TControl>(was.Param);
    if (!oldButton || !oldFft || !oldParam) return;
    oldButton->Font()->SetColor(clWhite);
    const TPageNames now = PageNames(tag, showsMicB);
    auto* newFft = FindComponent<TControl>(now.Fft);
    auto* newParam = FindComponent<TControl>(now.Param);
    if (!newFft || !newParam) return;
    if (auto* newButton = FindComponent<TControl>(now.Button)) newButton->Font()->SetColor(clLime);
    newParam->BringToFront();
    newParam->Show();
    newFft->Show();
    if (oldParam != newParam) oldParam->Hide();
    if (oldFft != newFft) oldFft->Hide();
    newFft->BringToFront();
    if (tag == 8) RefreshGainViews();
    CurrentPage = tag;
    ShowFloatingButtons();
}

void TfmMain::ShowFloatingButtons() {
    // The buttons that float over the pages' header line belong to some pages only: the
    // microphone selectors to the microphone page, the scene buttons to the four output pages,
    // and the microphone EQ bypass to those of them that carry the microphones.
    const int page = CurrentPage;
    const bool mic = page == 0 || page == 1;
    const bool output = page >= 3 && page <= 6;
    const struct {
        const char* Name;
        bool Shown;
    } kButtons[] = {
        {"vrbMicA", mic},
        {"vrbMicB", mic},
        {"vrbMicAB", mic},
        {"vrbHiModeAuto", output},
        {"vrbHiModeManual", output},
        {"vrbHiModeVoice", output},
        {"vrbHiModeDance", output},
        {"vrbMicEqBypass", output && page != 5},
    };
    for (const auto& b : kButtons) {
        auto* c = FindComponent<TControl>(b.Name);
        if (!c) continue;
        c->SetVisible(b.Shown);
        if (b.Shown) c->BringToFront();
    }
}

void TfmMain::rzbMenuInAClick(TObject* Sender) {
    auto* button = dynamic_cast<TRzBmpButton*>(Sender);
    if (button) ShowPage(button->Tag());
}

void TfmMain::bStoreClick(TObject*) {
    if (!fmStorePreset) return;
    if (fmStorePreset->lPresetSelect) fmStorePreset->lPresetSelect->SetCaption("Store Preset");
    if (ShowModalForm) ShowModalForm(fmStorePreset);
}

void TfmMain::bRecallClick(TObject*) {
    if (!fmRecallPreset) return;
    if (fmRecallPreset->lPresetSelect) fmRecallPreset->lPresetSelect->SetCaption("Recall Preset");
    if (ShowModalForm) ShowModalForm(fmRecallPreset);
}

void TfmMain::FactoryDefaultClick(TObject*) {
    if (Connected) {
        if (ShowFactoryDialog) ShowFactoryDialog();
        return;
    }
    if (!fmInformation) return;
    if (fmInformation->lbMessage)
        fmInformation->lbMessage->SetCaption(GetLanguageText("SID_INFO_CON_FIRST"));
    if (ShowModalForm) ShowModalForm(fmInformation);
}

// The exit dialog confirms, modally from the menu; unbound, the close request counts as
// confirmed (see FormClose).
void TfmMain::ExitClick(TObject*) {
    if (ShowExitDialogModal) {
        ShowExitDialogModal();
    } else if (ShowExitDialog) {
        ShowExitDialog();
    } else {
        Close();
    }
}

// The Link menu's item does what the link button does, through the button's own click.
void TfmMain::ConnectClick(TObject*) {
    if (rzbMenuLink) rzbMenuLink->Click();
}

void TfmMain::LockSetupClick(TObject*) {
    if (fmLockSetup && ShowModalForm) ShowModalForm(fmLockSetup);
}

void TfmMain::MemorizeClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const int status = item->Tag();
    TMenuItem* const items[3] = {FindComponent<TMenuItem>("Memorize"),
                                 FindComponent<TMenuItem>("Forget"),
                                 FindComponent<TMenuItem>("U01")};
    for (int i = 0; i < 3; ++i)
        if (items[i]) items[i]->SetChecked(i == status);
    if (status < 0 || status > 2) return;
    // The unit rewrites its memory before it answers: the one path that allows for it.
    SetWorkingStatus(status);
}

void TfmMain::WorkingStatusHelpClick(TObject*) {
    if (ShowDocumentWindow)
        ShowDocumentWindow(Language == "English" ? "fmWorkingStatusEnglish" : "fmWorkingStatus");
}

void TfmMain::Effect1Click(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    if (UnitControl->ApplyEffectPreset(item->Tag())) UpdateEffectPanel();
}

void TfmMain::InfraredCodeClick(TObject*) {
    if (ShowDocumentWindow)
        ShowDocumentWindow(Language == "English" ? "fmIrCodeEnglish" : "fmIrCode");
}

void TfmMain::Rs232CodeClick(TObject*) {
    if (ShowDocumentWindow)
        ShowDocumentWindow(Language == "English" ? "fmRs232CodeEnglish" : "fmRs232Code");
}

void TfmMain::HidDataClick(TObject*) {
    if (ShowDocumentWindow) ShowDocumentWindow("fmHidData");
}
void TfmMain::RvbClick(TObject*) {
    if (ShowDocumentWindow) ShowDocumentWindow("fmRvb");
}
void TfmMain::ToneClick(TObject*) {
    if (ShowDocumentWindow) ShowDocumentWindow("fmTest");
}
void TfmMain::EchoEbEq1Click(TObject*) {
    if (ShowDocumentWindow) ShowDocumentWindow("fmEchoFbEq");
}
void TfmMain::AboutClick(TObject*) {
    if (ShowDocumentWindow) ShowDocumentWindow("fmAbout");
}
// Hidden items with nothing to do.
void TfmMain::ConnectHelpClick(TObject*) {}
void TfmMain::BlockClick(TObject*) {}
void TfmMain::MemoShowClick(TObject*) {}
void TfmMain::Allpass1Click(TObject*) {}
