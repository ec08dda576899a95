// The strip chart: its standard objects, the X-order check, the visible index range found by
// halving, the interpolated Y, and a long history drawing only what the X axis shows.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iRegister.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

namespace {

// Tests the strip chart channel of TiPlot through Strip, which builds a 400 by 300 plot whose X
// axis shows 10 to 30 and Y axis 0 to 100, and paints it once. Each test adds points to the plot's
// first channel through C(). It then paints again or calls PrepareDraw, so the channel has worked
// out its drawn index range before DrawStartIndex, DrawStopIndex or GetYInterpolated are read.
// Cases cover the default objects, the X-order check, the visible range, interpolation over rising
// and falling series, timestamped and array adds, mouse hit tests and zoom-to-fit bounds.
struct Strip {
    Strip() {
        plot.SetBounds(0, 0, 400, 300);
        // The X range set here is what later tests measure drawn indexes and the Y zoom bounds
        // against; tests that need another range reset it after construction.
        plot.GetXAxis(0)->SetMinSpan(10, 20);  // 10..30
        plot.GetYAxis(0)->SetMinSpan(0, 100);
        plot.SetTitleVisible(false);
        // An initial paint lays out the plot before any test adds data or asks the axes for pixel
        // positions.
        plot.PaintToBitmap();
    }
    // GetChannel throws on an index past the last channel, so this relies on the default channel
    // still being present.
    TiPlotChannel& C() { return *plot.GetChannel(0); }
    TiPlot plot;
};

TEST(PlotStripChart, StartsWithTheStandardObjectsAndStripChannels) {
    TiPlot plot;
    EXPECT_EQ(plot.ToolBarCount(), 1);
    EXPECT_EQ(plot.LegendCount(), 1);
    EXPECT_EQ(plot.ChannelCount(), 1);
    EXPECT_EQ(plot.DataCursorCount(), 1);
    EXPECT_EQ(plot.GetChannel(0)->Name(), "Channel 1");
    EXPECT_EQ(plot.GetLabel(0)->Name(), "Title");
    // An XY plot's accessor refuses a strip channel, and the other way round.
    TiXYPlot xy;
    // The plot holds a single channel, so index 2 is past the end and the list access throws.
    EXPECT_THROW(plot.GetChannel(2), EListError);
    // Replacing the master's channel factory makes AddChannel create an XY channel, which the
    // strip plot's GetChannel then refuses with EiError.
    plot.Master().ChannelClass = [](TiPlotComponent* o, TNotifyEvent a, TNotifyEvent b,
                                    TNotifyEvent c, TNotifyEvent d) {
        return std::make_unique<TiXYPlotChannel>(o, a, b, c, d);
    };
    EXPECT_THROW(plot.GetChannel(plot.AddChannel()), EiError);
    RegisterInstrumentControls();
    TForm window;
    // After registration the form reader can create a TiPlot from its class name in a text
    // description.
    ReadDescription(window, "object f: TForm\n  object p: TiPlot\n  end\nend\n", "p.form", nullptr);
    ASSERT_NE(window.FindComponent<TiPlot>("p"), nullptr);
}

TEST(PlotStripChart, OutOfOrderXIsRefusedOnlyWhenAsked) {
    Strip s;
    s.C().AddXY(1, 0);
    s.C().AddXY(2, 0);
    s.C().AddXY(1.5, 0);  // allowed by default
    s.C().Clear();
    // With the check on, an X that goes against the direction set by the earlier points is
    // refused.
    s.C().SetAllowOutOfOrderXValues(false);
    s.C().AddXY(1, 0);
    s.C().AddXY(2, 0);
    s.C().AddXY(2, 5);  // equal passes
    EXPECT_THROW(s.C().AddXY(1.9, 0), EiError);
    // AddXNull passes through the same order check, and the refused adds leave the count at 3.
    EXPECT_THROW(s.C().AddXNull(0), EiError);
    EXPECT_EQ(s.C().Count(), 3);
    s.C().Clear();
    s.C().AddXY(9, 0);
    s.C().AddXY(8, 0);  // a decreasing series
    EXPECT_THROW(s.C().AddXY(8.5, 0), EiError);
    // AddXY returns the new point's index: after 9 and 8, the point at 7 is index 2.
    EXPECT_EQ(s.C().AddXY(7, 0), 2);
}

TEST(PlotStripChart, DrawsOnlyTheIndexesTheAxisShows) {
    struct Case {
        double Min, Span;
        int Start, Stop;
    };
    // Points at X 0, 1, .. 99; the entering and leaving segments are drawn too.
    const Case kCases[] = {
        {10, 20, 10, 30},  // the ends fall on points: nothing beyond them {10.5, 20, 10, 31}, {-50,
                           // 20, 0, 0}, {90, 50, 89, 99}, {0, 99, 0, 99},
    };
    // Each case builds a fresh chart with points at X = i and Y = i mod 7, moves the X axis, and
    // lets PrepareDraw recompute the drawn range without painting.
    for (const Case& k : kCases) {
        Strip s;
        for (int i = 0; i < 100; ++i) s.C().AddXY(i, i % 7);
        s.plot.GetXAxis(0)->SetMinSpan(k.Min, k.Span);
        s.C().PrepareDraw(nullptr);
        EXPECT_EQ(s.C().DrawStartIndex(), k.Start) << k.Min;
        EXPECT_EQ(s.C().DrawStopIndex(), k.Stop) << k.Min;
    }
}

TEST(PlotStripChart, InterpolatesAlongTheDrawnLine) {
    Strip s;
    s.C().AddXY(10, 0);
    s.C().AddXY(20, 100);
    // The null at X 25 breaks the line after X 20, so a target such as 27 has no drawn segment to
    // read.
    s.C().AddXNull(25);
    s.C().AddXY(30, 50);
    double y = -1;
    EXPECT_TRUE(s.C().GetYInterpolated(10, y));
    EXPECT_EQ(y, 0);
    // X 15 is halfway from 10 to 20, so the line gives about 50.
    EXPECT_TRUE(s.C().GetYInterpolated(15, y));
    EXPECT_NEAR(y, 50, 1.5);                      // pixel steps
    EXPECT_FALSE(s.C().GetYInterpolated(27, y));  // beside a gap
    EXPECT_FALSE(s.C().GetYInterpolated(5, y));
    // Points are X 10, 20, 25 (null) and 30: 20 gives index 1, 21 gives the null at index 2, and
    // 31 is past every point, giving -1.
    EXPECT_EQ(s.C().CalcIndex(20), 1);
    EXPECT_EQ(s.C().CalcIndex(21), 2);
    EXPECT_EQ(s.C().CalcIndex(31), -1);
}

TEST(PlotStripChart, InterpolationOverFallingXStaysWithinThePoints) {
    Strip s;
    s.C().AddXY(30, 0);
    s.C().AddXY(20, 100);
    s.C().AddXY(10, 50);
    s.plot.PaintToBitmap();  // drawing takes the series' direction
    struct Case {
        double x;
        bool found;
        double y;
    } const kCases[] = {{30, true, 0},  {25, true, 50}, {20, true, 100}, {15, true, 75},
                        {10, true, 50}, {12, true, 60}, {5, false, 0},   {35, false, 0}};
    // Worked values: 25 is halfway between X 30 (Y 0) and X 20 (Y 100), giving 50; 12 is a fifth
    // of the way from 10 to 20, giving 50 + 0.2 × 50 = 60; 5 and 35 are beyond both ends.
    for (const Case& c : kCases) {
        double y = -1;
        EXPECT_EQ(s.C().GetYInterpolated(c.x, y), c.found) << c.x;
        if (c.found) {
            EXPECT_NEAR(y, c.y, 1.5) << c.x;
        }  // pixel steps
    }
}

TEST(PlotStripChart, ALongHistoryPaintsItsVisibleTrace) {
    Strip s;
    s.plot.GetXAxis(0)->SetTrackingEnabled(false);  // the scale stays at 10..30
    s.C().SetColor(clWhite);
    // This gives 1001 points, X 0 to 100 in steps of 0.1, all at Y 50.
    for (int i = 0; i <= 1000; ++i) s.C().AddXY(i * 0.1, 50);
    auto bmp = s.plot.PaintToBitmap();
    TiPlotAxis* x = s.plot.GetXAxis(0);
    const int py = s.plot.GetYAxis(0)->PositionToPixels(50);
    // Three X positions inside the range must find the white trace on the Y 50 pixel row.
    for (double v : {12.0, 20.0, 28.0})
        EXPECT_EQ(bmp->Canvas()->Pixels(x->PositionToPixels(v), py), clWhite) << v;
    // Only the visible slice is drawn: X 10 and 30 correspond to indexes 100 and 300.
    EXPECT_EQ(s.C().DrawStartIndex(), 100);
    EXPECT_EQ(s.C().DrawStopIndex(), 300);
}

}  // namespace

