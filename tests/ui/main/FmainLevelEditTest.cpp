// The level-side editors of the main window, through the loaded window: each kind of edit sends
// its frame to the link, stores its value in the model and shows its text; the sliders that send
// on release never lose their last value; the working status; nothing goes out during a refresh.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainEqFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Llink.h"
#include "platform/ui/ComCtrls.h"

namespace {

// Fixture for the level-side editors: the window comes from MainEqFixture, and every frame the
// window hands to link_ is kept in link_.frames so each test can compare it with the frame the
// protocol builder makes.
class FmainLevelEdit : public MainEqFixture {
  protected:
    void SetUp() override {
        MainEqFixture::SetUp();
        // Set up with no link, so nothing of it goes out.
        main_->ComLink = nullptr;
        // Info box messages are collected rather than shown, so a test can check afterwards that
        // an edit raised none.
        main_->InfoBox = [this](const std::string& m) { infos_.push_back(m); };
        // Limiters open, so the volumes below are not held back.
        for (int ch : {0, 2, 7}) main_->UnitControl->SetLimit(ch, 100);
        // The link is attached only after the limiters are opened, so the three SetLimit calls
        // leave link_.frames empty for the tests.
        main_->ComLink = &link_;
    }
    std::string Text(const std::string& name) { return C(name)->Text(); }
    // A user's click on a bitmap button: a grouped button latches first.
    void ClickButton(const std::string& name) {
        // A grouped button that allows all up toggles its own state; one that does not always ends
        // up down, like a radio button. Latching before Click() lets the handler read the new
        // Down() state, as a real click would.
        auto* b = C<TRzBmpButton>(name);
        if (b->GroupIndex() != 0) b->SetDown(b->AllowAllUp() ? !b->Down() : true);
        b->Click();
    }
    // Every frame since the last check is this one (copies of a value resend it).
    void ExpectOnly(const Bytes& expected, const std::string& what) {
        // Asserting first stops the loop below from passing vacuously when the edit sent nothing
        // at all.
        ASSERT_FALSE(link_.frames.empty()) << what;
        for (const Bytes& f : link_.frames) EXPECT_EQ(f, expected) << what;
        // The later emptiness checks, such as the ones for edits that must send nothing, rely on
        // this leaving no frames behind from the case before.
        Quiet();
    }

