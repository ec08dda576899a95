#pragma once
// The developers' input signal window: switches the unit's input to the analog input, pink or
// white noise, or a sine wave of one of the 31 third-octave frequencies.

#include "platform/ui/Forms.h"

class TButton;
class TComboBox;
class TRadioButton;

class TfmTest : public TForm {
  public:
    explicit TfmTest(TComponent* owner = nullptr);
    ~TfmTest() override;

    void FormShow(TObject* Sender);
    void rbAnalogInClick(TObject* Sender);
    void cbSineFreqSelect(TObject* Sender);
    void bnExitClick(TObject* Sender);

    TRadioButton* rbAnalogIn = nullptr;
    TRadioButton* rbPinkNoise = nullptr;
    TRadioButton* rbWhiteNoise = nullptr;
    TRadioButton* rbSineWave = nullptr;
    TComboBox* cbSineFreq = nullptr;
    TButton* bnExit = nullptr;

  private:
    void SendWorkMode(int mode);
};

extern TfmTest* fmTest;
