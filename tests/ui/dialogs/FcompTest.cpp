// The compressor dialog through its own controls: the transfer curve its threshold and ratio
// sliders draw (points and pixels), the readouts, what reaches the main window, the texts it
// shows, and a picture of it for a person to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DialogsFixture.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fcomp.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Reads a plot channel's points in index order into (x, y) pairs, so a whole curve can be compared
// in one call. An empty channel gives an empty list.
Points PointsOf(TiXYPlotChannel* c) {
    Points out;
    for (int i = 0; i < c->Count(); ++i) out.push_back({c->GetX(i), c->GetY(i)});
    return out;
}

// The sizes are asserted first, which ends this helper before the loop could index past the
// shorter list. Each coordinate is then compared within 1e-4, so a computed value such as 20/3
// matches its written decimal. `what` labels every failure with the case it came from.
void ExpectPoints(const Points& got, const Points& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-4) << what << " point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-4) << what << " point " << i;
    }
}

// Records each compressor parameter the dialog passes to the main window as "comp output field
// value". The test below shows fields 0 to 3 are threshold, attack, release and ratio, each sent
// as the raw slider position: a threshold of -10 on output 5 becomes "comp 5 0 -10".
class TCompHost : public TRecordingHost {
  public:
    void SetCompParam(int output, int field, int value) override {
        Calls.push_back("comp " + std::to_string(output) + " " + std::to_string(field) + " " +
                        std::to_string(value));
    }
};

class Fcomp : public ::testing::Test {
  protected:
    // The host is installed when the fixture is built, before SetUp creates the dialog. It is
    // removed again when the fixture is destroyed.
    Fcomp() { SetDialogHost(&host); }
    ~Fcomp() override { SetDialogHost(nullptr); }
    TfmComp& Dialog() { return *comp; }
    TiXYPlot& Plot() { return *comp->ipComp; }
    // The dialog as the program creates it: described, then its creation handler.
    void SetUp() override {
        // Runs the dialog's creation handler. The asserts stop the test early if the plot, the
        // threshold slider or the LED was not created, since later code dereferences all three.
        comp->DoCreate();
        ASSERT_NE(comp->ipComp, nullptr);
        ASSERT_NE(comp->isThreshold, nullptr);
        ASSERT_NE(comp->ilrCompLed, nullptr);
    }
    TCompHost host;
    // Members initialise in declaration order, so host already exists when the dialog window is
    // constructed.
    TWindow<TfmComp> comp{fmComp};
};

TEST_F(Fcomp, CreationSeedsTheCurve) {
    // Channel 0 runs from the top of the range (x = 20) through the knee to the bottom (x = -40).
    // At creation all three points lie on the unity line. Channel 1 holds the single knee marker.
    ExpectPoints(PointsOf(Plot().GetChannel(0)), {{20, 20}, {-10, -10}, {-40, -40}}, "curve");
    ExpectPoints(PointsOf(Plot().GetChannel(1)), {{19.8, 20.4}}, "knee");
    // Out1 until an output's button opens the dialog.
    EXPECT_EQ(Dialog().GetChannel(), 3);
}

// Both axes start at -40 with a span of 60, so they cover -40 to 20, the same range as the curve's
// end points.
TEST_F(Fcomp, ThePlotIsSetUpByItsDescription) {
    TiXYPlot& p = Plot();
    for (TiPlotAxis* a : {p.GetXAxis(0), p.GetYAxis(0)}) {
        EXPECT_EQ(a->Min(), -40);
        EXPECT_EQ(a->Span(), 60);
        EXPECT_FALSE(a->TrackingEnabled());
    }
    ASSERT_EQ(p.ChannelCount(), 2);
    TiXYPlotChannel* curve = p.GetChannel(0);
    EXPECT_EQ(curve->Color(), clWhite);
    EXPECT_EQ(curve->TraceLineWidth(), 2);
    TiXYPlotChannel* knee = p.GetChannel(1);
    EXPECT_EQ(knee->Color(), 8421631);
    EXPECT_EQ(knee->TraceLineStyle(), iplsDot);
    EXPECT_EQ(knee->TraceLineWidth(), 5);
    EXPECT_TRUE(knee->MarkersVisible());
    EXPECT_EQ(knee->MarkersSize(), 5);
    EXPECT_EQ(knee->MarkersPenWidth(), 3);
    EXPECT_FALSE(p.TitleVisible());
    EXPECT_FALSE(p.UserCanEditObjects());
    EXPECT_EQ(p.ToolBarCount(), 1);
    EXPECT_FALSE(p.GetToolBar(0)->Visible());
    EXPECT_FALSE(p.GetLegend(0)->Visible());
    EXPECT_FALSE(p.GetDataCursor(0)->Visible());
}