    std::vector<std::string> infos_;
};

// One slider move per kind of value: the frame, the model value and the text.
TEST_F(FmainLevelEdit, EachSliderSendsStoresAndShowsItsValue) {
    // One row per slider: the frame builder takes A() at check time, model reads the stored value
    // back, and display and text give the control that shows it and its expected text.
    struct Case {
        const char* slider;
        int position;
        std::function<Bytes(uint8_t)> frame;
        std::function<int(LUnitControl&)> model;
        int value;
        const char* display;
        const char* text;
    };
    // Leading spaces in the texts are part of the expected width, e.g. " 37" and "  9". The delay
    // rows match the drag test below: 4800 steps read 100.00ms there, so one step is 1/48 ms,
    // shown as 0.02ms, and 100 ms shows as 34.40M on the meter display.
    const Case kCases[] = {
        {"isMicVolBackup1", 40, [](uint8_t a) { return Frame(CM_MCS_VOL_PERCENT(a, 0, 40)); },
         [](LUnitControl& m) { return m.GetVolPercent(0); }, 40, "lbMicVolExtraNum", "40"},
        {"isGainExtraInC", 30, [](uint8_t a) { return Frame(CM_MCS_GAIN(a, 2, 30)); },
         [](LUnitControl& m) { return m.GetGain(2); }, 30, "cvdGainInC", "30"},
        {"isGainOut5", 25, [](uint8_t a) { return Frame(CM_MCS_VOL_PERCENT(a, 7, 25)); },
         [](LUnitControl& m) { return m.GetVolPercent(7); }, 25, "lbGainExtraNumOut5", "25"},
        {"isGainInB", 77, [](uint8_t a) { return Frame(CM_MCS_GAIN(a, 1, 77)); },
         [](LUnitControl& m) { return m.GetGain(1); }, 77, "cvdGainInB", "77"},
        {"isBgmGain", 37, [](uint8_t a) { return Frame(CM_MCS_PRE_GAIN(a, 1, 37)); },
         [](LUnitControl& m) { return m.GetPreGain(1); }, 37, "cvdBgmGain", " 37"},
        {"isMicBalOut2", 70, [](uint8_t a) { return Frame(CM_MCS_BAL(a, 4, 0, 70)); },
         [](LUnitControl& m) { return m.GetBalance(4, 0); }, 70, "cvdMicBalBackupOut2", " 70"},
        {"isRvbBalBackupOut4", 12, [](uint8_t a) { return Frame(CM_MCS_BAL(a, 6, 3, 12)); },
         [](LUnitControl& m) { return m.GetBalance(6, 3); }, 12, "cvdRvbBalOut4", " 12"},
        {"isDelayOut3", 4800, [](uint8_t a) { return Frame(CM_MCS_DELAY(a, 5, 4800)); },
         [](LUnitControl& m) { return m.GetDelay(5); }, 4800, "cvdMeterOut3", "34.40M"},
        {"isLDelayOut4", 1, [](uint8_t a) { return Frame(CM_MCS_DELAY(a, 11, 1)); },
         [](LUnitControl& m) { return m.GetDelay(11); }, 1, "cvdLDelayOut4", "0.02ms"},
        {"isRvbTime", 93, [](uint8_t a) { return Frame(CM_MCS_RVB_TIME(a, 93)); },
         [](LUnitControl& m) { return m.GetRvbTime(); }, 93, "cvdRvbTime", "883ms"},
        {"isRvbGain", 50, [](uint8_t a) { return Frame(CM_MCS_RVB(a, 50)); },
         [](LUnitControl& m) { return m.GetRvbGain(); }, 50, "cvdRvbGain", "50"},
        {"isRvbExciter", 20, [](uint8_t a) { return Frame(CM_MCS_RVB_EXCITER(a, 20)); },
         [](LUnitControl& m) { return m.GetRvbExciter(); }, 20, "cvdRvbExciter", " 20"},
        {"isRvbReflect", 9, [](uint8_t a) { return Frame(CM_MCS_RVB_REFLECT(a, 9)); },
         [](LUnitControl& m) { return m.GetRvbReflect(); }, 9, "cvdRvbReflect", "  9"},
        {"isRvbStereo", 10, [](uint8_t a) { return Frame(CM_MCS_RVB_STEREO(a, 10)); },
         [](LUnitControl& m) { return m.GetRvbStereo(); }, 10, "cvdRvbStereo", " 10 ms"},
        {"isRvbPreDelay", 100, [](uint8_t a) { return Frame(CM_MCS_RVB_PREDLY(a, 100)); },
         [](LUnitControl& m) { return m.GetRvbPreDelay(); }, 100, "cvdRvbPreDelay", " 100 ms"},
    };
    for (const Case& c : kCases) {
        // Every slider is found by name in the loaded window, so a renamed control fails here
        // instead of being skipped.
        S(c.slider)->SetPosition(c.position);
        ExpectOnly(c.frame(A()), c.slider);
        // The model is checked after the frame, so a slider that sends without storing, or stores
        // without sending, fails one of the two checks.
        EXPECT_EQ(c.model(*main_->UnitControl), c.value) << c.slider;
        EXPECT_EQ(Text(c.display), c.text) << c.slider;
    }
}

// The echo commands are built from the model: repeat, direct sound, level, delay and pre-delay
// go out as the five-word command, repeat 2 and delay 2 as the three-word one.
TEST_F(FmainLevelEdit, EchoSlidersSendTheEchoCommandsFromTheModel) {
    // second picks the three-word echo command; every other slider is expected to resend the full
    // five-word command.
    struct Case {
        const char* slider;
        int position;
        bool second;
        const char* display;
        const char* text;
    };
    const Case kCases[] = {
        {"isEchoRepeat", 42, false, "cvdEchoRepeat", "  42%"},
        {"isEchoDouble", 7, false, "cvdEchoDouble", "   7%"},
        {"isEchoGain", 88, false, "cvdEchoGain", " 88"},
        {"isEchoRepeat2", 33, true, "cvdEchoRepeat2", "  33%"},
        {"isEchoDelay", 300, false, "cvdEchoDelay", " 300 ms"},
        {"isEchoDelay2", 123, true, "cvdEchoDelay2", " 123 ms"},
        {"isEchoPreDelay", 50, false, "cvdEchoPreDelay", "  50 ms"},
    };
    for (const Case& c : kCases) {
        S(c.slider)->SetPosition(c.position);
        LUnitControl& m = *main_->UnitControl;
        // The expected frame is rebuilt from the model after each move, so each row also proves
        // that the values set by earlier rows are still carried in the command.
        const Bytes expected =
            c.second
                ? Frame(CM_MCS_ECHO2(A(), m.GetEchoDelay2(), m.GetEchoRepeat2(), m.GetEchoStereo()))
                : Frame(CM_MCS_ECHO(A(), m.GetEchoPreDelay(), m.GetEchoDelay(), m.GetEchoRepeat(),
                                    m.GetEchoGain(), m.GetEchoDouble()));
        ExpectOnly(expected, c.slider);
        EXPECT_EQ(Text(c.display), c.text) << c.slider;
    }
    // These final reads show that the earlier moves stayed in the model after later sliders
    // rebuilt the same command.
    EXPECT_EQ(main_->UnitControl->GetEchoRepeat(), 42);
    EXPECT_EQ(main_->UnitControl->GetEchoRepeat2(), 33);
    EXPECT_EQ(main_->UnitControl->GetEchoDelay(), 300);
    EXPECT_EQ(main_->UnitControl->GetEchoPreDelay(), 50);
}

TEST_F(FmainLevelEdit, ButtonsSendStoreAndShowTheirState) {
    LUnitControl& m = *main_->UnitControl;
    // The inverter on input B sends polarity for channel 1 and the caption switches to the
    // language table's "on" text.
    ClickButton("rzbInvInB");
    ExpectOnly(Frame(CM_MCS_POLARITY(A(), 1, true)), "polarity B");
    EXPECT_EQ(m.GetPolarity(1), 1);
    EXPECT_EQ(C("rzbInvInB")->Caption(), main_->GetLanguageText("SID_MIC_INV_ON"));

    ClickButton("rzbFbtLevel4InB");
    ExpectOnly(Frame(CM_MCS_FBT(A(), 1, 4)), "feedback B");
    EXPECT_EQ(m.GetFbt(1), 4);

    // The gate toggles, so the expected state is read before the click rather than assumed.
    const bool gate = !C<TRzBmpButton>("rzbGateInC")->Down();
    ClickButton("rzbGateInC");
    ExpectOnly(Frame(CM_MCS_AUTO_MUTE(A(), 2, gate)), "music gate");
    EXPECT_EQ(C("rzbGateInC")->Caption(),
              main_->GetLanguageText(gate ? "SID_MUSIC_GATE_ON" : "SID_MUSIC_GATE_OFF"));

    ClickButton("rzbIn2");
    // Selecting a source must produce a single frame even though its backup copy also changes.
    EXPECT_EQ(link_.frames.size(), 1u);
    ExpectOnly(Frame(CM_MCS_IN_SEL(A(), 2)), "source");
    EXPECT_EQ(m.GetInputSelect(), 2);
    // The copy of the source buttons on the other page follows the selection: the chosen copy goes
    // down and the previous one comes up.
    EXPECT_TRUE(C<TRzBmpButton>("rzbBackupIn2")->Down());
    EXPECT_FALSE(C<TRzBmpButton>("rzbBackupIn0")->Down());

    // Out1 R is channel 10 in the mute command, and its backup button must mirror the main one.
    ClickButton("rzbGainMuteOut1R");
    const bool muted = C<TRzBmpButton>("rzbGainMuteOut1R")->Down();
    ExpectOnly(Frame(CM_MCS_MUTE(A(), 10, muted)), "mute Out1 R");
    EXPECT_EQ(C<TRzBmpButton>("rzbGainMuteBackupOut1R")->Down(), muted);
    EXPECT_EQ(m.GetMute(10) != 0, muted);

    // The phase of Out3 is polarity channel 5; the caption uses the Out1 inverter texts of the
    // language table.
    ClickButton("rzbPhaseOut3");
    const bool inverted = C<TRzBmpButton>("rzbPhaseOut3")->Down();
    ExpectOnly(Frame(CM_MCS_POLARITY(A(), 5, inverted)), "phase Out3");
    EXPECT_EQ(C("rzbPhaseOut3")->Caption(),
              main_->GetLanguageText(inverted ? "SID_OUT1_INV_ON" : "SID_OUT1_INV_OFF"));

    // Key shift: "-" from Normal gives b1; "+" at the top keeps #5 and still sends.
    C<TUpDown>("udKeyShiftInC")->SetPosition(5);
    // With the up-down at 5 the shift reads Normal; one step down gives 4, shown as b1.
    ClickButton("rzsKeyShiftSubInC");
    ExpectOnly(Frame(CM_MCS_KEYSHIFT(A(), 4)), "key shift -");
    EXPECT_EQ(Text("cvdKeyShiftInC"), "b1");
    // Position 10 is the top: "+" leaves it at 10, shown as #5, and still sends the value.
    C<TUpDown>("udKeyShiftInC")->SetPosition(10);
    ClickButton("rzsKeyShiftAddInC");
    ExpectOnly(Frame(CM_MCS_KEYSHIFT(A(), 10)), "key shift +");
    EXPECT_EQ(Text("cvdKeyShiftInC"), "#5");
}

TEST_F(FmainLevelEdit, VolumeAboveItsLimiterSnapsBackAndEveryCopyShowsTheLimiter) {
    // The link is detached while the limit is lowered to 50, so the setup sends no frame.
    main_->ComLink = nullptr;
    main_->UnitControl->SetLimit(0, 50);
    main_->ComLink = &link_;
    // Moving a backup copy to 80 above the 50 limit must send 50, not 80.
    S("isMicVolBackup2")->SetPosition(80);
    ExpectOnly(Frame(CM_MCS_VOL_PERCENT(A(), 0, 50)), "snapped volume");
    EXPECT_EQ(main_->UnitControl->GetVolPercent(0), 50);
    // All four copies of microphone volume channel 0 are checked, so every copy snaps back, not
    // only the one moved.
    for (const char* s : {"isMicVol", "isMicVolBackup1", "isMicVolBackup2", "isMicVolExtra"})
        EXPECT_EQ(S(s)->Position(), 50) << s;
    for (const char* d : {"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2", "lbMicVolExtraNum"})
        EXPECT_EQ(Text(d), "50") << d;
}

TEST_F(FmainLevelEdit, LimiterStepsStayBetweenTheVolumeAndTheTop) {
    // Raising the gain of channel 2 to 30 sets the floor the limiter cannot go below.
    S("isGainInC")->SetPosition(30);
    link_.frames.clear();
    // "-" at the floor keeps the value and still sends it.
    ClickButton("rzsLimitSubBackupInC");  // 100 -> 99
    ExpectOnly(Frame(CM_MCS_LIMIT(A(), 2, 99)), "step down");
    EXPECT_EQ(Text("cvdLimitInC"), " 99");
    EXPECT_EQ(C<TUpDown>("udLimitInC")->Position(), 99);
    // 80 steps down from 99 would reach 19, but the floor holds the value at 30; only the last
    // frame is kept and checked.
    for (int i = 0; i < 80; ++i) ClickButton("rzsLimitSubInC");
    link_.frames.erase(link_.frames.begin(), link_.frames.end() - 1);
    ExpectOnly(Frame(CM_MCS_LIMIT(A(), 2, 30)), "at the floor");
    EXPECT_EQ(Text("cvdLimitBackupInC"), " 30");
    // The auto-repeat clicks the channel page's button for the tag last pressed.
    auto* add = C<TRzBmpButton>("rzsLimitAddBackupOut5");
    // Pressing the Out5 backup button records tag 7, the same channel that isGainOut5 uses, and
    // starts the repeat timer.
    add->OnMouseDown(add, mbLeft, {}, 1, 1);
    EXPECT_EQ(main_->HeldLimitTag, 7);
    EXPECT_TRUE(main_->tmLimitUp->Enabled());
    // One timer tick is run by hand: the limit is already at 100, so the frame carries 100 again.
    main_->tmLimitUpTimer(nullptr);
    ExpectOnly(Frame(CM_MCS_LIMIT(A(), 7, 100)), "repeat at the top");
    // Releasing the mouse must stop the timer, or the limit would keep stepping.
    add->OnMouseUp(add, mbLeft, {}, 1, 1);
    EXPECT_FALSE(main_->tmLimitUp->Enabled());
}

// Typed limiter values: clamped to 100, raised to the volume; an emptied edit restores the
// model's value on every page (also the channel pages of music and effect), sending nothing.
TEST_F(FmainLevelEdit, TypedLimiterEntries) {
    // The volumes set here are the floors: 30 for channel 0 and 20 for channel 7.
    S("isMicVol")->SetPosition(30);
    S("isGainOut5")->SetPosition(20);
    link_.frames.clear();
    struct Case {
        const char* edit;
        const char* typed;
        int channel;
        int sent;  // -1: nothing
        const char* shown;
    };
    // Worked rows: 150 is clamped to 100; 5 is raised to the channel 0 volume of 30; 45 on Out5 is
    // above its volume of 20 and kept as typed. Emptied edits send nothing and show the model's
    // value again.
    const Case kCases[] = {
        {"cvdMicLimitBackup1", "150", 0, 100, "100"},
        {"cvdMicLimit", "5", 0, 30, " 30"},
        {"cvdLimitOut5", "45", 7, 45, " 45"},
        {"cvdLimitOut5", "", 7, -1, " 45"},
        {"cvdLimitInC", "", 2, -1, "100"},
        {"cvdLimitBackupOut5", "", 7, -1, " 45"},
        {"cvdMicLimitBackup2", "", 0, -1, " 30"},
    };
    for (const Case& c : kCases) {
        auto* e = C<TCurvyEdit>(c.edit);
        e->SetText(c.typed);
        // The value is taken on leaving the edit, so OnExit is called directly after typing.
        e->OnExit(e);
        if (c.sent < 0) {
            EXPECT_TRUE(link_.frames.empty()) << c.edit;
        } else {
            ExpectOnly(Frame(CM_MCS_LIMIT(A(), c.channel, c.sent)), c.edit);
            EXPECT_EQ(main_->UnitControl->GetLimit(c.channel), c.sent);
        }
        EXPECT_EQ(e->Text(), c.shown) << c.edit;
    }
    // The copy on another page shows the last value stored for channel 0, not the 100 typed into
    // it earlier.
    EXPECT_EQ(Text("cvdMicLimitBackup1"), " 30");
    // Clamping or raising a typed limit must not raise an info box.
    EXPECT_TRUE(infos_.empty());
}

TEST_F(FmainLevelEdit, TypedAgcValues) {
    struct Case {
        const char* typed;
        int stored;  // -1: nothing
        const char* shown;
    };
    // The AGC is stored in half-dB steps below zero: -12.7dB gives 25 and reads back as -12.5dB;
    // -70 is clamped to 120, i.e. -60.0dB; +5 is clamped to 0. Text that does not parse, or that
    // equals the shown value, sends nothing and restores the shown text.
    const Case kCases[] = {
        {"-12.7dB", 25, " -12.5dB"}, {"-70", 120, " -60.0dB"},     {"5", 0, "  +0.0dB"},
        {"abc", -1, "  +0.0dB"},     {"  +0.0dB", -1, "  +0.0dB"},
    };
    auto* e = C<TEdit>("edOut3Agc");
    for (const Case& c : kCases) {
        e->SetText(c.typed);
        e->OnExit(e);
        if (c.stored < 0) {
            EXPECT_TRUE(link_.frames.empty()) << c.typed;
        } else {
            ExpectOnly(Frame(CM_MCS_AGC(A(), c.stored)), c.typed);
            EXPECT_EQ(main_->UnitControl->GetAgc(), c.stored);
        }
        EXPECT_EQ(e->Text(), c.shown) << c.typed;
    }
}

TEST_F(FmainLevelEdit, CompressorThresholdAndDialogField) {
    const CompParams before = main_->UnitControl->GetCompParams(3);
    // Slider position 10 reads +5.0dB, so the page shows half the position in dB.
    S("isCompThresholdOut1")->SetPosition(10);
    EXPECT_EQ(Text("cvdCompThresholdOut1"), "  +5.0dB");
    // The command keeps the other compressor fields from the model; threshold 90 is position 10
    // plus 80.
    CompRecord rec{before.Ratio, before.Attack, before.Release, 90};
    ExpectOnly(Frame(CM_MCS_COMP(A(), 3, rec)), "threshold");
    // The dialog's threshold moves the page's slider without a second command.
    main_->SetCompParam(3, 0, -20);
    // The dialog's -20 gives threshold 60 in the command (-20 plus 80) and -10.0dB on the page.
    rec.Threshold = 60;
    ExpectOnly(Frame(CM_MCS_COMP(A(), 3, rec)), "dialog threshold");
    EXPECT_EQ(S("isCompThresholdOut1")->Position(), -20);
    EXPECT_EQ(Text("cvdCompThresholdOut1"), " -10.0dB");
    // Field 3 of the dialog is the ratio; it goes out in the same command and is stored in the
    // model.
    main_->SetCompParam(3, 3, 4);
    rec.Ratio = 4;
    ExpectOnly(Frame(CM_MCS_COMP(A(), 3, rec)), "ratio");
    EXPECT_EQ(main_->UnitControl->GetCompParams(3).Ratio, 4);
}

// The routines that switch sending off for a moment give back the state they found: inside a
// refresh they leave sending off.
TEST_F(FmainLevelEdit, ShortSuppressionsRestoreTheStateTheyFound) {
    // The guard keeps sending off for the rest of this test, as a running refresh would.
    LSuppressSend refresh(main_->SendSuppression);
    main_->SetCompParam(4, 0, 0);
    EXPECT_TRUE(main_->IsSendSuppressed());
    ClickButton("rzbEchoStereo");
    EXPECT_TRUE(main_->IsSendSuppressed());
    // Selecting a microphone panel also switches sending off for a moment and must leave it off
    // here.
    main_->SelectMicPanel(0, true);
    EXPECT_TRUE(main_->IsSendSuppressed());
    S("isMicBalOut3")->SetPosition(55);
    // Only the echo mode command, which the window sends itself, went out.
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdEchoStereo, 1)));
}

