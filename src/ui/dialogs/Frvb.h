#pragma once
// The developers' reverb window: writes the reverb algorithm's gains and delays straight into
// the unit's DSP memory, one slider per word, laid out by the reverb's structure (early
// reflection, diffusion, tank, left and right output taps), with six routing and polarity
// switches and three hall presets for the diffusion delays. Nothing is stored in the model and
// nothing is read back. A readout also takes a typed value, which moves its slider.

#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"

class TAdvTrackBar;
class TCurvyEdit;
class TRzBmpButton;

// One family of sliders: the readout and slider names share the part after "cvd" and "is"; the
// DSP address is Base + the slider's Tag.
struct TRvbSliderGroup {
    const char* Name;  // the family's name part, without the Tag's digit
    uint32_t Base;
    bool Thousand;   // a gain sent in per mille (Position × 10) with the 16-bit write
    bool Diffusion;  // a diffusion delay, held back while a hall preset loads
};

class TfmRvb : public TForm {
  public:
    explicit TfmRvb(TComponent* owner = nullptr);
    ~TfmRvb() override;

    void FormShow(TObject* Sender);
    void isRvbEarlyReflectGainChange(TObject* Sender);
    void isGain0Change(TObject* Sender);
    void isGain4Change(TObject* Sender);
    void isDelay0Change(TObject* Sender);
    void isDelay4Change(TObject* Sender);
    void isApGain0Change(TObject* Sender);
    void isApDelay0Change(TObject* Sender);
    void isTankDelay0Change(TObject* Sender);
    void isLeftOutDelay0Change(TObject* Sender);
    void isRightOutDelay0Change(TObject* Sender);
    void rzbEchoInvClick(TObject* Sender);
    void rzbRvbInvClick(TObject* Sender);
    void rzbExciterInvClick(TObject* Sender);
    void rzbEchoAfterExciterClick(TObject* Sender);
    void rzbReverbAfterExciterClick(TObject* Sender);
    void rzbBbeInvClick(TObject* Sender);
    void rzbHallAClick(TObject* Sender);
    void rzbHallBClick(TObject* Sender);
    void rzbHallCClick(TObject* Sender);
    // A readout's typed value: Enter or leaving the readout applies it.
    void cvdRvbValueExit(TObject* Sender);
    void cvdRvbValueKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

    // While non-zero the diffusion delay sliders do not send.
    int32_t PresetLoading = 0;

    // The readout text of a slider of this window at position.
    static std::string ReadoutText(const std::string& sliderName, int position);

  private:
    void SliderChange(TObject* sender, const TRvbSliderGroup& group);
    void SwitchClick(TObject* sender);
    void LoadHall(int preset);
    void ValueTyped(TObject* sender);
};

extern TfmRvb* fmRvb;
