// The channel base and the XY channel: the common add and its running statistics, clearing
// and deleting, the data style swap, trace clipping, the drawn trace and markers, point
// dragging, and a plot's objects read from and written to a window description.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iRegister.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

namespace {

TColor Pixel(TBitmap& b, int x, int y) { return b.Canvas()->Pixels(x, y); }
// Whether the colour is at the point or one pixel beside it (a line's rounding).
bool Near(TBitmap& b, TPoint p, TColor c) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Pixel(b, p.x + dx, p.y + dy) == c) return true;
    return false;
}

// A plot with both axes at -40..+20 and channel 0 of the default set.
struct CurvePlot {
    CurvePlot() {
        // Each axis gets min -40 and span 60, so it ends at -40 + 60 = 20; tracking is switched
        // off on both before any point is added.
        plot.SetBounds(0, 0, 400, 340);
        for (TiPlotAxis* a : {plot.GetXAxis(0), plot.GetYAxis(0)}) {
            a->SetMin(-40);
            a->SetSpan(60);
            a->SetTrackingEnabled(false);
        }
        // With the title hidden and the grid off, fewer other drawings share the bitmap with the
        // channel colours the pixel checks below look for.
        plot.SetTitleVisible(false);
        plot.GetDataView(0)->SetGridShow(false);
    }
    TiXYPlotChannel& Channel(int i = 0) { return *plot.GetChannel(i); }
    // PositionToPixels depends on the axes' layout, so the pixels are meaningful only after the
    // plot has been painted once, as every caller here does first.
    TPoint At(double x, double y) {
        return {plot.GetXAxis(0)->PositionToPixels(x), plot.GetYAxis(0)->PositionToPixels(y)};
    }
    TiXYPlot plot;
};

// A fresh plot holds one of each object kind; the toolbar sits above the legend in Z order (3
// against 2). A second channel comes back at index 1 with the next palette colour, and asking for
// index 2 of two channels throws.
TEST(PlotChannel, TheXYPlotStartsWithTheStandardObjects) {
    TiXYPlot plot;
    EXPECT_EQ(plot.ToolBarCount(), 1);
    EXPECT_EQ(plot.GetToolBar(0)->ZOrder(), 3);
    EXPECT_EQ(plot.LegendCount(), 1);
    EXPECT_EQ(plot.GetLegend(0)->ZOrder(), 2);
    EXPECT_EQ(plot.XAxisCount(), 1);
    EXPECT_EQ(plot.YAxisCount(), 1);
    EXPECT_EQ(plot.ChannelCount(), 1);
    EXPECT_EQ(plot.DataViewCount(), 1);
    EXPECT_EQ(plot.DataCursorCount(), 1);
    EXPECT_EQ(plot.LabelCount(), 1);
    EXPECT_EQ(plot.GetLabel(0)->Name(), "Title");
    TiXYPlotChannel* c = plot.GetChannel(0);
    EXPECT_EQ(c->Name(), "Channel 1");
    EXPECT_EQ(c->TitleText(), "Channel 1");
    EXPECT_EQ(c->Color(), clRed);
    EXPECT_EQ(c->XAxisName(), "X-Axis 1");
    EXPECT_EQ(c->YAxisName(), "Y-Axis 1");
    EXPECT_EQ(c->XAxis(), plot.GetXAxis(0));
    EXPECT_FALSE(plot.GetDataCursor(0)->Visible());
    EXPECT_EQ(plot.AddChannel(), 1);
    EXPECT_EQ(plot.GetChannel(1)->Color(), clYellow);
    EXPECT_THROW(plot.GetChannel(2), EListError);
}