// The guard is scoped so it is released before the checks, which then show that the moves still
// reached the model and the texts.
TEST_F(FmainLevelEdit, NoFrameWhileARefreshRuns) {
    {
        LSuppressSend refresh(main_->SendSuppression);
        S("isMicVol")->SetPosition(44);
        S("isGainBackupInC")->SetPosition(33);
        S("isMusicBalOut1")->SetPosition(22);
        S("isDelayOut2")->SetPosition(480);
        S("isEchoDelay")->SetPosition(111);
        S("isRvbTime")->SetPosition(3);
        S("isDvdGain")->SetPosition(66);
        S("isCompThresholdOut2")->SetPosition(4);
        ClickButton("rzbIn3");
    }
    // Nine edits of different kinds, including a source button, were made under the guard, and
    // none of them went out.
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_EQ(main_->UnitControl->GetVolPercent(0), 44);
    EXPECT_EQ(main_->UnitControl->GetGain(2), 33);
    // The balances only mirror and show while a refresh runs.
    EXPECT_EQ(Text("cvdMusicBalBackupOut1"), " 22");
    EXPECT_EQ(main_->UnitControl->GetDelay(4), 480);
    EXPECT_EQ(main_->UnitControl->GetEchoDelay(), 111);
    // Reverb time position 3 reads 1ms.
    EXPECT_EQ(Text("cvdRvbTime"), "1ms");
    EXPECT_EQ(Text("cvdDvdGain"), " 66");
    EXPECT_EQ(Text("cvdCompThresholdOut2"), "  +2.0dB");
}

