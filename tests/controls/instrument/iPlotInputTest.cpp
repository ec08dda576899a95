// The plot's input routing and the data view's mouse: the control's press, movement and
// release reach the object under the mouse and the selected objects; a point is dragged, a
// zoom box zooms the axes, Escape ends it, a press on empty space deselects everything.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Imaging.h"

namespace {

// The control's own input entry points, as its window calls them.
struct TInputPlot : TiXYPlot {
    using TiComponent::KeyDown;
    using TiComponent::MouseDown;
    using TiComponent::MouseMove;
    using TiComponent::MouseUp;
};

struct InputPlot {
    InputPlot() {
        plot.SetBounds(0, 0, 400, 340);
        for (TiPlotAxis* a : {X(), Y()}) {
            a->SetMinSpan(-40, 60);
            a->SetTrackingEnabled(false);
        }
        plot.SetTitleVisible(false);
        // The layout pass gives the axes their pixel positions, which At and every press position
        // below depend on.
        plot.PaintToBitmap();  // lays the plot out
    }
    TiPlotAxis* X() { return plot.GetXAxis(0); }
    TiPlotAxis* Y() { return plot.GetYAxis(0); }
    // Maps a point in plot values to control pixels through each axis, so At(0, 0) is the pixel
    // where both axes read zero whatever size the layout gave them.
    TPoint At(double x, double y) { return {X()->PositionToPixels(x), Y()->PositionToPixels(y)}; }
    // A press, one move to the integer midpoint, a move to the end and a release, all with one
    // button and shift state, so the control sees a drag made of more than one movement step.
    void Drag(TPoint from, TPoint to, TMouseButton button = mbLeft, TShiftState shift = 0) {
        plot.MouseDown(button, shift, from.x, from.y);
        plot.MouseMove(shift, (from.x + to.x) / 2, (from.y + to.y) / 2);
        plot.MouseMove(shift, to.x, to.y);
        plot.MouseUp(button, shift, to.x, to.y);
    }
    // Each test builds its own plot, so nothing selected, zoomed or dragged carries over between
    // tests.
    TInputPlot plot;
};

// With select mode on, pressing a movable point's marker grabs that point; only the point under
// the press moves, the other keeps its x of -20, and the channel ends up selected.
TEST(PlotInput, APointIsDraggedWithTheMouse) {
    InputPlot p;
    p.plot.SetSelectMode(true);
    TiXYPlotChannel* c = p.plot.GetChannel(0);
    c->SetMarkersVisible(true);
    c->SetUserCanMoveDataPoints(true);
    c->AddXY(-20, -20);
    c->AddXY(0, 0);
    std::vector<int> moved;
    // Each report is stored as channel * 10 + index, so {1} means channel 0, point 1, reported
    // exactly once.
    p.plot.OnDataPointMoved = [&](TObject*, int channel, int index, double, double, double,
                                  double) { moved.push_back(channel * 10 + index); };
    p.Drag(p.At(0, 0), p.At(10, -10));
    // The half-unit tolerance allows for the drag ending on whole pixels rather than exactly at
    // (10, -10).
    EXPECT_NEAR(c->GetX(1), 10, 0.5);
    EXPECT_NEAR(c->GetY(1), -10, 0.5);
    EXPECT_EQ(c->GetX(0), -20);
    EXPECT_EQ(moved, (std::vector<int>{1}));
    EXPECT_TRUE(c->UserSelected());
    // After the release no object keeps the press.
    EXPECT_EQ(p.plot.MouseDownObject(), nullptr);
}

// Without select mode the same press on a movable point goes to the data view, and the point stays
// at x = 0.
TEST(PlotInput, WithoutSelectModeThePressGoesToTheDataView) {
    InputPlot p;
    TiXYPlotChannel* c = p.plot.GetChannel(0);
    c->SetMarkersVisible(true);
    c->SetUserCanMoveDataPoints(true);
    c->AddXY(0, 0);
    p.plot.MouseDown(mbLeft, 0, p.At(0, 0).x, p.At(0, 0).y);
    EXPECT_EQ(p.plot.MouseDownObject(), p.plot.GetDataView(0));
    p.plot.MouseUp(mbLeft, 0, p.At(0, 0).x, p.At(0, 0).y);
    EXPECT_EQ(c->GetX(0), 0);
}

// Both drag directions are run on a fresh plot each time; only the box drawn right and down zooms,
// and either way the zoom box is over after the release.
TEST(PlotInput, AZoomBoxDraggedRightAndDownZoomsEveryAxis) {
    for (bool downRight : {true, false}) {
        InputPlot p;
        p.plot.GetToolBar(0)->SetZoomBoxActive(true);
        const TPoint a = p.At(-30, 10), b = p.At(0, -20);
        const int ax = p.X()->PositionToPixels(-30), bx = p.X()->PositionToPixels(0);
        // The expected range comes from converting the pressed pixels back to values, since the
        // zoom follows the pixel box, not the exact -30 and 0 that At started from.
        const double x0 = p.X()->PixelsToPosition(ax), x1 = p.X()->PixelsToPosition(bx);
        // b lies lower on screen than a, so it gives the smaller Y value and becomes the new
        // minimum.
        const double y0 = p.Y()->PixelsToPosition(b.y), y1 = p.Y()->PixelsToPosition(a.y);
        if (downRight)
            p.Drag(a, b);
        else
            p.Drag(b, a);
        if (downRight) {
            EXPECT_DOUBLE_EQ(p.X()->Min(), x0);
            EXPECT_DOUBLE_EQ(p.X()->Span(), x1 - x0);
            EXPECT_DOUBLE_EQ(p.Y()->Min(), y0);
            EXPECT_DOUBLE_EQ(p.Y()->Span(), y1 - y0);
        } else {
            // Dragged up and left, the axes keep their starting min of -40 and span of 60.
            EXPECT_EQ(p.X()->Min(), -40);
            EXPECT_EQ(p.Y()->Span(), 60);
        }
        EXPECT_FALSE(p.plot.GetDataView(0)->ZoomBoxActive());
    }
}

// Escape in the middle of a drag ends the box, and the later release zooms nothing; then a handler
// that sets cancel is asked once per drag and stops that zoom too.
TEST(PlotInput, EscapeAndACancellingHandlerZoomNothing) {
    InputPlot p;
    p.plot.GetToolBar(0)->SetZoomBoxActive(true);
    const TPoint a = p.At(-30, 10), b = p.At(0, -20);
    p.plot.MouseDown(mbLeft, 0, a.x, a.y);
    p.plot.MouseMove(0, b.x, b.y);
    EXPECT_TRUE(p.plot.GetDataView(0)->ZoomBoxActive());
    uint16_t escape = 27;
    p.plot.KeyDown(escape, 0);
    EXPECT_FALSE(p.plot.GetDataView(0)->ZoomBoxActive());
    p.plot.MouseUp(mbLeft, 0, b.x, b.y);
    EXPECT_EQ(p.X()->Min(), -40);

    int asked = 0;
    // Sets cancel on every call, so no drag made after this point may zoom.
    p.plot.OnBeforeZoomBox = [&](TObject*, int, TRect&, bool& cancel) {
        ++asked;
        cancel = true;
    };
    p.Drag(a, b);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.X()->Min(), -40);
    EXPECT_EQ(p.Y()->Span(), 60);
}

