// The low-cut (high-pass) filters of the microphones, the music and the subwoofer, and the
// subwoofer's high-cut (low-pass) filter: the frequency sliders, the slope lists and the low-cut
// bypass buttons, and the "HPF" and "LPF" handles dragged on the curve views. Slope and bypass
// changes rebuild the filter's curve at once; the sliders and the handle drags leave the rebuild
// for the 1 ms timer, so a burst of positions is drawn once.

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lscales.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainTrack.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

constexpr int kSubwooferTag = 5;
// Both subwoofer filters end at frequency step 140.
constexpr double kSubwooferCutTopHz = 500.0;
constexpr int kNoBandRow = 15;
// A dragged handle's frequency display shows a darker green until the button is released.
constexpr TColor kDraggedColour = 0x8000;

// Only the microphones, the music and the subwoofer have a low cut; only the subwoofer a high cut.
bool HasLowCut(int tag) { return (tag >= 0 && tag <= 2) || tag == kSubwooferTag; }

// A cut filter's record: gain and Q always at step 0, the slope index in the type byte.
BandRecord CutRecord(int freqStep, int slope) {
    BandRecord r;
    r.Freq = static_cast<uint16_t>(freqStep);
    r.Type = static_cast<uint8_t>(slope);
    return r;
}

// Slope index of a low cut: 0 while bypassed, else the list's item + 1.
int LowCutSlope(const TRzBmpButton& bypass, const TRzComboBox& list) {
    return bypass.Down() ? 0 : list.ItemIndex() + 1;
}

}  // namespace

// ---- curves ----

void TfmMain::CalcHpLpCurve(bool lowCut, int slope, double hz, int base, int tag) {
    if (tag < 0 || tag > 8 || !Plots[tag]) return;
    BuildHpLpCurve(*Plots[tag], lowCut, slope, hz, base);
}

void TfmMain::CalcLowCutCurve(TObject* view) {
    auto* draw = dynamic_cast<LMyFFTDraw*>(view);
    const int tag = draw ? draw->Tag() : -1;
    if (!HasLowCut(tag) || !Plots[tag]) return;
    const BandRecord r = UnitControl->GetHighPass(tag);
    BuildCutCurve(*Plots[tag], true, r.Type, r.Freq, tag);
}

void TfmMain::CalcHighCutCurve(TObject* view) {
    auto* draw = dynamic_cast<LMyFFTDraw*>(view);
    const int tag = draw ? draw->Tag() : -1;
    if (tag != kSubwooferTag || !Plots[tag]) return;
    const BandRecord r = UnitControl->GetLowPass(tag);
    BuildCutCurve(*Plots[tag], false, r.Type, r.Freq, tag);
}

// Rebuilds a cut filter, makes it the view's highlighted curve with its frequency caption and
// redraws the total.
void TfmMain::ShowCutFilter(int tag, bool lowCut, int slope, double hz) {
    if (!Plots[tag]) return;
    CalcHpLpCurve(lowCut, slope, hz, kSectionLowCut, tag);
    Plot& plot = *Plots[tag];
    plot.ShowSelectedBand(lowCut ? kSelectedLowCut : kSelectedHighCut,
                          lowCut ? kSectionLowCut : kSectionHighCut, 0, 0, true);
    plot.DrawSumCurve(tag);
    if (auto* view = Partner<LMyFFTDraw>("fftDraw" + ChannelSuffix(tag))) view->UpdateCurvePage();
}

// ---- slope lists and the bypass buttons ----

// A slope choice or a bypass click: the low cut rebuilt at once, stored and sent.
void TfmMain::LowCutEdited(TObject* sender, bool forced) {
    const int tag = TagOf(sender);
    if (!HasLowCut(tag)) return;
    const std::string sfx = ChannelSuffix(tag);
    const TTrack freq = FindTrack(*this, "isLowCutFreq" + sfx);
    auto* list = freq ? Partner<TRzComboBox>("rzcLowCutSlop" + sfx) : nullptr;
    auto* bypass = list ? Partner<TRzBmpButton>("rzbLowCutBypass" + sfx) : nullptr;
    if (!bypass) return;
    // The list keeps its item while bypassed, so releasing the button brings the slope back.
    const int slope = LowCutSlope(*bypass, *list);
    ShowCutFilter(tag, true, slope, FreqStepToValue(freq.Position()));
    if (forced)
        UnitControl->SetHighPassForced(tag, CutRecord(freq.Position(), slope));
    else
        UnitControl->SetHighPass(tag, CutRecord(freq.Position(), slope));
}

void TfmMain::rzcLowCutSlopInAChange(TObject* Sender) {
    if (dynamic_cast<TRzComboBox*>(Sender)) LowCutEdited(Sender, false);
}

// Forced: a bypass must reach the unit even behind a queued frame of the same command.
void TfmMain::rzbLowCutBypassInAClick(TObject* Sender) {
    if (dynamic_cast<TRzBmpButton*>(Sender)) LowCutEdited(Sender, true);
}

void TfmMain::rzcHighCutSlopOut3Change(TObject* Sender) {
    auto* list = dynamic_cast<TRzComboBox*>(Sender);
    const int tag = TagOf(Sender);
    if (!list || tag != kSubwooferTag) return;
    const TTrack freq = FindTrack(*this, "isHighCutFreq" + ChannelSuffix(tag));
    if (!freq) return;
    const int slope = list->ItemIndex() + 1;
    ShowCutFilter(tag, false, slope, FreqStepToValue(freq.Position()));
    UnitControl->SetLowPass(tag, CutRecord(freq.Position(), slope));
}

