// The buttons above each curve view: show all (captions on every moved marker), EQ reset (every
// band of the page back to its default, after the reset window's question) and EQ bypass (the
// unit bypasses the channel's whole EQ, shown as a large "BYPASS" across the view); and the main
// panel's microphone EQ bypass. The EQ bypass and the reset are the only EQ editors that build
// their commands themselves.

#include <string>

#include "controls/framed/VrButtons.h"
#include "link/Lcmd.h"
#include "link/Ldefine.h"
#include "link/Lscales.h"
#include "ui/dialogs/Fpeqrst.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

// The bypass text sits across the middle of the view in the window's button-face grey.
constexpr int kBypassTextDx = 180, kBypassTextDy = 60, kBypassTextSize = 60;

}  // namespace

void TfmMain::vrbEqShowAllInAClick(TObject* Sender) {
    auto* button = dynamic_cast<TVrPowerButton*>(Sender);
    const int tag = TagOf(Sender);
    if (!button || tag < 0 || tag > 8) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* view = Partner<LMyFFTDraw>("fftDraw" + sfx);
    if (!view) return;
    // The echo and reverb EQ share one box on the effect page; the one asked for comes forward.
    FollowEffectEqView(tag);
    auto* box = Partner<TControl>(tag <= 6 ? "rzgFft" + sfx : std::string("rzgFftOut5"));
    if (!box) return;
    view->SetParameterDisplay(button->Active());
    view->UpdateCurvePage();
    box->Invalidate();
}

void TfmMain::vrbEqResetInAClick(TObject* Sender) {
    const int tag = TagOf(Sender);
    if (tag < 0 || tag > 8) return;
    FollowEffectEqView(tag);
    if (!fmPeqRst || !ShowModalForm) return;
    fmPeqRst->SetChannel(tag);
    ShowModalForm(fmPeqRst);
}

void TfmMain::ResetPeqChannel(int tag) {
    if (tag < 0 || tag > 8 || !Plots[tag]) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* table = Partner<TMyPEQGain>("peqPeq" + sfx);
    if (!table) return;
    table->SetNowIndex(0);
    Plot& plot = *Plots[tag];
    const auto address = static_cast<uint8_t>(DeviceAddress);
    for (int b = PeqBandCount[tag] - 1; b >= 0; --b) {
        const BandRecord r = UnitControl->GetDefaultPeqBand(tag, b);
        UnitControl->SetPeqBand(tag, b, r, false);
        // Forced as well: the unforced frame may be replaced in the queue by the next band's,
        // and every band must reach the unit.
        SendCmd(CM_MCS_PEQ(address, tag, b, r.Gain, r.Freq, r.Q, r.Type), 1, kPackFrame);
        const float hz = FreqStepToValue(r.Freq);
        const double gain = StepToGain(r.Gain);
        // The table's change event stores, sends and draws its current row, band 1; on the last
        // pass that is band 1 with its defaults.
        table->SetEqParamValue(b, hz, r.Q, gain, r.Type, false);
        plot.Section(b)->SetParameter(gain, hz, QStepToValue(r.Q), r.Type + 1);
        plot.PlaceBandMarker(b, static_cast<float>(gain), kMarkerCircle);
    }
}

void TfmMain::ShowEqBypassText(int tag, bool on) {
    auto* view = Partner<LMyFFTDraw>("fftDraw" + ChannelSuffix(tag));
    if (!view) return;
    view->DrawTextA(view->Width() / 2 - kBypassTextDx, view->Height() / 2 - kBypassTextDy,
                    kBypassTextSize, clBtnFace, "Times New Roman", on ? "BYPASS" : "");
}

void TfmMain::vrbEqBypassOut1Click(TObject* Sender) {
    const int tag = TagOf(Sender);
    if (tag < 0 || tag > 6) return;
    auto* view = Partner<LMyFFTDraw>("fftDraw" + ChannelSuffix(tag));
    if (!view) return;
    uint16_t mask = UnitControl->GetEqBypass();
    const bool on = !((mask >> tag) & 1);
    mask = static_cast<uint16_t>(on ? mask | (1u << tag) : mask & ~(1u << tag));
    ShowEqBypassText(tag, on);
    UnitControl->StoreEqBypassMask(mask);
    view->UpdateCurvePage();
    view->Invalidate();
    // The unit bypasses the EQ by itself; the bands and curves stay as they are.
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdEqBypass, tag, on ? 1 : 0), 0,
            kPackFrame);
}

void TfmMain::vrbMicEqBypassClick(TObject* Sender) {
    auto* button = dynamic_cast<TVrPowerButton*>(Sender);
    if (!button) return;
    const uint16_t on = button->Active() ? 1 : 0;
    if (on != UnitControl->GetMicEqBypass()) UnitControl->SetMicEqBypass(on);
}
