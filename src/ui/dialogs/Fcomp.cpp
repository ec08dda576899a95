/*
 * Runs the compressor dialog for one output. Fill moves the four sliders to the model's values
 * with Loading raised, so the change handlers redraw readouts and curve but send nothing; with
 * Loading back at 0, each handler passes its slider position and the output in Channel to the
 * host's SetCompParam. DrawCurve rebuilds the plot's transfer line and knee mark from the
 * threshold and ratio positions. BindCompDialog gives the main window lambdas to open, query,
 * light and refill the dialog.
 */
#include "ui/dialogs/Fcomp.h"

#include <cstdio>
#include <string>

#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "link/Ldefine.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainLevelTexts.h"

TfmComp* fmComp = nullptr;

namespace {
constexpr int kFieldThreshold = 0, kFieldAttack = 1, kFieldRelease = 2, kFieldRatio = 3;
// The curve's input range: the plot's axes run from -40 to +20 dB.
constexpr double kCurveTop = 20, kCurveBottom = -40;
}  // namespace

// Times count from 1 ms: position 0 reads "  1ms", position 99 "100ms"; width 3 pads shorter
// numbers.
std::string CompTimeText(int position) {
    char text[16];
    std::snprintf(text, sizeof text, "%3dms", position + 1);
    return text;
}

std::string CompRatioText(int position, int max) {
    // The last slider position means limiting, and positions outside the ratio table read Limit
    // rather than index past it; position 2, below max, reads "1:" and the table's third text.
    if (position == max || position < 0 || position >= int(RatioTable.size())) return "Limit";
    return "1:" + std::string(RatioTable[size_t(position)].Text);
}

TfmComp::TfmComp(TComponent* owner) : TForm(owner) {
    Handlers().Add<TNotifyEvent>("FormCreate", [this](TObject*) { FormCreate(); });
    RegisterHandler("FormShow", &TfmComp::FormShow);
    RegisterHandler("isThresholdChange", &TfmComp::isThresholdChange);
    RegisterHandler("isAttackChange", &TfmComp::isAttackChange);
    RegisterHandler("isReleaseChange", &TfmComp::isReleaseChange);
    RegisterHandler("isRatioChange", &TfmComp::isRatioChange);
    RegisterDialogControls();
    LoadDescription(":/forms/Fcomp.form");
    isThreshold = FindComponent<TAdvTrackBar>("isThreshold");
    isAttack = FindComponent<TAdvTrackBar>("isAttack");
    isRelease = FindComponent<TAdvTrackBar>("isRelease");
    isRatio = FindComponent<TAdvTrackBar>("isRatio");
    cvdThreshold = FindComponent<TCurvyEdit>("cvdThreshold");
    cvdAttack = FindComponent<TCurvyEdit>("cvdAttack");
    cvdRelease = FindComponent<TCurvyEdit>("cvdRelease");
    cvdRatio = FindComponent<TCurvyEdit>("cvdRatio");
    ilrCompLed = FindComponent<TiLedRectangle>("ilrCompLed");
    ipComp = FindComponent<TiXYPlot>("ipComp");
}

TfmComp::~TfmComp() {
    if (fmComp == this) fmComp = nullptr;
}

// Starts the plot as the unity line from +20 to -40 dB through -10, with one point on the second
// channel, until the first Fill redraws both.
void TfmComp::FormCreate() {
    if (!ipComp) return;
    TiXYPlotChannel* curve = ipComp->GetChannel(0);
    curve->AddXY(20, 20);
    curve->AddXY(-10, -10);
    curve->AddXY(-40, -40);
    ipComp->GetChannel(1)->AddXY(19.8, 20.4);
}

void TfmComp::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_COMP_TITLE"));
    static const std::pair<const char*, const char*> kLabels[] = {
        {"lbCompLed", "SID_COMP_LED"},   {"lbThreshold", "SID_COMP_THRESHOLD"},
        {"lbAttack", "SID_COMP_ATTACK"}, {"lbRelease", "SID_COMP_RELEASE"},
        {"lbRatio", "SID_COMP_RATIO"},
    };
    for (const auto& [name, key] : kLabels)
        if (auto* l = FindComponent<TLabel>(name)) l->SetCaption(h.GetLanguageText(key));
}