// Slider positions are half-dB steps, so position -20 puts the knee at -10. The top point is knee
// + (20 - knee) / ratio. Case 0/7: knee 0, ratio 1:3, top y = 20/3. Case -20/14: ratio 1:20, top y
// = -10 + 30/20 = -8.5. Ratio position 0 (1:1) keeps the unity line. The knee marker sits at the
// knee plus (0.2, -0.4).
TEST_F(Fcomp, SlidersDrawTheTransferCurve) {
    struct Case {
        int Threshold, Ratio;
        Points Curve, Knee;
    };
    const Case kCases[] = {
        {0, 7, {{20, 20.0 / 3}, {0, 0}, {-40, -40}}, {{0.2, -0.4}}},
        {-80, 7, {{20, -20}, {-40, -40}, {-40, -40}}, {{-39.8, -40.4}}},
        {40, 3, {{20, 20}, {20, 20}, {-40, -40}}, {{20.2, 19.6}}},
        {-20, 0, {{20, 20}, {-10, -10}, {-40, -40}}, {{-9.8, -10.4}}},
        {-20, 14, {{20, -8.5}, {-10, -10}, {-40, -40}}, {{-9.8, -10.4}}},
        // The last ratio limits: flat above the knee.
        {-20, 15, {{20, -10}, {-10, -10}, {-40, -40}}, {{-9.8, -10.4}}},
    };
    for (const Case& c : kCases) {
        Dialog().isRatio->SetPosition(c.Ratio);
        Dialog().isThreshold->SetPosition(c.Threshold);
        // The failure label is "threshold/ratio", for example "-20/15".
        const std::string what = std::to_string(c.Threshold) + "/" + std::to_string(c.Ratio);
        ExpectPoints(PointsOf(Plot().GetChannel(0)), c.Curve, what);
        ExpectPoints(PointsOf(Plot().GetChannel(1)), c.Knee, what);
    }
}

// Member pointers let one table cover all four slider and readout pairs. Threshold shows
// position/2 in dB with a sign and one decimal: -7 gives "  -3.5dB". Attack and release show
// position + 1 in ms, padded to three digits: 8 gives "  9ms". Ratio positions map to a table that
// ends in "Limit" at 15.
TEST_F(Fcomp, ReadoutsFollowTheSliders) {
    struct Case {
        TAdvTrackBar* TfmComp::*Slider;
        TCurvyEdit* TfmComp::*Readout;
        int Position;
        const char* Text;
    };
    const Case kCases[] = {
        {&TfmComp::isThreshold, &TfmComp::cvdThreshold, -80, " -40.0dB"},
        {&TfmComp::isThreshold, &TfmComp::cvdThreshold, 0, "  +0.0dB"},
        {&TfmComp::isThreshold, &TfmComp::cvdThreshold, 40, " +20.0dB"},
        {&TfmComp::isThreshold, &TfmComp::cvdThreshold, -7, "  -3.5dB"},
        {&TfmComp::isAttack, &TfmComp::cvdAttack, 0, "  1ms"},
        {&TfmComp::isAttack, &TfmComp::cvdAttack, 199, "200ms"},
        {&TfmComp::isRelease, &TfmComp::cvdRelease, 998, "999ms"},
        {&TfmComp::isRelease, &TfmComp::cvdRelease, 8, "  9ms"},
        {&TfmComp::isRatio, &TfmComp::cvdRatio, 0, "1:1.0"},
        {&TfmComp::isRatio, &TfmComp::cvdRatio, 7, "1:3.0"},
        {&TfmComp::isRatio, &TfmComp::cvdRatio, 14, "1:20.0"},
        {&TfmComp::isRatio, &TfmComp::cvdRatio, 15, "Limit"},
    };
    for (const Case& c : kCases) {
        (Dialog().*c.Slider)->SetPosition(c.Position);
        EXPECT_EQ((Dialog().*c.Readout)->Text(), c.Text) << c.Position;
    }
}

TEST_F(Fcomp, EachSliderGoesToTheMainWindowUnlessLoading) {
    // Output 5 is chosen first, so every send below names it.
    Dialog().SetChannel(5);
    Dialog().isThreshold->SetPosition(-10);
    Dialog().isAttack->SetPosition(20);
    Dialog().isRelease->SetPosition(300);
    Dialog().isRatio->SetPosition(2);
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"comp 5 0 -10", "comp 5 1 20", "comp 5 2 300",
                                                    "comp 5 3 2"}));
    // While loading is non-zero, slider moves send nothing, but the readouts and curve still
    // update. Threshold -30 is -15 dB, and ratio 15 (limit) flattens the curve at that knee.
    host.Calls.clear();
    Dialog().SetLoading(1);
    Dialog().isThreshold->SetPosition(-30);
    Dialog().isRatio->SetPosition(15);
    Dialog().isAttack->SetPosition(1);
    EXPECT_TRUE(host.Calls.empty());
    // Readouts and curve still follow.
    EXPECT_EQ(Dialog().cvdThreshold->Text(), " -15.0dB");
    ExpectPoints(PointsOf(Plot().GetChannel(0)), {{20, -15}, {-15, -15}, {-40, -40}}, "loading");
}