// The wheel never changes a slope.
void TfmMain::rzcLowCutSlopInAMouseWheel(TObject*, TShiftState, int, TPoint, bool& Handled) {
    Handled = true;
}
void TfmMain::rzcLowCutSlopOut3MouseWheel(TObject*, TShiftState, int, TPoint, bool& Handled) {
    Handled = true;
}
void TfmMain::rzcHighCutSlopOut3MouseWheel(TObject*, TShiftState, int, TPoint, bool& Handled) {
    Handled = true;
}

// ---- frequency sliders ----

void TfmMain::isLowCutFreqInAChange(TObject* Sender) {
    if (SendSuppression.Active()) return;
    const TTrack freq = TrackOf(Sender);
    const int tag = freq ? freq.Tag() : -1;
    if (!HasLowCut(tag)) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* show = Partner<TCurvyEdit>("cvdLowCutFreq" + sfx);
    auto* list = show ? Partner<TRzComboBox>("rzcLowCutSlop" + sfx) : nullptr;
    auto* bypass = list ? Partner<TRzBmpButton>("rzbLowCutBypass" + sfx) : nullptr;
    if (!bypass) return;
    const float hz = FreqStepToValue(freq.Position());
    show->SetText(FormatFreqText(hz));
    const int slope = LowCutSlope(*bypass, *list);
    UnitControl->SetHighPass(tag, CutRecord(freq.Position(), slope));
    RebuildCutAtTimer(tag, true, hz, slope);
}

void TfmMain::isHighCutFreqOut3Change(TObject* Sender) {
    if (SendSuppression.Active()) return;
    const TTrack freq = TrackOf(Sender);
    const int tag = freq ? freq.Tag() : -1;
    if (tag != kSubwooferTag) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* show = Partner<TCurvyEdit>("cvdHighCutFreq" + sfx);
    auto* list = show ? Partner<TRzComboBox>("rzcHighCutSlop" + sfx) : nullptr;
    if (!list) return;
    const float hz = FreqStepToValue(freq.Position());
    show->SetText(FormatFreqText(hz));
    const int slope = list->ItemIndex() + 1;
    UnitControl->SetLowPass(tag, CutRecord(freq.Position(), slope));
    RebuildCutAtTimer(tag, false, hz, slope);
}

// Leaves the filter for the 1 ms timer, which rebuilds it once however many changes came.
void TfmMain::RebuildCutAtTimer(int tag, bool lowCut, double hz, int slope) {
    PendingCurveEdit.kind = lowCut ? 1 : 0;
    PendingCurveEdit.tag = tag;
    PendingCurveEdit.hz = static_cast<float>(hz);
    PendingCurveEdit.slope = slope;
    EnableCurveTimer("tmHpLpCurve");
}

void TfmMain::tmHpLpCurveTimer(TObject*) {
    if (auto* own = FindComponent<TTimerComponent>("tmHpLpCurve")) own->SetEnabled(false);
    const TPendingCurveEdit e = PendingCurveEdit;
    const bool lowCut = e.kind == 1;
    if (lowCut ? !HasLowCut(e.tag) : e.tag != kSubwooferTag) return;
    ShowCutFilter(e.tag, lowCut, e.slope, e.hz);
}

// ---- the handles on the curve views ----

void TfmMain::DragCutHandle(int tag, int pick, double hz) {
    if (tag == kSubwooferTag && hz > kSubwooferCutTopHz) hz = kSubwooferCutTopHz;
    const std::string sfx = ChannelSuffix(tag);
    const bool lowCut = pick == kSectionLowCut;
    TCurvyEdit* show = nullptr;
    int slope = 0;
    if (lowCut) {
        show = Partner<TCurvyEdit>("cvdLowCutFreq" + sfx);
        auto* bypass = show ? Partner<TRzBmpButton>("rzbLowCutBypass" + sfx) : nullptr;
        auto* list = bypass ? Partner<TRzComboBox>("rzcLowCutSlop" + sfx) : nullptr;
        const TTrack freq = list ? FindTrack(*this, "isLowCutFreq" + sfx) : TTrack();
        if (!freq) return;
        show->SetText(FormatFreqText(hz));
        slope = LowCutSlope(*bypass, *list);
        // The slider's own handler stores and sends the filter with the new frequency step, so
        // each position that changes the step sends once and an unchanged step sends nothing.
        freq.SetPosition(FreqToStep(hz));
    } else {
        show = Partner<TCurvyEdit>("cvdHighCutFreq" + sfx);
        auto* list = show ? Partner<TRzComboBox>("rzcHighCutSlop" + sfx) : nullptr;
        const TTrack freq = list ? FindTrack(*this, "isHighCutFreq" + sfx) : TTrack();
        if (!freq) return;
        slope = list->ItemIndex() + 1;
        freq.SetPosition(FreqToStep(hz));
    }
    RebuildCutAtTimer(tag, lowCut, hz, slope);
    // The selected band's row loses its highlight; its button stays down.
    auto* table = Partner<TMyPEQGain>("peqPeq" + sfx);
    const int row = table ? table->GetNowIndex() : kNoBandRow;
    if (row != kNoBandRow) {
        if (!Partner<TRzBmpButton>("rzbEq" + std::to_string(row + 1) + sfx)) return;
        table->SetNowIndex(-1);
    }
    if (draggedDisplay_ != show) {
        EndCutHandleDrag();
        draggedDisplay_ = show;
        draggedDisplayColour_ = show->Font()->Color();
    }
    show->Font()->SetColor(kDraggedColour);
}

// The display gets its own colour back: on the window's black panels a black text would vanish.
void TfmMain::EndCutHandleDrag() {
    if (draggedDisplay_) draggedDisplay_->Font()->SetColor(draggedDisplayColour_);
    draggedDisplay_ = nullptr;
}
