// The main window's description, read as text: which components it holds on which page, which
// handlers it binds to which controls, and whether the partner names that the Tag-driven
// handlers build exist with the class and channel they expect. The tables here are written out
// independently of the generator that produces the description.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FmainTimers.h"
#include "FormDescription.h"
#include "link/Ldefine.h"
#include "model/Lranges.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/FormLoader.h"

namespace {

using form_description::Node;
using form_description::Parse;
using form_description::Trim;
using form_description::Walk;

// Page columns in the order of each census row's ten counts; "other" collects every component that
// lies under no page panel.
const char* const kPages[] = {"Volume", "InA",  "InB",  "InC",    "Out1",
                              "Out2",   "Out3", "Out4", "Effect", "other"};

// The page of a component: the page panel it lies in, or "other".
std::string PageOf(const Node* n) {
    // Each page has an Fft and a Param group box; the effect page's two panels carry the suffix
    // Out5.
    static const std::map<std::string, std::string> panels = {
        {"rzgFftGain", "Volume"}, {"rzgParamGain", "Volume"}, {"rzgFftInA", "InA"},
        {"rzgParamInA", "InA"},   {"rzgFftInB", "InB"},       {"rzgParamInB", "InB"},
        {"rzgFftInC", "InC"},     {"rzgParamInC", "InC"},     {"rzgFftOut1", "Out1"},
        {"rzgParamOut1", "Out1"}, {"rzgFftOut2", "Out2"},     {"rzgParamOut2", "Out2"},
        {"rzgFftOut3", "Out3"},   {"rzgParamOut3", "Out3"},   {"rzgFftOut4", "Out4"},
        {"rzgParamOut4", "Out4"}, {"rzgFftOut5", "Effect"},   {"rzgParamOut5", "Effect"}};
    // Walks from the node itself up through its parents, so a panel counts as its own page and the
    // nearest listed ancestor decides; the root's null parent ends the walk with "other".
    for (const Node* p = n; p; p = p->Parent) {
        auto it = panels.find(p->Name);
        if (it != panels.end()) return it->second;
    }
    return "other";
}

// Parses the main window's description once and shares the tree, the node list and the name index
// among all tests of the suite.
class FmainDescription : public ::testing::Test {
  protected:
    // Runs once before the suite's first test and fills the three static members that every test
    // reads.
    static void SetUpTestSuite() {
        InitProgramResources();
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadResourceBytes(":/forms/Fmain.form", bytes));
        // release hands the parsed tree to the static pointer, which keeps it for the rest of the
        // run; the resource bytes are taken as they are, with no text decoding.
        root_ = Parse(std::string(bytes.begin(), bytes.end())).release();
        ASSERT_NE(root_, nullptr);
        all_ = new std::vector<Node*>();
        // Walk collects every node, the window's own root included, which is why the census
        // expects one node more than its total.
        Walk(root_, *all_);
        byName_ = new std::map<std::string, Node*>();
        // Should two nodes share a name, the later one in walk order wins here; the uniqueness
        // test reports that case.
        for (Node* n : *all_) (*byName_)[n->Name] = n;
    }
    // Returns null for an unknown name.
    static Node* Find(const std::string& name) {
        auto it = byName_->find(name);
        return it == byName_->end() ? nullptr : it->second;
    }
    // Property values are kept as text: a missing key yields fallback, and a non-numeric value
    // makes std::stoi throw.
    static int IntProp(const Node* n, const std::string& key, int fallback = 0) {
        auto it = n->Props.find(key);
        return it == n->Props.end() ? fallback : std::stoi(it->second);
    }
    // Owned for the rest of the run and never reset between tests.
    static Node* root_;
    // Every node in walk order, root first.
    static std::vector<Node*>* all_;
    // Name to node, built from all_.
    static std::map<std::string, Node*>* byName_;
};
// Null until SetUpTestSuite runs.
Node* FmainDescription::root_ = nullptr;
std::vector<Node*>* FmainDescription::all_ = nullptr;
std::map<std::string, Node*>* FmainDescription::byName_ = nullptr;