// AddNull and AddEmpty raise Count but not the running figures. After (5,7) and (-3,1) the running
// X mean is (5 - 3) / 2 = 1, and GetYMean gives (7 + 1) / 2 = 4, while Count is 4.
TEST(PlotChannel, RunningStatisticsSkipGapsAndPlaceholders) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    c.Clear();
    c.AddXY(5, 7);
    EXPECT_EQ(c.RunningXMean(), 5);
    EXPECT_EQ(c.RunningYMean(), 7);
    EXPECT_EQ(c.RunningXMin(), 5);
    EXPECT_EQ(c.RunningXMax(), 5);
    c.AddNull();
    c.AddEmpty();
    c.AddXY(-3, 1);
    EXPECT_EQ(c.RunningCount(), 2);
    EXPECT_EQ(c.RunningXMean(), 1);
    EXPECT_EQ(c.RunningYMin(), 1);
    EXPECT_EQ(c.GetXMin(), -3);
    EXPECT_EQ(c.GetYMax(), 7);
    EXPECT_EQ(c.GetYMean(), 4);
    EXPECT_EQ(c.Count(), 4);
}

// A channel whose adds may carry the Null and Empty marks, as the strip chart's and the
// transfer's adds do.
class TMarkedChannel : public TiXYPlotChannel {
  public:
    using TiXYPlotChannel::TiXYPlotChannel;
    // Exposes AddPoint so the test can set the isNull and empty marks directly instead of going
    // through AddNull or AddEmpty.
    int Add(double x, double y, bool isNull, bool empty) { return AddPoint(x, y, isNull, empty); }
};

TEST(PlotChannel, TheCommonAddKeepsMarkedPointsOutOfTheStatistics) {
    TiXYPlot plot;
    // ChannelClass is set only after the constructor's channel is gone, so the one AddChannel
    // below is built by the factory and the dynamic_cast can succeed.
    plot.RemoveAllChannels();
    plot.Master().ChannelClass = [](TiPlotComponent* o, TNotifyEvent a, TNotifyEvent b,
                                    TNotifyEvent c, TNotifyEvent d) {
        return std::make_unique<TMarkedChannel>(o, a, b, c, d);
    };
    auto* c = dynamic_cast<TMarkedChannel*>(plot.GetChannelObject(plot.AddChannel()));
    ASSERT_NE(c, nullptr);
    // Only (2,4) and (4,8) count: running max X 4, min X 2, Y mean (4 + 8) / 2 = 6.
    // ReCalcRunningMinMaxMean, rebuilding from the stored points, must skip the two marked points
    // the same way to give X mean 3 and Y max 8.
    c->Add(2, 4, false, false);
    c->Add(100, -100, true, false);
    c->Add(-100, 100, false, true);
    c->Add(4, 8, false, false);
    EXPECT_EQ(c->Count(), 4);
    EXPECT_EQ(c->RunningCount(), 2);
    EXPECT_EQ(c->RunningXMax(), 4);
    EXPECT_EQ(c->RunningXMin(), 2);
    EXPECT_EQ(c->RunningYMean(), 6);
    c->ReCalcRunningMinMaxMean();
    EXPECT_EQ(c->RunningXMean(), 3);
    EXPECT_EQ(c->RunningYMax(), 8);
}

TEST(PlotChannel, TransferCopiesPointsWithTheirMarks) {
    CurvePlot p;
    p.plot.AddChannel();
    TiXYPlotChannel& a = p.Channel(0);
    TiXYPlotChannel& b = p.Channel(1);
    a.AddXY(1, 10);
    a.AddNull();
    a.AddXY(3, 30);
    // Arguments are source channel, destination channel, first index and last index; a stop equal
    // to Count or a negative start throws instead of copying part.
    p.plot.TransferChannelData(0, 1, 2, 1);  // stop below start: nothing
    EXPECT_EQ(b.Count(), 0);
    EXPECT_THROW(p.plot.TransferChannelData(0, 1, 0, a.Count()), EiError);
    EXPECT_THROW(p.plot.TransferChannelData(0, 1, -1, 1), EiError);
    // Indexes 0 to 2 are inclusive, so all three points arrive, and the Null mark on index 1
    // travels with its point.
    p.plot.TransferChannelData(0, 1, 0, 2);
    ASSERT_EQ(b.Count(), 3);
    EXPECT_EQ(b.GetY(0), 10);
    EXPECT_TRUE(b.GetNull(1));
    EXPECT_EQ(b.GetX(2), 3);
    p.plot.ClearAllData();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(b.Count(), 0);
}