// Echo mono resets both repeats to 60 and both delays to 200 and hides the second pair of sliders.
TEST_F(FmainLevelEdit, EchoMonoResetsTheSlidersAndSendsOnlyTheMode) {
    ClickButton("rzbEchoMono");
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdEchoStereo, 0)));
    // The mode frame is marked as forced in the link.
    EXPECT_TRUE(link_.forced[0]);
    LUnitControl& m = *main_->UnitControl;
    EXPECT_EQ(m.GetEchoStereo(), 0);
    EXPECT_EQ(m.GetEchoRepeat(), 60);
    EXPECT_EQ(m.GetEchoRepeat2(), 60);
    EXPECT_EQ(m.GetEchoDelay(), 200);
    EXPECT_EQ(m.GetEchoDelay2(), 200);
    EXPECT_FALSE(C("rzgEchoRepeat2")->Visible());
    EXPECT_FALSE(C("rzgEchoDelay2")->Visible());
    EXPECT_EQ(C("lbEchoDelay")->Caption(), main_->GetLanguageText("SID_OUT5_DELAY_MONO"));
    link_.frames.clear();
    // Switching back to stereo shows the second pair again and sets the second delay to 178.
    ClickButton("rzbEchoStereo");
    EXPECT_TRUE(C("rzgEchoRepeat2")->Visible());
    EXPECT_EQ(m.GetEchoDelay2(), 178);
    // The echo type button sends two frames; only the second one, the type command, is checked.
    ClickButton("rzbEchoType2");
    ASSERT_EQ(link_.frames.size(), 2u);
    EXPECT_EQ(link_.frames[1], Frame(CM_MCS_CMD(A(), kCmdEchoType, 1)));
    EXPECT_EQ(m.GetEchoType(), 1);
}

