// The output scene mode: Auto lets the unit choose and locks the output pages; Manual with its
// two scenes, Voice and Dance, edits one of the model's two sets of output settings, and
// switching scenes refills the four output pages from the other set. Also the two button pairs
// of the volume page that choose which total curves its graphs show.

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "link/Ldefine.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

constexpr int kModeAuto = 0, kModeVoice = 1, kModeDance = 2;

}  // namespace

// ---- scene buttons ----

bool TfmMain::SceneButtons(TVrPowerButton*& autoB, TVrPowerButton*& manual, TVrPowerButton*& voice,
                           TVrPowerButton*& dance) {
    autoB = Partner<TVrPowerButton>("vrbHiModeAuto");
    manual = autoB ? Partner<TVrPowerButton>("vrbHiModeManual") : nullptr;
    voice = manual ? Partner<TVrPowerButton>("vrbHiModeVoice") : nullptr;
    dance = voice ? Partner<TVrPowerButton>("vrbHiModeDance") : nullptr;
    return dance != nullptr;
}

void TfmMain::vrbHiModeAutoClick(TObject* Sender) {
    TVrPowerButton *autoB, *manual, *voice, *dance;
    if (!SceneButtons(autoB, manual, voice, dance)) return;
    const int current = UnitControl->GetHiMode();
    autoB->SetActive(false);
    voice->SetActive(false);
    dance->SetActive(false);
    const int mode = TagOf(Sender);
    if (mode == kModeAuto) {
        autoB->SetActive(true);
        manual->SetActive(false);
        voice->SetEnabled(false);
        dance->SetEnabled(false);
        if (current == kModeAuto) return;
        UnitControl->SetHiMode(kModeAuto);
        // The output pages keep showing the last scene, locked.
        EnableOutputPanels(false);
    } else if (mode == kModeVoice || mode == kModeDance) {
        (mode == kModeVoice ? voice : dance)->SetActive(true);
        if (current == mode) return;
        UnitControl->SetHiMode(static_cast<uint16_t>(mode));
        ShowOutputScene();
        EnableOutputPanels(true);
    }
}

void TfmMain::vrbHiModeManualClick(TObject*) {
    TVrPowerButton *autoB, *manual, *voice, *dance;
    if (!SceneButtons(autoB, manual, voice, dance)) return;
    const int current = UnitControl->GetHiMode();
    autoB->SetActive(false);
    // Exactly the scene in force is lit: Voice when leaving Auto (manual starts with it),
    // Dance when the unit is already in the dance scene.
    voice->SetActive(current != kModeDance);
    dance->SetActive(current == kModeDance);
    voice->SetEnabled(true);
    dance->SetEnabled(true);
    manual->SetActive(true);
    if (current != kModeAuto) return;
    UnitControl->SetHiMode(kModeVoice);
    ShowOutputScene();
    EnableOutputPanels(true);
}

// ---- refill and lock of the output pages ----

void TfmMain::ShowOutputScene() {
    ResetPeqPanels();
    RefreshOutputScene();
    for (int n = 1; n <= 4; ++n) {
        auto* view = Partner<LMyFFTDraw>("fftDrawOut" + std::to_string(n));
        CalcPeqCurve(view);
        if (n == 3) {
            CalcLowCutCurve(view);
            CalcHighCutCurve(view);
        }
    }
    SelectFirstPeqBand();
    for (int n = 1; n <= 4; ++n)
        if (auto* box = Partner<TControl>("rzgFftOut" + std::to_string(n))) box->Invalidate();
}

void TfmMain::EnableOutputPanels(bool on) {
    static const char* const kWords[] = {
        "isMicBalOut",        "isMusicBalOut",        "isEchoBalOut",        "isRvbBalOut",
        "isMicBalBackupOut",  "isMusicBalBackupOut",  "isEchoBalBackupOut",  "isRvbBalBackupOut",
        "cvdMicBalOut",       "cvdMusicBalOut",       "cvdEchoBalOut",       "cvdRvbBalOut",
        "cvdMicBalBackupOut", "cvdMusicBalBackupOut", "cvdEchoBalBackupOut", "cvdRvbBalBackupOut",
        "peqPeqOut",          "fftDrawOut",           "isEqFreqOut",         "isEqBwOut",
        "isEqGainOut",        "vrbEqResetOut",        "cvdEqFreqOut",        "cvdEqBwOut",
        "cvdEqGainOut"};
    static const char* const kOut3Cuts[] = {"isLowCutFreqOut3", "rzcLowCutSlopOut3",
                                            "rzbLowCutBypassOut3", "isHighCutFreqOut3",
                                            "rzcHighCutSlopOut3"};
    auto enable = [&](const std::string& name) {
        if (auto* c = Partner<TControl>(name)) c->SetEnabled(on);
    };
    for (int n = 1; n <= 4; ++n) {
        for (const char* word : kWords) enable(word + std::to_string(n));
        if (n == 3)
            for (const char* name : kOut3Cuts) enable(name);
    }
}

// ---- selection of band 1 ----

void TfmMain::SelectFirstPeqBand() {
    for (int tag = 0; tag <= 8; ++tag) {
        const std::string sfx = ChannelSuffix(tag);
        auto* table = Partner<TMyPEQGain>("peqPeq" + sfx);
        auto* hint = table ? Partner<TLabel>("lbFftParam" + sfx) : nullptr;
        auto* button = hint ? Partner<TRzBmpButton>("rzbEq1" + sfx) : nullptr;
        if (!button) return;
        button->SetDown(true);
        SelectPeqBand(tag, 0, false);
    }
}

// ---- the volume page's graphs ----

// One of a pair of graph buttons: it alone lit, its Tag (1: the second choice) recorded.
void TfmMain::ChooseGainView(TObject* sender, const char* first, const char* second,
                             bool& showsSecond) {
    auto* a = Partner<TVrPowerButton>(first);
    auto* b = a ? Partner<TVrPowerButton>(second) : nullptr;
    auto* own = dynamic_cast<TVrPowerButton*>(sender);
    if (!b || !own) return;
    a->SetActive(false);
    b->SetActive(false);
    showsSecond = own->Tag() == 1;
    own->SetActive(true);
    RefreshGainViews();
}

void TfmMain::vrbFftGainMicAClick(TObject* Sender) {
    ChooseGainView(Sender, "vrbFftGainMicA", "vrbFftGainMicB", GainViewShowsMicB);
}

void TfmMain::vrbFftGainEchoClick(TObject* Sender) {
    ChooseGainView(Sender, "vrbFftGainEcho", "vrbFftGainReverb", GainViewShowsReverb);
}