TEST(PlotChannel, DeletingTheWholeCountClears) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    for (double v : {1.0, 2.0, 3.0}) c.AddXY(v, v);
    // DeletePoints removes from the front: after dropping two, the survivor is the point at X 3.
    c.DeletePoints(2);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.XFirst(), 3);
    EXPECT_EQ(c.RunningXMax(), 3);  // not recomputed
    // Removing the last point resets every figure to its empty value: min 1e300, max -1e300, mean
    // 0, and -1 for the first value and the last index, in both the running and the computed
    // statistics.
    c.DeletePoints(1);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.RunningXMin(), 1e300);
    EXPECT_EQ(c.RunningXMax(), -1e300);
    EXPECT_EQ(c.RunningXMean(), 0);
    EXPECT_EQ(c.XFirst(), -1);
    EXPECT_EQ(c.IndexLast(), -1);
    EXPECT_EQ(c.GetXMax(), -1e300);
    EXPECT_EQ(c.GetXMean(), 0);
    EXPECT_EQ(c.GetZoomToFitXMax(), -1e300);
}

TEST(PlotChannel, CountAndRingRefuseNegativeSizes) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    for (double v : {1.0, 2.0, 3.0, 4.0}) c.AddXY(v, v);
    // Both refusals leave the four points untouched.
    EXPECT_THROW(c.SetCount(-1), EiError);
    EXPECT_THROW(c.SetRingBufferSize(-2), EiError);
    EXPECT_EQ(c.Count(), 4);
    // Shrinking keeps the oldest points, so the last X becomes 2. Growing adds no points and only
    // raises Capacity to 50.
    c.SetCount(2);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.XLast(), 2);
    c.SetCount(50);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Capacity(), 50);
}

TEST(PlotChannel, DataStyleKeepsTheLookAndEmptiesTheChannel) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    c.SetColor(clLime);
    c.SetMarkersVisible(true);
    c.SetRingBufferSize(10);
    c.AddXY(1, 2);
    // Switching the store discards the points, but colour, markers and ring size carry over; the
    // compact interval store reports a point size of 4.
    c.SetDataStyle(ipdsCompactInterval);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Color(), clLime);
    EXPECT_TRUE(c.MarkersVisible());
    EXPECT_EQ(c.RingBufferSize(), 10);
    EXPECT_EQ(c.DataPointSize(), 4);
}

TEST(PlotChannel, ArraysOfDifferentLengthsAddNothing) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    const double xs[] = {1, 2, 3}, ys[] = {4, 5};
    // Lengths 3 and 2 differ, so the call throws before adding anything; equal lengths add all
    // three.
    EXPECT_THROW(c.AddXYArrays(xs, ys), EiError);
    EXPECT_EQ(c.Count(), 0);
    const double ys3[] = {4, 5, 6};
    c.AddXYArrays(xs, ys3);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.YLast(), 6);
}

