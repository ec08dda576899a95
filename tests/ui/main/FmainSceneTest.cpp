// The output scene mode and the volume page's graph buttons through the loaded main window: the
// frames that reach the unit, the refill of the output pages from the scene's set, the lock of
// the output controls in automatic mode.

#include <gtest/gtest.h>

#include <string>

#include "MainEqFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lscales.h"
#include "widgets/MyPEQGain.h"

namespace {

class FmainScene : public MainEqFixture {
  protected:
    // Two different output sets: voice with +6 dB on output 1's band 1, balance 70 and a
    // subwoofer low cut at step 90; dance with -9 dB, balance 20 and step 50. The window shows
    // the mode given.
    void TwoScenes(int mode) {
        main_->ComLink = nullptr;
        struct Set {
            int mode, gain, balance, lowCut;
        };
        for (const Set& s : {Set{2, 30, 20, 50}, Set{1, 180, 70, 90}}) {
            main_->UnitControl->SetHiMode(static_cast<uint16_t>(s.mode));
            BandRecord band = main_->UnitControl->GetPeqBand(3, 0);
            band.Gain = static_cast<uint16_t>(s.gain);
            band.Freq = 170;
            band.Type = 0;
            main_->UnitControl->SetPeqBand(3, 0, band, false);
            main_->UnitControl->SetBalance(3, 0, static_cast<uint16_t>(s.balance));
            main_->UnitControl->SetHighPass(5,
                                            BandRecord{0, static_cast<uint16_t>(s.lowCut), 0, 3});
        }
        main_->UnitControl->SetHiMode(static_cast<uint16_t>(mode));
        main_->UpdateAllFromUnit();
        main_->ShowOutputScene();
        main_->ComLink = &link_;
        Quiet();
    }
    // A value display answers for its edit, which is what takes the input.
    bool Enabled(const std::string& name) {
        if (auto* e = main_->FindComponent<TCurvyEdit>(name)) return e->Enabled();
        return C(name)->Enabled();
    }
    bool Lit(const char* name) { return C<TVrPowerButton>(name)->Active(); }
    void ExpectVoiceSet(bool voice) {
        auto* table = C<TMyPEQGain>("peqPeqOut1");
        EXPECT_NEAR(table->GetGainValue(0), voice ? 6.0 : -9.0, 1e-9);
        EXPECT_EQ(S("isMicBalOut1").Position(), voice ? 70 : 20);
        EXPECT_EQ(S("isMicBalBackupOut1").Position(), voice ? 70 : 20);
        EXPECT_EQ(S("isLowCutFreqOut3").Position(), voice ? 90 : 50);
        EXPECT_EQ(Shown("cvdLowCutFreqOut3"), FormatFreqText(FreqStepToValue(voice ? 90 : 50)));
        EXPECT_NEAR(TotalAt(3, 1000.0), voice ? 6.0 : -9.0, 0.3);
        // Beside the band's marker, which covers the curve at 1 kHz.
        EXPECT_TRUE(CurveDrawnAt(C<LMyFFTDraw>("fftDrawOut1"), 3, 1400.0));
        EXPECT_NEAR(SectionAt(5, kSectionLowCut, FreqStepToValue(voice ? 90 : 50)), -3.0, 0.3);
        // Band 1 of every output page is selected.
        EXPECT_EQ(table->GetNowIndex(), 0);
        EXPECT_TRUE(C<TRzBmpButton>("rzbEq1Out1")->Down());
        EXPECT_EQ(Shown("cvdEqGainOut1"), voice ? "+6.0dB" : "-9.0dB");
    }
};

TEST_F(FmainScene, SwitchingScenesSendsTheModeAndShowsTheOtherSet) {
    TwoScenes(1);
    ExpectVoiceSet(true);
    Toggle("vrbHiModeDance");
    ASSERT_EQ(link_.frames.size(), 1u) << "the refill sends nothing";
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdSceneMode, 2)));
    EXPECT_EQ(main_->UnitControl->GetHiMode(), 2);
    EXPECT_TRUE(Lit("vrbHiModeDance"));
    EXPECT_FALSE(Lit("vrbHiModeVoice"));
    EXPECT_TRUE(Lit("vrbHiModeManual"));
    ExpectVoiceSet(false);
    Shot("rzgFftOut1", "eq_scene_dance.png");
    // The scene in force again: nothing.
    Quiet();
    Toggle("vrbHiModeDance");
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_TRUE(Lit("vrbHiModeDance"));
    Toggle("vrbHiModeVoice");
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdSceneMode, 1)));
    ExpectVoiceSet(true);
}

