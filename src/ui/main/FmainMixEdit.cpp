// The main window's volumes, limiters and output mix: the volume sets kept in step on every page
// and held under their limiters, the limiter steps with their auto-repeat and typed entry, the
// balances, delays, mutes, polarity, compressor threshold and the subwoofer's AGC.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainLevelTexts.h"
#include "ui/main/FmainTrack.h"

namespace {

// The Enter key's virtual-key code; the limiter and AGC edits apply their text on it just as on
// leaving the edit.
constexpr uint16_t kEnterKey = 13;

// Reads a whole decimal integer as the framework's conversion does: leading blanks allowed,
// nothing after the digits.
bool ParseInteger(const std::string& text, long& value) {
    // Only spaces are skipped here, so " 42" reads as 42 while "42 " and "4x" fail.
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    if (!*begin) return false;
    char* end = nullptr;
    value = std::strtol(begin, &end, 10);
    // end == begin means there were no digits at all, as with "-".
    return end != begin && *end == '\0';
}

// The typed decimals use "." whatever the machine's locale.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    // from_chars accepts a leading minus but no plus, so a single leading "+" is stepped over and
    // "+6.5" reads as 6.5.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // The whole text must be consumed: "1.5x" fails.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// ---- volumes ----

namespace {

// The slider and display names of one volume set, and the channel whose limiter bounds it.
struct TVolNames {
    std::vector<std::string> Sliders;
    std::vector<std::string> Displays;  // same order: each slider's own display
    int LimitChannel;
};

// Set 0 is the microphone volume with four copies and limiter channel 0; set 1 uses the names and
// limiter of channel 2, any other set those of channel 7, each with three copies.
TVolNames VolNames(int set) {
    if (set == 0)
        return {{"isMicVol", "isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"},
                {"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"},
                0};
    const std::string sfx = TfmMain::ChannelSuffix(set == 1 ? 2 : 7);
    return {{"isGain" + sfx, "isGainBackup" + sfx, "isGainExtra" + sfx},
            {"cvdGain" + sfx, "cvdGainBackup" + sfx, "lbGainExtraNum" + sfx},
            set == 1 ? 2 : 7};
}

}  // namespace

// Handles a move of any slider in a set: shows the value, holds it under the limiter, sends it and
// copies it to the other sliders and displays of the set.
void TfmMain::VolumeChange(TVolSet set, TObject* sender) {
    const TVolNames names = VolNames(static_cast<int>(set));
    std::vector<TTrack> sliders;
    std::vector<TControl*> displays;
    for (const std::string& n : names.Sliders) {
        auto s = FindTrack(*this, n);
        // A set is updated only when all its controls exist; one missing name leaves everything as
        // it was.
        if (!s) return;
        sliders.push_back(s);
    }
    for (const std::string& n : names.Displays) {
        auto* d = FindComponent<TControl>(n);
        if (!d) return;
        displays.push_back(d);
    }
    auto own = TrackOf(sender);
    const auto ownAt = std::find(sliders.begin(), sliders.end(), own);
    // A sender outside this set changes nothing.
    if (!own || ownAt == sliders.end()) return;
    const int p = own->Position();
    const std::string text = FormatPlainText(p);
    // The moved slider's own display is written before the limiter check, so it shows the value
    // even when the slider is snapped back.
    displays[ownAt - sliders.begin()]->SetText(text);
    // A volume never passes its limiter: the slider snaps back, and that change stores it.
    const int limit = UnitControl->GetLimit(names.LimitChannel);
    if (p > limit) {
        own->SetPosition(limit);
        return;
    }
    // The music set goes out as gain 2; the others as the volume percent of their limiter channel,
    // 0 or 7.
    if (set == TVolSet::Music)
        UnitControl->SetGain(2, static_cast<uint16_t>(p));
    else
        UnitControl->SetVolPercent(names.LimitChannel, static_cast<uint16_t>(p));
    // The other copies follow only a value within the limiter.
    for (const TTrack& s : sliders)
        if (s != own) s->SetPosition(p);
    for (TControl* d : displays) d->SetText(text);
}

// Each copy of a volume slider routes to the shared handler with its set.
void TfmMain::isMicVolChange(TObject* Sender) { VolumeChange(TVolSet::Mic, Sender); }
void TfmMain::isMicVolBackup1Change(TObject* Sender) { VolumeChange(TVolSet::Mic, Sender); }
void TfmMain::isMicVolBackup2Change(TObject* Sender) { VolumeChange(TVolSet::Mic, Sender); }
void TfmMain::isMicVolExtraChange(TObject* Sender) { VolumeChange(TVolSet::Mic, Sender); }
void TfmMain::isGainInCChange(TObject* Sender) { VolumeChange(TVolSet::Music, Sender); }
void TfmMain::isGainBackupInCChange(TObject* Sender) { VolumeChange(TVolSet::Music, Sender); }
void TfmMain::isGainExtraInCChange(TObject* Sender) { VolumeChange(TVolSet::Music, Sender); }
void TfmMain::isGainBackupOut5Change(TObject* Sender) { VolumeChange(TVolSet::Effect, Sender); }
void TfmMain::isGainExtraOut5Change(TObject* Sender) { VolumeChange(TVolSet::Effect, Sender); }
void TfmMain::EffectVolumeChange(TObject* own) { VolumeChange(TVolSet::Effect, own); }

// An input gain slider's Tag picks both its display, "cvdGainIn" plus 'A' + Tag (Tag 1 gives
// "cvdGainInB"), and the gain channel that is sent.
void TfmMain::isGainInAChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    auto* d = FindComponent<TControl>(std::string("cvdGainIn") + static_cast<char>('A' + s->Tag()));
    if (!d) return;
    d->SetText(FormatPlainText(s->Position()));
    UnitControl->SetGain(s->Tag(), static_cast<uint16_t>(s->Position()));
}

