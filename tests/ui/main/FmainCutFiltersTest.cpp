// The cut filters of the main window through the loaded window: the frequency sliders, the slope
// lists, the low-cut bypass buttons and the handles dragged on the curve views reach the unit,
// the model, the displays and the curves.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <string>

#include "MainEqFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lscales.h"
#include "widgets/MyPEQGain.h"

namespace {

class FmainCutFilters : public MainEqFixture {
  protected:
    // A user's click on a bitmap button; a toggle flips first.
    void ClickButton(const std::string& name) {
        auto* b = C<TRzBmpButton>(name);
        if (b->GroupIndex() != 0) b->SetDown(b->AllowAllUp() ? !b->Down() : true);
        b->Click();
    }
    // A low cut set up through its own controls: not bypassed, slope item, frequency step.
    void SetLowCut(const std::string& sfx, int item, int step) {
        if (C<TRzBmpButton>("rzbLowCutBypass" + sfx)->Down()) ClickButton("rzbLowCutBypass" + sfx);
        Choose("rzcLowCutSlop" + sfx, item);
        S("isLowCutFreq" + sfx).SetPosition(step);
        if (HpLpTimerArmed()) FireHpLpTimer();
    }
    Bytes HighPass(int ch, int step, int slope) {
        return Frame(CM_MCS_HIGH_PASS(A(), ch, step, slope));
    }
};

// Each low cut's slider: the display and the unit at once, the curve at the timer.
TEST_F(FmainCutFilters, LowCutSlidersSendAtOnceAndDrawAtTheTimer) {
    struct Case {
        int tag;
        int position;
        int stored;  // the subwoofer's slider ends at step 140
        const char* text;
    };
    const Case cases[] = {
        {0, 140, 140, " 500.0Hz"},
        {1, 170, 170, "1.00KHz"},
        {2, 118, 118, " 300.8Hz"},
        {5, 200, 140, " 500.0Hz"},
    };
    for (const Case& c : cases) {
        const std::string sfx = TfmMain::ChannelSuffix(c.tag);
        SetLowCut(sfx, 2, 60);  // BW -12, slope index 3
        Quiet();
        S("isLowCutFreq" + sfx).SetPosition(c.position);
        ASSERT_EQ(link_.frames.size(), 1u) << sfx;
        EXPECT_EQ(link_.frames[0], HighPass(c.tag, c.stored, 3)) << sfx;
        EXPECT_FALSE(link_.forced[0]);
        const BandRecord r = main_->UnitControl->GetHighPass(c.tag);
        EXPECT_EQ(r, (BandRecord{0, static_cast<uint16_t>(c.stored), 0, 3})) << sfx;
        EXPECT_EQ(S("isLowCutFreq" + sfx).Position(), c.stored);
        EXPECT_EQ(Shown("cvdLowCutFreq" + sfx), c.text) << sfx;
        const double hz = FreqStepToValue(c.stored);
        EXPECT_GT(SectionAt(c.tag, kSectionLowCut, hz), -0.5) << "drawn before the timer";
        FireHpLpTimer();
        // Butterworth: -3 dB at the corner, 12 dB per octave below it.
        EXPECT_NEAR(SectionAt(c.tag, kSectionLowCut, hz), -3.0, 0.3) << sfx;
        EXPECT_NEAR(SectionAt(c.tag, kSectionLowCut, hz / 4), -24.0, 1.0) << sfx;
        // (The subwoofer's own high cut takes its total far below the view there.)
        if (c.tag == 5) continue;
        auto* view = C<LMyFFTDraw>("fftDraw" + sfx);
        EXPECT_TRUE(CurveDrawnAt(view, c.tag, hz)) << sfx;
        EXPECT_TRUE(CurveDrawnAt(view, c.tag, hz / 2)) << sfx;
    }
}

TEST_F(FmainCutFilters, ASliderRunThroughFiftyPositionsSendsTheLastValueLast) {
    SetLowCut("InB", 0, 60);
    Quiet();
    const TTrack freq = S("isLowCutFreqInB");
    for (int i = 1; i <= 50; ++i) {
        freq.SetPosition(60 + 3 * i);
        if (i % 7 == 0) FireHpLpTimer();
    }
    if (HpLpTimerArmed()) FireHpLpTimer();
    ASSERT_FALSE(link_.frames.empty());
    EXPECT_LE(link_.frames.size(), 50u);
    EXPECT_EQ(link_.frames.back(), HighPass(1, 210, 1));
    EXPECT_EQ(Shown("cvdLowCutFreqInB"), "2.52KHz");
    EXPECT_NEAR(SectionAt(1, kSectionLowCut, FreqStepToValue(210)), -3.0, 0.3);
}

// Each slope of the list: its index sent and its cascade drawn at once.
TEST_F(FmainCutFilters, SlopeChoicesSendTheirIndexAndDrawAtOnce) {
    struct Case {
        int item;
        int slope;
        double atCorner;       // dB of the filter at its frequency
        double octaveBelow;    // dB one octave below
        int secondOrderParts;  // sections of the cascade that are second order
    };
    const Case cases[] = {
        {0, 1, -3.0, -7.0, 0},    // BW -6
        {2, 3, -3.0, -12.3, 1},   // BW -12
        {5, 6, -3.0, -18.1, 1},   // BW -18: one first-order and one second-order part
        {7, 8, -3.0, -24.1, 2},   // BW -24
        {4, 5, -6.0, -14.0, 0},   // LK -12: two first-order parts
        {9, 10, -6.0, -24.6, 2},  // LK -24: two second-order parts
    };
    SetLowCut("InC", 0, 140);
    const double hz = FreqStepToValue(140);
    for (const Case& c : cases) {
        Quiet();
        Choose("rzcLowCutSlopInC", c.item);
        ASSERT_EQ(link_.frames.size(), 1u) << c.item;
        EXPECT_EQ(link_.frames[0], HighPass(2, 140, c.slope)) << c.item;
        EXPECT_EQ(main_->UnitControl->GetHighPass(2).Type, c.slope);
        EXPECT_FALSE(HpLpTimerArmed());
        EXPECT_NEAR(SectionAt(2, kSectionLowCut, hz), c.atCorner, 0.3) << c.item;
        EXPECT_NEAR(SectionAt(2, kSectionLowCut, hz / 2), c.octaveBelow, 1.5) << c.item;
        if (c.slope == 1) continue;  // a single section, no cascade
        int secondOrder = 0;
        for (int s = 35; s <= 39; ++s) {
            const int type = main_->Plots[2]->Section(s)->Type();
            secondOrder += type == kSectionCascadeHighPass2 || type == kSectionCascadeHighPass2G;
        }
        EXPECT_EQ(secondOrder, c.secondOrderParts) << c.item;
        EXPECT_TRUE(main_->Plots[2]->Section(39)->IsFlat()) << c.item;
        EXPECT_TRUE(CurveDrawnAt(C<LMyFFTDraw>("fftDrawInC"), 2, hz)) << c.item;
    }
}

TEST_F(FmainCutFilters, BypassSendsSlopeZeroForcedAndReleasingRestoresTheSlope) {
    SetLowCut("InA", 4, 120);  // LK -12
    const double hz = FreqStepToValue(120);
    Quiet();
    ClickButton("rzbLowCutBypassInA");
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], HighPass(0, 120, 0));
    EXPECT_TRUE(link_.forced[0]);
    EXPECT_NEAR(SectionAt(0, kSectionLowCut, hz / 4), 0.0, 1e-9);
    // While bypassed another slope still sends no filter.
    Choose("rzcLowCutSlopInA", 5);
    EXPECT_EQ(link_.frames.back(), HighPass(0, 120, 0));
    EXPECT_FALSE(link_.forced.back());
    ClickButton("rzbLowCutBypassInA");
    EXPECT_EQ(link_.frames.back(), HighPass(0, 120, 6));
    EXPECT_TRUE(link_.forced.back());
    EXPECT_EQ(main_->UnitControl->GetHighPass(0), (BandRecord{0, 120, 0, 6}));
    EXPECT_NEAR(SectionAt(0, kSectionLowCut, hz), -3.0, 0.3);
}

