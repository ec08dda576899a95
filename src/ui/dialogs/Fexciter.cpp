/*
 * Runs the microphone exciter window on top of the shared crossover form, which takes the slider
 * and readout names and the two sub-band numbers from kLayout. Slider changes go to the base's
 * BandChange with a band index. StoreBand and CrossoverChannel override the base's hooks and
 * forward a band's values to the host for the channel set by SetChannel. FormShow fills the texts
 * from the language table. The bypass button's down state picks both its caption and the on/off
 * value it sends.
 */
#include "ui/dialogs/Fexciter.h"

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmExciter* fmExciter = nullptr;

namespace {

// The microphone exciter's low band is the unit's sub-band 2, its high band 3.
constexpr TCrossoverLayout kLayout{
    {{"isExciterLowFreq", "isExciterLowGain", "cvdExciterLowFreq", "cvdExciterLowGain"},
     {"isExciterHighFreq", "isExciterHighGain", "cvdExciterHighFreq", "cvdExciterHighGain"}},
    {2, 3},
    {3, 87, 258, 1},
    {1, 90, 214, 12},
};

}  // namespace

TfmExciter::TfmExciter(TComponent* owner) : TCrossoverForm(owner, kLayout) {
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
    // A label missing from the description is skipped, but the buttons above are used without a
    // check, so they must exist in Fexciter.form.
    static const std::pair<const char*, const char*> kLabels[] = {
        {"lbExciterLow", "SID_EXCITER_LO_PARAM"},     {"lbExciterLowFreq", "SID_EXCITER_LO_FREQ"},
        {"lbExciterLowGain", "SID_EXCITER_LO_GAIN"},  {"lbExciterHigh", "SID_EXCITER_HI_PARAM"},
        {"lbExciterHighFreq", "SID_EXCITER_HI_FREQ"}, {"lbExciterHighGain", "SID_EXCITER_HI_GAIN"},
    };
    for (const auto& [name, key] : kLabels)
        if (auto* l = FindComponent<TLabel>(name)) l->SetCaption(h.GetLanguageText(key));
    // The caption follows the button's current down state, so reopening the window shows the state
    // left by the last click.
    bnBypass->SetCaption(
        h.GetLanguageText(bnBypass->Down() ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
}

// Band index 0 is the low band and 1 the high band, matching the order of the name sets in
// kLayout.
void TfmExciter::isExciterLowFreqChange(TObject* Sender) { BandChange(Sender, 0); }

void TfmExciter::isExciterHighFreqChange(TObject* Sender) { BandChange(Sender, 1); }

void TfmExciter::StoreBand(int high, int gain, int freq) {
    // The host takes the arguments in a different order: gain and frequency first, the high-band
    // flag last.
    DialogHost().SetExciterXover(Channel, gain, freq, high);
}

void TfmExciter::bnBypassClick(TObject*) {
    IDialogHost& h = DialogHost();
    // A down button means the exciter is on and sends 1; an up button sends 0.
    const bool on = bnBypass->Down();
    bnBypass->SetCaption(h.GetLanguageText(on ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"));
    h.SetMicExciter(Channel, on ? 1 : 0);
}