// While the mouse is still held the box is painted; the check counts pixels on the box's top row,
// two pixels in from each end, that are not black, and more than a third of the width must be lit.
TEST(PlotInput, TheZoomBoxIsDrawnWhileDragged) {
    InputPlot p;
    p.plot.GetToolBar(0)->SetZoomBoxActive(true);
    const TPoint a = p.At(-30, 10), b = p.At(0, -20);
    p.plot.MouseDown(mbLeft, 0, a.x, a.y);
    p.plot.MouseMove(0, b.x, b.y);
    auto bmp = p.plot.PaintToBitmap();
    int frame = 0;
    for (int x = a.x + 2; x < b.x - 2; ++x) frame += bmp->Canvas()->Pixels(x, a.y) != clBlack;
    EXPECT_GT(frame, (b.x - a.x) / 3);
}

// A move over a point asks the customize handler for the hint text at once, but the hint only
// shows on the first timer tick, goes on the next, and a press hides it straight away.
TEST(PlotInput, AHintAppearsAfterThePauseAndGoesAgain) {
    InputPlot p;
    p.plot.SetSelectMode(true);
    TiXYPlotChannel* c = p.plot.GetChannel(0);
    c->SetMarkersVisible(true);
    c->SetShowDataPointHints(true);
    c->AddXY(-10, 5);
    std::vector<std::string> asked;
    p.plot.OnDataPointCustomizeHint = [&](TObject*, int channel, int index, std::string& text) {
        asked.push_back(text);
        // Replaces the default text, so channel 0, point 0 shows "knee 0/0".
        text = "knee " + std::to_string(channel) + "/" + std::to_string(index);
    };
    const TPoint at = p.At(-10, 5);
    p.plot.MouseMove(0, at.x, at.y);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(", "), std::string::npos);
    EXPECT_FALSE(p.plot.HintData().Visible);
    p.plot.HintTimer();  // the pause ran out
    const TiHintData& h = p.plot.HintData();
    EXPECT_TRUE(h.Visible);
    EXPECT_EQ(h.Text, "knee 0/0");
    EXPECT_GT(h.Width, 20);
    auto bmp = p.plot.PaintToBitmap();
    // The hint's face is sampled two pixels inside its top-left corner; after it hides, the same
    // pixel must differ, proving the box is no longer painted.
    const TColor face = bmp->Canvas()->Pixels(h.Left + 2, h.Top + 2);
    EXPECT_NE(face, clBlack);
    p.plot.HintTimer();  // the hide pause ran out
    EXPECT_FALSE(p.plot.HintData().Visible);
    bmp = p.plot.PaintToBitmap();
    EXPECT_NE(bmp->Canvas()->Pixels(h.Left + 2, h.Top + 2), face);
    // A press hides a shown hint at once.
    p.plot.HintTimer();
    p.plot.MouseDown(mbLeft, 0, at.x, at.y);
    EXPECT_FALSE(p.plot.HintData().Visible);
    p.plot.MouseUp(mbLeft, 0, at.x, at.y);
}

