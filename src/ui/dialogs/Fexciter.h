#pragma once
// The microphone exciter: two bands of crossover frequency and gain for microphone A or B, two
// reference settings, and the exciter's on switch. Every slider change is stored through the
// main window and sent at once as a crossover command.

#include <cstdint>

#include "ui/dialogs/CrossoverForm.h"

class TAdvTrackBar;
class TCurvyEdit;
class TRzBmpButton;

class TfmExciter : public TCrossoverForm {
  public:
    explicit TfmExciter(TComponent* owner = nullptr);
    ~TfmExciter() override;

    void SetChannel(uint8_t channel) { Channel = channel; }

    void FormShow(TObject* Sender);
    void isExciterLowFreqChange(TObject* Sender);
    void isExciterHighFreqChange(TObject* Sender);
    void bnBypassClick(TObject* Sender);

    int32_t Channel = 0;

    TAdvTrackBar* isExciterLowFreq = nullptr;
    TAdvTrackBar* isExciterLowGain = nullptr;
    TAdvTrackBar* isExciterHighFreq = nullptr;
    TAdvTrackBar* isExciterHighGain = nullptr;
    TCurvyEdit* cvdExciterLowFreq = nullptr;
    TCurvyEdit* cvdExciterLowGain = nullptr;
    TCurvyEdit* cvdExciterHighFreq = nullptr;
    TCurvyEdit* cvdExciterHighGain = nullptr;
    TRzBmpButton* bnBypass = nullptr;
    TRzBmpButton* bnExpert = nullptr;
    TRzBmpButton* bnKaraoke = nullptr;

  private:
    int CrossoverChannel() const override { return Channel; }
    void StoreBand(int high, int gain, int freq) override;
};

extern TfmExciter* fmExciter;