TEST_F(FmainCutFilters, TheSubwooferHighCut) {
    Quiet();
    Choose("rzcHighCutSlopOut3", 2);  // BW -12
    S("isHighCutFreqOut3").SetPosition(100);
    S("isHighCutFreqOut3").SetPosition(300);  // stops at 500 Hz
    ASSERT_EQ(link_.frames.size(), 3u);
    const BandRecord r = main_->UnitControl->GetLowPass(5);
    EXPECT_EQ(link_.frames[1], Frame(CM_MCS_LOW_PASS(A(), 5, 100, 3)));
    EXPECT_EQ(link_.frames[2], Frame(CM_MCS_LOW_PASS(A(), 5, 140, 3)));
    EXPECT_EQ(r, (BandRecord{0, 140, 0, 3}));
    EXPECT_EQ(Shown("cvdHighCutFreqOut3"), " 500.0Hz");
    FireHpLpTimer();
    EXPECT_NEAR(SectionAt(5, kSectionHighCut, 500.0), -3.0, 0.3);
    EXPECT_NEAR(SectionAt(5, kSectionHighCut, 2000.0), -24.0, 1.0);
    EXPECT_TRUE(CurveDrawnAt(C<LMyFFTDraw>("fftDrawOut3"), 5, 1000.0));
}