#include "platform/core/LocalTime.h"
#include "platform/ui/Variants.h"

namespace {

TEST(PlotStripChart, TimeStampedAddsTakeTheClockOrTheElapsedTime) {
    Strip s;
    TiPlotChannel& c = s.C();
    const double now = LocalNowDateTime();
    c.SetElapsedStartTime(now - 1.5);  // a day and a half ago
    c.AddYElapsedTime(1);
    c.AddYElapsedSeconds(2);
    c.AddYNow(3);
    struct Case {
        double X, Y, Tolerance;
    };
    // AddYElapsedTime stores the elapsed time in days (1.5). AddYElapsedSeconds stores it in
    // seconds (1.5 × 86400 = 129600, with a minute of slack). AddYNow stores the current
    // date-time.
    const Case kCases[] = {{1.5, 1, 1e-3}, {1.5 * 86400, 2, 60}, {now, 3, 1e-3}};
    ASSERT_EQ(c.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c.GetX(i), kCases[i].X, kCases[i].Tolerance) << i;
        EXPECT_EQ(c.GetY(i), kCases[i].Y) << i;
    }
    // The elapsed time may restart with the first point of an empty channel.
    c.Clear();
    c.SetElapsedStartTime(now - 2);
    // With the reset on, the first point added to the empty channel moves the elapsed origin to
    // its own time, so its X is near 0 rather than two days.
    c.SetResetStartTimeOnFirstDataPoint(true);
    c.AddYElapsedSeconds(5);
    EXPECT_LT(c.GetX(0), 60);
    c.SetElapsedStartTime(now - 2);
    c.AddYElapsedSeconds(6);  // not the first point: the origin stays
    // The second add keeps the origin set just before it, so X is about 2 × 86400 = 172800
    // seconds.
    EXPECT_NEAR(c.GetX(1), 2 * 86400, 60);
    EXPECT_THROW(c.SetElapsedStartTime(NAN), EiError);
}

