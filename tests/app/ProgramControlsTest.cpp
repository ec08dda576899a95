// Every editing control of the main window, found through the handlers its window description
// binds, driven in the program started as main() starts it: a slider clicked beside its thumb,
// a button clicked, a value typed into an edit or a band table, a slope chosen from its list with
// the keys. Each must be reachable on its page, make the simulated unit receive its frame over
// TCP, and change what the window shows for it. A bound control this file does not know fails,
// so a new control cannot slip past unchecked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FormDescription.h"
#include "ProgramFixture.h"
#include "ScreenCheck.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fmicabselect.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

using form_description::Node;
using Bytes = std::vector<uint8_t>;

// ---- the description's bound controls ----

// A control of the main window with the handler of its editing event.
struct TBound {
    std::string Name, Class, Event, Handler;
    int Page = -1;  // the page tag of the panel it lies in; -1 outside the pages
};

// The page tag of the panel pair a component lies in.
int PageOf(const Node* n) {
    static const std::map<std::string, int> kPanels = {{"Gain", 8}, {"InA", 0},  {"InB", 0},
                                                       {"InC", 2},  {"Out1", 3}, {"Out2", 4},
                                                       {"Out3", 5}, {"Out4", 6}, {"Out5", 7}};
    for (const Node* p = n; p; p = p->Parent) {
        for (const char* box : {"rzgFft", "rzgParam"}) {
            if (p->Name.rfind(box, 0) != 0) continue;
            auto it = kPanels.find(p->Name.substr(std::string(box).size()));
            if (it != kPanels.end()) return it->second;
        }
    }
    return -1;
}

const std::vector<std::unique_ptr<Node>>& Description() {
    static std::vector<std::unique_ptr<Node>> root = [] {
        std::vector<std::unique_ptr<Node>> r;
        std::vector<uint8_t> bytes;
        InitProgramResources();
        if (ReadResourceBytes(":/forms/Fmain.form", bytes))
            r.push_back(form_description::Parse(std::string(bytes.begin(), bytes.end())));
        return r;
    }();
    return root;
}

// The events by which a user edits: a slider's or list's change, a button's click, an up-down's
// step, the keys of an edit (its Enter takes the typed value) and a press on a curve view (a
// band's marker dragged).
const char* EditingEvent(const Node& n) {
    for (const char* e : {"OnChange", "OnClick", "OnChangingEx"})
        for (const auto& [event, handler] : n.Events)
            if (event == e) return e;
    const char* own = n.Class == "TCurvyEdit" || n.Class == "TEdit" ? "OnKeyDown"
                      : n.Class == "LMyFFTDraw"                     ? "OnMouseDown"
                                                                    : nullptr;
    for (const auto& [event, handler] : n.Events)
        if (own && event == own) return own;
    return nullptr;
}

std::vector<TBound> BoundControls() {
    std::vector<TBound> out;
    if (Description().empty() || !Description()[0]) return out;
    std::vector<Node*> all;
    form_description::Walk(Description()[0].get(), all);
    for (Node* n : all) {
        // The menus and timers are no controls of a page; the menus have suites of their own.
        if (n->Class == "TMenuItem" || n->Class == "TTimer" || n == all[0]) continue;
        const char* event = EditingEvent(*n);
        if (!event) continue;
        TBound b{n->Name, n->Class, event, "", PageOf(n)};
        for (const auto& [e, handler] : n->Events)
            if (e == event) b.Handler = handler;
        out.push_back(b);
    }
    return out;
}

// ---- what a control must do ----

constexpr int kAnyByte = -1;

// The frame the unit must receive: its command code (0: none at all) and the first payload
// byte (the channel, output, id or selection it addresses), kAnyByte where that is no number
// of the control's own.
struct TFrameWant {
    uint8_t Code = 0;
    int First = kAnyByte;
};

struct TRow {
    const char* Handler;
    std::function<TFrameWant(TControl&)> Frame = {};
    // The component whose text shows the new value; empty: the control's own state.
    std::function<std::string(const std::string&)> Display = {};
    // Puts the program where this control's action changes something (optional).
    std::function<void(TProgram&, TControl&)> Prepare = {};
    // The dialog the action opens (empty: none), answered with its OK button or cancelled.
    std::function<std::string(TControl&)> Dialog = {};
    bool DialogOk = false;
    // Undoes what would keep the next controls from acting (optional).
    std::function<void(TProgram&, TControl&)> After = {};
};

std::function<TFrameWant(TControl&)> Sends(uint8_t code, int first = kAnyByte) {
    return [code, first](TControl&) { return TFrameWant{code, first}; };
}
std::function<TFrameWant(TControl&)> SendsForTag(uint8_t code) {
    return [code](TControl& c) { return TFrameWant{code, c.Tag()}; };
}
std::function<TFrameWant(TControl&)> SendsNothing() { return Sends(0); }
// By the control's Tag, as a handler shared by several parameters.
std::function<TFrameWant(TControl&)> SendsByTag(std::map<int, TFrameWant> byTag) {
    return [byTag](TControl& c) {
        auto it = byTag.find(c.Tag());
        return it == byTag.end() ? TFrameWant{0xFF, kAnyByte} : it->second;
    };
}

