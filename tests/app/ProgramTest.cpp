// The program as a user meets it: started as main() starts it, connected to the simulated unit
// over TCP, driven with the mouse and the keyboard. What each page shows, the band panels after
// every path that refills them, the microphone selection, the echo layouts and the scene mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Lscales.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fmicabselect.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class T = TControl>
T* C(const std::string& name) {
    T* c = TProgram::Control<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

const std::pair<const char*, int> kPageButtons[] = {
    {"rzbMenuGain", 8}, {"rzbMenuInA", 0},  {"rzbMenuInC", 2},  {"rzbMenuOut1", 3},
    {"rzbMenuOut2", 4}, {"rzbMenuOut3", 5}, {"rzbMenuOut4", 6}, {"rzbMenuOut5", 7}};

// Clicks the page's button in the top bar.
void ShowPage(int tag) {
    for (const auto& [name, t] : kPageButtons)
        if (t == tag) TProgram::Click(C(name));
    ASSERT_EQ(fmMain->CurrentPage, tag);
}

void ChooseMenu(const char* item) {
    auto* m = C<TMenuItem>(item);
    ASSERT_NE(m, nullptr);
    m->Click();
    TProgram::Settle(20);
}

// The value display of a band slider: a label on the subwoofer and effect EQ pages, a readout
// elsewhere.
TControl* BandDisplay(int tag, const char* word) {
    const bool labels = tag == 5 || tag == 7 || tag == 8;
    return C(std::string(labels ? "lb" : "cvd") + word + TfmMain::ChannelSuffix(tag));
}

// Every band panel has band 1 selected, and its three sliders and displays show band 1 as the
// model holds it.
void ExpectBandOneEverywhere(const std::string& when) {
    SCOPED_TRACE(when);
    LUnitControl& m = *fmMain->UnitControl;
    for (int tag = 0; tag <= 8; ++tag) {
        SCOPED_TRACE("page of channel " + std::to_string(tag));
        const std::string sfx = TfmMain::ChannelSuffix(tag);
        auto* table = C<TMyPEQGain>("peqPeq" + sfx);
        auto* freq = C<TAdvTrackBar>("isEqFreq" + sfx);
        auto* bw = C<TAdvTrackBar>("isEqBw" + sfx);
        auto* gain = C<TAdvTrackBar>("isEqGain" + sfx);
        ASSERT_TRUE(table && freq && bw && gain);
        EXPECT_EQ(table->GetNowIndex(), 0);
        EXPECT_TRUE(C<TRzBmpButton>("rzbEq1" + sfx)->Down());
        const BandRecord r = m.GetPeqBand(tag, 0);
        EXPECT_EQ(freq->Position(), std::min<int>(r.Freq, freq->Max()));
        EXPECT_EQ(gain->Position(), r.Gain);
        EXPECT_EQ(bw->Position(), r.Q);
        EXPECT_EQ(BandDisplay(tag, "EqFreq")->Text(), FormatFreqText(FreqStepToValue(r.Freq)));
        EXPECT_EQ(BandDisplay(tag, "EqGain")->Text(), FormatGainText(r.Gain));
        EXPECT_EQ(BandDisplay(tag, "EqBw")->Text(), FormatQText(r.Q));
    }
}

// A model whose band 1 differs from the factory's on every channel, as a preset file.
std::string WritePresetWithOwnBandOne(uint16_t echoStereo = 1) {
    LUnitControl file;
    for (int tag = 0; tag <= 8; ++tag) {
        BandRecord r = file.GetPeqBand(tag, 0);
        r.Freq = tag == 5 ? 90 : 100;
        r.Gain = 150;
        r.Q = 20;
        r.Type = 0;
        file.SetPeqBand(tag, 0, r, false);
    }
    file.StoreEchoStereo(echoStereo);
    const std::string path = ScratchPath("band1.prs").toStdString();
    EXPECT_TRUE(file.SavePresetFile(path));
    return path;
}

// Opens a preset file through File > Open, its dialog answered with path.
void OpenPresetFile(const std::string& path) {
    TFileDialogAnswered dialog(path);
    ChooseMenu("Open");
    // The unit takes the preset's commands; the progress window closes once it has.
    EXPECT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
}

// The unit's own copy of a band, from its image.
BandRecord UnitBand(TProgram& program, int ch, int band) {
    LUnitControl unit;
    unit.ParameterImage = program.Unit.Image();
    return unit.GetPeqBand(ch, band);
}

// Drags a vertical slider's thumb a few pixels up.
void DragThumbUp(TAdvTrackBar* s) {
    const int range = s->Max() - s->Min();
    const int y = s->Height() - 1 - (s->Position() - s->Min()) * (s->Height() - 1) / range;
    const TPoint from{s->Width() / 2, std::clamp(y, 8, s->Height() - 8)};
    TProgram::Drag(s, from, {from.x, from.y - 12});
}

TEST(Program, StartsFindsTheUnitAndSendsAUsersEdit) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.Frames(kCmdReadBlock).size(), 32u);
    ShowPage(0);
    auto* gain = C<TAdvTrackBar>("isGainInA");
    ASSERT_TRUE(TProgram::OnTop(gain));
    const int before = gain->Position();
    program.ClearFrames();
    TProgram::Click(gain, {gain->Width() / 2, before < gain->Max() ? 4 : gain->Height() - 4});
    EXPECT_NE(gain->Position(), before);
    ASSERT_TRUE(program.WaitForFrame(CM_MCS_GAIN::kCode));
    EXPECT_EQ(fmMain->UnitControl->GetGain(0), gain->Position());
    LUnitControl unit;
    unit.ParameterImage = program.Unit.Image();
    EXPECT_EQ(unit.GetGain(0), gain->Position());
}

