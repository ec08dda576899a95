// The window's controls from the parameter model: the full refresh after a read from the unit or
// a loaded file, and the panel refreshes after a mic copy or an effect template. Every refresh
// runs inside one send-suppression bracket, so setting a control echoes nothing to the unit; a
// model value that names no control (a feedback level above 6, a music source above 4) skips
// that step and the refresh goes on.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Ldefine.h"
#include "link/Lscales.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainLevelTexts.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

// A refresh only reads the model. Filling a control fires its change handler, and a control that
// cannot show the model's value (a byte out of its range, say) would store its clamped position:
// the model would then no longer equal the unit it came from. Whatever the handlers store while
// the controls are filled is put back when the refresh ends.
class TKeepModel {
  public:
    explicit TKeepModel(LUnitControl& model)
        : model_(model),
          image_(model.ParameterImage),
          bypass_(model.BandBypass),
          effectBypass_(model.EffectBandBypass),
          danceBypass_(model.DanceBandBypass) {}
    ~TKeepModel() {
        model_.ParameterImage = image_;
        model_.BandBypass = bypass_;
        model_.EffectBandBypass = effectBypass_;
        model_.DanceBandBypass = danceBypass_;
    }
    TKeepModel(const TKeepModel&) = delete;
    TKeepModel& operator=(const TKeepModel&) = delete;

  private:
    LUnitControl& model_;
    const ParameterImageBytes image_;
    const decltype(LUnitControl::BandBypass) bypass_;
    const decltype(LUnitControl::EffectBandBypass) effectBypass_;
    const decltype(LUnitControl::DanceBandBypass) danceBypass_;
};

std::string FormatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string TfmMain::FormatPresetNumber(int n) {
    return n > 0 ? FormatInt("U%02d", n) : FormatInt("F%02d", n + 1);
}

namespace {

// The refresh's lookups: a control of the expected class, or null (the step is skipped).
template <class T>
T* Find(TfmMain& w, const std::string& name) {
    return w.FindComponent<T>(name);
}

// An up-down whose text box is written by its changing handler (the AGC) is filled as an arrow
// press would fill it: the handler sees the position the up-down took and writes the text, so
// the box never keeps the text of the preset before. It runs also when the position stays, as
// the track bars' handlers do, since a refused typed entry may have left other text there.
void SetUpDownThroughHandler(TUpDown& u, int value) {
    const int before = u.Position();
    u.SetPosition(value);
    if (!u.OnChangingEx) return;
    bool allow = true;
    const int now = std::clamp(u.Position(), -32768, 32767);
    u.OnChangingEx(&u, allow, static_cast<int16_t>(now),
                   now > before ? updUp : (now < before ? updDown : updNone));
}

}  // namespace

void TfmMain::SetEditText(const std::string& name, const std::string& text) {
    if (auto* e = Find<TCurvyEdit>(*this, name)) e->SetText(text);
}

void TfmMain::SetButtonDown(const std::string& name, bool down) {
    if (auto* b = Find<TRzBmpButton>(*this, name)) b->SetDown(down);
}

void TfmMain::SetUpDownText(const std::string& ud, const std::string& edit, int value) {
    if (auto* u = Find<TUpDown>(*this, ud)) u->SetPosition(value);
    // The holders keep any value; the text shows the model's own.
    SetEditText(edit, FormatInt("%3d", value));
}

void TfmMain::RefreshLowCut(int ch, const std::string& x) {
    const BandRecord hp = UnitControl->GetHighPass(ch);
    const int pos = SetTrack("isLowCutFreq" + x, hp.Freq);
    SetEditText("cvdLowCutFreq" + x, FormatFreqText(FreqStepToValue(pos)));
    if (hp.Type == 0) {
        SetButtonDown("rzbLowCutBypass" + x, true);
    } else {
        if (auto* c = Find<TRzComboBox>(*this, "rzcLowCutSlop" + x)) c->SetItemIndex(hp.Type - 1);
        SetButtonDown("rzbLowCutBypass" + x, false);
    }
}

void TfmMain::RefreshPeqRows(int ch, const std::string& name, bool selectFirst) {
    auto* peq = Find<TMyPEQGain>(*this, name);
    if (!peq) return;
    if (selectFirst) peq->SetNowIndex(0);
    for (int b = 0; b < PeqBandCount[ch]; ++b) {
        const BandRecord r = UnitControl->GetPeqBand(ch, b);
        const float hz = static_cast<float>(1000.0 * std::pow(2.0, (r.Freq - 170) / 30.0));
        peq->SetEqParamValue(b, hz, r.Q, (static_cast<int>(r.Gain) - 120) * 0.1, r.Type,
                             UnitControl->GetPeqBypass(ch, b) != 0);
    }
}