// Counts components by class and page: a class without a row falls under "others", and every cell
// of the table must match exactly.
TEST_F(FmainDescription, CensusByClassAndPage) {
    // Count holds one number per page, in the order of kPages.
    struct Row {
        const char* Class;
        int Count[10];
    };
    // Volume, InA, InB, InC, Out1, Out2, Out3, Out4, Effect, other.
    const Row kCensus[] = {
        {"TLabel", {74, 25, 24, 27, 24, 23, 30, 24, 34, 12}},
        {"TRzGroupBox", {27, 14, 14, 16, 13, 12, 18, 13, 26, 24}},
        {"TRzBmpButton", {17, 33, 33, 22, 13, 9, 9, 10, 18, 12}},
        {"TImage", {28, 13, 13, 16, 13, 12, 11, 13, 26, 4}},
        {"TCurvyEdit", {22, 7, 7, 9, 12, 10, 10, 12, 17, 0}},
        {"TAdvTrackBar", {19, 6, 6, 7, 10, 9, 11, 10, 20, 3}},
        {"TVrPowerButton", {4, 1, 1, 1, 1, 1, 1, 1, 2, 8}},
        {"TVrDemoButton", {0, 2, 2, 2, 2, 2, 2, 2, 2, 0}},
        {"LMyFFTDraw", {3, 1, 1, 1, 1, 1, 1, 1, 2, 0}},
        {"LProgressBar", {4, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"TMyPEQGain", {0, 1, 1, 1, 1, 1, 1, 1, 2, 0}},
        {"others", {3, 4, 4, 4, 2, 2, 11, 2, 3, 85}},
    };
    std::map<std::string, std::map<std::string, int>> got;
    for (Node* n : *all_) {
        // The window itself belongs to no page and is left out, so the counts sum to one less than
        // the nodes walked.
        if (n == root_) continue;
        std::string cls = n->Class;
        bool listed = false;
        // Classes named by no row are gathered under the "others" row.
        for (const Row& r : kCensus) listed = listed || cls == r.Class;
        got[listed ? cls : "others"][PageOf(n)]++;
    }
    int total = 0;
    for (const Row& r : kCensus) {
        for (int p = 0; p < 10; ++p) {
            // Reading got with operator[] creates zero entries for absent class and page pairs, so
            // an empty cell reads as 0 rather than failing the lookup.
            EXPECT_EQ(got[r.Class][kPages[p]], r.Count[p]) << r.Class << " on page " << kPages[p];
            total += got[r.Class][kPages[p]];
        }
    }
    // The sum over all rows, "others" included, covers every component; 1195 components plus the
    // window make the 1196 nodes checked next.
    EXPECT_EQ(total, 1195);
    EXPECT_EQ(all_->size(), 1196u);  // and the window itself
}

// Checks that each name occurs once and counts, for each prefix and class pair, the components
// whose lower-case name head is exactly that prefix.
TEST_F(FmainDescription, NamesAreUniqueAndPrefixCountsHold) {
    std::set<std::string> seen;
    // insert's second member is false for a name already seen, so every repeat is reported.
    for (Node* n : *all_) EXPECT_TRUE(seen.insert(n->Name).second) << "twice: " << n->Name;
    struct Prefix {
        const char* Prefix;
        const char* Class;
        int Count;
    };
    // Some prefixes occur with several classes (rzs, vrb) and some classes with several prefixes
    // (TImage, TLabel, TRzBmpButton); each row counts only its own pair.
    const Prefix kPrefixes[] = {
        {"is", "TAdvTrackBar", 101},
        {"cvd", "TCurvyEdit", 106},
        {"rzg", "TRzGroupBox", 177},
        {"rzs", "TImage", 143},
        {"rzs", "TRzBmpButton", 13},
        {"rzs", "TRzShapeButton", 9},
        {"rzb", "TRzBmpButton", 161},
        {"rzc", "TRzComboBox", 5},
        {"rzp", "TRzPanel", 7},
        {"rze", "TRzSpinEdit", 1},
        {"vrb", "TVrPowerButton", 21},
        {"vrb", "TVrDemoButton", 16},
        {"fft", "LMyFFTDraw", 12},
        {"peq", "TMyPEQGain", 9},
        {"pb", "LProgressBar", 11},
        {"ilr", "TiLedRectangle", 4},
        {"ud", "TUpDown", 9},
        {"scb", "TScrollBox", 3},
        {"ed", "TEdit", 1},
        {"im", "TImage", 4},
        {"mo", "TMemo", 3},
        {"b", "TRzBmpButton", 2},
        {"as", "TAdvSmoothSplashScreen", 2},
        {"s", "TShape", 1},
        {"tm", "TTimer", 19},
        {"sd", "TSaveDialog", 2},
        {"od", "TOpenDialog", 2},
        {"l", "TLabel", 2},
        {"lb", "TLabel", 288},
        {"", "TMenuItem", 48},
    };
    for (const Prefix& p : kPrefixes) {
        int count = 0;
        for (Node* n : *all_) {
            // rfind at position 0 tests only for a leading match; the empty prefix matches at
            // position 0 for any name, so that row counts every TMenuItem.
            if (n->Class != p.Class || n->Name.rfind(p.Prefix, 0) != 0) continue;
            // "l" and "lb", "b" and "bStore" against "rzb": the prefix is the lower-case head.
            size_t head = 0;
            // Measures the run of lower-case letters at the start of the name: "lbFoo" gives "lb",
            // "bStore" gives "b".
            while (head < n->Name.size() && std::islower(static_cast<unsigned char>(n->Name[head])))
                ++head;
            // Requiring the head to equal the prefix keeps "l" from counting "lb" names; the empty
            // prefix skips this test.
            if (*p.Prefix && n->Name.substr(0, head) != p.Prefix) continue;
            ++count;
        }
        // Each failure names both the prefix and the class.
        EXPECT_EQ(count, p.Count) << p.Prefix << " " << p.Class;
    }
}

// Handlers bound to more than one control, with the number bound; every other bound handler
// serves exactly one component.
TEST_F(FmainDescription, TheWindowBinds188HandlersToTheirControls) {
    // Handler to the number of distinct components bound to it; only the count is checked, not
    // which components.
    const std::map<std::string, int> kShared = {
        {"rzbEq1InAClick", 86},
        {"rzbFbtLevel0InAClick", 14},
        {"fftDrawInAMouseDown", 12},
        {"fftDrawInAMouseMove", 12},
        {"fftDrawInAMouseUp", 12},
        {"isEqFreqInAChange", 9},
        {"isEqBwInAChange", 9},
        {"isEqGainInAChange", 9},
        {"cvdEqFreqInAExit", 9},
        {"cvdEqFreqInAKeyDown", 9},
        {"peqPeqInAChange", 9},
        {"peqPeqInAEditMouseDown", 9},
        {"peqPeqInAPeqTypeMouseWheel", 9},
        {"vrbEqResetInAClick", 9},
        {"vrbEqShowAllInAClick", 9},
        {"rzbMenuInAClick", 8},
        {"vrbEqBypassOut1Click", 7},
        {"rzbMicLimitAddMouseDown", 7},
        {"rzbMicLimitAddMouseUp", 7},
        {"rzbMicLimitSubMouseDown", 7},
        {"rzbMicLimitSubMouseUp", 7},
        {"rzbGainMuteOut1Click", 6},
        {"rzbGainMuteBackupOut1Click", 6},
        {"isEchoGainEnter", 11},  // the seven echo sliders and the four echo buttons
        {"isRvbGainEnter", 6},
        {"rzbIn0Click", 5},
        {"rzbBackupIn0Click", 5},
        {"isMicBalOut1Change", 4},
        {"isMusicBalOut1Change", 4},
        {"isEchoBalOut1Change", 4},
        {"isRvbBalOut1Change", 4},
        {"isMicBalBackupOut1Change", 4},
        {"isMusicBalBackupOut1Change", 4},
        {"isEchoBalBackupOut1Change", 4},
        {"isRvbBalBackupOut1Change", 4},
        {"isCompThresholdOut1Change", 4},
        {"rzbCompOut1Click", 4},
        {"rzbPhaseOut1Click", 4},
        {"isLowCutFreqInAChange", 4},
        {"rzcLowCutSlopInAChange", 4},
        {"rzbLowCutBypassInAClick", 4},
        {"isLDelayOut1Change", 4},
        {"isLDelayOut1KeyDown", 4},
        {"isLDelayOut1KeyUp", 4},
        {"isLDelayOut1MouseDown", 4},
        {"isLDelayOut1MouseUp", 4},
        {"scbPeqInAMouseWheelDown", 3},
        {"scbPeqInAMouseWheelUp", 3},
        {"scbPeqInAMouseActivate", 3},
        {"ChineseSimplifiedClick", 3},
        {"MemorizeClick", 3},
        {"Effect1Click", 6}};
    // Handlers whose exact set of components is checked by name.
    const std::map<std::string, std::set<std::string>> kFew = {
        {"vrbMicAClick", {"vrbMicA", "vrbMicB", "vrbMicAB"}},
        {"vrbHiModeAutoClick", {"vrbHiModeAuto", "vrbHiModeVoice", "vrbHiModeDance"}},
        {"rzbGateInAClick", {"rzbGateInA", "rzbGateInB", "rzbGateInC"}},
        {"rzcLowCutSlopInAMouseWheel",
         {"rzcLowCutSlopInA", "rzcLowCutSlopInB", "rzcLowCutSlopInC"}},
        {"isRvbPreDelayChange", {"isRvbPreDelay", "isRvbTime", "isGainOut5", "isRvbGain"}},
        {"isEchoGainChange", {"isEchoRepeat", "isEchoDouble", "isEchoGain", "isEchoRepeat2"}},
        {"isRvbStereoChange", {"isRvbExciter", "isRvbReflect", "isRvbStereo"}},
        {"isGainInAChange", {"isGainInA", "isGainInB"}},
        {"isDvdGainChange", {"isDvdGain", "isBgmGain"}},
        {"isDelayOut2Change", {"isDelayOut2", "isDelayOut3"}},
        {"isDelayOut2KeyDown", {"isDelayOut2", "isDelayOut3"}},
        {"isDelayOut2KeyUp", {"isDelayOut2", "isDelayOut3"}},
        {"isDelayOut2MouseDown", {"isDelayOut2", "isDelayOut3"}},
        {"isDelayOut2MouseUp", {"isDelayOut2", "isDelayOut3"}},
        {"isEchoDelayChange", {"isEchoDelay", "isEchoDelay2"}},
        {"isEchoDelayKeyDown", {"isEchoDelay", "isEchoDelay2"}},
        {"isEchoDelayKeyUp", {"isEchoDelay", "isEchoDelay2"}},
        {"isEchoDelayMouseDown", {"isEchoDelay", "isEchoDelay2"}},
        {"isEchoDelayMouseUp", {"isEchoDelay", "isEchoDelay2"}},
        {"rzbInvInAClick", {"rzbInvInA", "rzbInvInB"}},
        {"rzsExciterSetupInAClick", {"rzsExciterSetupInA", "rzsExciterSetupInB"}},
        {"rzsKeyShiftSubInCClick", {"rzsKeyShiftSubInC", "rzsKeyShiftAddInC"}},
        {"rzsLimitAddInCClick", {"rzsLimitAddInC", "rzsLimitAddOut5"}},
        {"rzsLimitSubInCClick", {"rzsLimitSubInC", "rzsLimitSubOut5"}},
        {"cvdLimitInCExit", {"cvdLimitInC", "cvdLimitOut5"}},
        {"cvdLimitInCKeyDown", {"cvdLimitInC", "cvdLimitOut5"}},
        {"rzsLimitAddBackupInCClick", {"rzsLimitAddBackupInC", "rzsLimitAddBackupOut5"}},
        {"rzsLimitSubBackupInCClick", {"rzsLimitSubBackupInC", "rzsLimitSubBackupOut5"}},
        {"cvdLimitBackupInCExit", {"cvdLimitBackupInC", "cvdLimitBackupOut5"}},
        {"cvdLimitBackupInCKeyDown", {"cvdLimitBackupInC", "cvdLimitBackupOut5"}},
        {"rzbEchoType1Click", {"rzbEchoType1", "rzbEchoType2"}},
        {"rzbEchoStereoClick", {"rzbEchoMono", "rzbEchoStereo"}},
        {"rzbEqSelEchoClick", {"rzbEqSelEcho", "rzbEqSelRvb"}},
        {"vrbFftGainMicAClick", {"vrbFftGainMicA", "vrbFftGainMicB"}},
        {"vrbFftGainEchoClick", {"vrbFftGainEcho", "vrbFftGainReverb"}}};
    // A few of the single bindings, with the component and event they must sit on.
    struct Single {
        const char* Handler;
        const char* Component;
        const char* Event;
    };
    // Sample single bindings, each checked against the component and the event it must sit on.
    const Single kSingles[] = {
        {"FormCreate", "fmMain", "OnCreate"},
        {"FormShow", "fmMain", "OnShow"},
        {"FormResize", "fmMain", "OnResize"},
        {"FormClose", "fmMain", "OnClose"},
        {"OpenClick", "Open", "OnClick"},
        {"ExitClick", "Exit", "OnClick"},
        {"AboutClick", "About", "OnClick"},
        {"tmCheckLinkTimer", "tmCheckLink", "OnTimer"},
        {"tmPtsTimer", "tmPts", "OnTimer"},
        {"ClientSocketRead", "ClientSocket", "OnRead"},
        {"HidCtlDeviceData", "HidCtl", "OnDeviceData"},
        {"udOut3AgcChangingEx", "udOut3Agc", "OnChangingEx"},
        {"edOut3AgcExit", "edOut3Agc", "OnExit"},
        {"rzbMenuLinkClick", "rzbMenuLink", "OnClick"},
        {"bStoreClick", "bStore", "OnClick"},
        {"isMicVolExtraChange", "isMicVolExtra", "OnChange"},
        {"isRvbExciterMouseUp", "isRvbExciter", "OnMouseUp"},
        {"cvdMicLimitBackup2KeyDown", "cvdMicLimitBackup2", "OnKeyDown"},
        {"rzcHighCutSlopOut3MouseWheel", "rzcHighCutSlopOut3", "OnMouseWheel"},
        {"vrbHiModeManualClick", "vrbHiModeManual", "OnClick"}};

    // Each handler's set of binding components over all events: a component that binds one handler
    // to two events counts once.
    std::map<std::string, std::set<std::string>> bound;
    std::map<std::string, int> bindings;
    for (Node* n : *all_) {
        for (auto& [event, handler] : n->Events) {
            bound[handler].insert(n->Name);
            ++bindings[handler];
        }
    }
    // 188 distinct handler names across the whole description.
    EXPECT_EQ(bound.size(), 188u);
    int shared = 0;
    for (auto& [handler, names] : bound) {
        // A handler is looked up in kShared first, then in kFew; any other must serve a single
        // component.
        if (auto it = kShared.find(handler); it != kShared.end()) {
            EXPECT_EQ(int(names.size()), it->second) << handler;
            ++shared;
        } else if (auto few = kFew.find(handler); few != kFew.end()) {
            EXPECT_EQ(names, few->second) << handler;
            ++shared;
        } else {
            EXPECT_EQ(names.size(), 1u) << handler << " should serve one component";
        }
    }
    // Every entry of both tables must be bound somewhere: a listed handler that nothing binds is
    // never reached by the loop and lowers this count.
    EXPECT_EQ(shared, int(kShared.size() + kFew.size()));
    // 52 shared and 35 few-component handlers make 87, which leaves 101 single-component handlers
    // of the 188.
    EXPECT_EQ(bound.size() - shared, 101u);
    // Each sample must sit on its component under the named event, not merely be bound by it
    // somewhere.
    for (const Single& s : kSingles) {
        Node* n = Find(s.Component);
        ASSERT_NE(n, nullptr) << s.Component;
        bool found = false;
        // The pair must match in both event and handler on the same binding.
        for (auto& [event, handler] : n->Events)
            found = found || (event == s.Event && handler == s.Handler);
        EXPECT_TRUE(found) << s.Component << "." << s.Event << " = " << s.Handler;
    }
}

// The suffix a handler rebuilds from a channel Tag.
std::string SuffixOf(int tag) {
    // Tags 0 to 2 give InA to InC; from 3 the outputs count from one, so tag 3 gives "Out1" and
    // tag 8 gives "Out6".
    if (tag < 3) return std::string("In") + char('A' + tag);
    return "Out" + std::to_string(tag - 2);
}

TEST_F(FmainDescription, PartnerNamesBuiltFromTheTagExistWithTheirClassAndChannel) {
    struct Rule {
        const char* Handler;  // the controls bound to this handler are checked
        bool ByGroupIndex;    // the channel is GroupIndex - 1 instead of the Tag
        std::vector<std::pair<std::string, std::string>> Partners;  // name head, class
    };
    // For a control with Tag 4 the suffix is "Out2", so partner head "peqPeq" must resolve to
    // peqPeqOut2 of class TMyPEQGain.
    const Rule kRules[] = {
        {"cvdEqFreqInAKeyDown",
         false,
         {{"isEqFreq", "TAdvTrackBar"},
          {"isEqBw", "TAdvTrackBar"},
          {"isEqGain", "TAdvTrackBar"},
          {"peqPeq", "TMyPEQGain"},
          {"lbFftParam", "TLabel"}}},
        {"isEqFreqInAChange", false, {{"peqPeq", "TMyPEQGain"}, {"cvdEqFreq", "TCurvyEdit"}}},
        {"isEqGainInAChange", false, {{"peqPeq", "TMyPEQGain"}, {"fftDraw", "LMyFFTDraw"}}},
        {"rzbEq1InAClick", true, {{"peqPeq", "TMyPEQGain"}, {"lbFftParam", "TLabel"}}},
        {"peqPeqInAChange", false, {{"fftDraw", "LMyFFTDraw"}, {"isEqFreq", "TAdvTrackBar"}}},
        {"vrbEqResetInAClick", false, {{"peqPeq", "TMyPEQGain"}, {"fftDraw", "LMyFFTDraw"}}},
        {"vrbEqShowAllInAClick", false, {{"fftDraw", "LMyFFTDraw"}}},
        {"vrbEqBypassOut1Click", false, {{"peqPeq", "TMyPEQGain"}}},
        {"scbPeqInAMouseWheelDown", false, {{"peqPeq", "TMyPEQGain"}}},
        {"isLowCutFreqInAChange",
         false,
         {{"cvdLowCutFreq", "TCurvyEdit"},
          {"rzcLowCutSlop", "TRzComboBox"},
          {"rzbLowCutBypass", "TRzBmpButton"},
          {"fftDraw", "LMyFFTDraw"}}},
        {"rzcLowCutSlopInAChange", false, {{"isLowCutFreq", "TAdvTrackBar"}}},
        {"isMicBalOut1Change",
         false,
         {{"cvdMicBal", "TCurvyEdit"},
          {"isMicBalBackup", "TAdvTrackBar"},
          {"cvdMicBalBackup", "TCurvyEdit"}}},
        {"isMusicBalOut1Change",
         false,
         {{"cvdMusicBal", "TCurvyEdit"}, {"isMusicBalBackup", "TAdvTrackBar"}}},
        {"isEchoBalOut1Change",
         false,
         {{"cvdEchoBal", "TCurvyEdit"}, {"isEchoBalBackup", "TAdvTrackBar"}}},
        {"isRvbBalOut1Change",
         false,
         {{"cvdRvbBal", "TCurvyEdit"}, {"isRvbBalBackup", "TAdvTrackBar"}}},
        {"isMicBalBackupOut1Change",
         false,
         {{"isMicBal", "TAdvTrackBar"}, {"cvdMicBalBackup", "TCurvyEdit"}}},
        {"isCompThresholdOut1Change",
         false,
         {{"cvdCompThreshold", "TCurvyEdit"}, {"ilrCompLed", "TiLedRectangle"}}},
        {"rzbPhaseOut1Click", false, {{"rzbPhase", "TRzBmpButton"}}},
        {"rzbCompOut1Click", false, {{"isCompThreshold", "TAdvTrackBar"}}},
        {"isGainInAChange", false, {{"cvdGain", "TCurvyEdit"}}},
        {"rzsLimitAddInCClick",
         false,
         {{"udLimit", "TUpDown"},
          {"cvdLimit", "TCurvyEdit"},
          {"udLimitBackup", "TUpDown"},
          {"cvdLimitBackup", "TCurvyEdit"}}},
        {"rzsLimitAddBackupInCClick",
         false,
         {{"udLimit", "TUpDown"}, {"cvdLimitBackup", "TCurvyEdit"}}},
    };
    int checked = 0;
    // For every rule, each node bound to its handler through any event is checked.
    for (const Rule& rule : kRules) {
        for (Node* n : *all_) {
            bool boundHere = false;
            for (auto& [event, handler] : n->Events)
                boundHere = boundHere || handler == rule.Handler;
            if (!boundHere) continue;
            // GroupIndex counts from 1, so GroupIndex 2 gives channel 1 and suffix InB; a missing
            // property reads 0, gives -1, and the next assertion stops the test.
            int channel = rule.ByGroupIndex ? IntProp(n, "GroupIndex") - 1 : IntProp(n, "Tag");
            ASSERT_GE(channel, 0) << n->Name;
            // Bounds the channel to the nine suffixes SuffixOf builds, InA to Out6.
            ASSERT_LE(channel, 8) << n->Name;
            std::string sfx = SuffixOf(channel);
            // The control belongs to the channel its Tag names (the volume page's gain views and
            // the limiter copies carry the channel of the set they serve).
            if (n->Name.rfind("fftGain", 0) != 0 && n->Name.find("Backup") == std::string::npos) {
                // Controls whose name starts with fftGain or contains Backup are exempt from the
                // suffix check.
                EXPECT_NE(n->Name.find(sfx), std::string::npos) << n->Name << " Tag " << channel;
            }
            for (auto& [head, cls] : rule.Partners) {
                // The partner's name is the head followed by the channel's suffix, such as
                // isEqFreq with InB.
                Node* partner = Find(head + sfx);
                // Only this handler tolerates a missing partner: a channel without that built name
                // is skipped rather than failing.
                if (rule.Handler == std::string("isEqFreqInAChange") && !partner) continue;
                ASSERT_NE(partner, nullptr) << n->Name << " builds " << head + sfx;
                EXPECT_EQ(partner->Class, cls) << head + sfx;
                ++checked;
            }
        }
    }
    // Fails if the rules stop matching bound controls, since each loop above would otherwise pass
    // while checking nothing.
    EXPECT_GT(checked, 300);
}

// The subwoofer's readout carries Tag 5, which SuffixOf turns into Out3, so its handlers reach the
// Out3 frequency slider spanning 0 to 118 rather than Out2's 0 to 300.
TEST_F(FmainDescription, TheSubwooferFrequencyReadoutLeadsToTheSubwooferSliders) {
    Node* edit = Find("cvdEqFreqOut3");
    ASSERT_NE(edit, nullptr);
    // The fallback of -1 tells a missing Tag apart from Tag 0.
    EXPECT_EQ(IntProp(edit, "Tag", -1), 5);
    EXPECT_EQ(IntProp(Find("cvdEqFreqOut4"), "Tag", -1), 6);
    EXPECT_EQ(IntProp(Find("isEqFreqOut3"), "Max"), 118);
    EXPECT_EQ(IntProp(Find("isEqFreqOut2"), "Max"), 300);
}

// Checks each listed slider's range, starting position, page size and orientation as the
// description states them.
TEST_F(FmainDescription, SliderRangesAndStartValues) {
    struct Case {
        const char* Name;
        int Min, Max, Position, PageSize;
        bool Vertical;
    };
    // Each entry: name, Min, Max, starting Position, PageSize, and whether the slider is vertical.
    const Case kCases[] = {
        {"isEqFreqInA", 0, 300, 0, 15, true},      {"isEqFreqOut3", 0, 118, 0, 6, false},
        {"isEqBwOut6", 0, 100, 0, 5, false},       {"isEqGainOut1", 0, 240, 120, 3, true},
        {"isEqGainOut5", 0, 240, 48, 2, false},    {"isLowCutFreqInC", 0, 300, 0, 15, true},
        {"isHighCutFreqOut3", 0, 140, 0, 7, true}, {"isMicVolBackup2", 0, 100, 0, 6, true},
        {"isGainBackupOut5", 0, 100, 70, 5, true}, {"isGainExtraOut5", 0, 100, 50, 6, false},
        {"isMicVolExtra", 0, 100, 0, 6, false},    {"isRvbBalBackupOut4", 0, 100, 50, 10, true},
        {"isMusicBalOut2", 0, 100, 100, 10, true}, {"isCompThresholdOut3", -80, 40, 0, 6, true},
        {"isRDelayOut4", 0, 4800, 0, 240, true},   {"isDvdGain", 0, 100, 100, 5, true},
        {"isEchoDelay2", 0, 400, 0, 20, true},     {"isEchoPreDelay", 0, 250, 0, 20, true},
        {"isRvbPreDelay", 0, 250, 0, 24, true},    {"isRvbTime", 0, 199, 0, 10, true},
        {"isRvbExciter", 0, 70, 32, 24, true},     {"isRvbReflect", 0, 30, 15, 7, true},
        {"isRvbStereo", 0, 50, 12, 5, true},
    };
    for (const Case& c : kCases) {
        Node* n = Find(c.Name);
        ASSERT_NE(n, nullptr) << c.Name;
        // A property absent from the description reads as 0, so a row expecting 0 also holds when
        // the property is unset.
        EXPECT_EQ(IntProp(n, "Min"), c.Min) << c.Name;
        EXPECT_EQ(IntProp(n, "Max"), c.Max) << c.Name;
        EXPECT_EQ(IntProp(n, "Position"), c.Position) << c.Name;
        EXPECT_EQ(IntProp(n, "PageSize"), c.PageSize) << c.Name;
        // operator[] yields an empty string for a missing Orientation, which matches neither
        // value.
        EXPECT_EQ(n->Props["Orientation"], c.Vertical ? "trVertical" : "trHorizontal") << c.Name;
    }
}

TEST_F(FmainDescription, TimersWithTheirIntervalsAndStartStates) {
    int timers = 0;
    // Each comparison adds 1 for a TTimer and 0 otherwise.
    for (Node* n : *all_) timers += n->Class == "TTimer";
    // The number of TTimer components must equal the table's length, so a timer missing from
    // kMainTimers fails here.
    EXPECT_EQ(timers, int(std::size(kMainTimers)));
    for (const TMainTimer& c : kMainTimers) {
        Node* n = Find(c.Name);
        ASSERT_NE(n, nullptr) << c.Name;
        EXPECT_EQ(IntProp(n, "Interval"), c.Interval) << c.Name;
        // A timer with no Enabled property counts as enabled; only the literal text False turns it
        // off.
        EXPECT_EQ(n->Props.count("Enabled") ? n->Props["Enabled"] != "False" : true, c.On)
            << c.Name;
        // Each timer binds exactly one event, and its handler's name is the timer's name followed
        // by Timer.
        ASSERT_EQ(n->Events.size(), 1u);
        EXPECT_EQ(n->Events[0].second, std::string(c.Name) + "Timer");
    }
}

TEST_F(FmainDescription, PagesStartHiddenAndTheirPanelsSitWhereTheLayoutExpects) {
    // The nine page panel suffixes: the volume page's panels use Gain and the effect page's use
    // Out5.
    const char* const kPanels[] = {"Gain", "InA",  "InB",  "InC", "Out1",
                                   "Out2", "Out3", "Out4", "Out5"};
    for (const char* p : kPanels) {
        Node* fft = Find(std::string("rzgFft") + p);
        Node* par = Find(std::string("rzgParam") + p);
        ASSERT_TRUE(fft && par) << p;
        // Values are compared as the description stores them, so the text False must appear
        // literally.
        EXPECT_EQ(fft->Props["Visible"], "False") << p;
        EXPECT_EQ(par->Props["Visible"], "False") << p;
        EXPECT_EQ(fft->Parent->Name, "rzgMain");
        EXPECT_EQ(IntProp(fft, "Width"), 1112);
        EXPECT_EQ(IntProp(fft, "Height"), 260);
        // The volume page's parameter panel sits at 22 and each other page's at 20.
        EXPECT_EQ(IntProp(par, "Left"), std::string(p) == "Gain" ? 22 : 20);
        EXPECT_EQ(IntProp(par, "Top"), 268);
        EXPECT_EQ(IntProp(par, "Width"), 1070);
        EXPECT_EQ(IntProp(par, "Height"), 282);
    }
    // The channel curve pages' scales, meters and buttons.
    for (const char* x : {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4"}) {
        std::string s = x;
        EXPECT_EQ(IntProp(Find("fftDraw" + s), "Width"), 1030);
        EXPECT_EQ(IntProp(Find("pbLevelBackup" + s), "Left"), 1070);
        EXPECT_EQ(IntProp(Find("vrbEqBypass" + s), "Left"), 772);
        EXPECT_EQ(IntProp(Find("vrbEqReset" + s), "Left"), 847);
        EXPECT_EQ(IntProp(Find("vrbEqShowAll" + s), "Left"), 923);
        EXPECT_EQ(IntProp(Find("lbN60" + s), "Top"), 222);
        // Captions keep their surrounding quotes in the description.
        EXPECT_EQ(Find("lbClip" + s)->Props["Caption"], "'Clip'");
    }
    // Only the page button of the volume page is down; the eight share one radio group.
    for (const char* b : {"rzbMenuGain", "rzbMenuInA", "rzbMenuInC", "rzbMenuOut1", "rzbMenuOut2",
                          "rzbMenuOut3", "rzbMenuOut4", "rzbMenuOut5"}) {
        Node* n = Find(b);
        ASSERT_NE(n, nullptr) << b;
        EXPECT_EQ(IntProp(n, "GroupIndex"), 1) << b;
        // Down is present only on the volume page's button; the others leave the property out.
        EXPECT_EQ(n->Props.count("Down") > 0, std::string(b) == "rzbMenuGain") << b;
        EXPECT_EQ(n->Parent->Name, "rzgFunction");
    }
}

TEST_F(FmainDescription, EveryPictureNamedIsCompiledIn) {
    int pictures = 0;
    for (Node* n : *all_) {
        for (auto& [key, value] : n->Props) {
            // Only property values that start with a quote followed by artwork/ count as pictures.
            if (value.rfind("'artwork/", 0) != 0) continue;
            std::vector<uint8_t> bytes;
            // Strips the enclosing quotes and adds the resource prefix: 'artwork/x.png' becomes
            // :/artwork/x.png.
            std::string path = ":/" + value.substr(1, value.size() - 2);
            ASSERT_TRUE(ReadResourceBytes(path, bytes)) << n->Name << "." << key << " " << path;
            ASSERT_GT(bytes.size(), 8u);
            // The second byte of a PNG file's signature is the letter P.
            EXPECT_EQ(bytes[1], 'P') << path;  // a PNG
            ++pictures;
        }
    }
    // Fails if the scan found too few pictures, for example when no property value matches the
    // expected form.
    EXPECT_GT(pictures, 600);
}

}  // namespace

// The ranges a damaged preset's values are brought into are the ranges of the controls that
// edit them: each slider and counter below, read from its window's description, gives the
// table's row for the value it sets (the AGC counter runs negative and stores its negation).
TEST(PresetValueRanges, AreTheRangesOfTheControlsThatEditThem) {
    // Unlike the fixture, this test loads its four forms itself.
    InitProgramResources();
    // The owning pointers keep each parsed tree alive while forms holds raw pointers into it.
    std::vector<std::unique_ptr<Node>> roots;
    std::map<std::string, std::map<std::string, Node*>> forms;
    for (const char* f : {"Fmain", "Fcomp", "Fexciter", "Fbbe"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadResourceBytes(std::string(":/forms/") + f + ".form", bytes)) << f;
        roots.push_back(Parse(std::string(bytes.begin(), bytes.end())));
        std::vector<Node*> all;
        Walk(roots.back().get(), all);
        // Names are looked up within their own form only.
        for (Node* n : all) forms[f][n->Name] = n;
    }
    // One checked word: the form and control whose Min and Max give the range, the preset offset
    // whose range must match, whether the range is negated, and its width, 2 unless a row sets 1.
    struct Row {
        const char* Form;
        std::string Control;
        int Offset;
        bool Negated = false;
        int Width = 2;
    };
    // The cut frequency rows point at offset 2 inside a band record, the same field the EQ
    // frequency rows below use.
    std::vector<Row> rows = {
        {"Fmain", "isMicVol", kWordMicVolPercent},
        {"Fmain", "udMicLimit", kWordMicLimit},
        {"Fmain", "isGainInA", InputRecordOffset(0) + kInGain},
        {"Fmain", "isGainInB", InputRecordOffset(1) + kInGain},
        {"Fmain", "isGainInC", InputRecordOffset(2) + kInGain},
        {"Fmain", "udLimitInC", InputRecordOffset(2) + kInLimit},
        {"Fmain", "udKeyShiftInC", kWordKeyShift},
        {"Fmain", "isDvdGain", kWordPreGain0},
        {"Fmain", "isBgmGain", kWordPreGain1},
        {"Fmain", "isLowCutFreqInA", InputRecordOffset(0) + 21 * kBandRecordSize + 2},
        {"Fmain", "isLowCutFreqInB", InputRecordOffset(1) + 21 * kBandRecordSize + 2},
        {"Fmain", "isLowCutFreqInC", InputRecordOffset(2) + 11 * kBandRecordSize + 2},
        {"Fmain", "isLowCutFreqOut3", VoiceRecordOffset(5) + 6 * kBandRecordSize + 2},
        {"Fmain", "isHighCutFreqOut3", VoiceRecordOffset(5) + 7 * kBandRecordSize + 2},
        {"Fmain", "isLDelayOut1", VoiceRecordOffset(3) + kOutDelay1},
        {"Fmain", "isRDelayOut1", VoiceRecordOffset(3) + kOutDelay2},
        {"Fmain", "isDelayOut2", VoiceRecordOffset(4) + kOutDelay1},
        {"Fmain", "isDelayOut3", VoiceRecordOffset(5) + kOutDelay1},
        {"Fmain", "isLDelayOut4", VoiceRecordOffset(6) + kOutDelay1},
        {"Fmain", "isRDelayOut4", VoiceRecordOffset(6) + kOutDelay2},
        {"Fmain", "udOut3Agc", kWordAgc, true},
        {"Fmain", "udLimitOut5", kWordEffectLimit},
        {"Fmain", "isGainOut5", kWordEffectVolPercent},
        {"Fmain", "isEchoPreDelay", kWordEchoPreDelay},
        {"Fmain", "isEchoDelay", kWordEchoDelay},
        {"Fmain", "isEchoDelay2", kWordEchoDelay2},
        {"Fmain", "isEchoRepeat", kWordEchoRepeat},
        {"Fmain", "isEchoRepeat2", kWordEchoRepeat2},
        {"Fmain", "isEchoGain", kWordEchoGain},
        {"Fmain", "isEchoDouble", kWordEchoDouble},
        {"Fmain", "isRvbPreDelay", kWordRvbPreDelay},
        {"Fmain", "isRvbStereo", kWordRvbStereo},
        {"Fmain", "isRvbExciter", kWordRvbExciter},
        {"Fmain", "isRvbReflect", kWordRvbReflect},
        {"Fmain", "isRvbGain", kWordRvbGain},
        {"Fmain", "isRvbTime", kWordRvbTime},
        {"Fexciter", "isExciterLowGain", InputRecordOffset(0) + kInXoverLowGain},
        {"Fexciter", "isExciterLowFreq", InputRecordOffset(0) + kInXoverLowFreq},
        {"Fexciter", "isExciterHighGain", InputRecordOffset(1) + kInXoverHighGain},
        {"Fexciter", "isExciterHighFreq", InputRecordOffset(1) + kInXoverHighFreq},
        {"Fbbe", "isBbeLowGain", InputRecordOffset(2) + kInXoverLowGain},
        {"Fbbe", "isBbeLowFreq", InputRecordOffset(2) + kInXoverLowFreq},
        {"Fbbe", "isBbeHighGain", InputRecordOffset(2) + kInXoverHighGain},
        {"Fbbe", "isBbeHighFreq", InputRecordOffset(2) + kInXoverHighFreq},
    };
    const char* const kBalances[4] = {"isMicBalOut", "isMusicBalOut", "isEchoBalOut",
                                      "isRvbBalOut"};
    // Outputs 1 to 4 are tags 3 to 6; each has four balance words, two bytes apart, in both its
    // voice and its dance record: for n = 1 and s = 2, isEchoBalOut1 ranges VoiceRecordOffset(3) +
    // kOutBalance + 4.
    for (int n = 1; n <= 4; ++n) {
        for (int s = 0; s < 4; ++s) {
            rows.push_back({"Fmain", kBalances[s] + std::to_string(n),
                            VoiceRecordOffset(n + 2) + kOutBalance + 2 * s});
            rows.push_back({"Fmain", kBalances[s] + std::to_string(n),
                            DanceRecordOffset(n + 2) + kOutBalance + 2 * s});
        }
        // One compressor window serves every output, so its three sliders range the matching words
        // of all four outputs.
        rows.push_back({"Fcomp", "isRatio", VoiceRecordOffset(n + 2) + kOutCompRatio});
        rows.push_back({"Fcomp", "isAttack", VoiceRecordOffset(n + 2) + kOutCompAttack});
        rows.push_back({"Fcomp", "isRelease", VoiceRecordOffset(n + 2) + kOutCompRelease});
    }
    // The band sliders of every EQ page, for every band of each record the page edits (an
    // output's voice and dance layouts alike): gain, frequency, and the Q byte.
    for (int tag = 0; tag < 9; ++tag) {
        // The same suffixes SuffixOf builds.
        const std::string sfx =
            tag < 3 ? std::string("In") + char('A' + tag) : "Out" + std::to_string(tag - 2);
        std::vector<int> records;
        // Inputs have one record, tags 3 to 6 a voice and a dance record, tag 7 the echo EQ and
        // tag 8 the reverb EQ.
        if (tag < 3) {
            records = {InputRecordOffset(tag)};
        } else if (tag < 7) {
            records = {VoiceRecordOffset(tag), DanceRecordOffset(tag)};
        } else {
            records = {tag == 7 ? kOffEchoEq : kOffReverbEq};
        }
        for (int base : records) {
            // Band b starts kBandRecordSize bytes after band b - 1; within it, gain at 0,
            // frequency at 2, and the one-byte Q at 4.
            for (int b = 0; b < PeqBandCount[tag]; ++b) {
                const int at = base + b * kBandRecordSize;
                rows.push_back({"Fmain", "isEqGain" + sfx, at});
                rows.push_back({"Fmain", "isEqFreq" + sfx, at + 2});
                rows.push_back({"Fmain", "isEqBw" + sfx, at + 4, false, 1});
            }
        }
    }
    for (const Row& row : rows) {
        // Every failure below names the control and the offset.
        SCOPED_TRACE(row.Control + " at " + std::to_string(row.Offset));
        const auto it = forms[row.Form].find(row.Control);
        ASSERT_NE(it, forms[row.Form].end());
        const Node* c = it->second;
        const auto prop = [c](const char* key) {
            const auto p = c->Props.find(key);
            // A missing property reads as 0.
            return p == c->Props.end() ? 0 : std::stoi(p->second);
        };
        // A negated counter stores minus its shown value, so its range flips: a counter running
        // from -12 to 0 gives 0 to 12.
        const int lo = row.Negated ? -prop("Max") : prop("Min");
        const int hi = row.Negated ? -prop("Min") : prop("Max");
        // A null range means the offset has no entry in the preset table.
        const ValueRange* r = PresetValueRangeAt(row.Offset);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Width, row.Width);
        EXPECT_EQ(r->Min, lo);
        EXPECT_EQ(r->Max, hi);
    }
    // The one word ranged wider than its slider: the compressor threshold, whose slider stores
    // 0..120 while the factory image holds 220 there. It reaches at least the slider's top.
    for (int n = 1; n <= 4; ++n) {
        // The threshold word of each output's voice record.
        const ValueRange* r = PresetValueRangeAt(VoiceRecordOffset(n + 2) + kOutCompThreshold);
        ASSERT_NE(r, nullptr);
        const Node* slider = forms["Fcomp"].at("isThreshold");
        EXPECT_EQ(r->Min, 0);
        EXPECT_EQ(r->Max, 220);
        // Compares against the slider's span Max - Min, the number of steps it can store.
        EXPECT_GE(r->Max, std::stoi(slider->Props.at("Max")) - std::stoi(slider->Props.at("Min")));
    }
}
