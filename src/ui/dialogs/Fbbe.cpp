#include "ui/dialogs/Fbbe.h"

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/dialogs/Fbbeinformation.h"
#include "ui/dialogs/Fexciter.h"

TfmBbe* fmBbe = nullptr;

namespace {

// The music channel and the unit's sub-band numbers of the BBE's low and high band.
constexpr int kMusicChannel = 2;
constexpr int kSubBand[2] = {4, 1};
constexpr TCrossoverPreset kExpert{10, 57, 242, 14};
constexpr TCrossoverPreset kKaraoke{10, 66, 214, 16};

constexpr TCrossoverBandNames kBands[2] = {
    {"isBbeLowFreq", "isBbeLowGain", "cvdBbeLowFreq", "cvdBbeLowGain"},
    {"isBbeHighFreq", "isBbeHighGain", "cvdBbeHighFreq", "cvdBbeHighGain"},
};

}  // namespace

TfmBbe::TfmBbe(TComponent* owner) : TForm(owner) {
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
    for (const auto& [name, key] : kLabels)
        if (auto* l = FindComponent<TLabel>(name)) l->SetCaption(h.GetLanguageText(key));
    rzbMode0->SetCaption(h.GetLanguageText("SID_BBE_OFF"));
    rzbMode1->SetCaption(h.GetLanguageText("SID_BBE_ON"));
    rzbMode2->SetCaption(h.GetLanguageText("SID_BBE_AUTO"));
}

void TfmBbe::isBbeLowFreqChange(TObject* Sender) { BandChange(Sender, 0); }

void TfmBbe::isBbeHighFreqChange(TObject* Sender) { BandChange(Sender, 1); }

void TfmBbe::BandChange(TObject* sender, int high) {
    if (!ShowCrossoverReadout(*this, sender, kBands[high], high == 0)) return;
    if (Loading == 1) return;
    SendBand(high, 0);
}

void TfmBbe::SendBand(int high, int force) {
    auto* f = FindComponent<TAdvTrackBar>(kBands[high].Freq);
    auto* g = FindComponent<TAdvTrackBar>(kBands[high].Gain);
    if (!f || !g) return;
    IDialogHost& h = DialogHost();
    h.SetBbeXover(g->Position(), f->Position(), high);
    h.SendCmd(CM_MCS_BBE_XOVER(h.GetDeviceAddress(), kMusicChannel, g->Position(), f->Position(),
                               kSubBand[high]),
              force, kPackFrame);
}

void TfmBbe::ApplyPreset(const TCrossoverPreset& p) {
    Loading = 1;
    isBbeLowGain->SetPosition(p.LowGain);
    isBbeLowFreq->SetPosition(p.LowFreq);
    isBbeHighFreq->SetPosition(p.HighFreq);
    isBbeHighGain->SetPosition(p.HighGain);
    SendBand(0, 1);
    SendBand(1, 1);
    Loading = 0;
}

void TfmBbe::bnExpertClick(TObject*) { ApplyPreset(kExpert); }

void TfmBbe::bnKaraokeClick(TObject*) { ApplyPreset(kKaraoke); }

void TfmBbe::rzbMode0Click(TObject* Sender) {
    if (auto* b = dynamic_cast<TComponent*>(Sender)) DialogHost().SetBbeMode(b->Tag());
}

void TfmBbe::sbBbeAutoClick(TObject*) {
    if (!fmBbeInformation) return;
    fmBbeInformation->lbMessage->SetCaption(DialogHost().GetLanguageText("SID_BBE_AUTO_MEG"));
    DialogHost().ShowModal(fmBbeInformation);
}
