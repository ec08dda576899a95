// The main window's EQ editors: the band tables, the band sliders and their displays, the band
// buttons and the keys of the frequency display. One handler serves every page; the control's
// Tag names the channel and the handler finds its partners by the names the Tag gives.
// Whatever the way a band is changed, the change ends in the band table, whose change handler
// stores, sends and draws it.

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "link/Ldefine.h"
#include "link/Lscales.h"
#include "link/Ltables.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

constexpr int kTypePeak = 0;
constexpr int kNoBandRow = 15;
// The highest subwoofer band frequency, frequency step 118.
constexpr double kSubwooferTopHz = 300.8;
constexpr int kSubwooferTag = 5;
// Q limits of the shelf and cut types: Q 3.0 at most, Q 0.71 when a band becomes one.
constexpr double kShelfQMax = 3.0;
constexpr double kShelfQ = 0.71;
constexpr int kShelfQStep = 10;

}  // namespace

std::string TfmMain::ChannelSuffix(int tag) {
    if (tag < 3) return std::string("In") + static_cast<char>(65 + tag);
    return std::string("Out") + static_cast<char>(46 + tag);
}

void TfmMain::CalcPeqCurve(TObject* view) {
    auto* draw = dynamic_cast<LMyFFTDraw*>(view);
    if (!draw) return;
    const int tag = draw->Tag();
    if (tag < 0 || tag > 8 || !Plots[tag]) return;
    auto* table = Partner<TMyPEQGain>("peqPeq" + ChannelSuffix(tag));
    if (!table) return;
    Plot& plot = *Plots[tag];
    for (int i = 0; i < table->ChannelNumber(); ++i) {
        const double f = table->GetFreqValue(i), g = table->GetGainValue(i);
        const double q = table->GetQValue(i);
        if (table->GetBypassValue(i))
            plot.Section(i)->SetParameter(0, f, q, kSectionFlat);
        else
            plot.Section(i)->SetParameter(g, f, q, table->GetTypeValue(i) + 1);
        plot.PlaceBandMarker(i, static_cast<float>(g), kMarkerCircle);
    }
    plot.DrawSumCurve(tag);
}

// ---- band table ----

void TfmMain::peqPeqInAChange(TObject* Sender) {
    // A marker drag sends and draws itself; a refresh fills the table from the model.
    if (PickedBand != -1 || SendSuppression.Active()) return;
    auto* table = dynamic_cast<TMyPEQGain*>(Sender);
    if (!table) return;
    const int tag = table->Tag();
    if (tag < 0 || tag > 8) return;
    const int band = table->GetNowIndex();
    if (band < 0 || band >= table->ChannelNumber()) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* view = Partner<LMyFFTDraw>("fftDraw" + sfx);
    auto* button = view ? Partner<TRzBmpButton>("rzbEq" + std::to_string(band + 1) + sfx) : nullptr;
    if (!button || !Partner<TLabel>("lbFftParam" + sfx)) return;
    table->SetNowIndex(band);

    double f = table->GetFreqValue(band);
    if (tag == kSubwooferTag && f > kSubwooferTopHz) {
        f = kSubwooferTopHz;
        table->SetFreqValue(band, f);  // runs this handler again, which sends the clamped band
        return;
    }
    const double g = table->GetGainValue(band);
    double q = table->GetQValue(band);
    const int t = table->GetTypeValue(band);
    const bool b = table->GetBypassValue(band);

    const bool bypassChanged = b != (UnitControl->GetPeqBypass(tag, band) != 0);
    if (!bypassChanged) {
        const int modelType = UnitControl->GetPeqBand(tag, band).Type;
        int correctStep = -1;
        if (t == kTypePeak && modelType != kTypePeak) {
            const int step = UnitControl->GetDefaultPeqBand(tag, band).Q;
            if (QStepToValue(step) != q) correctStep = step;
        } else if (t != kTypePeak && t != modelType) {
            if (q != kShelfQ) correctStep = kShelfQStep;
        } else if (t != kTypePeak && q > kShelfQMax) {
            correctStep = QToStep(kShelfQMax);
        }
        // The table raises its change event again; that run finds the corrected Q and sends.
        if (correctStep >= 0) {
            table->SetQValue(band, correctStep);
            return;
        }
    }

    BandRecord rec;
    rec.Freq = static_cast<uint16_t>(FreqToStep(f));
    rec.Gain = static_cast<uint16_t>(GainToStep(g));
    rec.Q = static_cast<uint8_t>(QToStep(q));
    rec.Type = static_cast<uint8_t>(t);
    if (bypassChanged)
        UnitControl->SetPeqBandForced(tag, band, rec, b);
    else
        UnitControl->SetPeqBand(tag, band, rec, b);

    button->SetDown(true);
    Plot& plot = *Plots[tag];
    if (b)
        plot.Section(band)->SetParameter(0, f, q, kSectionFlat);
    else
        plot.Section(band)->SetParameter(g, f, q, t + 1);
    plot.PlaceBandMarker(band, static_cast<float>(g), kMarkerCircle);
    plot.ShowSelectedBand(t, band, static_cast<float>(g), static_cast<float>(q), true);
    plot.DrawSumCurve(tag);
    view->UpdateCurvePage();
    ShowPeqBand(tag, 0, q, g, f);
}