// The buttons over the header line show on their pages only, in front of the page's panels,
// in either language.
TEST(Program, FloatingButtonsShowOnTheirPagesOnly) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    const char* const kMic[] = {"vrbMicA", "vrbMicB", "vrbMicAB"};
    const char* const kScene[] = {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice",
                                  "vrbHiModeDance"};
    for (const char* language : {"ChineseSimplified", "English"}) {
        SCOPED_TRACE(language);
        ChooseMenu(language);
        for (const auto& [button, tag] : kPageButtons) {
            SCOPED_TRACE(button);
            ShowPage(tag);
            for (const char* n : kMic) EXPECT_EQ(TProgram::OnTop(C(n)), tag == 0) << n;
            for (const char* n : kScene)
                EXPECT_EQ(TProgram::OnTop(C(n)), tag >= 3 && tag <= 6) << n;
            EXPECT_EQ(TProgram::OnTop(C("vrbMicEqBypass")), tag == 3 || tag == 4 || tag == 6);
        }
        // Microphone B's panels come forward under the same buttons.
        ShowPage(0);
        TProgram::Click(C("vrbMicB"));
        EXPECT_TRUE(C("rzgParamInB")->Showing());
        for (const char* n : kMic) EXPECT_TRUE(TProgram::OnTop(C(n))) << n;
        TProgram::Click(C("vrbMicA"));
        EXPECT_TRUE(C("rzgParamInA")->Showing());
    }
}

// Start-up, File > Open, a template and a microphone copy each end with band 1 shown on every
// band panel; the next drag changes only what was dragged.
TEST(Program, EveryBandPanelShowsBandOneAfterEachRefill) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ExpectBandOneEverywhere("start-up");

    OpenPresetFile(WritePresetWithOwnBandOne());
    ExpectBandOneEverywhere("File > Open");
    EXPECT_EQ(fmMain->UnitControl->GetPeqBand(0, 0).Freq, 100);

    ShowPage(0);
    program.Drain();
    program.ClearFrames();
    auto* gain = C<TAdvTrackBar>("isEqGainInA");
    DragThumbUp(gain);
    ASSERT_TRUE(program.WaitForFrame(CM_MCS_PEQ::kCode));
    program.Drain();
    const BandRecord after = fmMain->UnitControl->GetPeqBand(0, 0);
    EXPECT_EQ(after.Freq, 100);
    EXPECT_EQ(after.Q, 20);
    EXPECT_GT(after.Gain, 150);
    EXPECT_EQ(UnitBand(program, 0, 0), after);

    for (const char* item : {"Effect1", "Effect4"}) {
        ChooseMenu(item);
        ExpectBandOneEverywhere(item);
    }
    // The effect page's band sliders edit its band at once.
    ShowPage(7);
    program.Drain();
    program.ClearFrames();
    auto* rvb = C<TAdvTrackBar>("isEqFreqOut5");
    TProgram::Click(rvb, {rvb->Width() - 4, rvb->Height() / 2});
    ASSERT_TRUE(program.WaitForFrame(CM_MCS_PEQ::kCode));
    program.Drain();
    EXPECT_EQ(UnitBand(program, 7, 0), fmMain->UnitControl->GetPeqBand(7, 0));
    EXPECT_EQ(C("lbEqFreqOut5")->Text(),
              FormatFreqText(FreqStepToValue(fmMain->UnitControl->GetPeqBand(7, 0).Freq)));
}

