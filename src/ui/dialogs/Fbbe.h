#pragma once
// The music input's BBE enhancer: two bands of crossover frequency and gain, two reference
// settings, and the mode (off, on, automatic) with a box that explains the automatic mode. The
// main window fills the sliders from the model; every slider change is stored through it and
// sent at once as a crossover command.

#include <cstdint>

#include "platform/ui/Forms.h"

class TAdvTrackBar;
class TCurvyEdit;
class TRzBmpButton;
struct TCrossoverPreset;

class TfmBbe : public TForm {
  public:
    explicit TfmBbe(TComponent* owner = nullptr);
    ~TfmBbe() override;

    void SetLoading(uint8_t loading) { Loading = loading; }

    void FormShow(TObject* Sender);
    void isBbeLowFreqChange(TObject* Sender);
    void isBbeHighFreqChange(TObject* Sender);
    void bnExpertClick(TObject* Sender);
    void bnKaraokeClick(TObject* Sender);
    void rzbMode0Click(TObject* Sender);
    void sbBbeAutoClick(TObject* Sender);

    uint8_t Loading = 0;

    TAdvTrackBar* isBbeLowFreq = nullptr;
    TAdvTrackBar* isBbeLowGain = nullptr;
    TAdvTrackBar* isBbeHighFreq = nullptr;
    TAdvTrackBar* isBbeHighGain = nullptr;
    TCurvyEdit* cvdBbeLowFreq = nullptr;
    TCurvyEdit* cvdBbeLowGain = nullptr;
    TCurvyEdit* cvdBbeHighFreq = nullptr;
    TCurvyEdit* cvdBbeHighGain = nullptr;
    TRzBmpButton* rzbMode0 = nullptr;
    TRzBmpButton* rzbMode1 = nullptr;
    TRzBmpButton* rzbMode2 = nullptr;
    TRzBmpButton* bnExpert = nullptr;
    TRzBmpButton* bnKaraoke = nullptr;

  private:
    void BandChange(TObject* sender, int high);
    void SendBand(int high, int force);
    void ApplyPreset(const TCrossoverPreset& p);
};

extern TfmBbe* fmBbe;