void TfmComp::DrawCurve(int thresholdPosition, int ratioPosition) {
    if (!ipComp || ipComp->ChannelCount() < 2) return;
    // Threshold is half a dB per position: position -20 is -10 dB. Above it the output rises by
    // the input's rise divided by the ratio entry's Value, so with a Value of 4, (20 - -10) / 4 =
    // 7.5 and the top point is (20, -2.5); at the slider's Max d is 0 and the line stays flat at
    // the threshold.
    const double t = thresholdPosition * 0.5;
    const bool limit = isRatio && ratioPosition == isRatio->Max();
    // Clamped so a position beyond the table takes its last entry; Limit was already decided from
    // the slider's Max.
    const size_t r = size_t(std::clamp<int>(ratioPosition, 0, int(RatioTable.size()) - 1));
    const double d = limit ? 0 : (kCurveTop - t) * 1.0 / RatioTable[r].Value;
    // Cleared, not trimmed by a fixed count: whatever the channels held, they end up holding
    // exactly this curve.
    TiXYPlotChannel* curve = ipComp->GetChannel(0);
    curve->Clear();
    curve->AddXY(kCurveTop, t + d);
    curve->AddXY(t, t);
    curve->AddXY(kCurveBottom, kCurveBottom);
    TiXYPlotChannel* knee = ipComp->GetChannel(1);
    knee->Clear();
    knee->AddXY(t + 0.2, t - 0.4);
}

void TfmComp::ShowThreshold() {
    if (cvdThreshold && isThreshold)
        cvdThreshold->SetText(FormatDbText(isThreshold->Position() * 0.5));
}

void TfmComp::ShowRatio() {
    if (cvdRatio && isRatio) cvdRatio->SetText(CompRatioText(isRatio->Position(), isRatio->Max()));
}

void TfmComp::ShowTime(TAdvTrackBar* slider, TCurvyEdit* readout) {
    if (slider && readout) readout->SetText(CompTimeText(slider->Position()));
}

void TfmComp::isThresholdChange(TObject* Sender) {
    auto* s = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!s) return;
    ShowThreshold();
    // Found by name, so the curve does not depend on the isRatio member being set.
    auto* ratio = FindComponent<TAdvTrackBar>("isRatio");
    if (!ratio) return;
    DrawCurve(s->Position(), ratio->Position());
    if (Loading == 0) DialogHost().SetCompParam(Channel, kFieldThreshold, s->Position());
}

void TfmComp::isRatioChange(TObject* Sender) {
    auto* s = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!s) return;
    auto* threshold = FindComponent<TAdvTrackBar>("isThreshold");
    if (!threshold) return;
    ShowRatio();
    DrawCurve(threshold->Position(), s->Position());
    if (Loading == 0) DialogHost().SetCompParam(Channel, kFieldRatio, s->Position());
}

void TfmComp::isAttackChange(TObject* Sender) {
    auto* s = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!s) return;
    ShowTime(s, cvdAttack);
    if (Loading == 0) DialogHost().SetCompParam(Channel, kFieldAttack, s->Position());
}

void TfmComp::isReleaseChange(TObject* Sender) {
    auto* s = dynamic_cast<TAdvTrackBar*>(Sender);
    if (!s) return;
    ShowTime(s, cvdRelease);
    if (Loading == 0) DialogHost().SetCompParam(Channel, kFieldRelease, s->Position());
}

void TfmComp::Fill(const CompParams& comp) {
    if (!isThreshold || !isAttack || !isRelease || !isRatio) return;
    // The earlier Loading is saved and restored, not reset to 0, so a Fill made while the caller
    // already holds Loading keeps it held.
    const uint8_t was = Loading;
    Loading = 1;
    // The model counts the threshold from the slider's Min: with a Min of -80, a stored 60 puts
    // the slider at -20.
    isThreshold->SetPosition(comp.Threshold + isThreshold->Min());
    isAttack->SetPosition(comp.Attack);
    isRelease->SetPosition(comp.Release);
    isRatio->SetPosition(comp.Ratio);
    Loading = was;
    // Repeated after the moves because a slider set to the position it already has may not raise
    // its change event, which would leave readouts and curve stale.
    ShowThreshold();
    ShowTime(isAttack, cvdAttack);
    ShowTime(isRelease, cvdRelease);
    ShowRatio();
    DrawCurve(isThreshold->Position(), isRatio->Position());
}

void BindCompDialog() {
    if (!fmMain) return;
    fmMain->ShowCompDialog = [](int output, const CompParams& comp) {
        if (!fmComp) return;
        fmComp->Fill(comp);
        fmComp->SetChannel(output);
        // The LED starts dark on each opening; the main window lights it through CompDialogLed.
        if (fmComp->ilrCompLed) fmComp->ilrCompLed->SetActive(false);
        DialogHost().ShowModal(fmComp);
    };
    fmMain->CompDialogChannel = [] { return fmComp ? fmComp->GetChannel() : 3; };
    fmMain->CompDialogLed = []() -> TComponent* { return fmComp ? fmComp->ilrCompLed : nullptr; };
    fmMain->RefreshCompDialog = [] {
        if (fmComp && fmMain && fmMain->UnitControl)
            fmComp->Fill(fmMain->UnitControl->GetCompParams(fmComp->GetChannel()));
    };
}
