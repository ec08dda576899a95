// The exciter, BBE and echo feedback EQ dialogs: readouts, the model calls and the frames.

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/dialogs/Fbbeinformation.h"
#include "ui/dialogs/Fechofbeq.h"
#include "ui/dialogs/Fexciter.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Command codes for the crossover bands, used by the exciter and BBE dialogs, and for the echo
// feedback EQ.
constexpr int kXover = 0x6F, kEchoFbEq = 0x49;

TEST(CrossoverReadout, FollowsTheFrequencyStepScale) {
    struct Case {
        int step;
        bool low;
        const char* text;
    };
    // At step 170 the low-band form is one character wider, " 1.00KHz" against "1.00KHz".
    const Case kCases[] = {
        {87, true, " 146.9Hz"},  {258, false, "7.64KHz"}, {57, true, " 73.5Hz"},
        {242, false, "5.28KHz"}, {170, false, "1.00KHz"}, {170, true, " 1.00KHz"},
    };
    for (const Case& c : kCases) EXPECT_EQ(CrossoverFreqText(c.step, c.low), c.text) << c.step;
    // The gain readout is five times the step: 3 gives 15 and 20 gives 100.
    EXPECT_EQ(CrossoverGainText(3), "15");
    EXPECT_EQ(CrossoverGainText(20), "100");
    EXPECT_EQ(EchoFbEqFreqText(170), "1.00KHz");
    EXPECT_EQ(EchoFbEqFreqText(19), " 30.5Hz");
}

class ExciterTest : public DialogsTest {
  protected:
    TWindow<TfmExciter> exciter{fmExciter};
};

TEST_F(ExciterTest, ExpertOnMicrophoneBSetsTheReadoutsAndSendsBothBandsForced) {
    // Output 1 is chosen before the preset, so both commands and both model calls name it.
    exciter->SetChannel(1);
    exciter->bnExpert->Click();
    EXPECT_EQ(exciter->cvdExciterLowFreq->Text(), " 146.9Hz");
    EXPECT_EQ(exciter->cvdExciterLowGain->Text(), "15");
    EXPECT_EQ(exciter->cvdExciterHighFreq->Text(), "7.64KHz");
    EXPECT_EQ(exciter->cvdExciterHighGain->Text(), "5");
    // Each command holds channel, gain, the frequency step's low byte, band (0 low, 1 high) and a
    // last byte. High step 258 is sent as 2. The trailing 1 marks the send as forced. The model
    // calls carry the full step, 258.
    const std::vector<TSentCmd> want = {{kXover, {1, 3, 87, 0, 2}, 1},
                                        {kXover, {1, 1, 2, 1, 3}, 1}};
    EXPECT_EQ(host.Sent, want);
    const std::vector<std::string> calls = {"exciter 1 3 87 0", "exciter 1 1 258 1"};
    EXPECT_EQ(host.Calls, calls);
    // Loading is back at 0 after the preset.
    EXPECT_EQ(exciter->Loading, 0);
}

TEST_F(ExciterTest, ASliderStoresAndSendsItsBandUnforced) {
    struct Case {
        TAdvTrackBar* TfmExciter::*bar;
        int position;
        TSentCmd sent;
        const char* call;
    };
    exciter->SetChannel(0);
    exciter->Loading = 1;
    // The preset sets all four sliders; its sends and calls are cleared so each case sees only its
    // own slider's.
    exciter->bnKaraoke->Click();  // gains 1 and 12, frequencies 90 and 214
    host.Sent.clear();
    host.Calls.clear();
    // Every send carries both values of its band, so the cases depend on order. The low gain sends
    // frequency 60 from the case before it. High step 270 goes out as byte 14 (270 - 256), which
    // the high-gain case then repeats. The trailing 0 marks these as unforced.
    const Case kCases[] = {
        {&TfmExciter::isExciterLowFreq, 60, {kXover, {0, 1, 60, 0, 2}, 0}, "exciter 0 1 60 0"},
        {&TfmExciter::isExciterLowGain, 4, {kXover, {0, 4, 60, 0, 2}, 0}, "exciter 0 4 60 0"},
        {&TfmExciter::isExciterHighFreq, 270, {kXover, {0, 12, 14, 1, 3}, 0}, "exciter 0 12 270 1"},
        {&TfmExciter::isExciterHighGain, 0, {kXover, {0, 0, 14, 1, 3}, 0}, "exciter 0 0 270 1"},
    };
    for (const Case& c : kCases) {
        host.Sent.clear();
        host.Calls.clear();
        (exciter.window.get()->*c.bar)->SetPosition(c.position);
        ASSERT_EQ(host.Sent.size(), 1u);
        EXPECT_EQ(host.Sent[0], c.sent);
        EXPECT_EQ(host.Calls, std::vector<std::string>{c.call});
    }
}

