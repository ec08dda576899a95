// The developers' input signal window.

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Ftest.h"

namespace {

// The command code each source choice sends to the unit.
constexpr int kWorkMode = 0x39;

class TestSignal : public DialogsTest {
  protected:
    TWindow<TfmTest> test{fmTest};
};

TEST_F(TestSignal, TheDescriptionsChoicesAndFrequencies) {
    EXPECT_EQ(test->Caption(), "Input Signal Select");
    EXPECT_TRUE(test->rbAnalogIn->Checked());
    // 31 frequencies: index 17 is 1KHz, the last index 30 is 20KHz, and the first is selected at
    // start.
    EXPECT_EQ(test->cbSineFreq->Items()->Count(), 31);
    EXPECT_EQ(test->cbSineFreq->Items()->Strings(17), "1KHz");
    EXPECT_EQ(test->cbSineFreq->Items()->Strings(30), "20KHz");
    EXPECT_EQ(test->cbSineFreq->ItemIndex(), 0);
}

TEST_F(TestSignal, EachSourceSendsItsModeWithTheFrequencyIndexForced) {
    struct Case {
        TRadioButton* TfmTest::*button;
        int mode;
    };
    // rbAnalogIn starts checked, so it is listed last, after the others have moved the check away
    // from it.
    const Case kCases[] = {{&TfmTest::rbPinkNoise, 1},
                           {&TfmTest::rbWhiteNoise, 2},
                           {&TfmTest::rbSineWave, 3},
                           {&TfmTest::rbAnalogIn, 0}};
    // The frequency index is set to 4 first, so every command's second byte shows it is taken from
    // the combo box whatever the source.
    test->cbSineFreq->SetItemIndex(4);
    for (const Case& c : kCases) {
        // Cleared per case, so each case sees only the single command its own button sent.
        host.Sent.clear();
        (test.window.get()->*c.button)->SetChecked(true);
        EXPECT_EQ(host.Sent, (std::vector<TSentCmd>{{kWorkMode, {uint8_t(c.mode), 4}, 1}}));
    }
}

TEST_F(TestSignal, ChoosingAFrequencyWhileAnalogSendsTheSineTwice) {
    // Index 17 is 0x11. Choosing a frequency while analog is checked switches to the sine button,
    // and the sine command {3, 0x11} is sent twice.
    test->cbSineFreq->SetItemIndex(17);
    test->cbSineFreqSelect(test->cbSineFreq);
    EXPECT_TRUE(test->rbSineWave->Checked());
    const std::vector<TSentCmd> twice = {{kWorkMode, {3, 0x11}, 1}, {kWorkMode, {3, 0x11}, 1}};
    EXPECT_EQ(host.Sent, twice);
    host.Sent.clear();
    test->cbSineFreq->SetItemIndex(0);
    test->cbSineFreqSelect(test->cbSineFreq);  // already the sine: once
    EXPECT_EQ(host.Sent, (std::vector<TSentCmd>{{kWorkMode, {3, 0}, 1}}));
    test->Show();
    host.Sent.clear();
    // Exit hides the window and sends nothing.
    test->bnExit->Click();
    EXPECT_FALSE(test->Visible());
    EXPECT_TRUE(host.Sent.empty());
}

}  // namespace