TEST(PlotChannel, SegmentsAreClippedToTheAxes) {
    struct Case {
        TiPlotSegment In;
        double XMin, XMax, YMin, YMax;
        bool ClipY;
        std::optional<TiPlotSegment> Out;
    };
    // Each case gives the segment, the X then Y limits, whether Y is clipped, and the expected
    // result or nullopt for nothing drawn. Worked cut: (2,-5) to (4,15) rises 10 per unit of X,
    // reaching Y 0 at X 2.5 and Y 10 at X 3.5. For (0,0) to (50,10) the slope is 0.2, so X 20
    // gives Y 4.
    const Case kCases[] = {
        // Cut at the X axis' start, on the line.
        {{-5, 0, 5, 10}, 0, 10, 0, 10, false, TiPlotSegment{0, 5, 5, 10}},
        // Given right to left: ordered by X.
        {{5, 10, -5, 0}, 0, 10, 0, 10, false, TiPlotSegment{0, 5, 5, 10}},
        // Entirely left of the X range: nothing, with or without Y clipping.
        {{-9, 0, -1, 5}, 0, 10, 0, 10, false, std::nullopt},
        {{-9, 0, -1, 5}, 0, 10, 0, 10, true, std::nullopt},
        // Above the Y range: drawn without Y clipping, not with it.
        {{2, 20, 4, 30}, 0, 10, 0, 10, false, TiPlotSegment{2, 20, 4, 30}},
        {{2, 20, 4, 30}, 0, 10, 0, 10, true, std::nullopt},
        // Crossing the Y range: cut at both ends.
        {{2, -5, 4, 15}, 0, 10, 0, 10, true, TiPlotSegment{2.5, 0, 3.5, 10}},
        // Spanning the whole X range.
        {{-10, 0, 20, 30}, 0, 10, -100, 100, false, TiPlotSegment{0, 10, 10, 20}},
        // The compressor's top segment past +20.
        {{0, 0, 50, 10}, -40, 20, -40, 20, false, TiPlotSegment{0, 0, 20, 4}},
    };
    for (const Case& c : kCases) {
        const auto out = ClipPlotSegment(c.In, c.XMin, c.XMax, c.YMin, c.YMax, c.ClipY);
        // Streams the input start so a failing case can be told apart in the output.
        ASSERT_EQ(out.has_value(), c.Out.has_value()) << c.In.X1 << " " << c.In.Y1;
        if (!out) continue;
        // The cut points come from floating division, so they are compared within 1e-9 rather than
        // exactly.
        EXPECT_NEAR(out->X1, c.Out->X1, 1e-9);
        EXPECT_NEAR(out->Y1, c.Out->Y1, 1e-9);
        EXPECT_NEAR(out->X2, c.Out->X2, 1e-9);
        EXPECT_NEAR(out->Y2, c.Out->Y2, 1e-9);
    }
}

TEST(PlotChannel, TraceRunsThroughItsPointsAndBreaksAtGaps) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    c.SetColor(clWhite);
    c.AddXY(-30, -30);
    c.AddXY(-10, -10);
    c.AddNull();
    c.AddXY(0, 10);
    c.AddEmpty();
    c.AddXY(10, 10);
    auto bmp = p.plot.PaintToBitmap();
    // a is halfway between the first two points. gap is halfway between (-10,-10) and (0,10),
    // which straddle the Null. b is halfway between (0,10) and (10,10), which straddle the Empty.
    const TPoint a = p.At(-20, -20), gap = p.At(-5, 0), b = p.At(5, 10);
    EXPECT_TRUE(Near(*bmp, a, clWhite));
    EXPECT_FALSE(Near(*bmp, gap, clWhite));
    // The placeholder joins its neighbours.
    EXPECT_TRUE(Near(*bmp, b, clWhite));
}

TEST(PlotChannel, TraceTurnsBackInInsertionOrder) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    c.SetColor(clWhite);
    // The third point lies back left of the second, so the trace must follow add order rather than
    // X order.
    c.AddXY(-30, 0);
    c.AddXY(10, 0);
    c.AddXY(-30, 10);
    auto bmp = p.plot.PaintToBitmap();
    // Between (10,0) and (-30,10), Y rises 10 over 40 units of X: at X 0 it is 10 * 10/40 = 2.5,
    // at X -20 it is 10 * 30/40 = 7.5.
    for (double x : {-20.0, 0.0}) {
        EXPECT_TRUE(Near(*bmp, p.At(x, 0), clWhite)) << x;
        EXPECT_TRUE(Near(*bmp, p.At(x, x == 0 ? 2.5 : 7.5), clWhite)) << x;
    }
}