// ---- held sliders ----

TEST_F(FmainLevelEdit, ADragSendsOnceOnReleaseWhileTheTextsFollow) {
    // The mouse press marks the slider as held; while it is held, moves update only the text.
    auto* s = C<TWinControl>("isDelayOut2");
    s->OnMouseDown(s, mbLeft, {}, 1, 1);
    for (int p : {100, 1000, 4800}) {
        S("isDelayOut2")->SetPosition(p);
        EXPECT_TRUE(link_.frames.empty());
    }
    // The delay text follows the last drag value, 4800 steps being 100.00ms.
    EXPECT_EQ(Text("cvdDelayOut2"), "100.00ms");
    // Release sends once, with the last position only, not the three steps in between.
    s->OnMouseUp(s, mbLeft, {}, 1, 1);
    ExpectOnly(Frame(CM_MCS_DELAY(A(), 4, 4800)), "release");
}

TEST_F(FmainLevelEdit, AKeyHeldOnOneSliderNeverHoldsBackAnother) {
    auto* held = C<TWinControl>("isDelayOut2");
    uint16_t key = 39;
    // A key is held on the Out2 delay only; the hold is kept per slider.
    held->OnKeyDown(held, key, {});
    auto* dragged = C<TWinControl>("isDelayOut3");
    // A drag on another slider sends on its own release, whatever key is down elsewhere.
    dragged->OnMouseDown(dragged, mbLeft, {}, 1, 1);
    S("isDelayOut3")->SetPosition(960);
    dragged->OnMouseUp(dragged, mbLeft, {}, 1, 1);
    ExpectOnly(Frame(CM_MCS_DELAY(A(), 5, 960)), "other slider");
    EXPECT_EQ(main_->UnitControl->GetDelay(5), 960);
}