TEST_F(Fcomp, FillingShowsAnOutputWithoutSending) {
    // Values equal to the sliders' own still redraw the curve the output's values call for.
    Dialog().Fill(CompParams{7, 49, 499, 120});
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_EQ(Dialog().isThreshold->Position(), 40);
    EXPECT_EQ(Dialog().cvdAttack->Text(), " 50ms");
    EXPECT_EQ(Dialog().cvdRatio->Text(), "1:3.0");
    ExpectPoints(PointsOf(Plot().GetChannel(0)), {{20, 20}, {20, 20}, {-40, -40}}, "fill");
    // Ratio 15 is the limit and threshold 60 puts the slider at -20, so the curve is flat at -10
    // above a knee at -10. Release 998 reads "999ms".
    Dialog().Fill(CompParams{15, 0, 998, 60});
    EXPECT_EQ(Dialog().isThreshold->Position(), -20);
    EXPECT_EQ(Dialog().cvdRelease->Text(), "999ms");
    ExpectPoints(PointsOf(Plot().GetChannel(0)), {{20, -10}, {-10, -10}, {-40, -40}}, "limit");
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(Fcomp, ShowTakesTheLanguageTexts) {
    Dialog().Show();
    EXPECT_EQ(Dialog().Caption(), host.GetLanguageText("SID_COMP_TITLE"));
    // Pins the English text the host returns for the title key, on top of the key lookup above.
    EXPECT_EQ(Dialog().Caption(), "Compressor Setup");
    for (auto [name, key] : {std::pair{"lbThreshold", "SID_COMP_THRESHOLD"},
                             {"lbAttack", "SID_COMP_ATTACK"},
                             {"lbRelease", "SID_COMP_RELEASE"},
                             {"lbRatio", "SID_COMP_RATIO"},
                             {"lbCompLed", "SID_COMP_LED"}}) {
        // Labels are found by component name, so a renamed label fails the assert with that name
        // in the message.
        auto* l = Dialog().FindComponent<TLabel>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->Caption(), host.GetLanguageText(key)) << name;
    }
    Dialog().Close();
}

// How many pixels of a colour lie within two pixels of a value point of the curve.
int Around(TBitmap& bmp, TiXYPlot& plot, double x, double y, TColor colour) {
    // Converts value coordinates to pixels through the plot's own axes, so the check follows the
    // axis range rather than fixed pixel positions.
    const int px = plot.GetXAxis(0)->PositionToPixels(x);
    const int py = plot.GetYAxis(0)->PositionToPixels(y);
    int n = 0;
    // Scans a 5 by 5 square around the point, so up to 25 matches are possible; zero means the
    // colour is absent there.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (bmp.Canvas()->Pixels(px + dx, py + dy) == colour) ++n;
    return n;
}

TEST_F(Fcomp, TheDrawnCurveFollowsTheSliders) {
    Dialog().isRatio->SetPosition(15);  // limit: flat above the knee
    Dialog().isThreshold->SetPosition(-20);
    // The bitmap shows the curve as painted now. Knee (-10, -10) at limit means white along y =
    // -10 to the right of the knee and along the diagonal only to its left.
    auto bmp = Plot().PaintToBitmap();
    EXPECT_GT(Around(*bmp, Plot(), 10, -10, clWhite), 0);   // the flat top
    EXPECT_GT(Around(*bmp, Plot(), -25, -25, clWhite), 0);  // the unity line below the knee
    EXPECT_EQ(Around(*bmp, Plot(), 10, 10, clWhite), 0);    // no unity line above it
    // The knee's marker, in its own colour.
    EXPECT_GT(Around(*bmp, Plot(), -9.8, -10.4, 8421631), 0);

    Dialog().isThreshold->SetPosition(40);  // knee at the top: the whole unity line
    // The curve is painted again, because the earlier bitmap still shows the previous threshold.
    bmp = Plot().PaintToBitmap();
    EXPECT_GT(Around(*bmp, Plot(), 10, 10, clWhite), 0);
    EXPECT_EQ(Around(*bmp, Plot(), 10, -10, clWhite), 0);
}

// Not a check: renders the dialog to a PNG for a person to look at. Run with
// --gtest_also_run_disabled_tests; the picture goes to $RV350_SHOT_DIR (or the temporary
// folder).
TEST_F(Fcomp, DISABLED_Render) {
    // Ratio 9, attack 19, release 299 and threshold 60 (slider -20), with the LED lit, so the
    // picture shows the dialog in a set state.
    Dialog().Fill(CompParams{9, 19, 299, 60});
    Dialog().ilrCompLed->SetActive(true);
    Dialog().Show();
    QImage shot = Dialog().ClientWidget()->grab().toImage();
    const char* dir = std::getenv("RV350_SHOT_DIR");
    // The save is asserted, so a folder that cannot be written fails the run rather than leaving
    // no picture.
    ASSERT_TRUE(shot.save(QDir(dir ? dir : QDir::tempPath()).filePath("comp.png")));
    Dialog().Close();
}

}  // namespace
