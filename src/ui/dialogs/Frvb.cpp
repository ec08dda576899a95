/*
 * Reverb dialog. Each slider, named "is…", has a readout edit, named "cvd…" with the same suffix.
 * Moving a slider rewrites its readout and sends one DSP word at its group's base address plus the
 * slider's Tag. The switches send 0 or 1 to fixed addresses, and the hall buttons load one of
 * three sets of seven delays. A value typed into a readout moves the slider when it lies within
 * the slider's range, and is refused with a message otherwise.
 */
#include "ui/dialogs/Frvb.h"

#include <array>
#include <charconv>
#include <climits>

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "controls/instrument/iPropText.h"
#include "link/Lcmd.h"
#include "platform/core/SafeFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogHost.h"

TfmRvb* fmRvb = nullptr;

namespace {

constexpr uint16_t kEnterKey = 13;

// Each slider handler's group. A slider's Tag is added to the group's base address, so sliders
// sharing a group write consecutive words.
constexpr TRvbSliderGroup kEarlyReflect = {"RvbEarlyReflectGain", 0xB25E3, true, false};
constexpr TRvbSliderGroup kGain0 = {"Gain", 0xB24E2, true, false};
constexpr TRvbSliderGroup kGain4 = {"Gain", 0xB24EA, true, false};
constexpr TRvbSliderGroup kDelay0 = {"Delay", 0xB24E6, false, true};
constexpr TRvbSliderGroup kDelay4 = {"Delay", 0xB24EE, false, true};
constexpr TRvbSliderGroup kApGain = {"ApGain", 0xB24FA, true, false};
constexpr TRvbSliderGroup kApDelay = {"ApDelay", 0xB24FE, false, false};
constexpr TRvbSliderGroup kTankDelay = {"TankDelay", 0xB2506, false, false};
constexpr TRvbSliderGroup kLeftOut = {"LeftOutDelay", 0xB2510, false, false};
constexpr TRvbSliderGroup kRightOut = {"RightOutDelay", 0xB251A, false, false};

// The routing and polarity switches: the polarity of echo and reverb goes out as 1 when
// pressed; the exciter's polarity and the three routings are pressed in their normal state,
// which the DSP holds as 0.
struct TRvbSwitch {
    const char* Name;
    uint32_t Address;
    bool OneWhenDown;
    const char* CaptionHead;  // the caption then names the polarity; nullptr keeps it
};

// SwitchClick finds the entry by button name; a button with no entry sends nothing.
constexpr TRvbSwitch kSwitches[] = {
    {"rzbEchoInv", 0xB21D5, true, "Echo"},
    {"rzbRvbInv", 0xB21D6, true, "Rvb"},
    {"rzbExciterInv", 0xB2468, false, nullptr},
    {"rzbEchoAfterExciter", 0xB21E1, false, nullptr},
    {"rzbReverbAfterExciter", 0xB21E2, false, nullptr},
    {"rzbBbeInv", 0xB2425, false, nullptr},
};

// The seven diffusion delays of the three halls; the first four and the last three sit at two
// different places of the DSP's memory.
constexpr std::array<std::array<int, 7>, 3> kHalls = {{
    {794, 649, 529, 437, 333, 236, 141},
    {1182, 989, 813, 612, 411, 286, 176},
    {1558, 1274, 1057, 879, 557, 387, 286},
}};
// Delays 0..3 go to kDiffusionLow + i, delays 4..6 to kDiffusionHigh + (i - 4); for example delay
// 5 goes to kDiffusionHigh + 1.
constexpr uint32_t kDiffusionLow = 0xB24E6;
constexpr uint32_t kDiffusionHigh = 0xB24F2;

// Any name containing "Gain" counts, including "isApGain0" and "isRvbEarlyReflectGain"; delay
// names do not.
bool IsGain(const std::string& sliderName) { return sliderName.find("Gain") != std::string::npos; }

void SendWord(const TRvbSliderGroup& group, uint32_t address, int position, int force) {
    IDialogHost& h = DialogHost();
    // Thousand groups send ten times the position (position 75 sends 750); other groups send the
    // position as it is.
    if (group.Thousand)
        h.SendCmd(CM_MCS_DSP_THOUSAND(h.GetDeviceAddress(), address,
                                      static_cast<uint32_t>(position * 10)),
                  force, kPackFrame);
    else
        h.SendCmd(
            CM_MCS_WRITE_DSP_DIR(h.GetDeviceAddress(), address, static_cast<uint32_t>(position)),
            force, kPackFrame);
}

// A typed readout value: a whole decimal number, with an optional "%" after a gain. Returns false
// for anything else; a number too long for any slider counts as out of range (value kept huge).
bool ReadTypedValue(const std::string& typed, bool gain, long long& value) {
    std::string s = TrimText(typed);
    // Only gains may end in "%": "50 %" reads as 50, while the same text on a delay is not a
    // number.
    if (gain && !s.empty() && s.back() == '%') s = TrimText(s.substr(0, s.size() - 1));
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // std::from_chars takes no '+', so one leading '+' is skipped here.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Trailing characters ("12a") and a lone "+" are refused.
    if (end != last || first == last) return false;
    if (ec == std::errc::result_out_of_range)
        value = *first == '-' ? LLONG_MIN : LLONG_MAX;
    else if (ec != std::errc())
        return false;
    return true;
}

}  // namespace

