#pragma once
// The microphone exciter: two bands of crossover frequency and gain for microphone A or B, two
// reference settings, and the exciter's on switch. Every slider change is stored through the
// main window and sent at once as a crossover command.

#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"

class TAdvTrackBar;
class TCurvyEdit;
class TLabel;
class TRzBmpButton;

// The crossover readout: hertz below 1 kHz ("%4.1fHz"), kilohertz from there ("%4.2fKHz");
// the low band's readout has one blank before the number.
std::string CrossoverFreqText(int step, bool lowBand);
// The gain readout: the slider position × 5.
std::string CrossoverGainText(int position);

struct TCrossoverPreset {
    int LowGain, LowFreq, HighFreq, HighGain;
};

// The controls of one crossover band: its two sliders and their readouts.
struct TCrossoverBandNames {
    const char* Freq;
    const char* Gain;
    const char* FreqText;
    const char* GainText;
};

// Writes the readout of the band slider sender (Tag 0 frequency, else gain) on form; false when
// sender is no slider or the readout is missing.
bool ShowCrossoverReadout(TForm& form, TObject* sender, const TCrossoverBandNames& band,
                          bool lowBand);

class TfmExciter : public TForm {
  public:
    explicit TfmExciter(TComponent* owner = nullptr);
    ~TfmExciter() override;

    void SetChannel(uint8_t channel) { Channel = channel; }
    void SetLoading(uint8_t loading) { Loading = loading; }

    void FormShow(TObject* Sender);
    void isExciterLowFreqChange(TObject* Sender);
    void isExciterHighFreqChange(TObject* Sender);
    void bnBypassClick(TObject* Sender);
    void bnExpertClick(TObject* Sender);
    void bnKaraokeClick(TObject* Sender);

    int32_t Channel = 0;
    uint8_t Loading = 0;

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
    void BandChange(TObject* sender, int high);
    void SendBand(int high, int force);
    void ApplyPreset(const TCrossoverPreset& p);
};

extern TfmExciter* fmExciter;
