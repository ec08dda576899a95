/*
 * Drives the BBE dialog of the music input. The crossover base class is given kLayout to find each
 * band's slider and readout by name, and each frequency slider's change goes to the base's
 * BandChange with its band, 0 low or 1 high; CrossoverChannel and StoreBand are the hooks that
 * give the base this dialog's channel and model store. Mode buttons send their Tag as the mode,
 * and the automatic-mode button opens the information box with its message filled in. Every
 * showing sets the texts from the language table.
 */
#include "ui/dialogs/Fbbe.h"

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/dialogs/Fbbeinformation.h"

TfmBbe* fmBbe = nullptr;

namespace {

// The BBE works on the music channel; its low band is the unit's sub-band 4, its high band 1.
constexpr int kMusicChannel = 2;
// Per band the slider and readout names, then the unit's sub-bands in band order; the two rows of
// numbers are handed to the base class and not read here.
constexpr TCrossoverLayout kLayout{
    {{"isBbeLowFreq", "isBbeLowGain", "cvdBbeLowFreq", "cvdBbeLowGain"},
     {"isBbeHighFreq", "isBbeHighGain", "cvdBbeHighFreq", "cvdBbeHighGain"}},
    {4, 1},
    {10, 57, 242, 14},
    {10, 66, 214, 16},
};

}  // namespace

TfmBbe::TfmBbe(TComponent* owner) : TCrossoverForm(owner, kLayout) {
    RegisterHandler("FormShow", &TfmBbe::FormShow);
    RegisterHandler("isBbeLowFreqChange", &TfmBbe::isBbeLowFreqChange);
    RegisterHandler("isBbeHighFreqChange", &TfmBbe::isBbeHighFreqChange);
    RegisterHandler("bnExpertClick", &TfmBbe::bnExpertClick);
    RegisterHandler("bnKaraokeClick", &TfmBbe::bnKaraokeClick);
    RegisterHandler("rzbMode0Click", &TfmBbe::rzbMode0Click);
    RegisterHandler("sbBbeAutoClick", &TfmBbe::sbBbeAutoClick);
    RegisterDialogControls();
    LoadDescription(":/forms/Fbbe.form");
    isBbeLowFreq = FindComponent<TAdvTrackBar>("isBbeLowFreq");
    isBbeLowGain = FindComponent<TAdvTrackBar>("isBbeLowGain");
    isBbeHighFreq = FindComponent<TAdvTrackBar>("isBbeHighFreq");
    isBbeHighGain = FindComponent<TAdvTrackBar>("isBbeHighGain");
    cvdBbeLowFreq = FindComponent<TCurvyEdit>("cvdBbeLowFreq");
    cvdBbeLowGain = FindComponent<TCurvyEdit>("cvdBbeLowGain");
    cvdBbeHighFreq = FindComponent<TCurvyEdit>("cvdBbeHighFreq");
    cvdBbeHighGain = FindComponent<TCurvyEdit>("cvdBbeHighGain");
    rzbMode0 = FindComponent<TRzBmpButton>("rzbMode0");
    rzbMode1 = FindComponent<TRzBmpButton>("rzbMode1");
    rzbMode2 = FindComponent<TRzBmpButton>("rzbMode2");
    bnExpert = FindComponent<TRzBmpButton>("bnExpert");
    bnKaraoke = FindComponent<TRzBmpButton>("bnKaraoke");
}

TfmBbe::~TfmBbe() {
    if (fmBbe == this) fmBbe = nullptr;
}

void TfmBbe::FormShow(TObject*) {
    IDialogHost& h = DialogHost();
    SetCaption(h.GetLanguageText("SID_BBE_TITLE"));
    bnExpert->SetCaption(h.GetLanguageText("SID_BBE_EXPERT"));
    bnKaraoke->SetCaption(h.GetLanguageText("SID_BBE_KARAOKE"));
    static const std::pair<const char*, const char*> kLabels[] = {
        {"lbBbeLow", "SID_BBE_LO_PARAM"},     {"lbBbeLowFreq", "SID_BBE_LO_FREQ"},
        {"lbBbeLowGain", "SID_BBE_LO_GAIN"},  {"lbBbeHigh", "SID_BBE_HI_PARAM"},
        {"lbBbeHighFreq", "SID_BBE_HI_FREQ"}, {"lbBbeHighGain", "SID_BBE_HI_GAIN"},
        {"lbBbeMode", "SID_BBE_MODE"},
    };
    // A label missing from the description is skipped, not dereferenced.
    for (const auto& [name, key] : kLabels)
        if (auto* l = FindComponent<TLabel>(name)) l->SetCaption(h.GetLanguageText(key));
    rzbMode0->SetCaption(h.GetLanguageText("SID_BBE_OFF"));
    rzbMode1->SetCaption(h.GetLanguageText("SID_BBE_ON"));
    rzbMode2->SetCaption(h.GetLanguageText("SID_BBE_AUTO"));
}

void TfmBbe::isBbeLowFreqChange(TObject* Sender) { BandChange(Sender, 0); }

void TfmBbe::isBbeHighFreqChange(TObject* Sender) { BandChange(Sender, 1); }

int TfmBbe::CrossoverChannel() const { return kMusicChannel; }

// The base gives band, gain, frequency; the host takes gain, frequency, band.
void TfmBbe::StoreBand(int high, int gain, int freq) { DialogHost().SetBbeXover(gain, freq, high); }

// The mode is the clicked button's Tag, so this handler serves any button the description wires to
// it; a sender that is not a component is ignored.
void TfmBbe::rzbMode0Click(TObject* Sender) {
    if (auto* b = dynamic_cast<TComponent*>(Sender)) DialogHost().SetBbeMode(b->Tag());
}

// The message is written before showing because the information box's own FormShow sets only its
// title and OK text.
void TfmBbe::sbBbeAutoClick(TObject*) {
    if (!fmBbeInformation) return;
    fmBbeInformation->lbMessage->SetCaption(DialogHost().GetLanguageText("SID_BBE_AUTO_MEG"));
    DialogHost().ShowModal(fmBbeInformation);
}
