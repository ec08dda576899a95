// The main window's microphone panel (the A, B and A+B selection, polarity, feedback
// suppression, noise gate and exciter) and music input (source, pre-gains, key shift, BBE).

#include <algorithm>
#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainLevelTexts.h"
#include "ui/main/FmainTrack.h"

// ---- microphone panel ----

void TfmMain::vrbMicAClick(TObject* Sender) {
    // Tag gives the button pressed, 0 for A, 1 for B and 2 for A+B, and the current link state
    // decides whether a press only changes the view, copies and links, or asks first.
    auto* b = dynamic_cast<TVrPowerButton*>(Sender);
    if (!b) return;
    const int t = b->Tag();
    const bool linked = UnitControl->GetMicLink() != 0;
    // A press on A or B while the microphones are linked goes through the copy path, which hands
    // the mode shown so far to SetMicLink.
    if (linked && (t == 0 || t == 1)) {
        SelectMicPanel(t, true);
    } else if (!linked && t == 2) {
        // Linking copies one microphone onto the other: only after the user confirmed it.
        if (auto* ab = FindComponent<TVrPowerButton>("vrbMicAB")) ab->SetActive(false);
        if (ShowMicABSelect) ShowMicABSelect(MicViewMode, 2);
    } else {
        // Only the view changes here: A or B while unlinked, or A+B while already linked.
        SelectMicPanel(t, false);
    }
}