TEST(PlotStripChart, ArraysOfYValuesContinueFromTheLastPoint) {
    struct Case {
        std::vector<double> Before;
        double Interval;
        std::vector<double> X;
    };
    // X continues from the last point by Interval per value. An empty channel starts at 0. After
    // 10, the values land at 10, 10.5 and 11, the first repeating the last X. After 4 and 2, an
    // interval of -1 steps down to 2, 1 and 0.
    const Case kCases[] = {
        {{}, 0.5, {0, 0.5, 1}},
        {{10}, 0.5, {10, 10, 10.5, 11}},
        {{4, 2}, -1, {4, 2, 2, 1, 0}},
    };
    for (const Case& k : kCases) {
        Strip s;
        for (double x : k.Before) s.C().AddXY(x, 0);
        // Integer, real and numeric-text variants are all accepted as Y values; the final Y, 3,
        // comes from the text.
        const TVariant ys[] = {TVariant(1), TVariant(2.5), TVariant::Text("3")};
        s.C().AddYArray(k.Interval, ys);
        ASSERT_EQ(s.C().Count(), int(k.X.size()));
        for (size_t i = 0; i < k.X.size(); ++i) EXPECT_EQ(s.C().GetX(int(i)), k.X[i]) << i;
        EXPECT_EQ(s.C().GetY(s.C().Count() - 1), 3);
    }
    // An element that is no number stops the add after the ones before it.
    Strip s;
    const TVariant bad[] = {TVariant(1), TVariant::Text("n/a"), TVariant(3)};
    EXPECT_ANY_THROW(s.C().AddYArray(1, bad));
    EXPECT_EQ(s.C().Count(), 1);
}