// ---- limiters ----

struct TfmMain::TLimiterSet {
    std::vector<TUpDown*> Counters;  // the button's or edit's own page first
    std::vector<TControl*> Edits;    // same order
    // The limiter channel sent to the unit; equal to the tag the set was looked up by.
    int Channel = 0;
};

// Collects the counters and edits of a limiter's pages by tag: three pages for the microphone (tag
// 0), two for any other tag. Returns false at the first missing control with the set only partly
// filled, so callers must stop on false.
bool TfmMain::FindLimiterSet(int tag, TLimiterSet& set) {
    std::vector<std::string> counters, edits;
    if (tag == 0) {
        counters = {"udMicLimit", "udMicLimitBackup1", "udMicLimitBackup2"};
        edits = {"cvdMicLimit", "cvdMicLimitBackup1", "cvdMicLimitBackup2"};
    } else {
        const std::string sfx = ChannelSuffix(tag);
        counters = {"udLimit" + sfx, "udLimitBackup" + sfx};
        edits = {"cvdLimit" + sfx, "cvdLimitBackup" + sfx};
    }
    set = {};
    set.Channel = tag;
    for (const std::string& n : counters) {
        auto* c = FindComponent<TUpDown>(n);
        if (!c) return false;
        set.Counters.push_back(c);
    }
    for (const std::string& n : edits) {
        auto* e = FindComponent<TControl>(n);
        if (!e) return false;
        set.Edits.push_back(e);
    }
    return true;
}

// The lowest value a limiter may take: the current volume or gain of its channel, so that a
// limiter is not set below what VolumeChange keeps under it.
int TfmMain::LimiterFloor(int tag) {
    if (tag == 0) return UnitControl->GetVolPercent(0);
    if (tag < 3) return UnitControl->GetGain(tag);
    return UnitControl->GetVolPercent(tag);
}

namespace {

// Which page of its set a limiter control sits on: 0 the first, 1 "Backup" or "Backup1", 2
// "Backup2".
int LimiterPlace(const TObject* sender) {
    const auto* c = dynamic_cast<const TComponent*>(sender);
    if (!c) return 0;
    const std::string& n = c->Name();
    // "Backup2" is tested first because it also contains "Backup".
    if (n.find("Backup2") != std::string::npos) return 2;
    if (n.find("Backup") != std::string::npos) return 1;
    return 0;
}

}  // namespace