TEST(PlotChannel, MarkersFillWithTheChannelColour) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    c.SetColor(clLime);
    // The trace is hidden so any lime pixel must come from a marker.
    c.SetTraceVisible(false);
    c.SetMarkersVisible(true);
    c.SetMarkersSize(5);
    c.SetMarkersStyle(ipmsSquare);
    c.AddXY(0, 0);
    c.AddXY(10, -20);
    auto bmp = p.plot.PaintToBitmap();
    const TPoint m = p.At(0, 0);
    // A size-5 square covers the centre and the pixel 3 across and 3 up, but not one 8 pixels to
    // the right.
    EXPECT_EQ(Pixel(*bmp, m.x, m.y), clLime);
    EXPECT_EQ(Pixel(*bmp, m.x + 3, m.y - 3), clLime);
    EXPECT_NE(Pixel(*bmp, m.x + 8, m.y), clLime);
    c.SetMarkersTurnOffLimit(1);  // two points span one index step: still drawn
    bmp = p.plot.PaintToBitmap();
    EXPECT_EQ(Pixel(*bmp, m.x, m.y), clLime);
    // A third point gives two index steps, past the limit of 1, so the markers are no longer
    // drawn.
    c.AddXY(-10, -10);
    bmp = p.plot.PaintToBitmap();
    EXPECT_NE(Pixel(*bmp, m.x, m.y), clLime);
}

TEST(PlotChannel, NaNAndHugeValuesNeverBreakThePaint) {
    CurvePlot p;
    TiXYPlotChannel& c = p.Channel();
    c.SetMarkersVisible(true);
    // NaN in either coordinate and values near the double range must not stop the paint; the
    // bitmap still has the 400-pixel width set in CurvePlot.
    c.AddXY(NAN, 1);
    c.AddXY(1e300, -1e300);
    c.AddXY(0, NAN);
    c.AddXY(-1e308, 1e308);
    auto bmp = p.plot.PaintToBitmap();
    EXPECT_EQ(bmp->Width(), 400);
}

// Dragging with the toolbar's select mode on.
struct DragPlot : CurvePlot {
    DragPlot() {
        // Select mode is on here; LowerIndexWinsTheHitTest shows that without it HitTest finds no
        // point.
        plot.SetSelectMode(true);
        TiXYPlotChannel& c = Channel();
        c.SetMarkersVisible(true);
        c.SetMarkersSize(4);
        c.SetUserCanMoveDataPoints(true);
        plot.PaintToBitmap();  // lays the axes out
        // Each move is stored as a row of channel, index, old X, old Y, new X, new Y, so row[1] is
        // the point's index.
        plot.OnDataPointMoved = [this](TObject*, int channel, int index, double ox, double oy,
                                       double nx, double ny) {
            moved.push_back({double(channel), double(index), ox, oy, nx, ny});
        };
    }
    void Drag(TPoint from, TPoint to) {
        TiXYPlotChannel& c = Channel();
        // HitTest must succeed first: it is what picks the point that the press then grabs.
        ASSERT_TRUE(c.HitTest(from.x, from.y));
        c.iMouseDown(mbLeft, 0, from.x, from.y, 0, 0);
        TiHintData hint;
        // Only one move step is sent between press and release, so a single move event is
        // expected.
        c.iMouseMove(hint, 0, to.x, to.y, 0, 0, false);
        c.iMouseUp(mbLeft, 0, to.x, to.y, 0, 0, false);
    }
    std::vector<std::vector<double>> moved;
};

TEST(PlotChannel, DraggingMovesOnlyTheCoordinatesTheStyleAllows) {
    struct Case {
        TiPlotChannelDataPointMoveStyle Style;
        TiPlotDataStyle Data;
        double X, Y;  // where point 1 ends up
    };
    // Point 1 starts at (0,0) and is dragged to (10,-10); each case gives where it must end. A
    // Y-only drag leaves X at 0, an X-only drag leaves Y at 0.
    const Case kCases[] = {
        {ipcdpmsXandY, ipdsStandard, 10, -10},
        {ipcdpmsYOnly, ipdsStandard, 0, -10},
        {ipcdpmsXOnly, ipdsStandard, 10, 0},
        // A store that implies X takes a Y-only drag of any point.
        {ipcdpmsYOnly, ipdsCompactInterval, 0, -10},
    };
    for (const Case& k : kCases) {
        DragPlot p;
        TiXYPlotChannel& c = p.Channel();
        c.SetDataStyle(k.Data);
        c.SetUserCanMoveDataPointsStyle(k.Style);
        c.AddXY(-10, 0);
        c.AddXY(0, 0);
        c.AddXY(10, 0);
        p.Drag(p.At(0, 0), p.At(10, -10));
        // The 0.5 tolerance covers the rounding from pixels back to axis values; style and store
        // are streamed to name the failing case.
        EXPECT_NEAR(c.GetX(1), k.X, 0.5) << k.Style << " " << k.Data;
        EXPECT_NEAR(c.GetY(1), k.Y, 0.5) << k.Style << " " << k.Data;
        // Exactly one event, and it reports index 1, the dragged point.
        ASSERT_EQ(p.moved.size(), 1u);
        EXPECT_EQ(p.moved[0][1], 1);
    }
}