// A display named after the control: its words behind the prefix under another prefix.
std::function<std::string(const std::string&)> Shows(const std::string& prefix,
                                                     const std::string& suffix = "") {
    return [prefix, suffix](const std::string& name) {
        size_t words = 0;
        while (words < name.size() && std::islower(static_cast<unsigned char>(name[words])))
            ++words;
        return prefix + name.substr(words) + suffix;
    };
}
// The channel suffix a band panel's control ends with: InA..InC, Out1..Out6.
std::string SuffixOf(const std::string& name) {
    const size_t out = name.rfind("Out");
    if (out != std::string::npos && out + 4 == name.size()) return name.substr(out);
    return name.substr(name.size() - 3);
}
// A band value's display: an edit on most pages, a label on the subwoofer and effect EQ pages
// where there is no room.
std::string BandDisplay(const std::string& word, const std::string& sfx) {
    return (sfx == "Out3" || sfx == "Out5" || sfx == "Out6" ? "lb" : "cvd") + word + sfx;
}
// The display of one band value for any control of a band panel.
std::function<std::string(const std::string&)> ShowsBand(const char* word) {
    return [word](const std::string& name) { return BandDisplay(word, SuffixOf(name)); };
}
// A band slider's own display.
std::string SliderBandDisplay(const std::string& name) {
    const std::string sfx = SuffixOf(name);
    return BandDisplay(name.substr(2, name.size() - 2 - sfx.size()), sfx);
}
// A limiter step button's edit: the same words without Add or Sub.
std::string LimiterEdit(const std::string& name) {
    std::string words = name.substr(3);
    for (const char* step : {"Add", "Sub"})
        if (auto at = words.find(step); at != std::string::npos) words.erase(at, 3);
    return "cvd" + words;
}

// Defined with the user's hand below.
bool Reach(TControl* c, int page);
void StepSlider(TAdvTrackBar* s, bool up);
int Leading(const std::string& text);

// A limiter with room both ways: its volume a step lower, and the limiter itself a step below
// its top, so that both its steps and a typed value show a change.
void LimiterRoom(TProgram&, TControl& c) {
    const std::string edit = c.Name().rfind("cvd", 0) == 0 ? c.Name() : LimiterEdit(c.Name());
    const bool mic = edit.rfind("cvdMicLimit", 0) == 0;
    const std::string rest = edit.substr(mic ? 11 : 8);
    auto* volume = TProgram::Control<TAdvTrackBar>((mic ? "isMicVol" : "isGain") + rest);
    auto* counter = TProgram::Control<TUpDown>("ud" + edit.substr(3));
    ASSERT_TRUE(volume && counter) << edit;
    if (volume->Position() > volume->Min()) StepSlider(volume, false);
    if (Leading(TProgram::Control(edit)->Text()) >= counter->Max())
        TProgram::Click(TProgram::Control((mic ? "rzbMicLimitSub" : "rzsLimitSub") + rest));
}

// The display of a control whose action must leave the window as it was.
constexpr const char* kUnchanged = "<unchanged>";

std::function<std::string(TControl&)> Opens(const char* form) {
    return [form](TControl&) { return std::string(form); };
}

// The scene buttons need the unit in Manual (or in Auto for Manual itself).
void SceneMode(TProgram&, const char* button) {
    if (!TProgram::Control<TVrPowerButton>(button)->Active())
        TProgram::Click(TProgram::Control(button));
}

bool MicsLinked() { return fmMain->UnitControl->GetMicLink() != 0; }