// Steps a limiter by delta from the counter of the page the button sits on, then writes the result
// to every page and to the unit.
void TfmMain::LimiterStep(TObject* sender, int delta) {
    auto* button = dynamic_cast<TComponent*>(sender);
    if (!button) return;
    // A limiter edit still holding the focus takes its typed value first.
    if (rzbMenuLink && rzbMenuLink->CanFocus()) rzbMenuLink->SetFocus();
    TLimiterSet set;
    if (!FindLimiterSet(button->Tag(), set)) return;
    // Non-microphone sets have only two counters, so a place of 2 is held to the last one.
    TUpDown* own = set.Counters[std::min<size_t>(LimiterPlace(sender), set.Counters.size() - 1)];
    int v = std::clamp(own->Position() + delta, own->Min(), own->Max());
    // The floor wins over the counter's range: a limiter at 50 stepped down while the volume is 50
    // stays at 50.
    v = std::max(v, LimiterFloor(button->Tag()));
    for (TUpDown* c : set.Counters) c->SetPosition(v);
    // The value is narrowed to uint8_t for the unit.
    UnitControl->SetLimit(set.Channel, static_cast<uint8_t>(v));
    for (TControl* e : set.Edits) e->SetText(FormatLimitText(v));
}

// Applies an edit's typed limiter on leaving it or on Enter: blanks restore the shown value, text
// that is not an integer brings up a message, and a number is bounded, raised to the floor and
// spread like a step.
void TfmMain::LimiterTyped(TObject* sender) {
    auto* edit = dynamic_cast<TControl*>(sender);
    if (!edit) return;
    const int tag = edit->Tag();
    TLimiterSet set;
    if (!FindLimiterSet(tag, set)) return;
    const size_t place = std::min<size_t>(LimiterPlace(sender), set.Counters.size() - 1);
    const std::string text = edit->Text();
    // An emptied edit gets the model's limiter back and nothing is sent, on every page.
    if (text.find_first_not_of(' ') == std::string::npos) {
        const std::string shown = FormatLimitText(UnitControl->GetLimit(set.Channel));
        // For the microphone all three edits are rewritten; for other channels only the edit typed
        // into.
        if (tag == 0)
            for (TControl* e : set.Edits) e->SetText(shown);
        else
            edit->SetText(shown);
        return;
    }
    long v = 0;
    // Nothing changes after the message; the rejected text stays in the edit.
    if (!ParseInteger(text, v)) {
        const std::string message = "'" + text + "' is not a valid integer value";
        if (InfoBox)
            InfoBox(message);
        else
            ShowMessage(message);
        return;
    }
    TUpDown* own = set.Counters[place];
    // The typed number is held between -1000 and the counter's Max before the int cast, and from
    // here on the counter's own position is used rather than the typed number.
    own->SetPosition(static_cast<int>(std::min<long>(std::max<long>(v, -1000), own->Max())));
    const int floor = LimiterFloor(tag);
    // Raised to the channel's volume floor as in LimiterStep.
    if (own->Position() < floor) own->SetPosition(floor);
    const int pos = own->Position();
    for (TUpDown* c : set.Counters) c->SetPosition(pos);
    UnitControl->SetLimit(set.Channel, static_cast<uint8_t>(pos));
    for (TControl* e : set.Edits) e->SetText(FormatLimitText(pos));
}

void TfmMain::rzbMicLimitAddClick(TObject* Sender) { LimiterStep(Sender, 1); }
void TfmMain::rzbMicLimitSubClick(TObject* Sender) { LimiterStep(Sender, -1); }
void TfmMain::rzbMicLimitAddBackup1Click(TObject* Sender) { LimiterStep(Sender, 1); }
void TfmMain::rzbMicLimitSubBackup1Click(TObject* Sender) { LimiterStep(Sender, -1); }
void TfmMain::rzbMicLimitAddBackup2Click(TObject* Sender) { LimiterStep(Sender, 1); }
void TfmMain::rzbMicLimitSubBackup2Click(TObject* Sender) { LimiterStep(Sender, -1); }
void TfmMain::rzsLimitAddInCClick(TObject* Sender) { LimiterStep(Sender, 1); }
void TfmMain::rzsLimitSubInCClick(TObject* Sender) { LimiterStep(Sender, -1); }
void TfmMain::rzsLimitAddBackupInCClick(TObject* Sender) { LimiterStep(Sender, 1); }
void TfmMain::rzsLimitSubBackupInCClick(TObject* Sender) { LimiterStep(Sender, -1); }

