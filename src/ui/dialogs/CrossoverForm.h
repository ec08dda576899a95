#pragma once
// What the two crossover dialogs (the microphone exciter and the music BBE) share: two bands of
// frequency and gain sliders with their readouts, every slider change stored and sent at once
// unless the sliders are being filled, and two reference settings that set all four sliders.

#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"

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

// The names and settings a crossover dialog is made of; Bands and SubBands: [0] low, [1] high.
struct TCrossoverLayout {
    TCrossoverBandNames Bands[2];
    int SubBands[2];  // the unit's sub-band numbers
    TCrossoverPreset Expert;
    TCrossoverPreset Karaoke;
};

class TCrossoverForm : public TForm {
  public:
    void SetLoading(uint8_t loading) { Loading = loading; }

    void bnExpertClick(TObject* Sender);
    void bnKaraokeClick(TObject* Sender);

    uint8_t Loading = 0;

  protected:
    TCrossoverForm(TComponent* owner, const TCrossoverLayout& layout)
        : TForm(owner), layout_(layout) {}

    // A band slider moved: its readout follows, and unless loading the band is sent.
    void BandChange(TObject* sender, int high);
    // The channel the crossover command addresses.
    virtual int CrossoverChannel() const = 0;
    // Keeps a band's gain and frequency in the main window's model.
    virtual void StoreBand(int high, int gain, int freq) = 0;

  private:
    void SendBand(int high, int force);
    void ApplyPreset(const TCrossoverPreset& p);

    const TCrossoverLayout& layout_;
};
