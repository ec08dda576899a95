// The band sliders under each curve view, their value displays and the keys of the frequency
// display. The sliders only show their value and leave it for the 1 ms curve timer, which puts
// it into the band table; the table's change handler stores, sends and draws the band, so a
// burst of slider steps costs one table update per timer tick.

#include <string>

#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lscales.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/main/Fmain.h"

namespace {

constexpr int kTypePeak = 0;
// The Q slider of a shelf or cut band stops at Q 3.0.
constexpr int kShelfQMaxStep = 35;

// The pages whose band values show in labels (no room for edits).
bool ShowsInLabels(int tag) { return tag == 5 || tag == 7 || tag == 8; }

void SetDisplayText(TControl* display, const std::string& text) {
    if (auto* label = dynamic_cast<TLabel*>(display))
        label->SetCaption(text);
    else if (auto* edit = dynamic_cast<TCurvyEdit*>(display))
        edit->SetText(text);
}

}  // namespace

int TfmMain::TagOf(TObject* sender) {
    auto* c = dynamic_cast<TComponent*>(sender);
    return c ? c->Tag() : -1;
}

void TfmMain::EnableCurveTimer(const char* name) {
    // Enabling a running timer does not restart it: a burst is applied once.
    if (auto* timer = FindComponent<TTimerComponent>(name); timer && !timer->Enabled())
        timer->SetEnabled(true);
}

// ---- band display ----

void TfmMain::ShowPeqBand(int tag, int, double q, double gainDb, double hz) {
    // Shown also while a refresh holds sending off: start-up, a loaded file, a template and a
    // microphone copy all end by showing band 1 from inside their bracket, and sliders left
    // showing another band would write that band's values into the next band dragged.
    const std::string sfx = ChannelSuffix(tag);
    auto* freq = Partner<TAdvTrackBar>("isEqFreq" + sfx);
    auto* bw = freq ? Partner<TAdvTrackBar>("isEqBw" + sfx) : nullptr;
    auto* gain = bw ? Partner<TAdvTrackBar>("isEqGain" + sfx) : nullptr;
    if (!gain) return;
    TControl* shows[3] = {};
    static const char* const kWords[3] = {"EqFreq", "EqBw", "EqGain"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::string(ShowsInLabels(tag) ? "lb" : "cvd") + kWords[i] + sfx;
        shows[i] = ShowsInLabels(tag) ? static_cast<TControl*>(Partner<TLabel>(name))
                                      : static_cast<TControl*>(Partner<TCurvyEdit>(name));
        if (!shows[i]) return;
    }
    // The sliders' own change handlers return at once while this fills them.
    LSuppressSend quiet(SendSuppression);
    freq->SetPosition(FreqToStep(hz));
    SetDisplayText(shows[0], FormatFreqText(hz));
    gain->SetPosition(GainToStep(gainDb));
    SetDisplayText(shows[2], FormatGainText(gain->Position()));
    bw->SetPosition(QToStep(q));
    SetDisplayText(shows[1], FormatQText(bw->Position()));
}

void TfmMain::FocusFreqEdit(int tag) {
    auto* edit = Partner<TCurvyEdit>("cvdEqFreq" + ChannelSuffix(tag));
    // During start-up the secondary windows are not there yet and nothing takes the focus; the
    // music enhancer's window is made among the last of them.
    if (edit && fmBbe && edit->CanFocus()) edit->SetFocus();
}

// ---- band sliders ----

void TfmMain::isEqFreqInAChange(TObject* Sender) {
    if (SendSuppression.Active()) return;
    auto* slider = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!slider) return;
    const int tag = slider->Tag();
    const std::string sfx = ChannelSuffix(tag);
    TControl* show = ShowsInLabels(tag) ? static_cast<TControl*>(Partner<TLabel>("lbEqFreq" + sfx))
                                        : Partner<TCurvyEdit>("cvdEqFreq" + sfx);
    int rowType = 0;
    if (!show || !PeqRowType(tag, rowType)) return;
    const float hz = FreqStepToValue(slider->Position());
    SetDisplayText(show, FormatFreqText(hz));
    PendingCurveEdit.kind = 0;
    PendingCurveEdit.tag = tag;
    PendingCurveEdit.hz = hz;
    EnableCurveTimer("tmEqCurve");
}