// Linked microphones whose gains differ (A 77, B 20), as a unit may hold them.
void HoldLinkedMicsApart(TSimUnit& unit) {
    LUnitControl image;
    image.ParameterImage = unit.Image();
    image.SetMicLink(0);
    image.SetGain(0, 77);
    image.SetGain(1, 20);
    unit.SetImage(image.ParameterImage);
}

// Mic A and B edited apart and together: the copy shows both panels as the model holds them,
// and the confirmation's OK links them in the real program.
TEST(Program, MicrophoneSelectionCopiesShowsAndLinks) {
    TProgram program;
    HoldLinkedMicsApart(program.Unit);
    ASSERT_TRUE(program.Start());
    ShowPage(0);
    ASSERT_TRUE(C<TVrPowerButton>("vrbMicAB")->Active());
    program.Drain();
    program.ClearFrames();

    // Linked, "MIC B": A is copied onto B, the link cleared, B shown with A's values.
    TProgram::Click(C("vrbMicB"));
    ASSERT_TRUE(program.WaitForFrame(kCmdMicLink));
    EXPECT_EQ(TProgram::Payload(program.Frames(kCmdMicLink).back()), Bytes{2});
    EXPECT_EQ(fmMain->UnitControl->GetGain(1), 77);
    EXPECT_EQ(C<TAdvTrackBar>("isGainInB")->Position(), 77);
    EXPECT_EQ(C("cvdGainInB")->Text(), C("cvdGainInA")->Text());
    EXPECT_TRUE(C("rzgParamInB")->Showing());
    ExpectBandOneEverywhere("copy A onto B");

    // Unlinked, "MIC A+B" asks first; Cancel changes nothing.
    program.ClearFrames();
    TProgram::WhenModal(fmMicABSelect, [] { TProgram::Click(fmMicABSelect->bnCancel); });
    TProgram::Click(C("vrbMicAB"));
    EXPECT_FALSE(C<TVrPowerButton>("vrbMicAB")->Active());
    EXPECT_TRUE(C<TVrPowerButton>("vrbMicB")->Active());
    program.Drain();
    EXPECT_TRUE(program.Frames(kCmdMicLink).empty());

    // OK copies the microphone on view onto the other and links them.
    TProgram::WhenModal(fmMicABSelect, [] { TProgram::Click(fmMicABSelect->btnOK); });
    TProgram::Click(C("vrbMicAB"));
    ASSERT_TRUE(program.WaitForFrame(kCmdMicLink));
    EXPECT_EQ(TProgram::Payload(program.Frames(kCmdMicLink).back()), Bytes{1});
    EXPECT_TRUE(C<TVrPowerButton>("vrbMicAB")->Active());
    EXPECT_FALSE(C<TVrPowerButton>("vrbMicB")->Active());
    EXPECT_EQ(fmMain->MicViewMode, 2);
    EXPECT_NE(fmMain->UnitControl->GetMicLink(), 0);
    EXPECT_TRUE(C("rzgParamInA")->Showing());
    ExpectBandOneEverywhere("link");
}