TEST_F(FmainScene, AutoLocksTheOutputsAndManualUnlocksThemWithVoice) {
    TwoScenes(2);
    Toggle("vrbHiModeAuto");
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdSceneMode, 0)));
    EXPECT_TRUE(Lit("vrbHiModeAuto"));
    EXPECT_FALSE(Lit("vrbHiModeManual"));
    EXPECT_FALSE(Lit("vrbHiModeDance"));
    const char* const locked[] = {"vrbHiModeVoice",     "vrbHiModeDance",   "isMicBalOut1",
                                  "isRvbBalBackupOut4", "cvdMusicBalOut2",  "peqPeqOut1",
                                  "fftDrawOut4",        "isEqGainOut2",     "vrbEqResetOut3",
                                  "cvdEqFreqOut3",      "isLowCutFreqOut3", "rzcHighCutSlopOut3",
                                  "rzbLowCutBypassOut3"};
    for (const char* name : locked) EXPECT_FALSE(Enabled(name)) << name;
    // The pages keep showing the last scene; the other pages stay editable.
    ExpectVoiceSet(false);
    EXPECT_TRUE(C("peqPeqInA")->Enabled());
    Quiet();
    Toggle("vrbHiModeAuto");
    EXPECT_TRUE(link_.frames.empty());
    Toggle("vrbHiModeManual");
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdSceneMode, 1)));
    EXPECT_TRUE(Lit("vrbHiModeVoice"));
    EXPECT_FALSE(Lit("vrbHiModeDance"));
    EXPECT_TRUE(Lit("vrbHiModeManual"));
    EXPECT_FALSE(Lit("vrbHiModeAuto"));
    for (const char* name : locked) EXPECT_TRUE(Enabled(name)) << name;
    ExpectVoiceSet(true);
}

// Manual pressed while the dance scene is in force lights Dance alone and sends nothing.
TEST_F(FmainScene, ManualInDanceModeKeepsDanceAlone) {
    TwoScenes(2);
    Toggle("vrbHiModeManual");
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_TRUE(Lit("vrbHiModeDance"));
    EXPECT_FALSE(Lit("vrbHiModeVoice"));
    EXPECT_TRUE(Lit("vrbHiModeManual"));
    EXPECT_EQ(main_->UnitControl->GetHiMode(), 2);
}

// The volume page's graphs copy the chosen channel's total curve; nothing is sent.
TEST_F(FmainScene, GraphButtonsChooseWhichTotalCurveIsShown) {
    auto* tableB = C<TMyPEQGain>("peqPeqInB");
    main_->rzbEq1InAClick(C("rzbEq1InB"));
    tableB->SetFreqValue(0, 1000.0);
    tableB->SetGainValue(0, 9.0);
    auto* reverb = C<TMyPEQGain>("peqPeqOut6");
    main_->rzbEq1InAClick(C("rzbEq1Out6"));
    reverb->SetFreqValue(0, 1000.0);
    reverb->SetGainValue(0, -6.0);
    Quiet();
    struct Case {
        const char* button;
        const char* other;
        int plot;
        int shown;
    };
    const Case cases[] = {{"vrbFftGainMicB", "vrbFftGainMicA", 9, 1},
                          {"vrbFftGainMicA", "vrbFftGainMicB", 9, 0},
                          {"vrbFftGainReverb", "vrbFftGainEcho", 11, 8},
                          {"vrbFftGainEcho", "vrbFftGainReverb", 11, 7}};
    for (const Case& c : cases) {
        Toggle(c.button);
        EXPECT_TRUE(Lit(c.button)) << c.button;
        EXPECT_FALSE(Lit(c.other)) << c.button;
        EXPECT_EQ(main_->Plots[c.plot]->Section(0)->GetResponse(),
                  main_->Plots[c.shown]->Section(kSectionTotal)->GetResponse())
            << c.button;
    }
    EXPECT_FALSE(main_->GainViewShowsMicB);
    EXPECT_FALSE(main_->GainViewShowsReverb);
    Toggle("vrbFftGainMicB");
    EXPECT_TRUE(main_->GainViewShowsMicB);
    EXPECT_NEAR(SectionAt(9, kSectionTotal, 1000.0), TotalAt(1, 1000.0), 1e-9);
    EXPECT_GT(SectionAt(9, kSectionTotal, 1000.0), 8.0);
    EXPECT_TRUE(link_.frames.empty());
}

}  // namespace