TEST_F(FmainCutFilters, TheWheelNeverChangesASlope) {
    for (const char* list : {"rzcLowCutSlopInA", "rzcLowCutSlopOut3", "rzcHighCutSlopOut3"}) {
        const int item = C<TComboBox>(list)->ItemIndex();
        Quiet();
        EXPECT_TRUE(C(list)->InputMouseWheel(TShiftState{}, -120, TPoint{})) << list;
        EXPECT_EQ(C<TComboBox>(list)->ItemIndex(), item) << list;
        EXPECT_TRUE(link_.frames.empty()) << list;
    }
}

TEST_F(FmainCutFilters, NothingIsSentWhileARefreshFillsTheSliders) {
    const BandRecord before = main_->UnitControl->GetHighPass(0);
    const std::string shown = Shown("cvdLowCutFreqInA");
    Quiet();
    {
        LSuppressSend quiet(main_->SendSuppression);
        S("isLowCutFreqInA").SetPosition(before.Freq == 200 ? 201 : 200);
        S("isHighCutFreqOut3").SetPosition(77);
    }
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_EQ(main_->UnitControl->GetHighPass(0), before);
    EXPECT_EQ(Shown("cvdLowCutFreqInA"), shown);
    EXPECT_FALSE(HpLpTimerArmed());
}

// ---- the handles ----

class FmainCutHandles : public FmainCutFilters {
  protected:
    void Press(LMyFFTDraw* v, TPoint p) {
        main_->fftDrawInAMouseDown(v, mbLeft, TShiftState{}, p.x, p.y);
    }
    void Move(LMyFFTDraw* v, TPoint p) { main_->fftDrawInAMouseMove(v, TShiftState{}, p.x, p.y); }
    void Release(LMyFFTDraw* v) { main_->fftDrawInAMouseUp(v, mbLeft, TShiftState{}, 0, 0); }
};

TEST_F(FmainCutHandles, DraggingTheHpfHandleMovesTheLowCut) {
    SetLowCut("InA", 2, 110);  // BW -12 at about 250 Hz
    auto* view = C<LMyFFTDraw>("fftDrawInA");
    auto* table = C<TMyPEQGain>("peqPeqInA");
    C<TRzBmpButton>("rzbEq4InA")->SetDown(true);
    main_->rzbEq1InAClick(C("rzbEq4InA"));
    ASSERT_EQ(table->GetNowIndex(), 3);
    const TColor idle = C<TCurvyEdit>("cvdLowCutFreqInA")->Font()->Color();
    Press(view, ViewPoint(view, FreqStepToValue(110), 0.0));
    ASSERT_EQ(main_->PickedBand, kSectionLowCut);
    Quiet();
    // 50 positions towards 1 kHz, wandering up and down: the level does not matter to a handle.
    for (int i = 1; i <= 50; ++i) {
        const double hz = FreqStepToValue(110) * std::pow(1000.0 / FreqStepToValue(110), i / 50.0);
        Move(view, ViewPoint(view, hz, (i % 5) - 2.0));
        if (i % 10 == 0) FireHpLpTimer();
        if (i == 25) {
            EXPECT_EQ(C<TCurvyEdit>("cvdLowCutFreqInA")->Font()->Color(), TColor(0x8000));
        }
    }
    ASSERT_FALSE(link_.frames.empty());
    EXPECT_LE(link_.frames.size(), 50u);
    const int step = FreqToStep(1000.0);
    EXPECT_EQ(link_.frames.back(), HighPass(0, step, 3));
    for (const Bytes& f : link_.frames) EXPECT_EQ(f[5], HighPass(0, 0, 0)[5]) << "only low cuts";
    EXPECT_EQ(main_->UnitControl->GetHighPass(0),
              (BandRecord{0, static_cast<uint16_t>(step), 0, 3}));
    EXPECT_EQ(S("isLowCutFreqInA").Position(), step);
    EXPECT_EQ(Shown("cvdLowCutFreqInA"), "1.00KHz");
    // The selected band keeps its row and button but loses the highlight.
    EXPECT_EQ(table->GetNowIndex(), 3);
    EXPECT_NE(table->FreqEdit(3)->Font()->Color(), TMyPEQTable::kCurrentRowColor);
    EXPECT_TRUE(C<TRzBmpButton>("rzbEq4InA")->Down());
    Release(view);
    EXPECT_EQ(main_->PickedBand, -1);
    EXPECT_EQ(C<TCurvyEdit>("cvdLowCutFreqInA")->Font()->Color(), idle);
    EXPECT_NEAR(SectionAt(0, kSectionLowCut, 1000.0), -3.0, 0.3);
    // The handle sits at the frequency of the slider's step, within a pixel of 1000 Hz.
    EXPECT_NEAR(view->GetBlockPos(kSectionLowCut).x, view->ScreenX(PlotGridPosition(1000.0)), 1.0);
    EXPECT_TRUE(CurveDrawnAt(view, 0, 500.0));
    Shot("rzgFftInA", "eq_hpf_drag.png");
    Shot("rzgParamInA", "eq_hpf_drag_param.png");
}

