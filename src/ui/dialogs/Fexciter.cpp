#include "ui/dialogs/Fexciter.h"

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Lscales.h"
#include "platform/core/SafeFormat.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmExciter* fmExciter = nullptr;

namespace {

// The unit's sub-band numbers of the microphone exciter's two bands.
constexpr int kSubBand[2] = {2, 3};
constexpr TCrossoverPreset kExpert{3, 87, 258, 1};
constexpr TCrossoverPreset kKaraoke{1, 90, 214, 12};

constexpr TCrossoverBandNames kBands[2] = {
    {"isExciterLowFreq", "isExciterLowGain", "cvdExciterLowFreq", "cvdExciterLowGain"},
    {"isExciterHighFreq", "isExciterHighGain", "cvdExciterHighFreq", "cvdExciterHighGain"},
};

}  // namespace

std::string CrossoverFreqText(int step, bool lowBand) {
    const double v = FreqStepToValue(step);
    const char* lead = lowBand ? " " : "";
    if (v >= 1000) return lead + FormatSafe("%4.2f", {v * 0.001}) + "KHz";
    return lead + FormatSafe("%4.1f", {v}) + "Hz";
}

std::string CrossoverGainText(int position) { return FormatSafe("%d", {position * 5}); }

bool ShowCrossoverReadout(TForm& form, TObject* sender, const TCrossoverBandNames& band,
                          bool lowBand) {
    auto* bar = dynamic_cast<TAdvTrackBar*>(sender);
    if (!bar) return false;
    const bool freq = bar->Tag() == 0;
    auto* readout = form.FindComponent<TCurvyEdit>(freq ? band.FreqText : band.GainText);
    if (!readout) return false;
    readout->SetText(freq ? CrossoverFreqText(bar->Position(), lowBand)
                          : CrossoverGainText(bar->Position()));
    return true;
}

TfmExciter::TfmExciter(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmExciter::FormShow);
    RegisterHandler("isExciterLowFreqChange", &TfmExciter::isExciterLowFreqChange);
    RegisterHandler("isExciterHighFreqChange", &TfmExciter::isExciterHighFreqChange);
    RegisterHandler("bnBypassClick", &TfmExciter::bnBypassClick);
    RegisterHandler("bnExpertClick", &TfmExciter::bnExpertClick);
    RegisterHandler("bnKaraokeClick", &TfmExciter::bnKaraokeClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fexciter.form");
    isExciterLowFreq = FindComponent<TAdvTrackBar>("isExciterLowFreq");
    isExciterLowGain = FindComponent<TAdvTrackBar>("isExciterLowGain");
    isExciterHighFreq = FindComponent<TAdvTrackBar>("isExciterHighFreq");
    isExciterHighGain = FindComponent<TAdvTrackBar>("isExciterHighGain");
    cvdExciterLowFreq = FindComponent<TCurvyEdit>("cvdExciterLowFreq");
    cvdExciterLowGain = FindComponent<TCurvyEdit>("cvdExciterLowGain");
    cvdExciterHighFreq = FindComponent<TCurvyEdit>("cvdExciterHighFreq");
    cvdExciterHighGain = FindComponent<TCurvyEdit>("cvdExciterHighGain");
    bnBypass = FindComponent<TRzBmpButton>("bnBypass");
    bnExpert = FindComponent<TRzBmpButton>("bnExpert");
    bnKaraoke = FindComponent<TRzBmpButton>("bnKaraoke");
}

TfmExciter::~TfmExciter() {
    if (fmExciter == this) fmExciter = nullptr;
}

void TfmExciter::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_EXCITER_TITLE"));
    bnExpert->SetCaption(h.GetLanguageText("SID_EXCITER_EXPERT"));
    bnKaraoke->SetCaption(h.GetLanguageText("SID_EXCITER_KARAOKE"));
    static const std::pair<const char*, const char*> kLabels[] = {
        {"lbExciterLow", "SID_EXCITER_LO_PARAM"},     {"lbExciterLowFreq", "SID_EXCITER_LO_FREQ"},
        {"lbExciterLowGain", "SID_EXCITER_LO_GAIN"},  {"lbExciterHigh", "SID_EXCITER_HI_PARAM"},
        {"lbExciterHighFreq", "SID_EXCITER_HI_FREQ"}, {"lbExciterHighGain", "SID_EXCITER_HI_GAIN"},
    };
    for (const auto& [name, key] : kLabels)
        if (auto* l = FindComponent<TLabel>(name)) l->SetCaption(h.GetLanguageText(key));
    bnBypass->SetCaption(
        h.GetLanguageText(bnBypass->Down() ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
}

void TfmExciter::isExciterLowFreqChange(TObject* Sender) { BandChange(Sender, 0); }

void TfmExciter::isExciterHighFreqChange(TObject* Sender) { BandChange(Sender, 1); }

void TfmExciter::BandChange(TObject* sender, int high) {
    if (!ShowCrossoverReadout(*this, sender, kBands[high], high == 0)) return;
    if (Loading == 1) return;
    SendBand(high, 0);
}

void TfmExciter::SendBand(int high, int force) {
    auto* f = FindComponent<TAdvTrackBar>(kBands[high].Freq);
    auto* g = FindComponent<TAdvTrackBar>(kBands[high].Gain);
    if (!f || !g) return;
    IDialogHost& h = DialogHost();
    h.SetExciterXover(Channel, g->Position(), f->Position(), high);
    h.SendCmd(CM_MCS_BBE_XOVER(h.GetDeviceAddress(), Channel, g->Position(), f->Position(),
                               kSubBand[high]),
              force, kPackFrame);
}

void TfmExciter::ApplyPreset(const TCrossoverPreset& p) {
    Loading = 1;
    isExciterLowGain->SetPosition(p.LowGain);
    isExciterLowFreq->SetPosition(p.LowFreq);
    isExciterHighFreq->SetPosition(p.HighFreq);
    isExciterHighGain->SetPosition(p.HighGain);
    SendBand(0, 1);
    SendBand(1, 1);
    Loading = 0;
}

void TfmExciter::bnExpertClick(TObject*) { ApplyPreset(kExpert); }

void TfmExciter::bnKaraokeClick(TObject*) { ApplyPreset(kKaraoke); }

void TfmExciter::bnBypassClick(TObject*) {
    IDialogHost& h = DialogHost();
    const bool on = bnBypass->Down();
    bnBypass->SetCaption(h.GetLanguageText(on ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
    h.SetMicExciter(Channel, on ? 1 : 0);
}