const std::vector<TRow>& Rows() {
    static const std::vector<TRow> rows = {
        // ---- sliders ----
        {"isGainInAChange", SendsForTag(CM_MCS_GAIN::kCode), Shows("cvd")},
        {"isGainInCChange", Sends(CM_MCS_GAIN::kCode, 2), Shows("cvd")},
        {"isGainBackupInCChange", Sends(CM_MCS_GAIN::kCode, 2), Shows("cvd")},
        {"isGainExtraInCChange", Sends(CM_MCS_GAIN::kCode, 2),
         [](const std::string&) { return std::string("lbGainExtraNumInC"); }},
        {"isMicVolChange", Sends(CM_MCS_VOL_PERCENT::kCode, 0), Shows("cvd")},
        {"isMicVolBackup1Change", Sends(CM_MCS_VOL_PERCENT::kCode, 0), Shows("cvd")},
        {"isMicVolBackup2Change", Sends(CM_MCS_VOL_PERCENT::kCode, 0), Shows("cvd")},
        {"isMicVolExtraChange", Sends(CM_MCS_VOL_PERCENT::kCode, 0), Shows("lb", "Num")},
        {"isGainBackupOut5Change", Sends(CM_MCS_VOL_PERCENT::kCode, 7), Shows("cvd")},
        {"isGainExtraOut5Change", Sends(CM_MCS_VOL_PERCENT::kCode, 7),
         [](const std::string&) { return std::string("lbGainExtraNumOut5"); }},
        {"isDvdGainChange", SendsForTag(CM_MCS_PRE_GAIN::kCode), Shows("cvd")},
        {"isEqFreqInAChange", SendsForTag(CM_MCS_PEQ::kCode), SliderBandDisplay},
        {"isEqBwInAChange", SendsForTag(CM_MCS_PEQ::kCode), SliderBandDisplay},
        {"isEqGainInAChange", SendsForTag(CM_MCS_PEQ::kCode), SliderBandDisplay},
        // The low-cut filter travels as the unit's high-pass, the high-cut as its low-pass.
        {"isLowCutFreqInAChange", SendsForTag(CM_MCS_HIGH_PASS::kCode), Shows("cvd")},
        {"isHighCutFreqOut3Change", SendsForTag(CM_MCS_LOW_PASS::kCode), Shows("cvd")},
        {"isMicBalOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isMusicBalOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isEchoBalOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isRvbBalOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isMicBalBackupOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isMusicBalBackupOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isEchoBalBackupOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isRvbBalBackupOut1Change", SendsForTag(CM_MCS_BAL::kCode), Shows("cvd")},
        {"isCompThresholdOut1Change", SendsForTag(CM_MCS_COMP::kCode), Shows("cvd")},
        // A delay's id names the output and side, not the control's Tag.
        {"isLDelayOut1Change", Sends(CM_MCS_DELAY::kCode), Shows("cvd")},
        {"isDelayOut2Change", Sends(CM_MCS_DELAY::kCode), Shows("cvd")},
        {"isEchoGainChange",
         SendsByTag({{0, {CM_MCS_ECHO::kCode}},
                     {1, {CM_MCS_ECHO::kCode}},
                     {2, {CM_MCS_ECHO::kCode}},
                     {3, {CM_MCS_ECHO2::kCode}}}),
         Shows("cvd")},
        {"isEchoDelayChange", SendsByTag({{0, {CM_MCS_ECHO::kCode}}, {1, {CM_MCS_ECHO2::kCode}}}),
         Shows("cvd")},
        {"isEchoPreDelayChange", Sends(CM_MCS_ECHO::kCode), Shows("cvd")},
        {"isRvbPreDelayChange",
         SendsByTag({{0, {CM_MCS_RVB_PREDLY::kCode}},
                     {1, {CM_MCS_RVB_TIME::kCode}},
                     {2, {CM_MCS_VOL_PERCENT::kCode, 7}},
                     {5, {CM_MCS_RVB::kCode}}}),
         Shows("cvd")},
        {"isRvbStereoChange",
         SendsByTag({{0, {CM_MCS_RVB_EXCITER::kCode}},
                     {1, {CM_MCS_RVB_REFLECT::kCode}},
                     {2, {CM_MCS_RVB_STEREO::kCode}}}),
         Shows("cvd")},
        // ---- lists, band tables, edits, up-downs ----
        {"rzcLowCutSlopInAChange", SendsForTag(CM_MCS_HIGH_PASS::kCode), nullptr},
        {"rzcHighCutSlopOut3Change", SendsForTag(CM_MCS_LOW_PASS::kCode), nullptr},
        {"peqPeqInAChange", SendsForTag(CM_MCS_PEQ::kCode), ShowsBand("EqGain")},
        {"cvdEqFreqInAKeyDown", SendsForTag(CM_MCS_PEQ::kCode), ShowsBand("EqFreq")},
        {"cvdMicLimitKeyDown", Sends(CM_MCS_LIMIT::kCode, 0), nullptr, LimiterRoom},
        {"cvdMicLimitBackup1KeyDown", Sends(CM_MCS_LIMIT::kCode, 0), nullptr, LimiterRoom},
        {"cvdMicLimitBackup2KeyDown", Sends(CM_MCS_LIMIT::kCode, 0), nullptr, LimiterRoom},
        {"cvdLimitInCKeyDown", SendsForTag(CM_MCS_LIMIT::kCode), nullptr, LimiterRoom},
        {"cvdLimitBackupInCKeyDown", SendsForTag(CM_MCS_LIMIT::kCode), nullptr, LimiterRoom},
        {"edOut3AgcKeyDown", Sends(CM_MCS_AGC::kCode), nullptr},
        {"udOut3AgcChangingEx", Sends(CM_MCS_AGC::kCode),
         [](const std::string&) { return std::string("edOut3Agc"); }},
        // A band's marker dragged along the curve view; the volume page's views show the sums
        // of the channels and carry no markers.
        {"fftDrawInAMouseDown",
         [](TControl& c) {
             return c.Name().rfind("fftGain", 0) == 0 ? TFrameWant{}
                                                      : TFrameWant{CM_MCS_PEQ::kCode, c.Tag()};
         },
         [](const std::string& name) {
             return name.rfind("fftGain", 0) == 0 ? std::string(kUnchanged)
                                                  : BandDisplay("EqFreq", SuffixOf(name));
         }},
        // ---- buttons ----
        // Choosing a band shows it in the band sliders; nothing changes in the unit.
        {"rzbEq1InAClick", SendsNothing(), nullptr},
        {"rzbFbtLevel0InAClick",
         [](TControl& c) {
             return TFrameWant{CM_MCS_FBT::kCode, dynamic_cast<TRzBmpButton&>(c).GroupIndex() - 1};
         },
         nullptr},
        {"rzbGateInAClick", SendsForTag(CM_MCS_AUTO_MUTE::kCode), nullptr},
        {"rzbInvInAClick", SendsForTag(CM_MCS_POLARITY::kCode), nullptr},
        {"rzbPhaseOut1Click", SendsForTag(CM_MCS_POLARITY::kCode), nullptr},
        {"rzbGainMuteOut1Click", SendsForTag(CM_MCS_MUTE::kCode), nullptr},
        {"rzbGainMuteBackupOut1Click", SendsForTag(CM_MCS_MUTE::kCode), nullptr},
        {"rzbAllMuteClick", Sends(CM_MCS_MUTE::kCode, 13), nullptr},
        {"rzbIn0Click", SendsForTag(CM_MCS_IN_SEL::kCode), nullptr},
        {"rzbBackupIn0Click", SendsForTag(CM_MCS_IN_SEL::kCode), nullptr},
        {"rzbLowCutBypassInAClick", SendsForTag(CM_MCS_HIGH_PASS::kCode), nullptr},
        {"rzbEchoStereoClick", SendsForTag(kCmdEchoStereo), nullptr},
        {"rzbEchoType1Click", SendsForTag(kCmdEchoType), nullptr},
        // The effect page's two band tables share one place; the button brings one forward.
        // One of the two is always lit: the other one is chosen first, so the click shows.
        {"rzbEqSelEchoClick", SendsNothing(), nullptr,
         [](TProgram&, TControl& c) {
             if (!dynamic_cast<TRzBmpButton&>(c).Down()) return;
             TProgram::Click(
                 TProgram::Control(c.Name() == "rzbEqSelEcho" ? "rzbEqSelRvb" : "rzbEqSelEcho"));
         }},
        {"rzbMicLimitAddClick", Sends(CM_MCS_LIMIT::kCode, 0), LimiterEdit, LimiterRoom},
        {"rzbMicLimitSubClick", Sends(CM_MCS_LIMIT::kCode, 0), LimiterEdit, LimiterRoom},
        {"rzbMicLimitAddBackup1Click", Sends(CM_MCS_LIMIT::kCode, 0), LimiterEdit, LimiterRoom},
        {"rzbMicLimitSubBackup1Click", Sends(CM_MCS_LIMIT::kCode, 0), LimiterEdit, LimiterRoom},
        {"rzbMicLimitAddBackup2Click", Sends(CM_MCS_LIMIT::kCode, 0), LimiterEdit, LimiterRoom},
        {"rzbMicLimitSubBackup2Click", Sends(CM_MCS_LIMIT::kCode, 0), LimiterEdit, LimiterRoom},
        {"rzsLimitAddInCClick", SendsForTag(CM_MCS_LIMIT::kCode), LimiterEdit, LimiterRoom},
        {"rzsLimitSubInCClick", SendsForTag(CM_MCS_LIMIT::kCode), LimiterEdit, LimiterRoom},
        {"rzsLimitAddBackupInCClick", SendsForTag(CM_MCS_LIMIT::kCode), LimiterEdit, LimiterRoom},
        {"rzsLimitSubBackupInCClick", SendsForTag(CM_MCS_LIMIT::kCode), LimiterEdit, LimiterRoom},
        {"rzsKeyShiftSubInCClick", Sends(CM_MCS_KEYSHIFT::kCode),
         [](const std::string&) { return std::string("cvdKeyShiftInC"); }},
        // The curve view says BYPASS over the curves.
        {"vrbEqBypassOut1Click", SendsForTag(kCmdEqBypass),
         [](const std::string& name) { return "fftDraw" + SuffixOf(name); }},
        {"vrbMicEqBypassClick", Sends(kCmdMicEqBypass), nullptr},
        // Which curves a view shows is the window's own matter.
        {"vrbEqShowAllInAClick", SendsNothing(), nullptr},
        // The choice of microphone graph shows while the microphones are edited apart: the
        // microphone page's A separates them.
        {"vrbFftGainMicAClick", SendsNothing(), nullptr,
         [](TProgram&, TControl&) {
             if (!MicsLinked()) return;
             TProgram::ShowPage(0);
             TProgram::Click(TProgram::Control("vrbMicA"));
         }},
        {"vrbFftGainEchoClick", SendsNothing(), nullptr},
        // The page buttons of the top bar.
        {"rzbMenuInAClick", SendsNothing(),
         [](const std::string&) { return std::string("<page>"); },
         [](TProgram&, TControl& c) {
             if (fmMain->CurrentPage == c.Tag()) TProgram::ShowPage(c.Tag() == 0 ? 2 : 0);
         }},
        // Auto, Voice and Dance from Manual; Manual from Auto.
        {"vrbHiModeAutoClick", SendsForTag(kCmdSceneMode), nullptr,
         [](TProgram& p, TControl& c) {
             SceneMode(p, "vrbHiModeManual");
             // The scene on view already is no change: show the other one first.
             if (c.Tag() != 0 && TProgram::Control<TVrPowerButton>(c.Name())->Active())
                 TProgram::Click(
                     TProgram::Control(c.Tag() == 1 ? "vrbHiModeDance" : "vrbHiModeVoice"));
         },
         nullptr, false, [](TProgram& p, TControl&) { SceneMode(p, "vrbHiModeManual"); }},
        {"vrbHiModeManualClick", Sends(kCmdSceneMode, 1), nullptr,
         [](TProgram& p, TControl&) { SceneMode(p, "vrbHiModeAuto"); }},
        // Linked microphones: A or B copies the one on view onto the other and unlinks.
        // Unlinked: A+B asks first, and its OK links them.
        {"vrbMicAClick", Sends(kCmdMicLink), nullptr,
         [](TProgram&, TControl& c) {
             const bool wantLinked = c.Tag() != 2;
             if (MicsLinked() == wantLinked) return;
             if (wantLinked) {
                 TProgram::WhenModal(fmMicABSelect, [] { TProgram::Click(fmMicABSelect->btnOK); });
                 TProgram::Click(TProgram::Control("vrbMicAB"));
             } else {
                 TProgram::Click(TProgram::Control("vrbMicA"));
             }
         },
         [](TControl& c) { return std::string(c.Tag() == 2 ? "fmMicABSelect" : ""); }, true},
        // ---- buttons that open a dialog of their own ----
        // Band 1 is first moved off its factory gain, so that the reset shows.
        {"vrbEqResetInAClick", SendsForTag(CM_MCS_PEQ::kCode), ShowsBand("EqGain"),
         [](TProgram&, TControl& c) {
             auto* gain = TProgram::Control<TAdvTrackBar>("isEqGain" + SuffixOf(c.Name()));
             ASSERT_TRUE(Reach(gain, fmMain->CurrentPage));
             // Away from the factory gain: up, or down from the top.
             StepSlider(gain, gain->Position() < gain->Max());
         },
         Opens("fmPeqRst"), true},
        {"rzbCompOut1Click", SendsNothing(), nullptr, nullptr, Opens("fmComp")},
        {"rzsExciterSetupInAClick", SendsNothing(), nullptr, nullptr, Opens("fmExciter")},
        {"rzsBBESetupClick", SendsNothing(), nullptr, nullptr, Opens("fmBbe")},
        {"bStoreClick", SendsNothing(), nullptr, nullptr, Opens("fmStorePreset")},
        {"bRecallClick", SendsNothing(), nullptr, nullptr, Opens("fmRecallPreset")},
    };
    return rows;
}