TEST_F(FmainCutHandles, SubwooferHandlesStopAt500Hz) {
    auto* view = C<LMyFFTDraw>("fftDrawOut3");
    SetLowCut("Out3", 0, 60);
    Choose("rzcHighCutSlopOut3", 0);
    S("isHighCutFreqOut3").SetPosition(100);
    FireHpLpTimer();
    struct Case {
        int step;
        int pick;
        const char* slider;
    };
    for (const Case& c : {Case{60, kSectionLowCut, "isLowCutFreqOut3"},
                          Case{100, kSectionHighCut, "isHighCutFreqOut3"}}) {
        Press(view, ViewPoint(view, FreqStepToValue(c.step), 0.0));
        ASSERT_EQ(main_->PickedBand, c.pick);
        Move(view, ViewPoint(view, c.step == 60 ? 5000.0 : 6000.0, 0.0));
        Release(view);
        EXPECT_EQ(S(c.slider).Position(), 140) << c.slider;
    }
    EXPECT_EQ(main_->UnitControl->GetHighPass(5).Freq, 140);
    EXPECT_EQ(main_->UnitControl->GetLowPass(5).Freq, 140);
    EXPECT_EQ(Shown("cvdLowCutFreqOut3"), " 500.0Hz");
    Shot("rzgFftOut3", "eq_sub_handles.png");
    Shot("rzgParamOut3", "eq_sub_param.png");
}

// A band lying on a cut handle does not hide it: the handle is the one picked.
TEST_F(FmainCutHandles, AHandleWinsOverABandOnIt) {
    SetLowCut("InB", 2, 140);
    auto* table = C<TMyPEQGain>("peqPeqInB");
    table->SetNowIndex(0);
    table->SetFreqValue(0, 500.0);
    table->SetGainValue(0, 0.0);
    auto* view = C<LMyFFTDraw>("fftDrawInB");
    main_->CalcPeqCurve(view);
    Press(view, ViewPoint(view, 500.0, 0.0));
    EXPECT_EQ(main_->PickedBand, kSectionLowCut);
    Release(view);
    // The music page's view has no high cut: a press where its handle would be picks nothing.
    auto* music = C<LMyFFTDraw>("fftDrawInC");
    Press(music, {music->Page(LMyFFTDraw::kPagePlot).Destination().Left +
                      music->GetBlockPos(kSectionHighCut).x,
                  ViewPoint(music, 1000, 0).y});
    EXPECT_NE(main_->PickedBand, kSectionHighCut);
    Release(music);
}

}  // namespace

namespace {

// A press and a drag through the toolkit's own mouse events on the page's group box, as a
// user's would arrive, reach the view's handlers.
TEST_F(FmainCutHandles, AToolkitDragOnTheViewMovesTheHandle) {
    auto* view = C<LMyFFTDraw>("fftDrawOut3");
    main_->ShowPage(5);
    QWidget* box = TestWidget(C("rzgFftOut3"));
    box->window()->show();
    QApplication::processEvents();
    const BandRecord lp = main_->UnitControl->GetLowPass(5);
    const TPoint at = ViewPoint(view, FreqStepToValue(lp.Freq), 0.0);
    const QPoint p(view->Left() + at.x, view->Top() + at.y);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(main_->PickedBand, kSectionHighCut);
    QTest::mouseMove(box, p + QPoint(40, 0));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, p + QPoint(40, 0));
    EXPECT_EQ(main_->PickedBand, -1);
    EXPECT_GT(main_->UnitControl->GetLowPass(5).Freq, lp.Freq);
}

}  // namespace