void TfmMain::RefreshGate(int ch, const std::string& x) {
    const bool on = UnitControl->GetAutoMute(ch) != 0;
    SetButtonDown("rzbGate" + x, on);
    // The gate keys, on the microphones and the music alike.
    const bool music = ch == 2;
    SetCaptionOf("rzbGate" + x,
                 GetLanguageText(on ? (music ? "SID_MUSIC_GATE_ON" : "SID_MIC_GATE_ON")
                                    : (music ? "SID_MUSIC_GATE_OFF" : "SID_MIC_GATE_OFF")));
}

void TfmMain::RefreshMicPanel(int ch, bool withGate) {
    const std::string x = ch == 0 ? "InA" : "InB";
    const bool inv = UnitControl->GetPolarity(ch) != 0;
    SetButtonDown("rzbInv" + x, inv);
    SetCaptionOf("rzbInv" + x, GetLanguageText(inv ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
    const int level = UnitControl->GetFbt(ch);
    if (level <= 6) SetButtonDown("rzbFbtLevel" + std::to_string(level) + x, true);
    RefreshLowCut(ch, x);
    SetTrack("isGain" + x, UnitControl->GetGain(ch));
    RefreshPeqRows(ch, "peqPeq" + x, true);
    if (withGate) RefreshGate(ch, x);
}

void TfmMain::RefreshMusicPanel() {
    RefreshLowCut(2, "InC");
    const int gain = SetTrack("isGainInC", UnitControl->GetGain(2));
    SetTrack("isGainBackupInC", gain);
    SetTrack("isGainExtraInC", gain);
    RefreshPeqRows(2, "peqPeqInC", true);
    const int limit = UnitControl->GetLimit(2);
    SetUpDownText("udLimitInC", "cvdLimitInC", limit);
    SetUpDownText("udLimitBackupInC", "cvdLimitBackupInC", limit);
    const int source = UnitControl->GetInputSelect();
    if (source <= 4) {
        SetButtonDown("rzbIn" + std::to_string(source), true);
        SetButtonDown("rzbBackupIn" + std::to_string(source), true);
    }
    if (RefreshBbeDialog) RefreshBbeDialog(UnitControl->GetBbeParams());
    RefreshGate(2, "InC");
    const int key = UnitControl->GetKeyShift();
    if (auto* u = Find<TUpDown>(*this, "udKeyShiftInC")) u->SetPosition(key);
    SetEditText("cvdKeyShiftInC", FormatKeyShiftText(key));
}

void TfmMain::RefreshOutputBalances(int ch, const std::string& n) {
    static const char* const kBalances[4] = {"isMicBalOut", "isMusicBalOut", "isEchoBalOut",
                                             "isRvbBalOut"};
    static const char* const kBalanceMirrors[4] = {"isMicBalBackupOut", "isMusicBalBackupOut",
                                                   "isEchoBalBackupOut", "isRvbBalBackupOut"};
    for (int s = 0; s < 4; ++s) {
        const int pos = SetTrack(kBalances[s] + n, UnitControl->GetBalance(ch, s));
        SetTrack(kBalanceMirrors[s] + n, pos);
    }
}

void TfmMain::RefreshOut3Cuts() {
    RefreshLowCut(5, "Out3");
    const BandRecord lp = UnitControl->GetLowPass(5);
    const int pos = SetTrack("isHighCutFreqOut3", lp.Freq);
    SetEditText("cvdHighCutFreqOut3", FormatFreqText(FreqStepToValue(pos)));
    if (auto* c = Find<TRzComboBox>(*this, "rzcHighCutSlopOut3")) c->SetItemIndex(lp.Type - 1);
}

void TfmMain::RefreshOutputScene() {
    TKeepModel keep(*UnitControl);
    // The controls' own handlers run as they are filled and, with sending off, only store.
    LSuppressSend quiet(SendSuppression);
    for (int n = 1; n <= 4; ++n) {
        const int tag = 2 + n;
        const std::string x = std::to_string(n);
        // The subwoofer's balances come after its filters, the other outputs' first.
        if (n != 3) RefreshOutputBalances(tag, x);
        RefreshPeqRows(tag, "peqPeqOut" + x, false);
        if (n == 3) {
            RefreshOut3Cuts();
            RefreshOutputBalances(tag, x);
        }
    }
}

void TfmMain::RefreshOutputs() {
    struct TOutput {
        int Ch, N;
        int Delays[2];
        int Mutes[2];
    };
    static const TOutput kOutputs[4] = {{3, 1, {9, 10}, {3, 10}},
                                        {4, 2, {4, -1}, {4, -1}},
                                        {5, 3, {5, -1}, {5, -1}},
                                        {6, 4, {11, 12}, {6, 12}}};
    for (const TOutput& o : kOutputs) {
        const std::string n = std::to_string(o.N);
        if (o.N != 3) RefreshOutputBalances(o.Ch, n);
        RefreshPeqRows(o.Ch, "peqPeqOut" + n, false);
        if (o.N == 3) {
            RefreshOut3Cuts();
            if (auto* u = Find<TUpDown>(*this, "udOut3Agc"))
                SetUpDownThroughHandler(*u, -static_cast<int>(UnitControl->GetAgc()));
            RefreshOutputBalances(o.Ch, n);
        }
        const char* const delayNames[2] = {o.Mutes[1] < 0 ? "isDelayOut" : "isLDelayOut",
                                           "isRDelayOut"};
        for (int d = 0; d < 2; ++d)
            if (o.Delays[d] >= 0) SetTrack(delayNames[d] + n, UnitControl->GetDelay(o.Delays[d]));
        const bool inv = UnitControl->GetPolarity(o.Ch) != 0;
        SetButtonDown("rzbPhaseOut" + n, inv);
        SetCaptionOf("rzbPhaseOut" + n,
                     GetLanguageText("SID_OUT" + n + (inv ? "_INV_ON" : "_INV_OFF")));
        const int threshold =
            SetTrack("isCompThresholdOut" + n, UnitControl->GetCompParams(o.Ch).Threshold, true);
        SetEditText("cvdCompThresholdOut" + n, FormatDbText(threshold * 0.5));
        for (int m = 0; m < 2; ++m) {
            if (o.Mutes[m] < 0) continue;
            const bool muted = UnitControl->GetMute(o.Mutes[m]) != 0;
            const std::string side = m == 1 ? "R" : "";
            SetButtonDown("rzbGainMuteOut" + n + side, muted);
            SetButtonDown("rzbGainMuteBackupOut" + n + side, muted);
        }
    }
}

void TfmMain::RefreshUnitWide() {
    SetButtonDown("rzbAllMute", UnitControl->GetMute(13) != 0);
    const int mask = UnitControl->GetEqBypass();
    for (int tag = 0; tag < 7; ++tag) ShowEqBypassText(tag, (mask >> tag) & 1);
    const int status = UnitControl->GetWorkingStatus();
    const char* const items[3] = {"Memorize", "Forget", "U01"};
    for (int i = 0; i < 3; ++i)
        if (auto* m = FindComponent<TMenuItem>(items[i])) m->SetChecked(i == status);
    if (lbWorkingStatus) {
        const std::string text = WorkingStatusText(status);
        lbWorkingStatus->SetCaption(text.empty() ? GetLanguageText("SID_WORK_STATUS") + " : "
                                                 : text);
    }
    auto power = [this](const char* name) { return FindComponent<TVrPowerButton>(name); };
    for (const char* n : {"vrbHiModeVoice", "vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeDance"})
        if (auto* b = power(n)) b->SetActive(false);
    for (const char* n : {"vrbHiModeVoice", "vrbHiModeDance"})
        if (auto* b = power(n)) b->SetEnabled(true);
    // The unit's scene decides whether the output pages can be edited: in Auto the unit
    // chooses by itself and the pages only show; a manual scene refills them from its set.
    switch (UnitControl->GetHiMode()) {
        case 0:
            if (auto* b = power("vrbHiModeAuto")) b->SetActive(true);
            for (const char* n : {"vrbHiModeVoice", "vrbHiModeDance"})
                if (auto* b = power(n)) b->SetEnabled(false);
            EnableOutputPanels(false);
            break;
        case 1:
        case 2:
            for (const char* n :
                 {UnitControl->GetHiMode() == 1 ? "vrbHiModeVoice" : "vrbHiModeDance",
                  "vrbHiModeManual"})
                if (auto* b = power(n)) b->SetActive(true);
            ShowOutputScene();
            EnableOutputPanels(true);
            break;
        default:
            break;
    }
    if (auto* b = power("vrbMicEqBypass")) b->SetActive(UnitControl->GetMicEqBypass() != 0);
}

void TfmMain::RefreshMicMode() {
    auto power = [this](const char* name) { return FindComponent<TVrPowerButton>(name); };
    auto show = [this](const char* name, bool on) {
        if (auto* c = FindComponent<TControl>(name)) c->SetVisible(on);
    };
    auto* ab = power("vrbMicAB");
    if (UnitControl->GetMicLink() != 0) {
        MicViewMode = 2;
        show("lbFftGainInA", true);
        show("vrbFftGainMicA", false);
        show("vrbFftGainMicB", false);
        SetCaptionOf("lbFftChannelInA", GetLanguageText("SID_PANEL_MIC"));
        if (ab && !ab->Active()) {
            ab->SetActive(true);
            if (auto* a = power("vrbMicA")) a->SetActive(false);
            if (auto* b = power("vrbMicB")) b->SetActive(false);
            show("rzgFftInB", false);
            show("rzgParamInB", false);
            show("rzgFftInA", CurrentPage == 0 || CurrentPage == 1);
            show("rzgParamInA", CurrentPage == 0 || CurrentPage == 1);
            if (CurrentPage == 0 || CurrentPage == 1)
                for (const char* n : {"rzgFftInA", "rzgParamInA", "vrbMicAB", "vrbMicA", "vrbMicB"})
                    if (auto* c = FindComponent<TControl>(n)) c->BringToFront();
        }
    } else {
        show("lbFftGainInA", false);
        show("vrbFftGainMicA", true);
        show("vrbFftGainMicB", true);
        SetCaptionOf("lbFftChannelInA", GetLanguageText("SID_PANEL_MICA"));
        if (ab && ab->Active()) {
            ab->SetActive(false);
            if (auto* a = power("vrbMicA")) a->SetActive(true);
            MicViewMode = 0;
        }
    }
}

void TfmMain::ResetPeqPanels() {
    constexpr int kNoRow = 15;
    for (int tag = 0; tag <= 8; ++tag) {
        const std::string sfx = ChannelSuffix(tag);
        auto* table = FindComponent<TMyPEQGain>("peqPeq" + sfx);
        if (!table) return;
        const int row = table->GetNowIndex() == kNoRow ? 0 : table->GetNowIndex();
        // The band button keeps its state: the selection moves when band 1 is put down.
        if (!FindComponent<TControl>("rzbEq" + std::to_string(row + 1) + sfx)) return;
        ShowPeqBand(tag, 0, 0.4, 0.0, 19.7);
        table->SetNowIndex(kNoRow);
        table->SetNowIndex(-1);  // no row highlighted, none selected
        if (!Plots[tag]) continue;
        Plots[tag]->ShowSelectedBand(1, 0, 0.0f, 0.4f, false);
        Plots[tag]->DrawSumCurve(tag);
        if (auto* view = dynamic_cast<LMyFFTDraw*>(Plots[tag]->View())) view->UpdateCurvePage();
    }
}

void TfmMain::UpdateAllFromUnit() {
    ResetPeqPanels();
    {
        TKeepModel keep(*UnitControl);
        LSuppressSend quiet(SendSuppression);
        if (lbPstNum) lbPstNum->SetCaption(FormatPresetNumber(CurrentPreset));
        if (lbPstName) {
            std::string name = UnitControl->GetPresetName();
            name = name.substr(0, std::min<size_t>(name.find('\0'), 7));
            lbPstName->SetCaption(name);
        }
        RefreshMicMode();
        const int vol = SetTrack("isMicVol", UnitControl->GetVolPercent(0));
        for (const char* n : {"isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"})
            SetTrack(n, vol);
        const int micLimit = UnitControl->GetLimit(0);
        SetUpDownText("udMicLimit", "cvdMicLimit", micLimit);
        SetUpDownText("udMicLimitBackup1", "cvdMicLimitBackup1", micLimit);
        SetUpDownText("udMicLimitBackup2", "cvdMicLimitBackup2", micLimit);
        RefreshMicPanel(0, false);
        RefreshEffectControls();
        SetTrack("isDvdGain", UnitControl->GetPreGain(0), true);
        SetTrack("isBgmGain", UnitControl->GetPreGain(1), true);
        RefreshGate(0, "InA");
        // The one frame a refresh sends: a keep-alive, so the unit does not give up on a link
        // whose window is busy filling its controls.
        SendCmd(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdKeepAlive), 1);
        RefreshMicPanel(1, true);
        RefreshMusicPanel();
        RefreshOutputs();
        RefreshUnitWide();
        if (RefreshCompDialog) RefreshCompDialog();
    }
    // The cut filters' curves, with their handles on the views that have them.
    for (const char* v : {"fftDrawInA", "fftDrawInB", "fftDrawInC", "fftDrawOut3"})
        CalcLowCutCurve(FindComponent<TControl>(v));
    CalcHighCutCurve(FindComponent<TControl>("fftDrawOut3"));
    for (const char* g : {"rzgFftInA", "rzgFftInB", "rzgFftInC", "rzgFftOut1", "rzgFftOut2",
                          "rzgFftOut3", "rzgFftOut4", "rzgFftOut5"})
        if (auto* c = FindComponent<TControl>(g)) c->Invalidate();
    RecomputeCurves(0, 8);
    {
        // Band 1 of every page shows in its sliders, which fill themselves without sending;
        // whatever their handlers store is put back.
        TKeepModel keep(*UnitControl);
        SelectFirstPeqBand();
    }
    RefreshGainViews();
}

void TfmMain::RecomputeCurves(int firstTag, int lastTag) {
    for (int tag = firstTag; tag <= lastTag; ++tag)
        if (auto* view = FindComponent<TControl>(kPlotViews[tag])) CalcPeqCurve(view);
}

void TfmMain::UpdateMicInPanels() {
    {
        TKeepModel keep(*UnitControl);
        LSuppressSend quiet(SendSuppression);
        RefreshMicPanel(0, true);
        RefreshMicPanel(1, true);
    }
    RecomputeCurves(0, 1);
    // A copy brings the other microphone's low cut along.
    for (const char* v : {"fftDrawInA", "fftDrawInB"}) CalcLowCutCurve(FindComponent<TControl>(v));
    {
        TKeepModel keep(*UnitControl);
        SelectFirstPeqBand();
    }
    for (const char* g : {"rzgFftInA", "rzgFftInB"})
        if (auto* c = FindComponent<TControl>(g)) c->Invalidate();
    RefreshGainViews();
}

void TfmMain::RefreshEffectControls() {
    RefreshPeqRows(7, "peqPeqOut5", false);
    RefreshPeqRows(8, "peqPeqOut6", false);
    const int limit = UnitControl->GetLimit(7);
    SetUpDownText("udLimitOut5", "cvdLimitOut5", limit);
    SetUpDownText("udLimitBackupOut5", "cvdLimitBackupOut5", limit);
    SetTrack("isEchoPreDelay", UnitControl->GetEchoPreDelay());
    SetTrack("isEchoDelay", UnitControl->GetEchoDelay());
    SetTrack("isEchoDelay2", UnitControl->GetEchoDelay2());
    SetTrack("isEchoGain", UnitControl->GetEchoGain());
    SetTrack("isEchoRepeat", UnitControl->GetEchoRepeat());
    SetTrack("isEchoRepeat2", UnitControl->GetEchoRepeat2());
    SetTrack("isEchoDouble", UnitControl->GetEchoDouble());
    SetButtonDown(UnitControl->GetEchoType() != 0 ? "rzbEchoType2" : "rzbEchoType1", true);
    const bool stereo = UnitControl->GetEchoStereo() != 0;
    SetButtonDown(stereo ? "rzbEchoStereo" : "rzbEchoMono", true);
    // The same layout the stereo and mono buttons give, without resetting the echo sliders.
    ApplyEchoLayout(stereo ? 1 : 0);
    SetTrack("isRvbGain", UnitControl->GetRvbGain());
    SetTrack("isRvbPreDelay", UnitControl->GetRvbPreDelay());
    SetTrack("isRvbTime", UnitControl->GetRvbTime());
    SetTrack("isRvbStereo", UnitControl->GetRvbStereo());
    SetTrack("isRvbExciter", UnitControl->GetRvbExciter());
    SetTrack("isRvbReflect", UnitControl->GetRvbReflect());
    const int gain = SetTrack("isGainOut5", UnitControl->GetVolPercent(1));
    SetTrack("isGainBackupOut5", gain);
    SetTrack("isGainExtraOut5", gain);
}

void TfmMain::UpdateEffectPanel() {
    ResetPeqPanels();
    {
        TKeepModel keep(*UnitControl);
        LSuppressSend quiet(SendSuppression);
        RefreshEffectControls();
    }
    RecomputeCurves(7, 8);
    {
        TKeepModel keep(*UnitControl);
        SelectFirstPeqBand();
    }
    if (auto* c = FindComponent<TControl>("rzgFftOut5")) c->Invalidate();
    RefreshGainViews();
}