// A right press in the control's top-left corner, on empty space, clears the selection of both the
// data view and the X axis.
TEST(PlotInput, ARightPressOnEmptySpaceDeselectsEverything) {
    InputPlot p;
    p.plot.GetDataView(0)->SetUserSelected(true);
    p.X()->SetUserSelected(true);
    p.plot.MouseDown(mbRight, 0, 1, 1);
    p.plot.MouseUp(mbRight, 0, 1, 1);
    EXPECT_FALSE(p.plot.GetDataView(0)->UserSelected());
    EXPECT_FALSE(p.X()->UserSelected());
}

// Shift adds axes to the selection one by one, and Ctrl then removes only the axis it is pressed
// on; the asserts make sure each rectangle's middle really hits its axis.
TEST(PlotInput, ShiftGathersAxesAndCtrlTogglesThem) {
    InputPlot p;
    const TRect xr = p.X()->DrawRect(), yr = p.Y()->DrawRect();
    const TPoint onX{(xr.Left + xr.Right) / 2, (xr.Top + xr.Bottom) / 2};
    const TPoint onY{(yr.Left + yr.Right) / 2, (yr.Top + yr.Bottom) / 2};
    ASSERT_TRUE(p.X()->HitTest(onX.x, onX.y));
    ASSERT_TRUE(p.Y()->HitTest(onY.x, onY.y));
    p.plot.MouseDown(mbLeft, ssShift, onX.x, onX.y);
    p.plot.MouseUp(mbLeft, ssShift, onX.x, onX.y);
    p.plot.MouseDown(mbLeft, ssShift, onY.x, onY.y);
    p.plot.MouseUp(mbLeft, ssShift, onY.x, onY.y);
    EXPECT_TRUE(p.X()->UserSelected());
    EXPECT_TRUE(p.Y()->UserSelected());
    p.plot.MouseDown(mbLeft, ssCtrl, onX.x, onX.y);
    p.plot.MouseUp(mbLeft, ssCtrl, onX.x, onX.y);
    EXPECT_FALSE(p.X()->UserSelected());
    EXPECT_TRUE(p.Y()->UserSelected());
}

}  // namespace