// Bound controls this suite does not drive, and why.
const std::set<std::string> kNotDriven = {
    // Starts a new search for units: the link suites drive the discovery dialog.
    "rzbMenuLinkClick",
};

const TRow* RowFor(const std::string& handler) {
    for (const TRow& r : Rows())
        if (handler == r.Handler) return &r;
    return nullptr;
}

TEST(ProgramControls, EveryBoundControlIsKnown) {
    const std::vector<TBound> bound = BoundControls();
    ASSERT_GT(bound.size(), 300u) << "the main window's description was not read";
    std::set<std::string> used;
    for (const TBound& b : bound) {
        used.insert(b.Handler);
        EXPECT_TRUE(RowFor(b.Handler) || kNotDriven.count(b.Handler))
            << b.Name << " (" << b.Class << ") " << b.Event << " = " << b.Handler
            << ": say what it must send and show";
    }
    for (const TRow& r : Rows())
        EXPECT_TRUE(used.count(r.Handler)) << "bound nowhere: " << r.Handler;
}

// ---- a user's hand on each kind of control ----

// What a user does to bring a covered control forward on its page: the other microphone, the
// other band table of the effect page, the echo's stereo columns.
const char* const kUncover[] = {"vrbMicB", "vrbMicA", "rzbEqSelRvb", "rzbEqSelEcho",
                                "rzbEchoStereo"};