// The handler names are the strings the description binds to. They and the dialog controls are
// registered before LoadDescription.
TfmRvb::TfmRvb(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmRvb::FormShow);
    RegisterHandler("isRvbEarlyReflectGainChange", &TfmRvb::isRvbEarlyReflectGainChange);
    RegisterHandler("isGain0Change", &TfmRvb::isGain0Change);
    RegisterHandler("isGain4Change", &TfmRvb::isGain4Change);
    RegisterHandler("isDelay0Change", &TfmRvb::isDelay0Change);
    RegisterHandler("isDelay4Change", &TfmRvb::isDelay4Change);
    RegisterHandler("isApGain0Change", &TfmRvb::isApGain0Change);
    RegisterHandler("isApDelay0Change", &TfmRvb::isApDelay0Change);
    RegisterHandler("isTankDelay0Change", &TfmRvb::isTankDelay0Change);
    RegisterHandler("isLeftOutDelay0Change", &TfmRvb::isLeftOutDelay0Change);
    RegisterHandler("isRightOutDelay0Change", &TfmRvb::isRightOutDelay0Change);
    RegisterHandler("rzbEchoInvClick", &TfmRvb::rzbEchoInvClick);
    RegisterHandler("rzbRvbInvClick", &TfmRvb::rzbRvbInvClick);
    RegisterHandler("rzbExciterInvClick", &TfmRvb::rzbExciterInvClick);
    RegisterHandler("rzbEchoAfterExciterClick", &TfmRvb::rzbEchoAfterExciterClick);
    RegisterHandler("rzbReverbAfterExciterClick", &TfmRvb::rzbReverbAfterExciterClick);
    RegisterHandler("rzbBbeInvClick", &TfmRvb::rzbBbeInvClick);
    RegisterHandler("rzbHallAClick", &TfmRvb::rzbHallAClick);
    RegisterHandler("rzbHallBClick", &TfmRvb::rzbHallBClick);
    RegisterHandler("rzbHallCClick", &TfmRvb::rzbHallCClick);
    RegisterHandler("cvdRvbValueExit", &TfmRvb::cvdRvbValueExit);
    RegisterHandler("cvdRvbValueKeyDown", &TfmRvb::cvdRvbValueKeyDown);
    RegisterDialogControls();
    LoadDescription(":/forms/Frvb.form");
}

TfmRvb::~TfmRvb() {
    if (fmRvb == this) fmRvb = nullptr;
}

std::string TfmRvb::ReadoutText(const std::string& sliderName, int position) {
    // The early-reflect gain is not padded: 40 shows "40%". Other sliders pad to four places: 40
    // shows "  40", and "  40%" for a gain.
    if (sliderName == "isRvbEarlyReflectGain") return std::to_string(position) + "%";
    return FormatSafe("%4d", {position}) + (IsGain(sliderName) ? "%" : "");
}

void TfmRvb::FormShow(TObject*) {
    // Only this label takes a language text; if the form has no such label, nothing changes.
    if (auto* l = FindComponent<TLabel>("lbRvbEarlyReflectGain"))
        l->SetCaption(DialogHost().GetLanguageText("SID_BBE_HI_GAIN"));
}

void TfmRvb::SliderChange(TObject* sender, const TRvbSliderGroup& group) {
    auto* bar = dynamic_cast<TAdvTrackBar*>(sender);
    // The first two characters ("is") give way to "cvd": isGain0 pairs with cvdGain0. A slider
    // without a readout sends nothing either.
    if (!bar || bar->Name().size() < 2) return;
    auto* readout = FindComponent<TCurvyEdit>("cvd" + bar->Name().substr(2));
    if (!readout) return;
    readout->SetText(ReadoutText(bar->Name(), bar->Position()));
    // Diffusion groups send nothing while LoadHall moves their sliders; LoadHall sends the seven
    // words itself.
    if (group.Diffusion && PresetLoading != 0) return;
    SendWord(group, group.Base + static_cast<uint32_t>(bar->Tag()), bar->Position(), 0);
}

void TfmRvb::isRvbEarlyReflectGainChange(TObject* Sender) { SliderChange(Sender, kEarlyReflect); }
void TfmRvb::isGain0Change(TObject* Sender) { SliderChange(Sender, kGain0); }
void TfmRvb::isGain4Change(TObject* Sender) { SliderChange(Sender, kGain4); }
void TfmRvb::isDelay0Change(TObject* Sender) { SliderChange(Sender, kDelay0); }
void TfmRvb::isDelay4Change(TObject* Sender) { SliderChange(Sender, kDelay4); }
void TfmRvb::isApGain0Change(TObject* Sender) { SliderChange(Sender, kApGain); }
void TfmRvb::isApDelay0Change(TObject* Sender) { SliderChange(Sender, kApDelay); }
void TfmRvb::isTankDelay0Change(TObject* Sender) { SliderChange(Sender, kTankDelay); }
void TfmRvb::isLeftOutDelay0Change(TObject* Sender) { SliderChange(Sender, kLeftOut); }
void TfmRvb::isRightOutDelay0Change(TObject* Sender) { SliderChange(Sender, kRightOut); }

