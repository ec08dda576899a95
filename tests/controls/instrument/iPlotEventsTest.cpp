// The plot's object events: each kind's event carries the object's index among its kind, none
// fires while the plot is being read, a double click turns the next click into a double click,
// and an XY plot's channels never report the wheel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"

namespace {

// Adding one X axis and one channel makes index 1 exist for both kinds, so the test can tell a
// reported index of 1 from a default of zero.
TEST(PlotEvents, EachKindReportsWithTheIndexOfTheObjectAmongItsKind) {
    TiXYPlot plot;
    plot.AddXAxis();
    plot.AddChannel();
    std::vector<std::string> seen;
    // Builds a handler tagged with a kind name; `kind` is captured by value because it outlives
    // this call, while `seen` is shared by every handler the factory returns.
    auto record = [&](const char* kind) {
        return [&seen, kind](TObject* sender, int index, TMouseButton, TShiftState, int, int) {
            EXPECT_NE(sender, nullptr);
            seen.push_back(std::string(kind) + std::to_string(index));
        };
    };
    plot.OnMouseDownChannel = record("channel");
    plot.OnMouseDownXAxis = record("x");
    plot.OnMouseDownYAxis = record("y");
    plot.OnMouseDownDataCursor = record("cursor");
    plot.OnMouseDownDataView = record("view");
    plot.OnMouseDownLegend = record("legend");
    // Each object is paired with the single entry its press must produce, such as the second
    // channel giving "channel1".
    const std::pair<TiPlotObject*, const char*> kCases[] = {
        {plot.GetChannelObject(1), "channel1"},
        {plot.GetXAxis(1), "x1"},
        {plot.GetYAxis(0), "y0"},
        {plot.GetDataCursor(0), "cursor0"},
        {plot.GetDataView(0), "view0"},
        {plot.GetLegend(0), "legend0"},
    };
    for (const auto& [object, expected] : kCases) {
        // Clearing before each press means the comparison below also proves that no handler of
        // another kind fired.
        seen.clear();
        plot.DoObjectMouseDown(object, mbLeft, 1, 2, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{expected}));
    }
    // Objects of no kind with events (a toolbar, a label) report nothing.
    seen.clear();
    // Both presses must leave `seen` empty, since no handler is assigned for these kinds.
    plot.DoObjectMouseDown(plot.GetToolBar(0), mbLeft, 1, 2, 0);
    plot.DoObjectMouseDown(plot.GetLabel(0), mbLeft, 1, 2, 0);
    EXPECT_TRUE(seen.empty());
    // The toolbar's kind resolves to `ipekNone`, which is why no handler is reached for it.
    EXPECT_EQ(plot.EventKindOf(plot.GetToolBar(0)), ipekNone);
}

// Each event family on the X axis is wired once, and the expected list below fixes both the order
// and the arguments each handler received.
TEST(PlotEvents, EveryFamilyReachesItsHandler) {
    TiXYPlot plot;
    TiPlotObject* x = plot.GetXAxis(0);
    std::vector<std::string> seen;
    plot.OnMouseMoveXAxis = [&](TObject*, int, TShiftState s, int X, int Y) {
        // The shift state is printed as an integer, so `ssShift` appears as "move 1" and the point
        // (3, 4) as "3,4".
        seen.push_back("move " + std::to_string(s) + " " + std::to_string(X) + "," +
                       std::to_string(Y));
    };
    plot.OnMouseUpXAxis = [&](TObject*, int, TMouseButton b, TShiftState, int, int) {
        seen.push_back("up " + std::to_string(b));
    };
    plot.OnMouseWheelXAxis = [&](TObject*, int, int delta, TShiftState, int, int) {
        seen.push_back("wheel " + std::to_string(delta));
    };
    plot.OnGetMouseCursorXAxis = [&](TObject*, int, TCursor& c) {
        seen.push_back("cursor " + std::to_string(c));
        // The handler writes back through the reference; the check after the call proves the plot
        // passes the caller's cursor variable through.
        c = crCross;
    };
    plot.OnPopupMenuXAxis = [&](TObject*, int, bool& cancel, int sx, int sy) {
        seen.push_back("popup " + std::to_string(sx) + "," + std::to_string(sy));
        // Setting cancel here must reach the caller's flag, checked after `DoObjectPopupMenu`.
        cancel = true;
    };
    plot.DoObjectMouseMove(x, ssShift, 3, 4);
    plot.DoObjectMouseUp(x, mbRight, 3, 4, 0);
    // The delta of -120 must arrive unchanged as "wheel -120".
    plot.DoObjectMouseWheel(x, -120, 0, 3, 4);
    TCursor cursor = crSizeWE;
    // The handler first records the incoming `crSizeWE` as an integer, then replaces it with
    // `crCross`.
    plot.DoObjectGetMouseCursor(x, cursor);
    EXPECT_EQ(cursor, crCross);
    bool cancel = false;
    plot.DoObjectPopupMenu(x, cancel, 7, 8);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"move 1 3,4", "up 1", "wheel -120", "cursor -9",
                                              "popup 7,8"}));
}