// The scroll box a control lies in, if any.
TScrollBox* ScrollBoxOf(const TControl* c) {
    for (const TControl* p = c->Parent(); p; p = p->Parent())
        if (auto* box = dynamic_cast<TScrollBox*>(const_cast<TControl*>(p))) return box;
    return nullptr;
}

// Turns the wheel over a scroll box, up or down, until the control shows in it; the box takes
// the wheel once a click has given it the focus, as the band tables' boxes do.
bool ScrollTo(TControl* c) {
    TScrollBox* box = ScrollBoxOf(c);
    if (!box || !TProgram::OnTop(box)) return false;
    box->SetFocus();
    for (int delta : {-120, 120}) {
        for (int i = 0; i < 30 && !TProgram::OnTop(c); ++i)
            TProgram::Wheel(box, {box->Width() - 6, box->Height() / 2}, delta);
        if (TProgram::OnTop(c)) return true;
    }
    return false;
}

// Shows the control's page (every page for one outside them) and what covers it there; true
// once a click at its centre reaches it.
bool Reach(TControl* c, int page) {
    std::vector<int> pages;
    if (page >= 0)
        pages.push_back(page);
    else
        for (const auto& [name, t] : TProgram::kPageButtons) pages.push_back(t);
    for (int p : pages) {
        TProgram::ShowPage(p);
        if (TProgram::OnTop(c) || ScrollTo(c)) return true;
        for (const char* u : kUncover) {
            TControl* button = TProgram::Control(u);
            if (button == c || !TProgram::OnTop(button)) continue;
            TProgram::Click(button);
            if (TProgram::OnTop(c) || ScrollTo(c)) return true;
        }
    }
    return false;
}

// A click on a slider's track beside the thumb: a page up or down.
void StepSlider(TAdvTrackBar* s, bool up) {
    if (s->Orientation() == trHorizontal)
        TProgram::Click(s, {up ? s->Width() - 4 : 4, s->Height() / 2});
    else
        TProgram::Click(s, {s->Width() / 2, up ? 4 : s->Height() - 4});
}

// What the window shows of a control itself.
std::string OwnState(TControl* c) {
    if (auto* b = dynamic_cast<TRzBmpButton*>(c))
        return std::string(b->Down() ? "down " : "up ") + b->Caption();
    if (auto* b = dynamic_cast<TVrPowerButton*>(c)) return b->Active() ? "lit" : "dark";
    if (auto* l = dynamic_cast<TRzComboBox*>(c)) return "item " + std::to_string(l->ItemIndex());
    if (auto* t = dynamic_cast<TMyPEQGain*>(c)) return t->GainEdit(t->GetNowIndex())->Text();
    return c->Text();
}

