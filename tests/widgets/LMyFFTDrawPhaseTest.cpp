// The phase curve view: its two extra properties, its labels and its caption layouts.

#include <gtest/gtest.h>

#include "CurveViewFixture.h"
#include "widgets/LMyFFTDrawPhase.h"

namespace {

// The base fixture's view is a phase view, set up as the main window sets up its views.
class PhaseView : public CurveViewTestBase<LMyFFTDrawPhase> {};

TEST(PhaseViewProperties, StartAsADecibelView) {
    // Built without a form, before any setter runs: scale 1 and unit dB, labelled like the decibel
    // view.
    LMyFFTDrawPhase v;
    EXPECT_EQ(v.YLabelScale(), 1.0);
    EXPECT_EQ(v.YLabel(), "dB");
    EXPECT_EQ(v.YLinearLabel(18, true), "+18dB");
    // The class info has both new properties and the inherited FFTNuimber, so descriptions can set
    // all three.
    const TClassInfo& info = LMyFFTDrawPhase::StaticClassInfo();
    ASSERT_NE(info.Find("YLabelScale"), nullptr);
    ASSERT_NE(info.Find("YLabel"), nullptr);
    ASSERT_NE(info.Find("FFTNuimber"), nullptr);
    EXPECT_TRUE(info.InheritsFrom(LMyFFTDraw::StaticClassInfo()));
}

TEST_F(PhaseView, LabelsAreScaledAndTakeTheUnit) {
    view->SetYLabelScale(10);
    view->SetYLabel("deg");
    // 18 times 10 gives 180, with the plus sign and the unit added.
    EXPECT_EQ(view->YLinearLabel(18, true), "+180deg");
    EXPECT_EQ(view->YLinearLabel(0, false), "0deg");
    EXPECT_EQ(view->YLinearLabel(-18, false), "-180deg");
    // The "+" follows the unscaled value.
    view->SetYLabelScale(-1);
    EXPECT_EQ(view->YLinearLabel(6, true), "+-6deg");
    view->SetYLabelScale(2);
    EXPECT_EQ(view->YLogLabel(1), "100deg");
}

TEST_F(PhaseView, CopyingTakesTheExtraProperties) {
    view->SetYLabelScale(4);
    view->SetYLabel("rad");
    LMyFFTDrawPhase other(form.get());
    // Copying plot properties from a phase view carries its scale and unit as well as the base
    // properties.
    other.AssignPlotProperties(*view);
    EXPECT_EQ(other.YLabelScale(), 4);
    EXPECT_EQ(other.YLabel(), "rad");
}

TEST_F(PhaseView, EveryCaptionTakesTheSelectedBandsLayout) {
    view->DrawParam(kSelectedLowCut, -3, 2000, 60, 0.7, clYellow);
    // After a selected low cut is drawn, kinds 0, 1, 2 and 5 each give a single line.
    for (int kind : {0, 1, 2, 5})
        EXPECT_EQ(view->CaptionLines(kind, -3, 60, 0.7, false).size(), 1u) << kind;
    view->DrawParam(kSelectedHighCut, -3, 2000, 60, 0.7, clYellow);
    auto lines = view->CaptionLines(0, -3, 60, 0.7, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Q:0.70");
    EXPECT_EQ(lines[0].dy, -69);
    view->DrawParam(1, 3, 2000, 60, 0.7, clYellow);
    EXPECT_EQ(view->CaptionLines(5, 3, 60, 0.7, true).size(), 3u);
    EXPECT_EQ(view->CaptionLines(5, 3, 60, 0.7, true)[2].dy, 46);
}

TEST_F(PhaseView, PaintsLikeTheDecibelView) {
    plot->Section(0)->SetParameter(6, 1000, 1.41, kSectionPeak);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    bool found = false;
    // The pixel one row above and below are accepted too, so rounding of the drawn line does not
    // fail the check.
    for (int dy = -1; dy <= 1; ++dy) found |= ScreenAt(X(1000), Y(6) + dy) == 0xF0CAA6;
    EXPECT_TRUE(found);
}

}  // namespace
