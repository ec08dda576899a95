// The buttons above the curve views through the loaded main window: EQ bypass, show all, EQ
// reset with its window, and the main panel's microphone EQ bypass.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainEqFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Ldefine.h"
#include "link/Lscales.h"
#include "ui/dialogs/Fpeqrst.h"
#include "widgets/MyPEQGain.h"

namespace {

class FmainEqButtons : public MainEqFixture {
  protected:
    void SetUp() override {
        MainEqFixture::SetUp();
        reset_ = std::make_unique<TfmPeqRst>(nullptr);
        fmPeqRst = reset_.get();
    }
    void TearDown() override {
        fmPeqRst = nullptr;
        reset_.reset();
        MainEqFixture::TearDown();
    }
    // The reset window, answered with its OK or Cancel button as soon as it is shown.
    void AnswerReset(bool ok) {
        main_->ShowModalForm = [this, ok](TForm* form) {
            ++shown_;
            ASSERT_EQ(form, reset_.get());
            (ok ? reset_->btnOK : reset_->btnCancel)->Click();
        };
    }
    std::unique_ptr<TfmPeqRst> reset_;
    int shown_ = 0;
};

TEST_F(FmainEqButtons, EqBypassShowsAndSendsAndSecondPressUndoes) {
    for (int tag : {0, 2, 5, 6}) {
        const std::string sfx = TfmMain::ChannelSuffix(tag);
        auto* view = C<LMyFFTDraw>("fftDraw" + sfx);
        view->UpdateCurvePage();
        const auto before = PlotPixels(view);
        const double total = TotalAt(tag, 1000.0);
        Quiet();
        Push("vrbEqBypass" + sfx);
        ASSERT_EQ(link_.frames.size(), 1u) << sfx;
        EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdEqBypass, tag, 1))) << sfx;
        EXPECT_FALSE(link_.forced[0]);
        EXPECT_EQ((main_->UnitControl->GetEqBypass() >> tag) & 1, 1) << sfx;
        // "BYPASS" in big letters across the middle of the view; the curve stays.
        EXPECT_GT(Differing(before, PlotPixels(view)), 500) << sfx;
        EXPECT_EQ(TotalAt(tag, 1000.0), total);
        if (tag == 5) Shot("rzgFftOut3", "eq_bypass.png");
        Push("vrbEqBypass" + sfx);
        ASSERT_EQ(link_.frames.size(), 2u) << sfx;
        EXPECT_EQ(link_.frames[1], Frame(CM_MCS_CMD(A(), kCmdEqBypass, tag, 0))) << sfx;
        EXPECT_EQ(main_->UnitControl->GetEqBypass(), 0);
        EXPECT_EQ(Differing(before, PlotPixels(view)), 0) << sfx;
    }
}

TEST_F(FmainEqButtons, MicEqBypassSendsOnlyAChange) {
    Toggle("vrbMicEqBypass");
    Toggle("vrbMicEqBypass");
    ASSERT_EQ(link_.frames.size(), 2u);
    EXPECT_EQ(link_.frames[0], Frame(CM_MCS_CMD(A(), kCmdMicEqBypass, 1)));
    EXPECT_EQ(link_.frames[1], Frame(CM_MCS_CMD(A(), kCmdMicEqBypass, 0)));
    EXPECT_EQ(main_->UnitControl->GetMicEqBypass(), 0);
    // A press that finds the model as the button shows it sends nothing.
    Push("vrbMicEqBypass");
    EXPECT_EQ(link_.frames.size(), 2u);
}

TEST_F(FmainEqButtons, ShowAllCaptionsTheOtherMarkers) {
    auto* view = C<LMyFFTDraw>("fftDrawInC");
    auto* table = C<TMyPEQGain>("peqPeqInC");
    main_->rzbEq1InAClick(C("rzbEq3InC"));
    table->SetFreqValue(2, 2000.0);
    table->SetGainValue(2, 6.0);
    main_->rzbEq1InAClick(C("rzbEq1InC"));
    const auto before = PlotPixels(view);
    Quiet();
    Toggle("vrbEqShowAllInC");
    EXPECT_GT(Differing(before, PlotPixels(view)), 50);
    Shot("rzgFftInC", "eq_show_all.png");
    Toggle("vrbEqShowAllInC");
    EXPECT_EQ(Differing(before, PlotPixels(view)), 0);
    EXPECT_TRUE(link_.frames.empty());
}