// The band a band button's page has selected, and the frequency it shows for it.
std::string BandShown(TControl* c) {
    auto* b = dynamic_cast<TRzBmpButton*>(c);
    const std::string sfx = TfmMain::ChannelSuffix(b->GroupIndex() - 1);
    auto* table = TProgram::Control<TMyPEQGain>("peqPeq" + sfx);
    return "band " + std::to_string(table->GetNowIndex()) + " at " +
           TProgram::Control(BandDisplay("EqFreq", sfx))->Text();
}

std::string Shown(const TRow& row, TControl* c) {
    if (row.Handler == std::string("rzbEq1InAClick")) return BandShown(c);
    if (!row.Display) return OwnState(c);
    const std::string name = row.Display(c->Name());
    if (name == "<page>" || name == kUnchanged)
        return "page " + std::to_string(fmMain->CurrentPage);
    TControl* d = TProgram::Control(name);
    if (!d) return "no display " + name;
    if (dynamic_cast<LMyFFTDraw*>(d)) {
        // A curve view shows its state in pixels, painted on its windowed parent.
        const TWinControl* parent = d->Parent();
        const TPoint at = d->ClientToParent({0, 0}, parent);
        const QImage image =
            TestWidget(parent)->grab(QRect(at.x, at.y, d->Width(), d->Height())).toImage();
        return "picture " + std::to_string(qHashBits(image.constBits(), image.sizeInBytes()));
    }
    return d->Text();
}

// Types text into an edit where the user clicked it, and presses Enter.
void TypeInto(TControl* edit, const std::string& text) {
    TProgram::Activate(TProgram::WindowOf(edit));
    ASSERT_TRUE(TProgram::OnTop(edit)) << edit->Name();
    TProgram::Click(edit);
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << edit->Name() << " took no focus";
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, QString::fromStdString(text));
    QTest::keyClick(w, Qt::Key_Return);
    TProgram::Settle(5);
}

// A whole number shown at the start of a text ("12 dB" reads 12).
int Leading(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

void Act(TControl* c) {
    if (auto* view = dynamic_cast<LMyFFTDraw*>(c)) {
        // Band 1's marker, where it shows on the plot, dragged a little to the right; on a view
        // without markers the same drag across its middle.
        const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
        const TPoint marker = view->GetBlockPos(0);
        const bool markers = c->Name().rfind("fftDraw", 0) == 0;
        const TPoint from = markers ? TPoint{plot.Left + marker.x, plot.Top + marker.y}
                                    : TPoint{view->Width() / 2, view->Height() / 2};
        TProgram::Drag(view, from, {from.x + 24, from.y});
    } else if (auto* s = dynamic_cast<TAdvTrackBar*>(c)) {
        // A click on the track beside the thumb moves it a page towards the middle: a volume
        // never passes its limiter, so from above the middle it goes down.
        StepSlider(s, s->Position() <= (s->Min() + s->Max()) / 2);
    } else if (auto* t = dynamic_cast<TMyPEQGain*>(c)) {
        TEdit* gain = t->GainEdit(t->GetNowIndex());
        TypeInto(gain, Leading(gain->Text()) == 3 ? "-3" : "3");
    } else if (auto* l = dynamic_cast<TRzComboBox*>(c)) {
        QWidget* w = TestWidget(l);
        w->setFocus(Qt::TabFocusReason);
        TProgram::Settle(5);
        QTest::keyClick(QApplication::focusWidget(),
                        l->ItemIndex() + 1 < l->Items()->Count() ? Qt::Key_Down : Qt::Key_Up);
        TProgram::Settle(5);
    } else if (auto* ud = dynamic_cast<TUpDown*>(c)) {
        // The upper arrow steps up, the lower one down.
        const bool up = ud->Position() < ud->Max();
        TProgram::Click(ud, {ud->Width() / 2, up ? 2 : ud->Height() - 3});
    } else if (c->Name().rfind("cvdEqFreq", 0) == 0) {
        TProgram::Click(c);
        TProgram::Key(Qt::Key_Left);
    } else if (c->Name() == "edOut3Agc") {
        TypeInto(c, Leading(c->Text()) == -5 ? "-3" : "-5");
    } else if (dynamic_cast<TCurvyEdit*>(c)) {
        // A limiter, below its top: one more.
        TypeInto(c, std::to_string(Leading(c->Text()) + 1));
    } else {
        TProgram::Click(c);
    }
}

// A radio button already chosen changes nothing: choose another of its group first (a
// control of the same handler and panel, and for the bitmap buttons of the same group).
void Unchoose(TControl* c, const TBound& own, const std::vector<TBound>& bound) {
    auto* b = dynamic_cast<TRzBmpButton*>(c);
    auto* lit = dynamic_cast<TVrPowerButton*>(c);
    const bool chosen = (b && b->GroupIndex() != 0 && !b->AllowAllUp() && b->Down()) ||
                        (lit && lit->Active() && own.Handler.rfind("vrbFftGain", 0) == 0);
    if (!chosen) return;
    for (const TBound& other : bound) {
        TControl* o = TProgram::Control(other.Name);
        if (o == c || other.Handler != own.Handler || o->Parent() != c->Parent()) continue;
        auto* ob = dynamic_cast<TRzBmpButton*>(o);
        if (b && !(ob && ob->GroupIndex() == b->GroupIndex())) continue;
        if (!TProgram::OnTop(o)) continue;
        TProgram::Click(o);
        return;
    }
}

// Answers the first modal window that opens with its OK button or cancels it; records its name.
void AnswerDialog(bool ok, std::string& seen) {
    TProgram::WhenAnyModal([&seen, ok](TForm* form) {
        seen = form->Name();
        if (ok)
            if (auto* button = form->FindComponent<TControl>("btnOK")) TProgram::Click(button);
        if (form->Modal()) form->SetModalResult(ok ? mrOk : mrCancel);
    });
}

std::string Codes(const std::vector<Bytes>& frames) {
    std::string s;
    for (const Bytes& f : frames) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " %02X/%d", f[5], f.size() > 6 ? f[6] : -1);
        s += buf;
    }
    return s.empty() ? " none" : s;
}