void TfmRvb::SwitchClick(TObject* sender) {
    auto* button = dynamic_cast<TRzBmpButton*>(sender);
    if (!button) return;
    for (const TRvbSwitch& s : kSwitches) {
        if (button->Name() != s.Name) continue;
        IDialogHost& h = DialogHost();
        // Echo pressed sends 1. Exciter pressed sends 0, since Down (true) differs from
        // OneWhenDown (false).
        const uint32_t value = button->Down() == s.OneWhenDown ? 1 : 0;
        if (s.CaptionHead)
            button->SetCaption(
                std::string(s.CaptionHead) +
                h.GetLanguageText(button->Down() ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
        h.SendCmd(CM_MCS_WRITE_DSP_DIR(h.GetDeviceAddress(), s.Address, value), 0, kPackFrame);
        return;
    }
}

void TfmRvb::rzbEchoInvClick(TObject* Sender) { SwitchClick(Sender); }
void TfmRvb::rzbRvbInvClick(TObject* Sender) { SwitchClick(Sender); }
void TfmRvb::rzbExciterInvClick(TObject* Sender) { SwitchClick(Sender); }
void TfmRvb::rzbEchoAfterExciterClick(TObject* Sender) { SwitchClick(Sender); }
void TfmRvb::rzbReverbAfterExciterClick(TObject* Sender) { SwitchClick(Sender); }
void TfmRvb::rzbBbeInvClick(TObject* Sender) { SwitchClick(Sender); }

void TfmRvb::LoadHall(int preset) {
    std::array<TAdvTrackBar*, 7> delays{};
    for (int i = 0; i < 7; ++i) {
        delays[i] = FindComponent<TAdvTrackBar>("isDelay" + std::to_string(i));
        // All seven sliders must exist before any of them moves or anything is sent.
        if (!delays[i]) return;
    }
    // The sliders only show the preset; the seven words then go out together, forced, so a
    // queued single delay cannot replace one of them.
    PresetLoading = 1;
    // preset is 0, 1 or 2, from the three hall buttons.
    for (int i = 0; i < 7; ++i) delays[i]->SetPosition(kHalls[preset][i]);
    for (int i = 0; i < 7; ++i) {
        const uint32_t address = i < 4 ? kDiffusionLow + i : kDiffusionHigh + (i - 4);
        // What goes out is the position the slider holds after the move, so the readouts and the
        // DSP agree.
        SendWord(kDelay0, address, delays[i]->Position(), 1);
    }
    PresetLoading = 0;
}

void TfmRvb::rzbHallAClick(TObject*) { LoadHall(0); }
void TfmRvb::rzbHallBClick(TObject*) { LoadHall(1); }
void TfmRvb::rzbHallCClick(TObject*) { LoadHall(2); }

void TfmRvb::ValueTyped(TObject* sender) {
    auto* readout = dynamic_cast<TCurvyEdit*>(sender);
    // A readout named "cvd" plus a suffix pairs with the slider named "is" plus the same suffix.
    if (!readout || readout->Name().size() < 3) return;
    const std::string sliderName = "is" + readout->Name().substr(3);
    auto* bar = FindComponent<TAdvTrackBar>(sliderName);
    if (!bar) return;
    const std::string typed = readout->Text();
    const std::string shown = ReadoutText(sliderName, bar->Position());
    // An unchanged readout does nothing. After Enter has applied or refused a value, the readout
    // shows the slider again, so the exit that follows asks nothing.
    if (typed == shown) return;
    // An emptied readout just shows its slider again.
    if (TrimText(typed).empty()) {
        readout->SetText(shown);
        return;
    }
    long long value = 0;
    const bool number = ReadTypedValue(typed, IsGain(sliderName), value);
    // Both bounds are inclusive. For example, if a gain's Max were 100, "120%" would get the
    // out-of-range message.
    if (number && value >= bar->Min() && value <= bar->Max()) {
        // The slider's own change writes the readout and sends; the same value sends nothing.
        bar->SetPosition(static_cast<int>(value));
        // Rewriting the readout gives typed forms such as "+7" or "7 %" the slider's own format.
        readout->SetText(ReadoutText(sliderName, bar->Position()));
        return;
    }
    // Refused: the readout shows the slider again before the message takes the focus, so
    // leaving the readout for the message does not ask twice. Nothing is sent.
    readout->SetText(shown);
    const std::string range = FormatSafe("a whole number from %d to %d", {bar->Min(), bar->Max()});
    ShowMessage(number ? "'" + TrimText(typed) + "' is out of range: type " + range + "."
                       : "'" + TrimText(typed) + "' is not a number: type " + range + ".");
}

void TfmRvb::cvdRvbValueExit(TObject* Sender) { ValueTyped(Sender); }

void TfmRvb::cvdRvbValueKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    // Enter (13) applies the typed value without leaving the readout.
    if (Key == kEnterKey) ValueTyped(Sender);
}