TEST_F(FmainLevelEdit, AKeyStillHeldWhenTheMouseIsReleasedSendsOnItsOwnRelease) {
    auto* s = C<TWinControl>("isLDelayOut1");
    uint16_t key = 39;
    s->OnKeyDown(s, key, {});
    s->OnMouseDown(s, mbLeft, {}, 1, 1);
    S("isLDelayOut1")->SetPosition(240);
    // The key is still down, so releasing the mouse alone must not send.
    s->OnMouseUp(s, mbLeft, {}, 1, 1);
    EXPECT_TRUE(link_.frames.empty());
    // The key's release is the last one, so it sends the value reached during the drag.
    s->OnKeyUp(s, key, {});
    ExpectOnly(Frame(CM_MCS_DELAY(A(), 9, 240)), "key release");
}

TEST_F(FmainLevelEdit, LeavingAHeldSliderOrTheWindowSendsItsLastValue) {
    // Tab away while the key is down: the key's release reaches the next control.
    auto* echo = C<TWinControl>("isEchoDelay2");
    uint16_t key = 39;
    echo->OnKeyDown(echo, key, {});
    S("isEchoDelay2")->SetPosition(250);
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_EQ(main_->UnitControl->GetEchoDelay2(), 250);
    // Leaving the slider while it is held sends its last value and clears the hold, since the
    // key's release goes to the next control.
    echo->OnExit(echo);
    LUnitControl& m = *main_->UnitControl;
    ExpectOnly(Frame(CM_MCS_ECHO2(A(), 250, m.GetEchoRepeat2(), m.GetEchoStereo())), "exit");
    // The slider is no longer held, so its next move would send at once.
    EXPECT_FALSE(main_->SliderHeld(echo));
    // The window loses the focus while a key is down on the reverb pre-delay.
    auto* rvb = C<TWinControl>("isRvbPreDelay");
    rvb->OnKeyDown(rvb, key, {});
    S("isRvbPreDelay")->SetPosition(70);
    EXPECT_TRUE(link_.frames.empty());
    // The window must have installed a deactivate handler, or the call below would have nothing to
    // run.
    ASSERT_TRUE(static_cast<bool>(main_->OnDeactivate));
    // Deactivation sends the held reverb pre-delay and releases the hold.
    main_->OnDeactivate(main_.get());
    ExpectOnly(Frame(CM_MCS_RVB_PREDLY(A(), 70)), "deactivate");
    // Afterwards the slider sends every step again.
    S("isRvbPreDelay")->SetPosition(71);
    ExpectOnly(Frame(CM_MCS_RVB_PREDLY(A(), 71)), "after");
}