// Leaving a limiter edit applies its text.
void TfmMain::cvdMicLimitExit(TObject* Sender) { LimiterTyped(Sender); }
void TfmMain::cvdMicLimitBackup1Exit(TObject* Sender) { LimiterTyped(Sender); }
void TfmMain::cvdMicLimitBackup2Exit(TObject* Sender) { LimiterTyped(Sender); }
void TfmMain::cvdLimitInCExit(TObject* Sender) { LimiterTyped(Sender); }
void TfmMain::cvdLimitBackupInCExit(TObject* Sender) { LimiterTyped(Sender); }
void TfmMain::cvdMicLimitKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    if (Key == kEnterKey) LimiterTyped(Sender);
}
void TfmMain::cvdMicLimitBackup1KeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    if (Key == kEnterKey) LimiterTyped(Sender);
}
void TfmMain::cvdMicLimitBackup2KeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    if (Key == kEnterKey) LimiterTyped(Sender);
}
void TfmMain::cvdLimitInCKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    if (Key == kEnterKey) LimiterTyped(Sender);
}
void TfmMain::cvdLimitBackupInCKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    if (Key == kEnterKey) LimiterTyped(Sender);
}

// Returns the repeat timer for one direction, found by name on first use and cached in the member;
// a null result is looked up again on the next call.
TTimerComponent* TfmMain::LimitTimer(bool up) {
    TTimerComponent*& t = up ? tmLimitUp : tmLimitDown;
    if (!t) t = FindComponent<TTimerComponent>(up ? "tmLimitUp" : "tmLimitDown");
    return t;
}

// Pressing an add or subtract button remembers its tag for the timer ticks and starts the repeat;
// releasing stops it.
void TfmMain::rzbMicLimitAddMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) HeldLimitTag = c->Tag();
    if (TTimerComponent* t = LimitTimer(true)) t->SetEnabled(true);
}
void TfmMain::rzbMicLimitSubMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) HeldLimitTag = c->Tag();
    if (TTimerComponent* t = LimitTimer(false)) t->SetEnabled(true);
}
void TfmMain::rzbMicLimitAddMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (TTimerComponent* t = LimitTimer(true)) t->SetEnabled(false);
}
void TfmMain::rzbMicLimitSubMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (TTimerComponent* t = LimitTimer(false)) t->SetEnabled(false);
}

// Each tick clicks the first-page add or subtract button of the held tag, so the repeat runs the
// same LimiterStep as a click; tags other than 0 use "rzsLimitAdd" or "rzsLimitSub" plus the
// channel suffix.
void TfmMain::LimitTick(bool up) {
    const int tag = HeldLimitTag;
    std::string name;
    if (tag == 0)
        name = up ? "rzbMicLimitAdd" : "rzbMicLimitSub";
    else
        name = std::string(up ? "rzsLimitAdd" : "rzsLimitSub") + ChannelSuffix(tag);
    if (auto* b = FindComponent<TRzBmpButton>(name)) b->Click();
}
void TfmMain::tmLimitUpTimer(TObject*) { LimitTick(true); }
void TfmMain::tmLimitDownTimer(TObject*) { LimitTick(false); }
// The description's spare repeat timers are never started.
void TfmMain::tmLimitUpBackupTimer(TObject*) {}
void TfmMain::tmLimitDownBackupTimer(TObject*) {}

// ---- balances ----

namespace {

// Name stems of the four balance sources, indexed by the source argument 0..3.
const char* const kBalanceWords[4] = {"Mic", "Music", "Echo", "Rvb"};

}  // namespace

