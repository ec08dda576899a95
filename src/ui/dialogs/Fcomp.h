#pragma once
// The compressor of one output: threshold, attack, release and ratio on four sliders with
// their readouts, the static transfer curve of threshold and ratio in an XY plot, and an LED
// that lights while the unit reports the compressor working. Every slider change goes to the
// main window, which stores the output's four values and sends them.

#include <cstdint>

#include "platform/ui/Forms.h"

class TAdvTrackBar;
class TCurvyEdit;
class TiLedRectangle;
class TiXYPlot;
struct CompParams;

class TfmComp : public TForm {
  public:
    explicit TfmComp(TComponent* owner = nullptr);
    ~TfmComp() override;

    // The output edited, 3..6 (Out1..Out4).
    void SetChannel(int channel) { Channel = channel; }
    int GetChannel() const { return Channel; }
    void SetLoading(uint8_t loading) { Loading = loading; }
    // Moves the sliders to an output's stored values without sending anything, and shows
    // their readouts and curve also where a slider did not move.
    void Fill(const CompParams& comp);

    void FormCreate() override;
    void FormShow(TObject* Sender);
    void isThresholdChange(TObject* Sender);
    void isAttackChange(TObject* Sender);
    void isReleaseChange(TObject* Sender);
    void isRatioChange(TObject* Sender);

    // Out1's channel until an output's button opens the dialog: the main window's LED and
    // refresh read it before then.
    int Channel = 3;
    uint8_t Loading = 0;

    TAdvTrackBar* isThreshold = nullptr;
    TAdvTrackBar* isAttack = nullptr;
    TAdvTrackBar* isRelease = nullptr;
    TAdvTrackBar* isRatio = nullptr;
    TCurvyEdit* cvdThreshold = nullptr;
    TCurvyEdit* cvdAttack = nullptr;
    TCurvyEdit* cvdRelease = nullptr;
    TCurvyEdit* cvdRatio = nullptr;
    TiLedRectangle* ilrCompLed = nullptr;
    TiXYPlot* ipComp = nullptr;

  private:
    void DrawCurve(int thresholdPosition, int ratioPosition);
    void ShowThreshold();
    void ShowRatio();
    void ShowTime(TAdvTrackBar* slider, TCurvyEdit* readout);
};

extern TfmComp* fmComp;

// The readouts: threshold " %+5.1fdB" of position × 0.5; attack and release "%3dms" of
// position + 1; ratio "1:" and the ratio text, or "Limit" at the last position.
std::string CompTimeText(int position);
std::string CompRatioText(int position, int max);

// Lets the main window open the dialog from an output's compressor button, light its LED and
// refill it in a full refresh.
void BindCompDialog();