// ---- microphone panel ----

TEST_F(FmainLevelEdit, LinkingFromTheUnlinkedABViewCopiesAOntoBAndLinks) {
    // The mic link value is set with no link attached, so the setup sends nothing.
    main_->ComLink = nullptr;
    main_->UnitControl->SetMicLink(2);  // unlinked
    main_->ComLink = &link_;
    // View mode 2 is the A+B view; the test expects it to stay 2 after linking.
    main_->MicViewMode = 2;
    main_->SelectMicPanel(2, true);
    ASSERT_EQ(link_.frames.size(), 1u);
    // Linking from this view sends exactly one command, 0x47 with 0.
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), 0x47, 0)));
    EXPECT_NE(main_->UnitControl->GetMicLink(), 0);
    EXPECT_EQ(main_->MicViewMode, 2);
    EXPECT_TRUE(C<TVrPowerButton>("vrbMicAB")->Active());
}

// The A+B confirmation is replaced by a counter, so no dialog opens during the test.
TEST_F(FmainLevelEdit, MicrophoneButtons) {
    main_->ComLink = nullptr;
    main_->UnitControl->SetMicLink(0);  // linked
    main_->ComLink = &link_;
    main_->MicViewMode = 2;
    int asked = 0;
    main_->ShowMicABSelect = [&](int, int) { ++asked; };
    // Linked, "B": A is copied onto B, the link cleared, microphone B shown.
    auto* b = C<TVrPowerButton>("vrbMicB");
    // The button is made active first, as a user's click on the LED would leave it.
    b->SetActive(true);
    b->OnClick(b);
    ASSERT_EQ(link_.frames.size(), 1u);
    // Choosing B while linked sends 0x47 with 2, clears the model's mic link value and switches to
    // view mode 1.
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), 0x47, 2)));
    EXPECT_EQ(main_->UnitControl->GetMicLink(), 0);
    EXPECT_EQ(main_->MicViewMode, 1);
    EXPECT_TRUE(C("rzgParamInB")->Visible());
    EXPECT_FALSE(C("rzgParamInA")->Visible());
    EXPECT_FALSE(C<TVrPowerButton>("vrbMicA")->Active());
    // Unlinked, "A+B": only the confirmation opens; the LED stays off.
    link_.frames.clear();
    // From this state A+B only asks for confirmation, so the LED is turned back off and nothing is
    // sent.
    auto* ab = C<TVrPowerButton>("vrbMicAB");
    ab->SetActive(true);
    ab->OnClick(ab);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(ab->Active());
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_EQ(main_->MicViewMode, 1);
}

// Setting status 1 sends a forced command, stores it, sets the link timeout to 10000 and the link
// check limit to 15.
TEST_F(FmainLevelEdit, WorkingStatusSendsItsModeAndShowsIt) {
    main_->SetWorkingStatus(1);
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdWorkingStatus, 1)));
    EXPECT_TRUE(link_.forced[0]);
    EXPECT_EQ(main_->UnitControl->GetWorkingStatus(), 1);
    EXPECT_EQ(link_.Timeout(), 10000u);
    EXPECT_EQ(main_->LinkCheckLimit, 15);
    EXPECT_EQ(main_->lbWorkingStatus->Caption(), main_->GetLanguageText("SID_WORK_STATUS") + " : " +
                                                     main_->GetLanguageText("SID_FORGET"));
    // Without a unit the label and the model still change.
    main_->ComLink = nullptr;
    main_->SetWorkingStatus(2);
    // With the link detached no new frame is added; the single frame is still the one from status
    // 1.
    EXPECT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(main_->UnitControl->GetWorkingStatus(), 2);
    EXPECT_EQ(main_->lbWorkingStatus->Caption(), main_->GetLanguageText("SID_WORK_STATUS") + " : " +
                                                     main_->GetLanguageText("SID_U01"));
}

}  // namespace