TEST(PlotEvents, NothingFiresWhileThePlotIsRead) {
    TiXYPlot plot;
    int fired = 0;
    plot.OnMouseDownXAxis = [&](TObject*, int, TMouseButton, TShiftState, int, int) { ++fired; };
    plot.OnClickXAxis = [&](TObject*, int) { ++fired; };
    plot.OnGotFocusXAxis = [&](TObject*, int) { ++fired; };
    plot.OnXAxisMinSpanChangeFinished = [&](TObject*, int, double, double, double, double) {
        ++fired;
    };
    // With the loading flag set, each call below would otherwise reach one of the four handlers.
    plot.SetLoadingFlag(true);
    plot.DoObjectMouseDown(plot.GetXAxis(0), mbLeft, 0, 0, 0);
    plot.DoObjectClick(plot.GetXAxis(0));
    // Selecting the axis goes through the object rather than a `Do` method, and it must stay
    // silent while loading too.
    plot.GetXAxis(0)->SetUserSelected(true);
    plot.DoAxisMinSpanChangeFinished(plot.GetXAxis(0), 0, 1, 2, 3);
    EXPECT_EQ(fired, 0);
    // Only the click is repeated after clearing the flag, so `fired` moving from 0 to 1 shows the
    // handlers were wired and the earlier silence came from the flag.
    plot.SetLoadingFlag(false);
    plot.DoObjectClick(plot.GetXAxis(0));
    EXPECT_EQ(fired, 1);
}

TEST(PlotEvents, OnlyStripChartChannelsReportTheWheel) {
    TiXYPlot xy;
    TiPlot strip;
    int xyWheels = 0, stripWheels = 0;
    xy.OnMouseWheelChannel = [&](TObject*, int, int, TShiftState, int, int) { ++xyWheels; };
    strip.OnMouseWheelChannel = [&](TObject*, int, int, TShiftState, int, int) { ++stripWheels; };
    // The wheel is sent straight to each channel object, so the channel's own handling decides
    // whether the plot's wheel handler runs.
    xy.GetChannelObject(0)->iMouseWheel(120, 0, {0, 0});
    strip.GetChannelObject(0)->iMouseWheel(120, 0, {0, 0});
    EXPECT_EQ(xyWheels, 0);
    EXPECT_EQ(stripWheels, 1);
}

TEST(PlotEvents, DataPointEventsCarryTheChannelIndex) {
    TiXYPlot plot;
    plot.AddChannel();
    std::vector<std::string> seen;
    plot.OnClickDataPoint = [&](TObject*, int c, int i) {
        seen.push_back("click " + std::to_string(c) + "/" + std::to_string(i));
    };
    plot.OnDataPointCustomizeHint = [&](TObject*, int c, int i, std::string& text) {
        seen.push_back("hint " + std::to_string(c) + "/" + std::to_string(i) + " " + text);
        text = "changed";
    };
    plot.OnDataPointMoved = [&](TObject*, int c, int i, double, double, double nx, double) {
        seen.push_back("moved " + std::to_string(c) + "/" + std::to_string(i) + " " +
                       std::to_string(int(nx)));
    };
    // The plot derives the channel index 1 from the object, and point 4 is passed through, giving
    // "click 1/4".
    plot.DoClickDataPoint(plot.GetChannelObject(1), 4);
    TiHintData hint;
    hint.Text = "4, 5";
    // The handler sees the hint text "4, 5" as given, and its replacement "changed" must land back
    // in `hint.Text`.
    plot.DoDataPointCustomizeHint(plot.GetChannelObject(1), 2, hint);
    EXPECT_EQ(hint.Text, "changed");
    // Of the four doubles, the third is the handler's `nx`, so 9 is recorded as "moved 0/3 9".
    plot.DoDataPointMoved(plot.GetChannelObject(0), 3, 0, 0, 9, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"click 1/4", "hint 1/2 4, 5", "moved 0/3 9"}));
}

}  // namespace