void TfmMain::SelectPeqBand(int tag, int band, bool focus) {
    if (tag < 0 || tag > 8 || !Plots[tag]) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* table = Partner<TMyPEQGain>("peqPeq" + sfx);
    auto* hint = table ? Partner<TLabel>("lbFftParam" + sfx) : nullptr;
    auto* view = hint ? Partner<LMyFFTDraw>("fftDraw" + sfx) : nullptr;
    if (!view || band < 0 || band >= table->ChannelNumber()) return;
    const double f = table->GetFreqValue(band), g = table->GetGainValue(band);
    const double q = table->GetQValue(band);
    const int t = table->GetTypeValue(band);
    table->SetNowIndex(band);
    ShowPeqBand(tag, 0, q, g, f);
    Plot& plot = *Plots[tag];
    plot.PlaceBandMarker(band, static_cast<float>(g), kMarkerCircle);
    plot.ShowSelectedBand(t, band, static_cast<float>(g), static_cast<float>(q), true);
    plot.DrawSumCurve(tag);
    view->UpdateCurvePage();
    hint->SetVisible(true);
    if (focus) FocusFreqEdit(tag);
}

void TfmMain::rzbEq1InAClick(TObject* Sender) {
    auto* button = dynamic_cast<TRzBmpButton*>(Sender);
    if (!button) return;
    const int tag = button->GroupIndex() - 1;
    if (tag < 0 || tag > 8) return;
    SelectPeqBand(tag, button->Tag(), true);
}

void TfmMain::peqPeqInAEditMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    auto* table = dynamic_cast<TMyPEQGain*>(Sender);
    if (!table || table->Tag() < 0 || table->Tag() > 8) return;
    const int tag = table->Tag();
    const int band = table->GetNowIndex();
    const std::string sfx = ChannelSuffix(tag);
    auto* button = Partner<TRzBmpButton>("rzbEq" + std::to_string(band + 1) + sfx);
    if (!button || !Partner<TLabel>("lbFftParam" + sfx)) return;
    button->SetDown(true);
    SelectPeqBand(tag, band, false);
}

void TfmMain::peqPeqInAPeqTypeMouseWheel(TObject*, TShiftState, int, TPoint, bool& Handled) {
    // The wheel never changes a band's type.
    Handled = true;
}

bool TfmMain::PeqRowType(int tag, int& type) {
    auto* table = Partner<TMyPEQGain>("peqPeq" + ChannelSuffix(tag));
    if (!table) return false;
    const int row = table->GetNowIndex();
    type = row >= 0 && row < table->ChannelNumber() ? table->GetTypeValue(row) : -1;
    return true;
}

void TfmMain::ApplyPendingCurveEdit() {
    const TPendingCurveEdit e = PendingCurveEdit;
    if (e.tag < 0 || e.tag > 8) return;
    auto* table = Partner<TMyPEQGain>("peqPeq" + ChannelSuffix(e.tag));
    if (!table) return;
    const int row = table->GetNowIndex();
    if (row < 0 || row >= table->ChannelNumber()) return;
    switch (e.kind) {
        case 0:
            table->SetFreqValue(row, e.hz);
            break;
        case 1:
            table->SetQValue(row, e.q);
            break;
        case 2:
            table->SetGainValue(row, e.gainDb);
            break;
        default:
            break;
    }
}

// ---- the band scroll boxes: the wheel moves a table one row at a time ----

namespace {

constexpr int kRowPixels = 24;
constexpr int kLowestWheelTop = 530;

}  // namespace

void TfmMain::scbPeqInAMouseWheelDown(TObject* Sender, TShiftState, TPoint, bool& Handled) {
    Handled = true;
    auto* box = dynamic_cast<TScrollBox*>(Sender);
    if (!box) return;
    // The box keeps the position inside its range, so the table stops at its last row.
    TControlScrollBar* bar = box->VertScrollBar();
    if (bar->Position() < kLowestWheelTop) bar->SetPosition(bar->Position() + kRowPixels);
}

void TfmMain::scbPeqInAMouseWheelUp(TObject* Sender, TShiftState, TPoint, bool& Handled) {
    Handled = true;
    auto* box = dynamic_cast<TScrollBox*>(Sender);
    if (!box) return;
    TControlScrollBar* bar = box->VertScrollBar();
    bar->SetPosition(bar->Position() - kRowPixels);
}

// The wheel reaches a box only while it has the focus.
void TfmMain::scbPeqInAMouseActivate(TObject* Sender, TMouseButton, TShiftState, int, int, int,
                                     TMouseActivate&) {
    if (auto* box = dynamic_cast<TScrollBox*>(Sender)) box->SetFocus();
}