// A balance slider and its copy on the other page show the same value: the moved one's Tag gives
// the output suffix, the backup flag says which page moved, and the other slider, both displays
// and the unit follow.
void TfmMain::BalanceChange(TObject* sender, int source, bool backup) {
    auto own = TrackOf(sender);
    if (!own) return;
    const int o = own->Tag();
    const std::string stem = std::string(kBalanceWords[source]) + "Bal";
    const std::string sfx = ChannelSuffix(o);
    auto* ownDisplay = FindComponent<TControl>("cvd" + stem + (backup ? "Backup" : "") + sfx);
    auto* otherDisplay = FindComponent<TControl>("cvd" + stem + (backup ? "" : "Backup") + sfx);
    auto other = FindTrack(*this, "is" + stem + (backup ? "" : "Backup") + sfx);
    if (!ownDisplay || !otherDisplay || !other) return;
    const int p = own->Position();
    other->SetPosition(p);
    ownDisplay->SetText(FormatLimitText(p));
    otherDisplay->SetText(FormatLimitText(p));
    // The displays still follow while sends are suppressed.
    if (!IsSendSuppressed()) UnitControl->SetBalance(o, source, static_cast<uint16_t>(p));
}

void TfmMain::isMicBalOut1Change(TObject* Sender) { BalanceChange(Sender, 0, false); }
void TfmMain::isMusicBalOut1Change(TObject* Sender) { BalanceChange(Sender, 1, false); }
void TfmMain::isEchoBalOut1Change(TObject* Sender) { BalanceChange(Sender, 2, false); }
void TfmMain::isRvbBalOut1Change(TObject* Sender) { BalanceChange(Sender, 3, false); }
void TfmMain::isMicBalBackupOut1Change(TObject* Sender) { BalanceChange(Sender, 0, true); }
void TfmMain::isMusicBalBackupOut1Change(TObject* Sender) { BalanceChange(Sender, 1, true); }
void TfmMain::isEchoBalBackupOut1Change(TObject* Sender) { BalanceChange(Sender, 2, true); }
void TfmMain::isRvbBalBackupOut1Change(TObject* Sender) { BalanceChange(Sender, 3, true); }

// ---- delays ----

void TfmMain::DelayChange(TObject* sender, bool pair) {
    auto s = TrackOf(sender);
    if (!s) return;
    const int tag = s->Tag();
    std::string delayName, meterName;
    // For single outputs the slider Tag is the delay id as well.
    int id = tag;
    if (pair) {
        // Paired outputs take Tags 0..3: even is L, odd R, 0 and 1 belong to Out1, 2 and 3 to
        // Out4, and the id is 9 + Tag; Tag 3 gives "cvdRDelayOut4" and id 12.
        if (tag < 0 || tag > 3) return;
        const std::string side = (tag % 2) ? "R" : "L";
        const std::string out = tag < 2 ? "Out1" : "Out4";
        delayName = "cvd" + side + "Delay" + out;
        meterName = "cvd" + side + "Meter" + out;
        id = 9 + tag;
    } else {
        delayName = "cvdDelay" + ChannelSuffix(tag);
        meterName = "cvdMeter" + ChannelSuffix(tag);
    }
    auto* delay = FindComponent<TControl>(delayName);
    auto* meter = FindComponent<TControl>(meterName);
    if (!delay || !meter) return;
    const int p = s->Position();
    // 480 samples show as "10.00ms" and "3.44M".
    delay->SetText(FormatDelayText(p));
    meter->SetText(FormatDistanceText(p));
    // While the slider is held only the texts follow it; the release sends the value.
    if (SliderHeld(sender)) return;
    UnitControl->SetDelay(id, static_cast<uint16_t>(p));
}

// Key and mouse events of the two delay slider kinds go to the shared slider-hold helpers, each
// given the matching change handler.
void TfmMain::isLDelayOut1Change(TObject* Sender) { DelayChange(Sender, true); }
void TfmMain::isDelayOut2Change(TObject* Sender) { DelayChange(Sender, false); }
void TfmMain::isLDelayOut1KeyDown(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyDown(Sender, &TfmMain::isLDelayOut1Change);
}
void TfmMain::isLDelayOut1KeyUp(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyUp(Sender, &TfmMain::isLDelayOut1Change);
}
void TfmMain::isLDelayOut1MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseDown(Sender);
}
void TfmMain::isLDelayOut1MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(Sender, &TfmMain::isLDelayOut1Change);
}
void TfmMain::isDelayOut2KeyDown(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyDown(Sender, &TfmMain::isDelayOut2Change);
}
void TfmMain::isDelayOut2KeyUp(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyUp(Sender, &TfmMain::isDelayOut2Change);
}
void TfmMain::isDelayOut2MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseDown(Sender);
}
void TfmMain::isDelayOut2MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(Sender, &TfmMain::isDelayOut2Change);
}