// MIC B clicked as a level request is out, and the window's thread then stalls past the link's
// wait: the link writes the request again, the unit answers both, and the window reads the two
// answers at once. The second answer used to send the next level request over the edit before
// the edit was written: the screen and the model showed MIC B and the unit never heard it.
TEST(Program, AnEditMadeJustBeforeTheWindowStallsReachesTheUnit) {
    TProgram program;
    HoldLinkedMicsApart(program.Unit);
    ASSERT_TRUE(program.Start());
    ShowPage(0);
    program.Drain();
    program.ClearFrames();
    ASSERT_TRUE(program.ClickAsTheWindowStalls(C("vrbMicB"), 1500));
    ASSERT_TRUE(program.WaitForFrame(kCmdMicLink));
    EXPECT_EQ(TProgram::Payload(program.Frames(kCmdMicLink).back()), Bytes{2});
    program.Quiet();
    EXPECT_GE(program.Frames(kCmdLevels).size(), 2u);
    // The unit copies A onto B itself on that command.
    LUnitControl unit;
    unit.ParameterImage = program.Unit.Image();
    EXPECT_EQ(unit.GetMicLink(), 2);
    EXPECT_EQ(fmMain->UnitControl->GetGain(1), 77);
    EXPECT_EQ(C<TAdvTrackBar>("isGainInB")->Position(), 77);
    EXPECT_TRUE(TProgram::Connected());
}