void TfmMain::SelectMicPanel(int selection, bool copy) {
    if (copy) {
        int shown = MicViewMode;
        // The A+B view over unlinked microphones shows microphone A: copy A onto B and link,
        // never unlink what is not linked.
        if (shown == 2 && UnitControl->GetMicLink() == 0) shown = 0;
        UnitControl->SetMicLink(shown);
        // Both panels show what the model now holds for each microphone, band 1 selected.
        UpdateMicInPanels();
    }
    // Set only after the copy, because the copy reads the mode that was shown before this press.
    MicViewMode = selection;
    auto show = [this](const char* name, bool visible) {
        if (auto* c = FindComponent<TControl>(name)) c->SetVisible(visible);
    };
    auto front = [this](const char* name) {
        if (auto* c = FindComponent<TControl>(name)) c->BringToFront();
    };
    auto led = [this](const char* name, bool on) {
        if (auto* c = FindComponent<TVrPowerButton>(name)) c->SetActive(on);
    };
    auto caption = [this](const char* name, const char* key) {
        if (auto* c = FindComponent<TControl>(name)) c->SetText(GetLanguageText(key));
    };
    // A selection outside 0 to 2 still becomes MicViewMode and refreshes the floating buttons, but
    // leaves every panel, LED and caption as it was.
    if (selection >= 0 && selection <= 2) {
        const bool ab = selection == 2;
        const bool showB = selection == 1;
        // The A+B view resets the gain graph's choice to microphone A.
        if (ab) GainViewShowsMicB = false;
        show("lbFftGainInA", ab);
        show("vrbFftGainMicA", !ab);
        show("vrbFftGainMicB", !ab);
        led("vrbMicA", selection == 0);
        led("vrbMicB", selection == 1);
        led("vrbMicAB", ab);
        // A and A+B both show the A panels; only selection 1 shows B's, and the shown pair is
        // brought to the front.
        show("rzgFftInA", !showB);
        show("rzgParamInA", !showB);
        show("rzgFftInB", showB);
        show("rzgParamInB", showB);
        front(showB ? "rzgFftInB" : "rzgFftInA");
        front(showB ? "rzgParamInB" : "rzgParamInA");
        caption("lbFftChannelInA", ab ? "SID_PANEL_MIC" : "SID_PANEL_MICA");
        caption("lbGainInA", ab ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL");
    }
    ShowFloatingButtons();
}

// Tag is the channel; a pressed button sends polarity 1 and a raised one sends 0.
void TfmMain::rzbInvInAClick(TObject* Sender) {
    auto* b = dynamic_cast<TRzBmpButton*>(Sender);
    if (!b) return;
    b->SetCaption(GetLanguageText(b->Down() ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
    UnitControl->SetPolarity(b->Tag(), b->Down() ? 1 : 0);
}

void TfmMain::rzbFbtLevel0InAClick(TObject* Sender) {
    auto* b = dynamic_cast<TRzBmpButton*>(Sender);
    if (!b) return;
    // GroupIndex counts channels from 1 and Tag holds the level, so a button in group 1 with Tag 3
    // sets channel 0 to level 3.
    UnitControl->SetFbt(b->GroupIndex() - 1, static_cast<uint8_t>(b->Tag()));
}

void TfmMain::rzbGateInAClick(TObject* Sender) {
    auto* b = dynamic_cast<TRzBmpButton*>(Sender);
    if (!b) return;
    // The gate's own texts, the same the refresh and the language switch write.
    const bool music = b->Tag() == 2;
    b->SetCaption(GetLanguageText(b->Down() ? (music ? "SID_MUSIC_GATE_ON" : "SID_MIC_GATE_ON")
                                            : (music ? "SID_MUSIC_GATE_OFF" : "SID_MIC_GATE_OFF")));
    // Tag 2 selects the music texts; the same Tag goes to the unit as the channel.
    UnitControl->SetAutoMute(b->Tag(), b->Down() ? 1 : 0);
}

void TfmMain::rzsExciterSetupInAClick(TObject* Sender) {
    auto* b = dynamic_cast<TComponent*>(Sender);
    if (!b || !ShowExciterDialog) return;
    // The dialog opens with the channel's crossover as the model holds it now.
    ShowExciterDialog(b->Tag(), UnitControl->GetExciterXover(b->Tag()));
}

void TfmMain::SetExciterXover(uint8_t channel, uint8_t gain, uint16_t freq, bool high) {
    // The gain byte is reinterpreted as signed, so 200 arrives as -56.
    UnitControl->StoreExciterXover(channel, static_cast<int8_t>(gain), freq, high);
}

void TfmMain::SetMicExciter(int8_t channel, bool on) {
    UnitControl->SetMicExciter(channel, on ? 1 : 0);
}

// ---- music input ----

void TfmMain::SourceClick(TObject* sender, bool backup) {
    // A click raised while sends are suppressed changes nothing, so a refresh that presses these
    // buttons sends no input selection.
    if (IsSendSuppressed()) return;
    auto* b = dynamic_cast<TRzBmpButton*>(sender);
    if (!b) return;
    // The mirror is the same source in the other group: backup button Tag 3 finds "rzbIn3", and
    // main button Tag 3 finds "rzbBackupIn3".
    auto* mirror = FindComponent<TRzBmpButton>(std::string(backup ? "rzbIn" : "rzbBackupIn") +
                                               static_cast<char>('0' + b->Tag()));
    if (!mirror) return;
    UnitControl->SetInputSelect(static_cast<uint16_t>(b->Tag()));
    // Should pressing the mirror lead back into SourceClick, the suppression check at its start
    // returns, so the selection goes out only once.
    LSuppressSend quiet(SendSuppression);
    mirror->SetDown(true);
}

void TfmMain::rzbIn0Click(TObject* Sender) { SourceClick(Sender, false); }
void TfmMain::rzbBackupIn0Click(TObject* Sender) { SourceClick(Sender, true); }

void TfmMain::isDvdGainChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    auto* d = FindComponent<TControl>(s->Tag() == 0 ? "cvdDvdGain" : "cvdBgmGain");
    if (!d) return;
    if (!IsSendSuppressed())
        UnitControl->SetPreGain(s->Tag(), static_cast<uint16_t>(s->Position() - s->Min()));
    // The text follows the slider even while sends are suppressed, so a refresh from the model
    // still shows the value.
    d->SetText(FormatLimitText(s->Position()));
}

void TfmMain::rzsKeyShiftSubInCClick(TObject* Sender) {
    auto* b = dynamic_cast<TComponent*>(Sender);
    if (!b) return;
    // Focus moves off the clicked button first.
    if (rzbMenuLink && rzbMenuLink->CanFocus()) rzbMenuLink->SetFocus();
    auto* ud = FindComponent<TUpDown>("udKeyShiftInC");
    auto* d = FindComponent<TControl>("cvdKeyShiftInC");
    if (!ud || !d) return;
    // A nonzero Tag steps up and Tag 0 steps down; at the limit the clamp keeps the position, and
    // the same value is still sent.
    ud->SetPosition(std::clamp(ud->Position() + (b->Tag() != 0 ? 1 : -1), ud->Min(), ud->Max()));
    UnitControl->SetKeyShift(static_cast<uint16_t>(ud->Position()));
    d->SetText(FormatKeyShiftText(ud->Position()));
}

void TfmMain::rzsBBESetupClick(TObject*) {
    if (ShowBbeDialog) ShowBbeDialog();
}

void TfmMain::SetBbeXover(uint8_t gain, int freq, bool high) {
    UnitControl->StoreBbeXover(static_cast<int8_t>(gain), static_cast<uint16_t>(freq), high);
}

void TfmMain::SetBbeMode(int mode) { UnitControl->SetBbeMode(static_cast<uint16_t>(mode)); }