void TfmMain::isEqBwInAChange(TObject* Sender) {
    if (SendSuppression.Active()) return;
    auto* slider = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!slider) return;
    const int tag = slider->Tag();
    const std::string sfx = ChannelSuffix(tag);
    TControl* show = ShowsInLabels(tag) ? static_cast<TControl*>(Partner<TLabel>("lbEqBw" + sfx))
                                        : Partner<TCurvyEdit>("cvdEqBw" + sfx);
    int rowType = 0;
    if (!show || !PeqRowType(tag, rowType)) return;
    if (rowType >= 0 && rowType != kTypePeak && slider->Position() > kShelfQMaxStep) {
        slider->SetPosition(kShelfQMaxStep);  // runs this handler again with the limit
        return;
    }
    SetDisplayText(show, FormatQText(slider->Position()));
    PendingCurveEdit.kind = 1;
    PendingCurveEdit.tag = tag;
    PendingCurveEdit.q = static_cast<float>(slider->Position());
    EnableCurveTimer("tmEqCurve");
}

void TfmMain::isEqGainInAChange(TObject* Sender) {
    if (SendSuppression.Active()) return;
    auto* slider = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!slider) return;
    const int tag = slider->Tag();
    const std::string sfx = ChannelSuffix(tag);
    TControl* show = ShowsInLabels(tag) ? static_cast<TControl*>(Partner<TLabel>("lbEqGain" + sfx))
                                        : Partner<TCurvyEdit>("cvdEqGain" + sfx);
    int rowType = 0;
    if (!show || !PeqRowType(tag, rowType)) return;
    SetDisplayText(show, FormatGainText(slider->Position()));
    PendingCurveEdit.kind = 2;
    PendingCurveEdit.tag = tag;
    PendingCurveEdit.gainDb = StepToGain(slider->Position());
    EnableCurveTimer("tmEqCurve");
}

void TfmMain::tmEqCurveTimer(TObject* Sender) {
    if (auto* timer = dynamic_cast<TTimerComponent*>(Sender))
        timer->SetEnabled(false);
    else if (auto* own = FindComponent<TTimerComponent>("tmEqCurve"))
        own->SetEnabled(false);
    ApplyPendingCurveEdit();
}

// ---- keys of the frequency display ----

void TfmMain::cvdEqFreqInAKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    const int tag = TagOf(Sender);
    if (tag < 0 || tag > 8) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* freq = Partner<TAdvTrackBar>("isEqFreq" + sfx);
    auto* bw = freq ? Partner<TAdvTrackBar>("isEqBw" + sfx) : nullptr;
    auto* gain = bw ? Partner<TAdvTrackBar>("isEqGain" + sfx) : nullptr;
    int rowType = 0;
    if (!gain || !PeqRowType(tag, rowType) || !Partner<TLabel>("lbFftParam" + sfx)) return;
    switch (Key) {
        case 37:
            freq->SetPosition(freq->Position() - 1);
            break;
        case 39:
            freq->SetPosition(freq->Position() + 1);
            break;
        case 107:
        case 187:
            bw->SetPosition(bw->Position() + 1);
            break;
        case 109:
        case 189:
            bw->SetPosition(bw->Position() - 1);
            break;
        case 38:
            gain->SetPosition(gain->Position() + 1);
            break;
        case 40:
            gain->SetPosition(gain->Position() - 1);
            break;
        default:
            break;
    }
}

void TfmMain::cvdEqFreqInAExit(TObject* Sender) {
    // Nothing visible: the page's hint label stays as it is.
    const int tag = TagOf(Sender);
    if (tag >= 0 && tag <= 8) (void)Partner<TLabel>("lbFftParam" + ChannelSuffix(tag));
}
