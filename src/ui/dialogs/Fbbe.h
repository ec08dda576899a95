#pragma once
// The music input's BBE enhancer: two bands of crossover frequency and gain, two reference
// settings, and the mode (off, on, automatic) with a box that explains the automatic mode. The
// main window fills the sliders from the model; every slider change is stored through it and
// sent at once as a crossover command.

#include "ui/dialogs/CrossoverForm.h"

class TAdvTrackBar;
class TCurvyEdit;
class TRzBmpButton;

class TfmBbe : public TCrossoverForm {
  public:
    explicit TfmBbe(TComponent* owner = nullptr);
    ~TfmBbe() override;

    void FormShow(TObject* Sender);
    void isBbeLowFreqChange(TObject* Sender);
    void isBbeHighFreqChange(TObject* Sender);
    void rzbMode0Click(TObject* Sender);
    void sbBbeAutoClick(TObject* Sender);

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
    int CrossoverChannel() const override;
    void StoreBand(int high, int gain, int freq) override;
};

extern TfmBbe* fmBbe;
