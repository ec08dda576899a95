/*
 * Formats the crossover readouts and sends band settings. BandChange updates a slider's readout
 * and, unless Loading is 1, calls SendBand, which stores the band through StoreBand and sends the
 * crossover command with both positions and the band's sub-band number. Presets set the four
 * sliders with Loading at 1, then send both bands with force 1.
 */
#include "ui/dialogs/CrossoverForm.h"

#include <utility>

#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Lscales.h"
#include "platform/core/SafeFormat.h"
#include "ui/dialogs/DialogHost.h"

std::string CrossoverFreqText(int step, bool lowBand) {
    const double v = FreqStepToValue(step);
    const char* lead = lowBand ? " " : "";
    // 1500 Hz gives "1.50KHz", or " 1.50KHz" for the low band; 250 Hz gives "250.0Hz".
    if (v >= 1000) return lead + FormatSafe("%4.2f", {v * 0.001}) + "KHz";
    return lead + FormatSafe("%4.1f", {v}) + "Hz";
}

// Position 3 shows "15"; position -2 shows "-10".
std::string CrossoverGainText(int position) { return FormatSafe("%d", {position * 5}); }

void TCrossoverForm::BandChange(TObject* sender, int high) {
    // The slider's Tag tells frequency (0) from gain.
    auto* bar = dynamic_cast<TAdvTrackBar*>(sender);
    if (!bar) return;
    const TCrossoverBandNames& band = layout_.Bands[high];
    const bool freq = bar->Tag() == 0;
    auto* readout = FindComponent<TCurvyEdit>(freq ? band.FreqText : band.GainText);
    if (!readout) return;
    readout->SetText(freq ? CrossoverFreqText(bar->Position(), high == 0)
                          : CrossoverGainText(bar->Position()));
    // The readout is updated even while loading; only sending is skipped.
    if (Loading == 1) return;
    SendBand(high, 0);
}

void TCrossoverForm::SendBand(int high, int force) {
    auto* f = FindComponent<TAdvTrackBar>(layout_.Bands[high].Freq);
    auto* g = FindComponent<TAdvTrackBar>(layout_.Bands[high].Gain);
    // If either slider is missing, nothing is stored or sent.
    if (!f || !g) return;
    StoreBand(high, g->Position(), f->Position());
    IDialogHost& h = DialogHost();
    h.SendCmd(CM_MCS_BBE_XOVER(h.GetDeviceAddress(), CrossoverChannel(), g->Position(),
                               f->Position(), layout_.SubBands[high]),
              force, kPackFrame);
}

void TCrossoverForm::ApplyPreset(const TCrossoverPreset& p) {
    // The sliders' change handlers only show their readouts; both bands go out after.
    Loading = 1;
    const auto& b = layout_.Bands;
    const std::pair<const char*, int> order[] = {{b[0].Gain, p.LowGain},
                                                 {b[0].Freq, p.LowFreq},
                                                 {b[1].Freq, p.HighFreq},
                                                 {b[1].Gain, p.HighGain}};
    for (const auto& [name, position] : order)
        if (auto* bar = FindComponent<TAdvTrackBar>(name)) bar->SetPosition(position);
    SendBand(0, 1);
    SendBand(1, 1);
    // Loading is reset to 0 here regardless of its value on entry.
    Loading = 0;
}

void TCrossoverForm::bnExpertClick(TObject*) { ApplyPreset(layout_.Expert); }

void TCrossoverForm::bnKaraokeClick(TObject*) { ApplyPreset(layout_.Karaoke); }