// One page's controls (or those outside the pages), each in a program of its own so that the
// pages run side by side.
struct TPageRun {
    const char* Page;
    int Tag;
    const char* Language;  // the menu item of the language the run is in
};
class ProgramControlsOnPage : public ::testing::TestWithParam<TPageRun> {};

// Where the simulated unit keeps what a frame sets (a band, an input's gain), the unit holds
// what the window's model holds once the link is quiet: the last frame carried the last value,
// to the band the page has selected.
void ExpectUnitHoldsIt(TProgram& program, uint8_t code) {
    if (code != CM_MCS_PEQ::kCode && code != CM_MCS_GAIN::kCode) return;
    program.Quiet();
    const Bytes payload = TProgram::Payload(program.Frames(code).back());
    ASSERT_GE(payload.size(), 2u);
    const int ch = payload[0];
    auto unit = [&] {
        LUnitControl u;
        u.ParameterImage = program.Unit.Image();
        return u;
    };
    const LUnitControl& model = *fmMain->UnitControl;
    // A loaded machine may pause longer than the quiet spell between two frames of one edit:
    // the unit is given until the link settles on the last of them.
    if (code == CM_MCS_GAIN::kCode) {
        TProgram::Pump([&] { return unit().GetGain(ch) == model.GetGain(ch); });
        EXPECT_EQ(unit().GetGain(ch), model.GetGain(ch));
        return;
    }
    auto* table = TProgram::Control<TMyPEQGain>("peqPeq" + TfmMain::ChannelSuffix(ch));
    ASSERT_NE(table, nullptr) << "channel " << ch;
    const int band = table->GetNowIndex();
    TProgram::Pump([&] { return unit().GetPeqBand(ch, band) == model.GetPeqBand(ch, band); });
    program.Quiet();
    EXPECT_EQ(TProgram::Payload(program.Frames(code).back())[1], band);
    EXPECT_EQ(unit().GetPeqBand(ch, band), model.GetPeqBand(ch, band)) << "band " << band;
}

// Every bound control on its page, driven as a user would: it can be reached, the unit gets
// its frame and the window shows the change.
TEST_P(ProgramControlsOnPage, EachSendsItsFrameAndShowsTheChange) {
    const int page = GetParam().Tag;
    TProgram program;
    ASSERT_TRUE(program.Start());
    TProgram::Control<TMenuItem>(GetParam().Language)->Click();
    // The meters move with every poll; the screen is compared with a repaint of one moment.
    fmMain->tmInLevelDet.SetEnabled(false);
    const std::vector<TBound> bound = BoundControls();
    ASSERT_FALSE(bound.empty());
    int driven = 0, due = 0;
    for (const TBound& b : bound) {
        const TRow* row = RowFor(b.Handler);
        if (!row || b.Page != page) continue;
        ++due;
        SCOPED_TRACE(b.Name + " (" + b.Handler + ")");
        TControl* c = TProgram::Control(b.Name);
        ASSERT_NE(c, nullptr);
        // A control that shows only in some state of the program is put there first.
        if (!Reach(c, b.Page) && row->Prepare) row->Prepare(program, *c);
        if (!Reach(c, b.Page)) {
            ADD_FAILURE() << b.Name << " cannot be reached on its page";
            continue;
        }
        if (row->Prepare) row->Prepare(program, *c);
        Unchoose(c, b, bound);
        ASSERT_TRUE(TProgram::OnTop(c) || Reach(c, b.Page));
        EXPECT_TRUE(c->Enabled());
        program.Quiet();
        program.ClearFrames();
        const std::string before = Shown(*row, c);
        const TFrameWant want = row->Frame(*c);
        const std::string opens = row->Dialog ? row->Dialog(*c) : "";
        std::string dialog;
        if (!opens.empty()) AnswerDialog(row->DialogOk, dialog);
        Act(c);
        if (!opens.empty()) {
            TProgram::Pump([&] { return !dialog.empty(); }, 3000);
            EXPECT_EQ(dialog, opens);
            // What the answer starts runs after the dialog's own loop has ended, and a reset
            // sends a whole table of bands.
            TProgram::Pump([] { return !TProgram::AnyModal(); }, 3000);
        }
        if (want.Code) {
            EXPECT_TRUE(program.WaitForFrame(want.Code))
                << "received" << Codes(program.EditFrames());
            const auto frames = program.Frames(want.Code);
            if (!frames.empty() && want.First != kAnyByte) {
                const Bytes payload = TProgram::Payload(frames.back());
                ASSERT_FALSE(payload.empty());
                EXPECT_EQ(payload[0], want.First) << "received" << Codes(program.EditFrames());
            }
            if (!frames.empty()) ExpectUnitHoldsIt(program, want.Code);
        } else {
            program.Quiet();
            EXPECT_TRUE(program.EditFrames().empty())
                << "sends nothing, yet received" << Codes(program.EditFrames());
        }
        // A dialog's answer is the change; otherwise what the window shows moved.
        if (row->Display && row->Display(c->Name()) == kUnchanged) {
            EXPECT_EQ(Shown(*row, c), before);
        } else if (opens.empty() || row->DialogOk) {
            EXPECT_NE(Shown(*row, c), before);
        }
        // What the action changed is all the screen shows: nothing of an earlier state is
        // left where only a part of the window was repainted.
        const TScreenDiff stale = StaleOnScreen(TProgram::Window());
        EXPECT_EQ(stale.Pixels, 0) << "stale on screen: " << stale.Describe();
        if (row->After) row->After(program, *c);
        if (!opens.empty()) program.Quiet(250);
        ++driven;
    }
    EXPECT_GT(driven, 0);
    EXPECT_EQ(driven, due);
}