// ---- mutes and polarity ----

void TfmMain::MuteClick(TObject* sender, bool backup) {
    // Mutes an output and sets the same button on the other page to match.
    auto* own = dynamic_cast<TRzBmpButton*>(sender);
    if (!own) return;
    const int tag = own->Tag();
    // The copy is on the opposite page: a backup button names the main one and the reverse.
    std::string copyName = backup ? "rzbGainMuteOut" : "rzbGainMuteBackupOut";
    // Tags 3..6 take the channel suffix without its first three characters, tags 10 and 12 take
    // "1R" and "4R"; any other tag returns before anything is sent.
    if (tag >= 3 && tag <= 6)
        copyName += ChannelSuffix(tag).substr(3);
    else if (tag == 10)
        copyName += "1R";
    else if (tag == 12)
        copyName += "4R";
    else
        return;
    auto* copy = FindComponent<TRzBmpButton>(copyName);
    if (!copy) return;
    // The mute is sent only once the copy is found.
    UnitControl->SetMute(tag, own->Down());
    copy->SetDown(own->Down());
}

void TfmMain::rzbGainMuteOut1Click(TObject* Sender) { MuteClick(Sender, false); }
void TfmMain::rzbGainMuteBackupOut1Click(TObject* Sender) { MuteClick(Sender, true); }

// Sends the all-mute as mute channel 13 with the button's down state.
void TfmMain::rzbAllMuteClick(TObject* Sender) {
    if (auto* b = dynamic_cast<TRzBmpButton*>(Sender)) UnitControl->SetMute(13, b->Down());
}

// The button's Tag selects the output; its caption shows the on or off text, and 1 or 0 goes to
// the unit.
void TfmMain::rzbPhaseOut1Click(TObject* Sender) {
    auto* b = dynamic_cast<TRzBmpButton*>(Sender);
    if (!b) return;
    b->SetCaption(GetLanguageText(b->Down() ? "SID_OUT1_INV_ON" : "SID_OUT1_INV_OFF"));
    UnitControl->SetPolarity(b->Tag(), b->Down() ? 1 : 0);
}

// ---- compressor ----

void TfmMain::isCompThresholdOut1Change(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    auto* d = FindComponent<TControl>("cvdCompThreshold" + ChannelSuffix(s->Tag()));
    if (!d) return;
    // Each slider step is half a dB: position -24 shows " -12.0dB".
    d->SetText(FormatDbText(s->Position() * 0.5));
    if (!IsSendSuppressed()) SetCompParam(s->Tag(), 0, s->Position());
}

// Changes one compressor field of an output and sends the whole parameter set: field 0 threshold,
// 1 attack, 2 release, 3 ratio; any other field resends the current values.
void TfmMain::SetCompParam(int output, int field, int value) {
    CompParams comp = UnitControl->GetCompParams(output);
    switch (field) {
        case 0: {
            auto s = FindTrack(*this, "isCompThreshold" + ChannelSuffix(output));
            if (!s) return;
            {
                // The page's slider follows without a second command.
                LSuppressSend quiet(SendSuppression);
                s->SetPosition(value);
            }
            // The threshold is stored as the distance from the slider's Min, so with a Min of -40
            // a value of -24 is stored as 16.
            comp.Threshold = static_cast<uint16_t>(value - s->Min());
            break;
        }
        case 1:
            comp.Attack = static_cast<uint16_t>(value);
            break;
        case 2:
            comp.Release = static_cast<uint16_t>(value);
            break;
        case 3:
            comp.Ratio = static_cast<uint16_t>(value);
            break;
        default:
            break;
    }
    UnitControl->SetCompParams(output, comp);
}

// Opens the compressor dialog for the button's Tag with that output's current parameters, when a
// dialog is bound.
void TfmMain::rzbCompOut1Click(TObject* Sender) {
    auto* b = dynamic_cast<TComponent*>(Sender);
    if (!b || !ShowCompDialog) return;
    ShowCompDialog(b->Tag(), UnitControl->GetCompParams(b->Tag()));
}