// The echo columns showing, left to right, as the user sees them.
std::vector<TControl*> EchoColumnsShown() {
    std::vector<TControl*> out;
    for (const char* n : {"rzgEchoGain", "rzgEchoRepeat", "rzgEchoDelay", "rzgEchoRepeat2",
                          "rzgEchoDelay2", "rzgEchoPreDelay", "rzgEchoDouble", "rzgRvbGain"})
        if (C(n)->Showing()) out.push_back(C(n));
    std::sort(out.begin(), out.end(),
              [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    return out;
}

struct TColumn {
    std::string Name;
    int Left, Width;
    bool operator==(const TColumn&) const = default;
};

// Checks that the columns from the echo level to the reverb level follow one another with the
// row's own gap, none over another and none leaving a hole; returns their places.
std::vector<TColumn> ExpectEchoRowWhole(bool stereo) {
    SCOPED_TRACE(stereo ? "stereo" : "mono");
    const std::vector<TControl*> cols = EchoColumnsShown();
    EXPECT_EQ(cols.size(), stereo ? 8u : 6u);
    EXPECT_EQ(C("rzgEchoRepeat2")->Showing(), stereo);
    EXPECT_EQ(C("rzgEchoDelay2")->Showing(), stereo);
    std::vector<TColumn> out;
    for (size_t i = 0; i < cols.size(); ++i) {
        out.push_back({cols[i]->Name(), cols[i]->Left(), cols[i]->Width()});
        // Each column's slider is there for the hand.
        EXPECT_TRUE(TProgram::OnTop(C("is" + cols[i]->Name().substr(3)))) << cols[i]->Name();
        if (i == 0) continue;
        const int gap = cols[i]->Left() - (cols[i - 1]->Left() + cols[i - 1]->Width());
        EXPECT_EQ(gap, 2) << cols[i - 1]->Name() << " to " << cols[i]->Name();
    }
    EXPECT_EQ(C("lbEchoDelay")->Text(),
              fmMain->GetLanguageText(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
    return out;
}

TEST(Program, EchoStereoAndMonoLayOutTheRowWholeAndTheRefreshAgrees) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ShowPage(7);
    program.ClearFrames();
    TProgram::Click(C("rzbEchoMono"));
    ASSERT_TRUE(program.WaitForFrame(kCmdEchoStereo));
    EXPECT_EQ(TProgram::Payload(program.Frames(kCmdEchoStereo).back()), Bytes{0});
    const std::vector<TColumn> mono = ExpectEchoRowWhole(false);
    TProgram::Click(C("rzbEchoStereo"));
    const std::vector<TColumn> stereo = ExpectEchoRowWhole(true);
    // A file in mono lays the row out as the click did.
    OpenPresetFile(WritePresetWithOwnBandOne(0));
    EXPECT_TRUE(C<TRzBmpButton>("rzbEchoMono")->Down());
    EXPECT_EQ(ExpectEchoRowWhole(false), mono);
    TProgram::Click(C("rzbEchoStereo"));
    EXPECT_EQ(ExpectEchoRowWhole(true), stereo);
}

// A unit in Auto locks the output pages from the start; Manual unlocks them.
TEST(Program, TheUnitsSceneModeLocksOrFreesTheOutputPagesAtStart) {
    TProgram program;
    {
        LUnitControl image;
        image.ParameterImage = program.Unit.Image();
        image.SetHiMode(0);
        program.Unit.SetImage(image.ParameterImage);
    }
    ASSERT_TRUE(program.Start());
    ShowPage(3);
    EXPECT_TRUE(C<TVrPowerButton>("vrbHiModeAuto")->Active());
    EXPECT_FALSE(C("vrbHiModeVoice")->Enabled());
    for (const char* n :
         {"isMicBalOut1", "peqPeqOut1", "isEqGainOut1", "isLowCutFreqOut3", "isMicBalBackupOut2"})
        EXPECT_FALSE(C(n)->Enabled()) << n;
    program.ClearFrames();
    auto* bal = C<TAdvTrackBar>("isMicBalOut1");
    TProgram::Click(bal, {bal->Width() / 2, 4});
    program.Drain();
    EXPECT_TRUE(program.Frames(CM_MCS_BAL::kCode).empty());

    TProgram::Click(C("vrbHiModeManual"));
    ASSERT_TRUE(program.WaitForFrame(kCmdSceneMode));
    EXPECT_EQ(TProgram::Payload(program.Frames(kCmdSceneMode).back()), Bytes{1});
    for (const char* n : {"isMicBalOut1", "peqPeqOut1", "isEqGainOut1", "isLowCutFreqOut3"})
        EXPECT_TRUE(C(n)->Enabled()) << n;
    ExpectBandOneEverywhere("manual scene");
}

// The microphones', the music's and the effect's volume and limiter, each volume before its
// limiter, put into an image.
ParameterImageBytes WithVolumesAndLimiters(ParameterImageBytes image, std::array<int, 6> v) {
    LUnitControl m;
    m.ParameterImage = image;
    m.SetVolPercent(0, static_cast<uint16_t>(v[0]));
    m.SetLimit(0, static_cast<uint8_t>(v[1]));
    m.SetGain(2, static_cast<uint16_t>(v[2]));
    m.SetLimit(2, static_cast<uint8_t>(v[3]));
    m.SetVolPercent(7, static_cast<uint16_t>(v[4]));
    m.SetLimit(7, static_cast<uint8_t>(v[5]));
    return m.ParameterImage;
}

// The volume and limiter commands the unit received, each its code and then its payload: the
// microphones' and the effect's total volume, the music's gain, the limiters.
std::vector<Bytes> VolumeAndLimiterCommands(TProgram& program) {
    std::vector<Bytes> out;
    for (const Bytes& f : program.EditFrames())
        if (f[5] == CM_MCS_VOL_PERCENT::kCode || f[5] == CM_MCS_GAIN::kCode ||
            f[5] == CM_MCS_LIMIT::kCode) {
            Bytes c = {f[5]};
            const Bytes payload = TProgram::Payload(f);
            c.insert(c.end(), payload.begin(), payload.end());
            out.push_back(c);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// A unit whose volumes lie above their limiters, or whose limiters or volumes lie past the top
// of their controls, read at the start, again by a recall of a stored preset holding the same
// and by a factory default to such settings: each limiter shows at most the top and each volume
// at most its limiter on every copy, the model holds that and the unit is sent each value
// brought so once, so the unit ends there too; a limiter's "+" and "-" then step from the value
// shown.
TEST(Program, AVolumeAboveItsLimiterOnTheUnitIsBroughtToItEverywhere) {
    constexpr uint8_t kVolume = CM_MCS_VOL_PERCENT::kCode, kGain = CM_MCS_GAIN::kCode,
                      kLimit = CM_MCS_LIMIT::kCode;
    struct Case {
        const char* Name;
        std::array<int, 6> OnUnit;  // as WithVolumesAndLimiters takes them
        std::array<int, 6> Shown;   // and as they end on the screen, in the model and the unit
        std::vector<Bytes> Sent;    // sorted
        // Limiter buttons on the volume page clicked in turn, each with the command it sends.
        std::vector<std::pair<const char*, Bytes>> Steps;
    } const kCases[] = {
        {"volumes above their limiters",
         {61, 44, 37, 23, 73, 55},
         {44, 44, 23, 23, 55, 55},
         {{kGain, 2, 23, 0}, {kVolume, 0, 44}, {kVolume, 7, 55}},
         {{"rzsLimitAddBackupInC", {2, 24}}}},
        // The music's limiter 150 and volume 120 both come to 100 (limiter first, so the
        // volume is then not above it), the microphones' limiter 150 comes to 100 over its 80,
        // and the effect's volume 120 comes down to its limiter 60.
        {"limiters past the top",
         {80, 150, 120, 150, 120, 60},
         {80, 100, 100, 100, 60, 60},
         {{kGain, 2, 100, 0}, {kLimit, 0, 100}, {kLimit, 2, 100}, {kVolume, 7, 60}},
         {{"rzsLimitSubBackupInC", {2, 100}},
          {"rzsLimitAddBackupInC", {2, 100}},
          {"rzbMicLimitSub", {0, 99}}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        TProgram program;
        const ParameterImageBytes onUnit = WithVolumesAndLimiters(program.Unit.Image(), c.OnUnit);
        program.Unit.SetImage(onUnit);
        program.Unit.StoreSlot(6, onUnit);
        program.Unit.SetFactoryImage(onUnit);
        ASSERT_TRUE(program.Start());
        const std::vector<int> shown(c.Shown.begin(), c.Shown.end());
        auto expectShown = [&](const char* when) {
            SCOPED_TRACE(when);
            program.Quiet();
            EXPECT_EQ(VolumeAndLimiterCommands(program), c.Sent);
            EXPECT_EQ(VolumesAndLimiters(program.Unit.Image()), shown);
            EXPECT_EQ(VolumesAndLimiters(fmMain->UnitControl->ParameterImage), shown);
            const std::pair<std::vector<const char*>, int> kSliders[] = {
                {{"isMicVol", "isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"}, shown[0]},
                {{"isGainInC", "isGainBackupInC", "isGainExtraInC"}, shown[2]},
                {{"isGainOut5", "isGainBackupOut5", "isGainExtraOut5"}, shown[4]}};
            for (const auto& [names, v] : kSliders)
                for (const char* n : names) EXPECT_EQ(C<TAdvTrackBar>(n)->Position(), v) << n;
            const std::pair<std::vector<const char*>, int> kTexts[] = {
                {{"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"},
                 shown[0]},
                {{"cvdGainInC", "cvdGainBackupInC", "lbGainExtraNumInC"}, shown[2]},
                {{"cvdGainOut5", "cvdGainBackupOut5", "lbGainExtraNumOut5"}, shown[4]}};
            for (const auto& [names, v] : kTexts)
                for (const char* n : names) EXPECT_EQ(C(n)->Text(), std::to_string(v)) << n;
            const std::pair<std::vector<const char*>, int> kLimiters[] = {
                {{"MicLimit", "MicLimitBackup1", "MicLimitBackup2"}, shown[1]},
                {{"LimitInC", "LimitBackupInC"}, shown[3]},
                {{"LimitOut5", "LimitBackupOut5"}, shown[5]}};
            for (const auto& [names, v] : kLimiters)
                for (const char* n : names) {
                    const std::string name = n;
                    EXPECT_EQ(C<TUpDown>("ud" + name)->Position(), v) << name;
                    char text[8];
                    std::snprintf(text, sizeof text, "%3d", v);
                    EXPECT_EQ(C("cvd" + name)->Text(), text) << name;
                }
        };
        expectShown("start-up");

        // A recall of U06 brings the stored preset back onto the unit, as it was stored.
        program.ClearFrames();
        fmMain->RecallPreset(6);
        ASSERT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
        expectShown("recall of U06");

        // So does a factory default, of a unit whose factory settings hold the same.
        program.ClearFrames();
        fmMain->StartFactoryDefault();
        ASSERT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
        expectShown("factory default");

        ShowPage(8);
        for (const auto& [button, payload] : c.Steps) {
            SCOPED_TRACE(button);
            program.ClearFrames();
            TProgram::Click(C(button));
            ASSERT_TRUE(program.WaitForFrame(kLimit));
            program.Quiet();
            const auto limits = program.Frames(kLimit);
            ASSERT_EQ(limits.size(), 1u);
            EXPECT_EQ(TProgram::Payload(limits[0]), payload);
        }
    }
}

// Choosing a band puts the keyboard on its page's frequency display, so the arrows move it.
TEST(Program, ChoosingABandGivesTheKeysToItsFrequency) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    for (int tag : {0, 3, 5, 7}) {
        const std::string sfx = TfmMain::ChannelSuffix(tag);
        SCOPED_TRACE(sfx);
        ShowPage(tag);
        TProgram::Click(C("rzbEq2" + sfx));
        // The display or the edit inside it has the keyboard.
        EXPECT_TRUE(fmMain->ActiveControl() &&
                    C<TWinControl>("cvdEqFreq" + sfx)->ContainsControl(fmMain->ActiveControl()));
        const BandRecord before = fmMain->UnitControl->GetPeqBand(tag, 1);
        program.Drain();
        program.ClearFrames();
        TProgram::Key(Qt::Key_Left);
        ASSERT_TRUE(program.WaitForFrame(CM_MCS_PEQ::kCode));
        program.Drain();
        const BandRecord after = fmMain->UnitControl->GetPeqBand(tag, 1);
        EXPECT_EQ(after.Freq, before.Freq - 1);
        EXPECT_EQ(after.Gain, before.Gain);
        EXPECT_EQ(UnitBand(program, tag, 1), after);
        EXPECT_EQ(BandDisplay(tag, "EqFreq")->Text(), FormatFreqText(FreqStepToValue(after.Freq)));
    }
}

// A band's marker dragged along microphone A's curve view, as a hand drags it: each step lays
// only the columns it changed, with the band's curve and fill kept from the step before. The
// page and the screen must then be what the page laid afresh gives (at another width and back,
// nothing kept).
TEST(Program, ADraggedBandShowsAsItsCurveViewLaidAfresh) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ShowPage(0);
    TProgram::Click(C("rzbEq8InA"));
    auto* view = C<LMyFFTDraw>("fftDrawInA");
    ASSERT_NE(view, nullptr);
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const TPoint at = view->GetBlockPos(7);
    const TPoint from{plot.Left + at.x, plot.Top + at.y};
    const BandRecord before = fmMain->UnitControl->GetPeqBand(0, 7);
    TProgram::Drag(view, from, {from.x + 40, from.y - 30}, 10);
    const BandRecord after = fmMain->UnitControl->GetPeqBand(0, 7);
    ASSERT_NE(after.Gain, before.Gain);
    ASSERT_NE(after.Freq, before.Freq);
    // The drag's last step may still have its curve and repaint pending, for as long as a slow
    // build takes; what stays on the screen once they are done is what must match.
    TProgram::Settle(100);
    auto page = [&] { return view->Page(LMyFFTDraw::kPagePlot).Bitmap()->ToImage().copy(); };
    auto screen = [&] {
        return TestWidget(view->Parent())
            ->grab(QRect(view->Left(), view->Top(), view->Width(), view->Height()))
            .toImage();
    };
    const QImage draggedPage = page(), draggedScreen = screen();
    view->SetWidth(view->Width() - 1);
    TProgram::Settle(20);
    view->SetWidth(view->Width() + 1);
    TProgram::Settle(20);
    EXPECT_EQ(page(), draggedPage);
    EXPECT_EQ(screen(), draggedScreen);
}

// The gate button reads the gate's own texts after a click and after a refresh alike.
TEST(Program, TheGateButtonKeepsItsTextsOnBothPaths) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ChooseMenu("English");
    ShowPage(0);
    auto* gate = C<TRzBmpButton>("rzbGateInA");
    TProgram::Click(gate);
    const bool on = gate->Down();
    EXPECT_EQ(gate->Caption(),
              fmMain->GetLanguageText(on ? "SID_MIC_GATE_ON" : "SID_MIC_GATE_OFF"));
    OpenPresetFile(WritePresetWithOwnBandOne());
    EXPECT_EQ(gate->Caption(),
              fmMain->GetLanguageText(gate->Down() ? "SID_MIC_GATE_ON" : "SID_MIC_GATE_OFF"));
    ShowPage(2);
    auto* music = C<TRzBmpButton>("rzbGateInC");
    TProgram::Click(music);
    EXPECT_EQ(music->Caption(),
              fmMain->GetLanguageText(music->Down() ? "SID_MUSIC_GATE_ON" : "SID_MUSIC_GATE_OFF"));
}

}  // namespace