// Each page in both languages: a text of either may be what an action leaves behind.
std::vector<TPageRun> PageRuns() {
    const std::pair<const char*, int> pages[] = {
        {"Microphones", 0}, {"Music", 2},     {"Out1", 3},
        {"Out2", 4},        {"Subwoofer", 5}, {"Out4", 6},
        {"Effect", 7},      {"Volume", 8},    {"OutsideThePages", -1}};
    std::vector<TPageRun> runs;
    for (const char* language : {"ChineseSimplified", "English"})
        for (const auto& [name, tag] : pages) runs.push_back({name, tag, language});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Pages, ProgramControlsOnPage, ::testing::ValuesIn(PageRuns()),
                         [](const auto& info) {
                             return std::string(info.param.Page) + "In" +
                                    (info.param.Language[0] == 'E' ? "English" : "Chinese");
                         });

// A value typed beyond a limiter's range stops at that end, below it as above: "-5" is not
// read as 5. The music page's limiter, with its volume at the bottom so nothing holds it up.
TEST(ProgramControls, ALimiterTypedBeyondItsRangeStopsAtItsEnd) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    auto* volume = TProgram::Control<TAdvTrackBar>("isGainInC");
    TControl* edit = TProgram::Control("cvdLimitInC");
    ASSERT_TRUE(volume && edit && Reach(edit, 2));
    volume->SetPosition(volume->Min());
    ASSERT_EQ(fmMain->UnitControl->GetGain(2), 0);
    const struct {
        const char* typed;
        int sent;
    } kCases[] = {{"500", 100}, {"-5", 0}, {"40", 40}, {"-0", 0}, {"101", 100}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        program.Quiet();
        program.ClearFrames();
        TypeInto(edit, c.typed);
        ASSERT_TRUE(program.WaitForFrame(CM_MCS_LIMIT::kCode));
        const Bytes payload = TProgram::Payload(program.Frames(CM_MCS_LIMIT::kCode).back());
        ASSERT_GE(payload.size(), 2u);
        EXPECT_EQ(payload[0], 2);
        EXPECT_EQ(payload[1], c.sent);
        EXPECT_EQ(Leading(edit->Text()), c.sent);
        // Back off the bottom, so the next value is a change.
        if (c.sent == 0) TypeInto(edit, "50");
    }
}

// Every component the description shows on a page is showing once the user opens that page:
// nothing of a page is left hidden behind a switch the user cannot reach. Some come with a
// switch of the page: microphone B's panels with its button, the echo's second repeat and
// delay with Stereo, and the volume page's choice of microphone graph once the microphones are
// edited apart (the microphone page's A does that, so the volume page comes last). In either
// language.
TEST(ProgramControls, EveryComponentOfAPageShowsOnIt) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(Description().empty());
    std::vector<Node*> all;
    form_description::Walk(Description()[0].get(), all);
    const struct {
        const char* Panel;
        int Page;
        const char* Switch;
    } kPanels[] = {{"InA", 0, "vrbMicA"}, {"InB", 0, "vrbMicB"},        {"InC", 2, nullptr},
                   {"Out1", 3, nullptr},  {"Out2", 4, nullptr},         {"Out3", 5, nullptr},
                   {"Out4", 6, nullptr},  {"Out5", 7, "rzbEchoStereo"}, {"Gain", 8, nullptr}};
    int checked = 0;
    for (const char* language : {"English", "ChineseSimplified"})
        for (const auto& [panel, page, toggle] : kPanels) {
            SCOPED_TRACE(std::string(language) + " " + panel);
            TProgram::Control<TMenuItem>(language)->Click();
            TProgram::ShowPage(page);
            if (toggle) TProgram::Click(TProgram::Control(toggle));
            for (Node* n : all) {
                // Shown by the description: itself and every box up to the page's panel.
                bool shown = false, described = true;
                for (const Node* p = n; p && described; p = p->Parent) {
                    if (p->Name == std::string("rzgFft") + panel ||
                        p->Name == std::string("rzgParam") + panel) {
                        shown = true;
                        break;
                    }
                    auto v = p->Props.find("Visible");
                    described = v == p->Props.end() || v->second != "False";
                }
                if (!shown || !described) continue;
                TControl* c = TProgram::Control(n->Name);
                if (!c) continue;  // not a control: an image list, a timer
                // The volume page names the linked microphones in this label, where microphones
                // edited apart have their graph buttons instead.
                if (n->Name == "lbFftGainInA") {
                    EXPECT_NE(c->Showing(), TProgram::Control("vrbFftGainMicA")->Showing());
                    continue;
                }
                EXPECT_TRUE(c->Showing()) << n->Name << " (" << n->Class << ")";
                ++checked;
            }
        }
    EXPECT_GT(checked, 1800);
}

}  // namespace