TEST(PlotChannel, ClearCancelsADrag) {
    DragPlot p;
    TiXYPlotChannel& c = p.Channel();
    c.AddXY(0, 0);
    const TPoint at = p.At(0, 0);
    ASSERT_TRUE(c.HitTest(at.x, at.y));
    c.iMouseDown(mbLeft, 0, at.x, at.y, 0, 0);
    // The press marks the point as held until Clear releases it.
    EXPECT_TRUE(c.SelectMouseDown());
    c.Clear();
    EXPECT_FALSE(c.SelectMouseDown());
    TiHintData hint;
    const TPoint to = p.At(10, 10);
    // The move and release after Clear must neither recreate a point nor raise a moved event.
    c.iMouseMove(hint, 0, to.x, to.y, 0, 0, false);  // nothing left to move
    c.iMouseUp(mbLeft, 0, to.x, to.y, 0, 0, false);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(p.moved.empty());
}

TEST(PlotChannel, DeletingOrOverwritingPointsCancelsADrag) {
    for (int way = 0; way < 2; ++way) {
        DragPlot p;
        TiXYPlotChannel& c = p.Channel();
        // Way 0 deletes the pressed point. Way 1 uses a ring of two, so the third add pushes out
        // the oldest point, the one pressed.
        if (way == 1) c.SetRingBufferSize(2);
        c.AddXY(0, 0);
        c.AddXY(10, 10);
        const TPoint at = p.At(0, 0);
        ASSERT_TRUE(c.HitTest(at.x, at.y));
        c.iMouseDown(mbLeft, 0, at.x, at.y, 0, 0);
        ASSERT_TRUE(c.SelectMouseDown());
        if (way == 0)
            c.DeletePoints(1);
        else
            c.AddXY(-20, -20);  // the full ring drops the pressed point
        EXPECT_FALSE(c.SelectMouseDown()) << way;
        TiHintData hint;
        const TPoint to = p.At(-30, 5);
        c.iMouseMove(hint, 0, to.x, to.y, 0, 0, false);
        c.iMouseUp(mbLeft, 0, to.x, to.y, 0, 0, false);
        // The points that stayed did not move.
        EXPECT_EQ(c.GetX(0), 10) << way;
        EXPECT_TRUE(p.moved.empty());
    }
}

TEST(PlotChannel, LowerIndexWinsTheHitTest) {
    DragPlot p;
    TiXYPlotChannel& c = p.Channel();
    // The two points are close enough that the pixel for (0.25,0.25) lies within both markers.
    c.AddXY(0, 0);
    c.AddXY(0.5, 0.5);
    const TPoint at = p.At(0.25, 0.25);
    ASSERT_TRUE(c.HitTest(at.x, at.y));
    // Of the two points that both match, index 0 is the one selected.
    EXPECT_EQ(c.SelectDataIndex(), 0);
    p.plot.SetSelectMode(false);
    EXPECT_FALSE(c.HitTest(at.x, at.y));
}

// The second channel item has no Name, so the reader treats it as a new object; its Color entry is
// replaced on loading, as the test below checks.
const char* const kCurveDescription =
    "object fmCurve: TForm\n"
    "  object ipComp: TiXYPlot\n"
    "    Width = 300\n"
    "    Height = 300\n"
    "    TitleVisible = False\n"
    "    XAxisManager = <\n"
    "      item\n"
    "        Name = 'Input'\n"
    "        Min = -40\n"
    "        Span = 60\n"
    "      end>\n"
    "    ChannelManager = <\n"
    "      item\n"
    "        Name = 'Curve'\n"
    "        Color = clWhite\n"
    "        TraceLineWidth = 2\n"
    "        XAxisName = 'Input'\n"
    "        YAxisName = 'Y-Axis 1'\n"
    "      end\n"
    "      item\n"
    "        Color = 8421631\n"
    "        TraceLineStyle = iplsDot\n"
    "        MarkersVisible = True\n"
    "        MarkersSize = 5\n"
    "      end>\n"
    "    DataCursorManager = <\n"
    "      item\n"
    "        Name = 'Cursor 1'\n"
    "        Style = ipcsDeltaX\n"
    "      end>\n"
    "  end\n"
    "end\n";