// ---- AGC ----

void TfmMain::udOut3AgcChangingEx(TObject*, bool&, int16_t NewValue, TUpDownDirection) {
    auto* edit = FindComponent<TControl>("edOut3Agc");
    if (!edit) return;
    // Steps are half a dB from -120 (-60.0 dB) to 0; the unit gets the step count as a positive
    // number, so -24 sends 24 and shows " -12.0dB".
    const int v = std::clamp<int>(NewValue, -120, 0);
    UnitControl->SetAgc(static_cast<uint16_t>(-v));
    edit->SetText(FormatDbText(v * 0.5));
}

namespace {

// The typed AGC text reduced to a number, or why not: 1 refused (the display comes back),
// 2 not a number (the conversion error).
int ReadAgcText(std::string s, double& value) {
    // Each unit spelling found cuts the last two characters, so "-12.5dB" becomes "-12.5".
    for (const char* unit : {"dB", "DB", "db", "Db"})
        if (s.find(unit) != std::string::npos) s = s.substr(0, s.size() >= 2 ? s.size() - 2 : 0);
    // Text with nothing numeric, stray characters, or more than one dot or minus is refused, and
    // the caller puts the counter's value back.
    if (s.empty() || s == "-" || s == ".") return 1;
    if (s.find_first_not_of("0123456789.-") != std::string::npos) return 1;
    if (std::count(s.begin(), s.end(), '.') > 1 || std::count(s.begin(), s.end(), '-') > 1)
        return 1;
    // The first decimal decides: above 5 one decimal is kept, below 5 the decimals are dropped,
    // exactly 5 keeps the text as typed; "-12.7" stays -12.7, "-12.3" becomes -12.
    const size_t dot = s.find('.');
    if (dot != std::string::npos) {
        // A trailing dot, as in "12.", is refused.
        if (dot + 1 >= s.size()) return 1;
        const char c = s[dot + 1];
        if (c < '0' || c > '9') return 2;
        const int d = c - '0';
        if (d > 5) {
            s = s.substr(0, dot + 2);
        } else if (d < 5) {
            long whole = 0;
            // A missing whole part, as in "-.3", counts as not a number.
            if (!ParseInteger(s.substr(0, dot), whole)) return 2;
            s = std::to_string(whole);
        }
    }
    if (!ParseNumber(s, value)) return 2;
    // The result is held to -60..0 dB, the counter's range.
    value = std::clamp(value, -60.0, 0.0);
    return 0;
}

}  // namespace

// Applies a typed AGC level: a number moves the counter, rewrites the edit and sends; a refusal
// restores the counter's level with the caret at the end; anything else shows a message.
void TfmMain::AgcTyped(TObject* sender) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit) return;
    // The counter name is "udOut" plus the edit Tag's channel suffix without its first three
    // characters plus "Agc".
    auto* ud = FindComponent<TUpDown>("udOut" + ChannelSuffix(edit->Tag()).substr(3) + "Agc");
    if (!ud) return;
    const std::string text = edit->Text();
    double value = 0;
    switch (ReadAgcText(text, value)) {
        case 0: {
            // Doubling and truncating toward zero gives half-dB steps: -12.7 gives -25.4, position
            // -25, shown " -12.5dB" and sent as 25.
            const int position = static_cast<int>(std::trunc(value * 2));
            ud->SetPosition(position);
            edit->SetText(FormatDbText(position * 0.5));
            UnitControl->SetAgc(static_cast<uint16_t>(-position));
            break;
        }
        case 1:
            edit->SetText(FormatDbText(ud->Position() * 0.5));
            edit->SetSelStart(static_cast<int>(edit->Text().size()));
            break;
        default: {
            const std::string message = "'" + text + "' is not a valid floating point value";
            if (InfoBox)
                InfoBox(message);
            else
                ShowMessage(message);
            break;
        }
    }
}

// Leaving the AGC edit or pressing Enter in it applies the text.
void TfmMain::edOut3AgcExit(TObject* Sender) { AgcTyped(Sender); }
void TfmMain::edOut3AgcKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    if (Key == kEnterKey) AgcTyped(Sender);
}