TEST_F(FmainEqButtons, ShowAllOnTheReverbEqBringsItForward) {
    ASSERT_TRUE(C<TRzBmpButton>("rzbEqSelEcho")->Down());
    Toggle("vrbEqShowAllOut6");
    EXPECT_TRUE(C<TRzBmpButton>("rzbEqSelRvb")->Down());
    EXPECT_FALSE(C<TRzBmpButton>("rzbEqSelEcho")->Down());
}

// Every band back to its default, sent last band first, band 1 selected, the curve redrawn.
TEST_F(FmainEqButtons, ResetSendsEveryDefaultBandLastFirst) {
    const int tag = 2, count = PeqBandCount[tag];
    auto* table = C<TMyPEQGain>("peqPeqInC");
    for (int b : {0, 4, 9}) {
        main_->rzbEq1InAClick(C("rzbEq" + std::to_string(b + 1) + "InC"));
        table->SetGainValue(b, 7.5);
        table->SetBypassValue(b, b == 4);
    }
    AnswerReset(true);
    Quiet();
    Push("vrbEqResetInC");
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(reset_->Channel, tag);
    // The forced frames carry every band in order from the last.
    std::vector<Bytes> forced;
    for (size_t i = 0; i < link_.frames.size(); ++i)
        if (link_.forced[i]) forced.push_back(link_.frames[i]);
    ASSERT_EQ(forced.size(), static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        const BandRecord d = main_->UnitControl->GetDefaultPeqBand(tag, b);
        EXPECT_EQ(forced[count - 1 - b],
                  Frame(CM_MCS_PEQ(A(), tag, b, d.Gain, d.Freq, d.Q, d.Type)))
            << b;
        EXPECT_EQ(main_->UnitControl->GetPeqBand(tag, b), d) << b;
        EXPECT_EQ(main_->UnitControl->GetPeqBypass(tag, b), 0) << b;
        EXPECT_NEAR(table->GetGainValue(b), StepToGain(d.Gain), 1e-9) << b;
        EXPECT_FALSE(table->GetBypassValue(b)) << b;
        EXPECT_NEAR(main_->Plots[tag]->Section(b)->Gain(), StepToGain(d.Gain), 1e-9) << b;
    }
    // The last frame is band 1's, the first band 10's.
    const BandRecord first = main_->UnitControl->GetDefaultPeqBand(tag, 0);
    EXPECT_EQ(link_.frames.back(),
              Frame(CM_MCS_PEQ(A(), tag, 0, first.Gain, first.Freq, first.Q, first.Type)));
    EXPECT_EQ(table->GetNowIndex(), 0);
    EXPECT_TRUE(C<TRzBmpButton>("rzbEq1InC")->Down());
    EXPECT_EQ(Shown("cvdEqGainInC"), FormatGainText(first.Gain));
    EXPECT_EQ(Shown("cvdEqFreqInC"), FormatFreqText(FreqStepToValue(first.Freq)));
    // The total is the defaults' again: no trace of the +7.5 dB bands.
    const double hz = table->GetFreqValue(9);
    double sum = 0;
    for (int s = 0; s < kSectionTotal; ++s) sum += SectionAt(tag, s, hz);
    EXPECT_NEAR(TotalAt(tag, hz), sum, 1e-6);
    EXPECT_LT(TotalAt(tag, hz) - SectionAt(tag, kSectionLowCut, hz), 7.0);
    EXPECT_TRUE(CurveDrawnAt(C<LMyFFTDraw>("fftDrawInC"), tag, hz * 1.4));  // beside the marker
}

TEST_F(FmainEqButtons, CancellingTheResetChangesNothing) {
    auto* table = C<TMyPEQGain>("peqPeqOut2");
    main_->rzbEq1InAClick(C("rzbEq2Out2"));
    table->SetGainValue(1, -4.0);
    const BandRecord edited = main_->UnitControl->GetPeqBand(4, 1);
    AnswerReset(false);
    Quiet();
    Push("vrbEqResetOut2");
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_EQ(main_->UnitControl->GetPeqBand(4, 1), edited);
    EXPECT_NEAR(table->GetGainValue(1), -4.0, 1e-9);
}

// The reverb EQ's reset first brings the reverb EQ forward, then asks for channel 8.
TEST_F(FmainEqButtons, ResetOnTheReverbEqSelectsItFirst) {
    ASSERT_TRUE(C<TRzBmpButton>("rzbEqSelEcho")->Down());
    AnswerReset(false);
    Push("vrbEqResetOut6");
    EXPECT_TRUE(C<TRzBmpButton>("rzbEqSelRvb")->Down());
    EXPECT_EQ(reset_->Channel, 8);
    EXPECT_EQ(shown_, 1);
}

}  // namespace