TEST(PlotStripChart, NoValueOutsideThePoints) {
    struct Case {
        std::vector<double> X;
        double Target;
        bool Found;
        double Y;
    };
    // Y is ten times the point index.
    const Case kCases[] = {
        {{0, 10, 20}, 25, false, 0},  {{0, 10, 20}, -1, false, 0},
        {{0, 10, 20}, 20, true, 20},  {{0, 10, 20}, 0, true, 0},
        {{30, 20, 10}, 25, true, 5},  // decreasing, between the first two
        {{30, 20, 10}, 10, true, 20}, {{30, 20, 10}, 5, false, 0},
        {{30, 20, 10}, 35, false, 0}, {{5}, 5, true, 0},
        {{5}, 6, false, 0},
    };
    // Decreasing case worked: 25 is halfway between X 30 (Y 0) and X 20 (Y 10), giving 5. X 10 is
    // the third point, so its Y is 20. A lone point answers only at its own X.
    for (const Case& k : kCases) {
        Strip s;
        // Widening the axis to 0..40 keeps every case's points inside the shown range.
        s.plot.GetXAxis(0)->SetMinSpan(0, 40);
        for (size_t i = 0; i < k.X.size(); ++i) s.C().AddXY(k.X[i], 10.0 * i);
        // PrepareDraw computes the drawn range that GetYInterpolated reads, without a paint.
        s.C().PrepareDraw(nullptr);
        double y = -1;
        EXPECT_EQ(s.C().GetYInterpolated(k.Target, y), k.Found) << k.X.size() << " " << k.Target;
        if (k.Found) {
            EXPECT_NEAR(y, k.Y, 0.5) << k.Target;
        }
    }
}

TEST(PlotStripChart, ARightClickNearTheLineHitsTheChannel) {
    struct Case {
        TMouseButton Button;
        int Offset;  // pixels from the line, across the X axis
        bool Hit;
    };
    // The mouse's square reaches 10 pixels up and 9 down (its far edges are exclusive).
    const Case kCases[] = {{mbRight, 0, true},    {mbRight, 10, true},  {mbRight, -9, true},
                           {mbRight, -10, false}, {mbRight, 15, false}, {mbLeft, 0, false}};
    Strip s;
    s.C().AddXY(10, 0);
    s.C().AddXY(30, 100);
    for (const Case& k : kCases) {
        TiPlotMouseData d;
        d.Button = k.Button;
        // The probe sits at X 20, midway along the line from (10, 0) to (30, 100), where the
        // line's Y is 50; Offset then shifts it in pixels.
        d.XAxisPixels = s.plot.GetXAxis(0)->PositionToPixels(20);
        d.YAxisPixels = s.plot.GetYAxis(0)->PositionToPixels(50) + k.Offset;
        // Only the right button can hit: a left click exactly on the line misses.
        EXPECT_EQ(s.C().iMouseHitTest(d), k.Hit) << k.Offset;
    }
}

TEST(PlotStripChart, ZoomToFitTakesXFromTheSeriesAndYFromTheView) {
    Strip s;  // X axis 10..30
    s.plot.GetXAxis(0)->SetTrackingEnabled(false);
    for (int i = 0; i <= 100; ++i) s.C().AddXY(i, i);
    // The X bounds come from all points, 0 and 100, even though the axis shows only 10..30.
    EXPECT_EQ(s.C().GetZoomToFitXMin(), 0);
    EXPECT_EQ(s.C().GetZoomToFitXMax(), 100);
    // The Y bounds come only from points inside the visible X range; since Y equals X, they are 10
    // and 30.
    EXPECT_EQ(s.C().GetZoomToFitYMin(), 10);
    EXPECT_EQ(s.C().GetZoomToFitYMax(), 30);
    // A decreasing series with markers widens by the marker's span.
    Strip d;
    d.C().SetMarkersVisible(true);
    for (double x : {30.0, 20.0, 10.0}) d.C().AddXY(x, 50);
    // The null at X 5 does not widen the bounds, which come from the first and last real points,
    // extended by the marker size.
    d.C().AddXNull(5);
    EXPECT_EQ(d.C().GetZoomToFitXMax(), d.C().GetXPlusMarker(0));
    EXPECT_EQ(d.C().GetZoomToFitXMin(), d.C().GetXMinusMarker(2));
    EXPECT_GT(d.C().GetZoomToFitXMax(), 30);
    EXPECT_LT(d.C().GetZoomToFitXMin(), 10);
    Strip empty;
    // An empty channel returns the inverted extremes, -1e300 for the X maximum and 1e300 for the Y
    // minimum.
    EXPECT_EQ(empty.C().GetZoomToFitXMax(), -1e300);
    EXPECT_EQ(empty.C().GetZoomToFitYMin(), 1e300);
}

}  // namespace