TEST_F(ExciterTest, WhileLoadingOnlyTheReadoutFollows) {
    // With loading set, step 87 and gain 20 still update the readouts (" 146.9Hz", "100"), but
    // nothing is sent or stored.
    exciter->SetLoading(1);
    exciter->isExciterLowFreq->SetPosition(87);
    exciter->isExciterHighGain->SetPosition(20);
    EXPECT_EQ(exciter->cvdExciterLowFreq->Text(), " 146.9Hz");
    EXPECT_EQ(exciter->cvdExciterHighGain->Text(), "100");
    EXPECT_TRUE(host.Sent.empty());
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(ExciterTest, TheSwitchAlternatesItsCaptionAndStoresTheOnFlag) {
    exciter->SetChannel(1);
    exciter->Show();
    EXPECT_EQ(exciter->bnBypass->Caption(), Text("SID_EXCITER_OFF"));
    EXPECT_EQ(exciter->Caption(), Text("SID_EXCITER_TITLE"));
    // Each click toggles the button's down state and caption and records "exciter on output flag".
    UserClick(exciter->bnBypass);
    EXPECT_TRUE(exciter->bnBypass->Down());
    EXPECT_EQ(exciter->bnBypass->Caption(), Text("SID_EXCITER_ON"));
    UserClick(exciter->bnBypass);
    EXPECT_EQ(exciter->bnBypass->Caption(), Text("SID_EXCITER_OFF"));
    const std::vector<std::string> calls = {"exciter on 1 1", "exciter on 1 0"};
    EXPECT_EQ(host.Calls, calls);
    exciter->Close();
}

TEST_F(ExciterTest, TheMainWindowsRoutinesStoreTheBandsInTheModel) {
    // Skipped, not failed, when the main window cannot be built; failure holds the reason.
    if (!CreateMainWindow()) GTEST_SKIP() << "the main window does not load: " << failure;
    // With no dialog host installed, the dialog's calls reach the main window's own routines. The
    // test host is restored at the end for the fixture's teardown.
    SetDialogHost(nullptr);  // the main window's own host
    exciter->SetChannel(1);
    exciter->bnExpert->Click();
    // The stored array is low gain, low step, high gain, high step for output 1: {3, 87, 1, 258}.
    const auto x = main->UnitControl->GetExciterXover(1);
    EXPECT_EQ(x[0], 3);
    EXPECT_EQ(x[1], 87);
    EXPECT_EQ(x[2], 1);
    EXPECT_EQ(x[3], 258);
    SetDialogHost(&host);
}

class BbeTest : public DialogsTest {
  protected:
    TWindow<TfmBbe> bbe{fmBbe};
    TWindow<TfmBbeInformation> info{fmBbeInformation};
};

TEST_F(BbeTest, ReferenceSettingsSendTheMusicChannelsSubBandsForced) {
    struct Case {
        TRzBmpButton* TfmBbe::*button;
        std::vector<TSentCmd> sent;
        const char* lowFreq;
        const char* highFreq;
    };
    // BBE sends on channel 2 with band byte 0 for both halves, and last bytes 4 and 1. Expert
    // gives steps 57 and 242 (" 73.5Hz", "5.28KHz"); Karaoke gives 66 and 214.
    const Case kCases[] = {
        {&TfmBbe::bnExpert,
         {{kXover, {2, 10, 57, 0, 4}, 1}, {kXover, {2, 14, 242, 0, 1}, 1}},
         " 73.5Hz",
         "5.28KHz"},
        {&TfmBbe::bnKaraoke,
         {{kXover, {2, 10, 66, 0, 4}, 1}, {kXover, {2, 16, 214, 0, 1}, 1}},
         " 90.5Hz",
         "2.76KHz"},
    };
    for (const Case& c : kCases) {
        host.Sent.clear();
        (bbe.window.get()->*c.button)->Click();
        EXPECT_EQ(host.Sent, c.sent);
        EXPECT_EQ(bbe->cvdBbeLowFreq->Text(), c.lowFreq);
        EXPECT_EQ(bbe->cvdBbeHighFreq->Text(), c.highFreq);
    }
}

TEST_F(BbeTest, TheModeButtonsStoreTheirTagAndTheAutoButtonExplains) {
    bbe->Show();
    EXPECT_TRUE(bbe->rzbMode0->Down());
    EXPECT_EQ(bbe->rzbMode2->Caption(), Text("SID_BBE_AUTO"));
    UserClick(bbe->rzbMode2);
    UserClick(bbe->rzbMode1);
    EXPECT_TRUE(bbe->rzbMode1->Down());
    EXPECT_FALSE(bbe->rzbMode2->Down());
    const std::vector<std::string> calls = {"bbe mode 2", "bbe mode 1"};
    EXPECT_EQ(host.Calls, calls);
    // The information box is shown and closed first, so the Visible check below depends on the
    // Auto handler showing it again.
    fmBbeInformation->Show();
    fmBbeInformation->Close();
    bbe->sbBbeAutoClick(nullptr);
    ASSERT_TRUE(fmBbeInformation->Visible());
    // host.Modal records each modal showing by form name, so exactly one modal showing happened.
    EXPECT_EQ(host.Modal, std::vector<std::string>{"fmBbeInformation"});
    EXPECT_EQ(fmBbeInformation->lbMessage->Caption(), Text("SID_BBE_AUTO_MEG"));
    fmBbeInformation->btnOK->Click();
    EXPECT_FALSE(fmBbeInformation->Visible());
    bbe->Close();
}

TEST_F(BbeTest, ASliderWhileLoadingSendsNothing) {
    // The readout follows step 242 with nothing sent. After loading ends, low gain 7 sends with
    // the current low step byte 25.
    bbe->SetLoading(1);
    bbe->isBbeHighFreq->SetPosition(242);
    EXPECT_EQ(bbe->cvdBbeHighFreq->Text(), "5.28KHz");
    EXPECT_TRUE(host.Sent.empty());
    bbe->SetLoading(0);
    bbe->isBbeLowGain->SetPosition(7);
    ASSERT_EQ(host.Sent.size(), 1u);
    EXPECT_EQ(host.Sent[0], (TSentCmd{kXover, {2, 7, 25, 0, 4}, 0}));
    EXPECT_EQ(host.Calls, std::vector<std::string>{"bbe 7 25 0"});
}

class EchoFbEqTest : public DialogsTest {
  protected:
    TWindow<TfmEchoFbEq> eq{fmEchoFbEq};
    // The three EQ sections' controls are found by name with the section number 1 to 3 appended.
    TAdvTrackBar* Bar(int n) {
        return eq->FindComponent<TAdvTrackBar>("isEchoEqFreq" + std::to_string(n));
    }
    TRzComboBox* Type(int n) {
        return eq->FindComponent<TRzComboBox>("rzcEchoEqType" + std::to_string(n));
    }
    TCurvyEdit* Readout(int n) {
        return eq->FindComponent<TCurvyEdit>("cvdEchoEqFreq" + std::to_string(n));
    }
};

TEST_F(EchoFbEqTest, TheDescriptionsStartingValuesAndFixedCaptions) {
    EXPECT_EQ(eq->Caption(), "回聲回授均衡設定");
    // Starting positions on a 0 to 300 scale. The starting readouts are the description's own
    // texts: "30.5Hz" here, while EchoFbEqFreqText(19) gives " 30.5Hz".
    const int positions[] = {19, 286, 273};
    const char* texts[] = {"30.5Hz", "14.5KHz", "10.8KHz"};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Bar(n)->Position(), positions[n - 1]);
        EXPECT_EQ(Bar(n)->Min(), 0);
        EXPECT_EQ(Bar(n)->Max(), 300);
        EXPECT_EQ(Readout(n)->Text(), texts[n - 1]);
        EXPECT_EQ(Type(n)->ItemIndex(), 0);
        EXPECT_EQ(Type(n)->Items()->Count(), 6);
    }
    EXPECT_EQ(Type(3)->Items()->Strings(5), "LR -12");
}

TEST_F(EchoFbEqTest, SlidersAndSlopesSendTheirSectionUnforced) {
    Bar(1)->SetPosition(170);
    EXPECT_EQ(Readout(1)->Text(), "1.00KHz");
    Type(3)->SetItemIndex(5);
    // The handler is passed Type(3) as its sender, and the second command shows the section is
    // taken from that sender: section index 2 with slope 5. Its frequency 273 goes out as bytes
    // 0x11 and 0x01.
    eq->rzcEchoEqType1Change(Type(3));
    Bar(2)->SetPosition(100);
    // Frequency steps are sent as low byte then high byte: 170 is 0xAA, 0x00, and 100 is 100, 0.
    const std::vector<TSentCmd> want = {
        {kEchoFbEq, {0, 1, 0xAA, 0x00, 0}, 0},
        {kEchoFbEq, {2, 0, 0x11, 0x01, 5}, 0},
        {kEchoFbEq, {1, 0, 100, 0, 0}, 0},
    };
    EXPECT_EQ(host.Sent, want);
    EXPECT_EQ(Readout(3)->Text(), "10.8KHz");  // a slope change leaves the readout alone
    EXPECT_EQ(Readout(2)->Text(), " 198.4Hz");
}

}  // namespace