TEST(PlotChannel, ADescriptionReplacesTheObjectsKindByKind) {
    // Registering the controls lets the reader create a TiXYPlot from the class name in the text.
    RegisterInstrumentControls();
    TForm window;
    ReadDescription(window, kCurveDescription, "curve.form", nullptr);
    auto* plot = window.FindComponent<TiXYPlot>("ipComp");
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->XAxisCount(), 1);
    EXPECT_EQ(plot->GetXAxis(0)->Name(), "Input");
    EXPECT_EQ(plot->GetXAxis(0)->Min(), -40);
    // The description's two channel items replace the single channel the constructor made, rather
    // than being added to it.
    ASSERT_EQ(plot->ChannelCount(), 2);
    TiXYPlotChannel* curve = plot->GetChannel(0);
    EXPECT_EQ(curve->Name(), "Curve");
    EXPECT_EQ(curve->Color(), clWhite);
    EXPECT_EQ(curve->TraceLineWidth(), 2);
    EXPECT_EQ(curve->XAxis(), plot->GetXAxis(0));
    // An item without a name is a new object: it takes a default name, the least-used
    // palette colour (over the one it was given) and the first axes.
    TiXYPlotChannel* knee = plot->GetChannel(1);
    EXPECT_EQ(knee->Name(), "Channel 1");
    EXPECT_EQ(knee->Color(), clRed);
    EXPECT_EQ(knee->TraceLineStyle(), iplsDot);
    EXPECT_EQ(knee->MarkersSize(), 5);
    // The unnamed item takes the first X axis, which the description has just renamed to Input.
    EXPECT_EQ(knee->XAxisName(), "Input");
    EXPECT_EQ(plot->GetDataCursor(0)->Style(), ipcsDeltaX);
    // Kinds the description leaves out keep the constructor's objects.
    EXPECT_EQ(plot->YAxisCount(), 1);
    EXPECT_EQ(plot->ToolBarCount(), 1);
    // Loading leaves the plot's layout manager enabled.
    EXPECT_TRUE(plot->Master().LayoutManager().Enabled());

    // Writing and reading back must keep the unnamed channel's assigned colour and marker size and
    // the first channel's axis name.
    const std::string text = WriteDescription(window);
    EXPECT_NE(text.find("ChannelManager = <"), std::string::npos);
    EXPECT_NE(text.find("Name = 'Curve'"), std::string::npos);
    TForm again;
    ReadDescription(again, text, "again.form", nullptr);
    auto* copy = again.FindComponent<TiXYPlot>("ipComp");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->ChannelCount(), 2);
    EXPECT_EQ(copy->GetChannel(1)->Color(), clRed);
    EXPECT_EQ(copy->GetChannel(1)->MarkersSize(), 5);
    EXPECT_EQ(copy->GetChannel(0)->XAxisName(), "Input");
}

TEST(PlotChannel, ABadItemPropertyNamesTheLine) {
    RegisterInstrumentControls();
    TForm window;
    try {
        // The item's bad value sits on the fifth line of the text, counting from 1, and the error
        // must report that line.
        ReadDescription(window,
                        "object f: TForm\n"
                        "  object p: TiXYPlot\n"
                        "    ChannelManager = <\n"
                        "      item\n"
                        "        MarkersSize = 'big'\n"
                        "      end>\n"
                        "  end\n"
                        "end\n",
                        "bad.form", nullptr);
        // Reached only if the read accepts 'big' as a marker size.
        FAIL();
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Line(), 5);
    }
}

}  // namespace
