// An axis' scale moving: tracking in its eight styles with margins and alignment, the resume
// values, zoom and zoom to fit, scroll within bounds, the drag, wheel and keys of the user,
// linked axes, the popup items, the hint and the mouse cursor.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Menus.h"

namespace {

// A 400-pixel-wide plot with the given height and its title hidden; both first axes start at
// 0..10, so each case begins from a known scale.
struct Plot {
    explicit Plot(int height = 300) {
        plot.SetBounds(0, 0, 400, height);
        plot.SetTitleVisible(false);
        for (TiPlotAxis* a : {X(), Y()}) a->SetMinSpan(0, 10);
    }
    TiPlotAxis* X() { return plot.GetXAxis(0); }
    TiPlotAxis* Y() { return plot.GetYAxis(0); }
    TiXYPlotChannel* C() { return plot.GetChannel(0); }
    TiXYPlot plot;
};

// Compares within 1e-9 and tags failures with `what`, because most tests loop over several cases.
void ExpectScale(TiPlotAxis* a, double min, double span, const std::string& what) {
    EXPECT_NEAR(a->Min(), min, 1e-9) << what;
    EXPECT_NEAR(a->Span(), span, 1e-9) << what;
}

TEST(PlotAxisTracking, EachStyleFollowsTheValuesItIsGiven) {
    struct Case {
        const char* what;
        TiPlotTrackingStyle style;
        double min, span;
        std::vector<double> values;
        double expectMin, expectSpan;
        // compressMax lets a smooth scroll widen first: 25 and 40 stretch the span from 0 up to
        // 40, and then 45 scrolls with a span of 30, so the top sits at 45.
        double compressMax = 0, maxMargin = 0, minMargin = 0, spanMinimum = 0;
    } const kCases[] = {
        {"min-max widens up", iptsScaleMinMax, 0, 10, {5, 12}, 0, 12},
        {"min-max moves down whole", iptsScaleMinMax, 0, 10, {-3}, -3, 10},
        {"max widens up only", iptsScaleMax, 0, 10, {12, -5}, 0, 12},
        {"min widens down only", iptsScaleMin, 0, 10, {-4, 30}, -4, 14},
        {"smooth scroll", iptsScrollSmooth, 0, 10, {10.5}, 0.5, 10},
        {"smooth scroll back", iptsScrollSmooth, 0, 10, {-2}, -2, 10},
        {"page scroll", iptsScrollPage, 0, 10, {10.5}, 10, 10},
        {"page scroll back", iptsScrollPage, 0, 10, {-0.5}, -10, 10},
        {"compress widens first", iptsScrollSmooth, 0, 10, {25}, 0, 25, 30},
        {"compress widens again", iptsScrollSmooth, 0, 10, {25, 40}, 0, 40, 30},
        {"compress then scrolls", iptsScrollSmooth, 0, 10, {25, 40, 45}, 15, 30, 30},
        {"expand both ways", iptsExpandMinMax, 0, 10, {14, -6}, -6, 20},
        {"max margin", iptsScaleMinMax, 0, 10, {9}, 0, 11, 0, 2},
        {"min margin", iptsScaleMinMax, 0, 10, {1}, -1, 10, 0, 0, 2},
        {"span minimum", iptsScrollSmooth, 0, 10, {2}, -5, 20, 0, 0, 0, 20},
    };
    for (const auto& c : kCases) {
        Plot p;
        TiPlotAxis* a = p.Y();
        a->SetTrackingStyle(c.style);
        a->SetTrackingAlignFirstStyle(ipafsNone);
        a->SetTrackingScrollCompressMax(c.compressMax);
        a->SetTrackingMaxMargin(c.maxMargin);
        a->SetTrackingMinMargin(c.minMargin);
        a->SetTrackingSpanMinimum(c.spanMinimum);
        // The scale is set after the tracking settings, so these settings cannot move it before
        // the first value comes in.
        a->SetMinSpan(c.min, c.span);
        a->NewTrackingData(5);  // the first value only aligns (here: not at all)
        ExpectScale(a, c.min, c.span, c.what);
        for (double v : c.values) a->NewTrackingData(v);
        ExpectScale(a, c.expectMin, c.expectSpan, c.what);
    }
}

// Min puts the scale's start at the value, Max puts its end there (3 - 10 = -7), Auto moves only
// when the value lies outside 0..10, and None leaves the scale.
TEST(PlotAxisTracking, TheFirstValueAlignsTheScaleByItsStyle) {
    struct Case {
        TiPlotAlignFirstStyle style;
        double value, expectMin;
    } const kCases[] = {
        {ipafsMin, 3, 3},    {ipafsMax, 3, -7},   {ipafsAuto, 3, 0},
        {ipafsAuto, 12, 12}, {ipafsAuto, -2, -2}, {ipafsNone, 12, 0},
    };
    for (const auto& c : kCases) {
        Plot p;
        p.X()->SetTrackingAlignFirstStyle(c.style);
        p.X()->NewTrackingData(c.value);
        ExpectScale(p.X(), c.expectMin, 10, std::to_string(c.style));
        // After a clearing the next value aligns again.
        p.plot.ClearAllData();
        // The scale is set back to 0..10 so the second alignment starts from the same place as the
        // first.
        p.X()->SetMinSpan(0, 10);
        p.X()->NewTrackingData(c.value);
        ExpectScale(p.X(), c.expectMin, 10, std::to_string(c.style) + " again");
    }
}

TEST(PlotAxisTracking, TheDefaultsOfEachKindOfAxis) {
    TiXYPlot xy;
    TiPlot strip;
    EXPECT_EQ(xy.GetXAxis(0)->TrackingStyle(), iptsScaleMinMax);
    EXPECT_EQ(xy.GetXAxis(0)->TrackingAlignFirstStyle(), ipafsAuto);
    EXPECT_EQ(strip.GetXAxis(0)->TrackingStyle(), iptsScrollSmooth);
    EXPECT_EQ(xy.GetYAxis(0)->TrackingStyle(), iptsScaleMinMax);
    EXPECT_EQ(xy.GetYAxis(0)->TrackingAlignFirstStyle(), ipafsNone);
    TiPlotAxis* a = xy.GetYAxis(0);
    EXPECT_TRUE(a->TrackingEnabled());
    EXPECT_EQ(a->TrackingIncrementStyle(), iptisMinimum);
    EXPECT_TRUE(a->RestoreValuesOnResume());
    EXPECT_FALSE(a->ScrollMinMaxEnabled());
    EXPECT_EQ(a->ScrollMin(), 0);
    EXPECT_EQ(a->ScrollMax(), 100);
    EXPECT_FALSE(a->MasterUIInput());
    EXPECT_EQ(a->Mode(), ipamScroll);
}

// NaN and infinity are skipped, even as a first value under Min alignment, which would otherwise
// move the scale to them.
TEST(PlotAxisTracking, ValuesThatAreNoNumbersAreNotTracked) {
    Plot p;
    p.X()->SetTrackingAlignFirstStyle(ipafsMin);
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        p.X()->NewTrackingData(v);
    ExpectScale(p.X(), 0, 10, "");
}

TEST(PlotAxisTracking, AlignmentMovesTheEndsOutToWholeIncrements) {
    Plot p(400);  // tall enough for a major increment of 2 on a span of 10 to 14
    TiPlotAxis* a = p.Y();
    a->SetTrackingIncrementStyle(iptisMajor);
    // Painting builds the ticks, and only then does MajorIncrement hold the 2 that alignment
    // rounds to.
    p.plot.PaintToBitmap();
    ASSERT_EQ(a->MajorIncrement(), 2);
    a->NewTrackingData(5);
    a->NewTrackingData(12);
    ExpectScale(a, 0, 12, "12 lies on an increment");
    // 13 lies outside 0..12, so the top goes up to the next multiple of 2.
    a->NewTrackingData(13);
    ExpectScale(a, 0, 14, "13 goes up to 14");
    a->NewTrackingData(-3);  // the scale moves down to -3 .. 11, then out to -4 .. 12
    ExpectScale(a, -4, 16, "down");
}

// Before any paint MajorIncrement is 0, so alignment is skipped and the ends land exactly on the
// values.
TEST(PlotAxisTracking, AlignmentWaitsForTheFirstTickBuild) {
    Plot p;
    TiPlotAxis* a = p.Y();
    a->SetTrackingIncrementStyle(iptisMajor);
    ASSERT_EQ(a->MajorIncrement(), 0);  // never painted
    a->NewTrackingData(5);
    a->NewTrackingData(13.3);
    ExpectScale(a, 0, 13.3, "unaligned");
    a->SetTrackingIncrementStyle(iptisMinor);
    a->NewTrackingData(-0.7);
    ExpectScale(a, -0.7, 13.3, "unaligned");
}

// Turning tracking off saves the scale and the labels' min length at that moment; turning it back
// on restores both, unless RestoreValuesOnResume is false.
TEST(PlotAxisTracking, SwitchingTrackingOnBringsBackTheScaleOfTheMomentItWentOff) {
    Plot p;
    TiPlotAxis* a = p.X();
    a->SetMinSpan(20, 5);
    a->SetLabelsMinLength(7);
    a->SetTrackingEnabled(false);
    a->SetMinSpan(-100, 300);
    a->SetLabelsMinLength(3);
    a->SetTrackingEnabled(true);
    ExpectScale(a, 20, 5, "restored");
    EXPECT_EQ(a->LabelsMinLength(), 7);
    a->SetRestoreValuesOnResume(false);
    a->SetTrackingEnabled(false);
    a->SetMinSpan(-100, 300);
    a->SetTrackingEnabled(true);
    ExpectScale(a, -100, 300, "kept");
}

TEST(PlotAxisZoom, ZoomToFitTakesTheBoundChannelsDataWithMarginsAndMinimum) {
    Plot p;
    // The three points span x from -5 to 15 and y from -4 to 8.
    for (auto [x, y] : {std::pair{-5.0, 2.0}, {15.0, 8.0}, {5.0, -4.0}}) p.C()->AddXY(x, y);
    // Tracking is turned off so adding the points cannot move the scales before ZoomToFit runs.
    p.X()->SetTrackingEnabled(false);
    p.Y()->SetTrackingEnabled(false);
    p.X()->ZoomToFit();
    p.Y()->ZoomToFit();
    ExpectScale(p.X(), -5, 20, "x");
    ExpectScale(p.Y(), -4, 12, "y");
    // A min margin of 1 and a max margin of 2 give -5..10, a span of 15.
    p.Y()->SetTrackingMinMargin(1);
    p.Y()->SetTrackingMaxMargin(2);
    p.Y()->ZoomToFit();
    ExpectScale(p.Y(), -5, 15, "margins");
    // A span minimum of 50 widens the span but keeps the min at -5.
    p.X()->SetTrackingSpanMinimum(50);
    p.X()->ZoomToFit();
    ExpectScale(p.X(), -5, 50, "span minimum");
    p.X()->ZoomToFitFast();  // the running extremes, no minimum
    ExpectScale(p.X(), -5, 20, "fast");
}

// ZoomToFit changes nothing when there is no data, when all x values are the same (both are 4), or
// when no channel is bound to the axis.
TEST(PlotAxisZoom, ZoomToFitLeavesTheScaleWithoutDataOrOnOneValue) {
    Plot p;
    p.X()->SetTrackingEnabled(false);
    p.X()->SetMinSpan(1, 2);
    p.X()->ZoomToFit();
    ExpectScale(p.X(), 1, 2, "no data");
    p.C()->AddXY(4, 0);
    p.C()->AddXY(4, 1);
    p.X()->ZoomToFit();
    ExpectScale(p.X(), 1, 2, "one value");
    // The channel names another X axis, so its new point at x = 9 is not this axis' data.
    p.C()->SetXAxisName("elsewhere");  // no channel bound to the axis
    p.C()->AddXY(9, 0);
    p.X()->ZoomToFit();
    ExpectScale(p.X(), 1, 2, "unbound");
}

// With expand-collapse tracking the y scale ends up fitting the values 3, 7 and -1 exactly: -1..7.
TEST(PlotAxisZoom, TrackingThatExpandsAndCollapsesFitsTheData) {
    Plot p;
    p.Y()->SetTrackingStyle(iptsExpandCollapse);
    for (double y : {3.0, 7.0, -1.0}) p.C()->AddXY(0, y);
    ExpectScale(p.Y(), -1, 8, "");
}

// Zoom(2) doubles the span about the middle 5: from 0..10 to -5..15.
TEST(PlotAxisZoom, ZoomKeepsTheMiddleAndRefusesAFactorNotAboveZero) {
    Plot p;
    p.X()->Zoom(2);
    ExpectScale(p.X(), -5, 20, "linear");
    // Zoom(0) throws EiError and leaves the scale as it was.
    try {
        p.X()->Zoom(0);
        ADD_FAILURE() << "no error";
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "Linear Scale Zoom Factor must be Greater than Zero");
    }
    ExpectScale(p.X(), -5, 20, "unchanged");
    p.Y()->SetScaleType(ipstLog10);
    p.Y()->SetMinSpan(10, 90);
    p.Y()->Zoom(1);
    ExpectScale(p.Y(), 1, 900, "log");
}

// ScrollBy moves by a fraction of the span: 8.5 × 10 = 85. With bounds 0..100 the scale cannot
// start below 0 or end above 100, so from 85 a step of 1 stops at 90.
TEST(PlotAxisZoom, ScrollingStopsAtTheScrollBounds) {
    Plot p;
    TiPlotAxis* a = p.X();
    a->SetScrollMinMaxEnabled(true);
    a->ScrollBy(-0.05);
    ExpectScale(a, 0, 10, "at the bottom");
    a->ScrollBy(8.5);
    ExpectScale(a, 85, 10, "inside");
    a->ScrollBy(1);
    ExpectScale(a, 90, 10, "at the top");
    a->SetScrollMinMaxEnabled(false);
    a->ScrollBy(1);
    ExpectScale(a, 100, 10, "free");
}

// On log10 the fraction counts decades: 1..100 holds two decades, so 0.5 moves one decade up to
// 10..1000.
TEST(PlotAxisZoom, LogScalesScrollAndZoomByDecades) {
    Plot p;
    TiPlotAxis* a = p.Y();
    a->SetScaleType(ipstLog10);
    a->SetMinSpan(1, 99);  // one to a hundred: two decades
    a->ScrollBy(0.5);
    ExpectScale(a, 10, 990, "a decade up");
    // ZoomBy(0.5) halves the decades about the middle: from log 1..3 to 1.5..2.5, that is 10√10 to
    // 100√10.
    a->ZoomBy(0.5);
    EXPECT_NEAR(a->Min(), 10 * std::sqrt(10.0), 1e-9);
    EXPECT_NEAR(a->Span(), 990 / std::sqrt(10.0), 1e-9);
}

// The user's drag, wheel and keys, given to the axis as the plot would.
struct Input : Plot {
    // Painting lays out the plot, so the axes get pixel rects for the mouse to work on.
    Input() {
        plot.PaintToBitmap();
        X()->SetTrackingEnabled(false);
    }
    TiPlotMouseData At(int x, int y, TShiftState shift = 0) {
        TiPlotMouseData d;
        d.X = x;
        d.Y = y;
        d.Shift = shift;
        return d;
    }
    // The scale's length in pixels along the axis, used to turn a drag into a fraction of the
    // scale.
    int Length(TiPlotAxis* a) {
        const TRect& r = a->ScaleRect();
        return a->IsHorz() ? r.Right - r.Left : r.Bottom - r.Top;
    }
    // Presses at the middle of the scale rect, moves by (dx, dy) and releases there.
    void Drag(TiPlotAxis* a, int dx, int dy, TShiftState shift = 0) {
        const TRect& r = a->ScaleRect();
        const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
        a->DoMouseLeft(At(x, y, shift));
        a->DoMouseMove(At(x + dx, y + dy, shift));
        a->DoMouseUp(At(x + dx, y + dy, shift));
    }
};

TEST(PlotAxisInput, ADragScrollsOrZoomsAlongTheAxis) {
    struct Case {
        const char* what;
        bool yAxis, reversed;
        TiPlotAxisMode mode;
        TShiftState shift;
        int quarters;  // of the axis' length, right or up
        bool zooms;
        double sign;  // of the scroll
    } const kCases[] = {
        {"x scroll", false, false, ipamScroll, 0, 1, false, -1},
        {"x scroll reversed", false, true, ipamScroll, 0, 1, false, 1},
        {"y scroll", true, false, ipamScroll, 0, 1, false, -1},
        {"y scroll reversed", true, true, ipamScroll, 0, 1, false, 1},
        {"x zoom", false, false, ipamZoom, 0, 4, true, 0},
        {"y zoom", true, false, ipamZoom, 0, 2, true, 0},
        {"x ctrl turns scroll into zoom", false, false, ipamScroll, ssCtrl, 4, true, 0},
        {"x ctrl turns zoom into scroll", false, false, ipamZoom, ssCtrl, 1, false, -1},
    };
    for (const auto& c : kCases) {
        Input p;
        TiPlotAxis* a = c.yAxis ? p.Y() : p.X();
        a->SetTrackingEnabled(false);
        a->SetReverseScale(c.reversed);
        a->SetMode(c.mode);
        p.plot.PaintToBitmap();
        const int length = p.Length(a);
        // d is a whole number of quarters of the length, rounded down, and q is the exact fraction
        // it covers, so the expectations use the pixels that were really dragged.
        const int d = length / 4 * c.quarters;
        const double q = static_cast<double>(d) / length;
        // A Y drag goes up, that is, to smaller pixel y, which is why dy is negative.
        p.Drag(a, c.yAxis ? 0 : d, c.yAxis ? -d : 0, c.shift);
        if (c.zooms) {
            // A whole length zooms in by 10^(1/4) about the middle.
            const double span = 10 / std::pow(10.0, q / 4);
            ExpectScale(a, 5 - span / 2, span, c.what);
        } else {
            // The scale follows the pointer: a drag right or up by q lowers the min by q × 10, and
            // a reversed scale turns the sign around.
            ExpectScale(a, c.sign * q * 10, 10, c.what);
        }
    }
}

// Releasing after a drag raises one change-finished event with the old 0..10 and the new min, plus
// a click with axis index 0.
TEST(PlotAxisInput, ADragEndsWithOneChangeFinishedEventAndAClickOverTheAxis) {
    Input p;
    std::vector<std::vector<double>> finished;
    std::vector<int> clicks;
    p.plot.OnXAxisMinSpanChangeFinished = [&](TObject*, int index, double oldMin, double oldSpan,
                                              double newMin, double newSpan) {
        finished.push_back({double(index), oldMin, oldSpan, newMin, newSpan});
    };
    p.plot.OnClickXAxis = [&](TObject*, int index) { clicks.push_back(index); };
    p.Drag(p.X(), p.Length(p.X()) / 4, 0);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0][1], 0);
    EXPECT_EQ(finished[0][2], 10);
    EXPECT_NEAR(finished[0][3], p.X()->Min(), 1e-12);
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    // A drag of no distance still counts as a click but raises no change-finished event.
    p.Drag(p.X(), 0, 0);  // no change: a click, no change-finished event
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(clicks, (std::vector<int>{0, 0}));
    // A move with the double click pending moves nothing.
    TiPlotMouseData d = p.At(p.X()->ScaleRect().Left + 10, p.X()->ScaleRect().Top + 4);
    const double min = p.X()->Min();
    p.X()->DoMouseLeft(d);
    // While a double click is pending, the move is ignored even though it goes 50 pixels.
    d.DblClickActive = true;
    d.X += 50;
    p.X()->DoMouseMove(d);
    EXPECT_EQ(p.X()->Min(), min);
}

// An axis with no pixels leaves the scale as it was, and finite, in both modes.
TEST(PlotAxisInput, DraggingAnAxisOfNoLengthIsIgnored) {
    TiXYPlot plot;  // never laid out: its axes have no pixels
    TiPlotAxis* a = plot.GetXAxis(0);
    a->SetMinSpan(0, 10);
    for (TiPlotAxisMode mode : {ipamScroll, ipamZoom}) {
        a->SetMode(mode);
        TiPlotMouseData d;
        a->DoMouseLeft(d);
        d.X = 40;
        d.Y = -30;
        a->DoMouseMove(d);
        a->DoMouseUp(d);
        ExpectScale(a, 0, 10, "");
        EXPECT_TRUE(std::isfinite(a->Min()));
    }
}

// One notch of 120 scrolls by a twentieth of the span (0.5) or zooms by 10^0.025 about the middle;
// Ctrl turns the zoom into a scroll, and on log10 a notch back widens by 10^0.05.
TEST(PlotAxisInput, TheWheelScrollsOrZoomsByFixedSteps) {
    struct Case {
        TiPlotScaleType type;
        TiPlotAxisMode mode;
        TShiftState shift;
        int delta;
        double min, span;
    } const kCases[] = {
        {ipstLinear, ipamScroll, 0, 120, 0.5, 10},
        {ipstLinear, ipamScroll, 0, -120, -0.5, 10},
        {ipstLinear, ipamZoom, 0, 120, 5 - 5 / std::pow(10.0, 0.025), 10 / std::pow(10.0, 0.025)},
        {ipstLinear, ipamZoom, ssCtrl, 120, 0.5, 10},
        {ipstLinear, ipamScroll, 0, 0, 0, 10},
        {ipstLog10, ipamZoom, 0, -120, 1 / std::pow(10.0, 0.05), 99 * std::pow(10.0, 0.05)},
    };
    for (const auto& c : kCases) {
        Input p;
        TiPlotAxis* a = p.X();
        a->SetTrackingEnabled(true);
        a->SetScaleType(c.type);
        a->SetMinSpan(c.type == ipstLinear ? 0 : 1, c.type == ipstLinear ? 10 : 99);
        a->SetMode(c.mode);
        // The wheel reports the event as handled even with a delta of 0.
        EXPECT_TRUE(a->DoMouseWheel(c.delta, c.shift, 0, 0));
        ExpectScale(a, c.min, c.span, std::to_string(c.delta));
        // Any wheel movement turns tracking off, so tracking cannot pull the scale back; a delta
        // of 0 leaves tracking on.
        EXPECT_EQ(a->TrackingEnabled(), c.delta == 0);
    }
}

// In zoom mode Page Up zooms in tenfold about the middle 5, giving 4.5..5.5, and Ctrl does not
// turn it into a scroll.
TEST(PlotAxisInput, ZoomModeKeysZoomAndIgnoreCtrl) {
    Input p;
    TiPlotAxis* a = p.X();
    a->SetMode(ipamZoom);
    uint16_t key = VK_PRIOR;
    a->iKeyDown(key, ssCtrl, nullptr);
    ExpectScale(a, 4.5, 1, "page up zooms in tenfold");
    key = VK_NEXT;
    a->iKeyDown(key, 0, nullptr);
    ExpectScale(a, 0, 10, "page down zooms out");
}

// Each linked axis moves by the same fraction of its own span: a quarter drag moves X by 2.5 and
// the 40-wide second axis by 10, while the Y axis is not linked.
TEST(PlotAxisInput, LinkedAxesFollowTheMasterEachByItsOwnScale) {
    Input p;
    const int second = p.plot.AddXAxis();
    TiPlotAxis* b = p.plot.GetXAxis(second);
    b->SetMinSpan(100, 40);
    b->SetTrackingEnabled(false);
    p.Y()->SetTrackingEnabled(false);
    p.plot.PaintToBitmap();
    p.X()->SetMasterUIInput(true);
    b->SetMasterUIInput(true);  // would pass it back if the pass were not blocked
    std::vector<int> finished;
    p.plot.OnXAxisMinSpanChangeFinished = [&](TObject*, int index, double, double, double, double) {
        finished.push_back(index);
    };
    const int quarter = p.Length(p.X()) / 4;
    // Both X axes must have the same pixel length, or the same drag would cover a different
    // fraction of each.
    ASSERT_EQ(p.Length(b), p.Length(p.X()));
    const double q = static_cast<double>(quarter) / p.Length(p.X());
    p.Drag(p.X(), quarter, 0);
    ExpectScale(p.X(), -q * 10, 10, "master");
    ExpectScale(b, 100 - q * 40, 40, "linked");
    ExpectScale(p.Y(), 0, 10, "the other kind");
    // The linked axis (index 1) raises its change-finished event before the master (index 0).
    EXPECT_EQ(finished, (std::vector<int>{1, 0}));
    // The wheel adds a twentieth of each span: 0.5 and 2.
    EXPECT_TRUE(p.X()->DoMouseWheel(120, 0, 0, 0));
    ExpectScale(p.X(), -q * 10 + 0.5, 10, "wheel");
    ExpectScale(b, 100 - q * 40 + 2, 40, "wheel linked");
    uint16_t key = VK_PRIOR;
    // Page Up in scroll mode moves each axis by one whole span: 10 and 40.
    p.X()->iKeyDown(key, 0, nullptr);
    ExpectScale(p.X(), -q * 10 + 10.5, 10, "key");
    ExpectScale(b, 100 - q * 40 + 42, 40, "key linked");
}

// The menu is rebuilt on each AddMenuItems call; "Update Resume Values" is enabled only while
// tracking is off.
TEST(PlotAxisInput, ThePopupOffersTrackingResumeAndZoomToFit) {
    Input p;
    TiPlotAxis* a = p.X();
    a->SetTrackingEnabled(true);
    TPopupMenu* menu = p.plot.ObjectPopupMenu();
    a->AddMenuItems(menu);
    auto captions = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < menu->Items()->Count(); ++i)
            out.push_back(menu->Items()->Items(i)->Caption());
        return out;
    };
    EXPECT_EQ(captions(), (std::vector<std::string>{"Tracking Enabled", "Update Resume Values",
                                                    "Zoom to Fit", "Edit..."}));
    EXPECT_TRUE(menu->Items()->Items(0)->Checked());
    EXPECT_FALSE(menu->Items()->Items(1)->Enabled());
    menu->Items()->Items(0)->Click();  // tracking off: the resume values are this scale
    EXPECT_FALSE(a->TrackingEnabled());
    a->SetMinSpan(50, 5);
    a->AddMenuItems(menu);  // built afresh each time
    EXPECT_EQ(menu->Items()->Count(), 4);
    EXPECT_FALSE(menu->Items()->Items(0)->Checked());
    EXPECT_TRUE(menu->Items()->Items(1)->Enabled());
    // Saves the current 50..55 as the resume values, so the next change to -1..0 is not the one
    // restored.
    menu->Items()->Items(1)->Click();
    a->SetMinSpan(-1, 1);
    menu->Items()->Items(0)->Click();  // back on: the scale saved by the second item
    ExpectScale(a, 50, 5, "resumed");
    p.C()->AddXY(-3, 0);
    p.C()->AddXY(3, 0);
    a->SetTrackingEnabled(false);
    a->AddMenuItems(menu);
    // With tracking off, "Zoom to Fit" fits the points at x = -3 and 3.
    menu->Items()->Items(2)->Click();
    ExpectScale(a, -3, 6, "fitted");
    // Without object editing the "Edit..." item is left out, so "Zoom to Fit" comes last.
    p.plot.SetUserCanEditObjects(false);
    a->AddMenuItems(menu);
    EXPECT_EQ(captions().back(), "Zoom to Fit");
}

// Selecting Y leaves X selected only while X's own shift state holds Shift; once it is 0, X loses
// the selection even though Y still holds Shift.
TEST(PlotAxisInput, ShiftOrCtrlKeepOtherAxesSelected) {
    Input p;
    p.X()->SetUserSelected(true);
    p.Y()->SetShiftState(ssShift);
    p.X()->SetShiftState(ssShift);
    p.Y()->SetUserSelected(true);
    EXPECT_TRUE(p.X()->UserSelected());
    p.X()->SetShiftState(0);
    p.Y()->SetUserSelected(false);
    p.Y()->SetUserSelected(true);
    EXPECT_FALSE(p.X()->UserSelected());
    // Any other kind of object takes the selection whatever keys are held.
    p.Y()->SetShiftState(ssCtrl);
    // Selecting the data view clears Y even though Y's shift state holds Ctrl.
    p.plot.GetDataView(0)->SetUserSelected(true);
    EXPECT_FALSE(p.Y()->UserSelected());
}

}  // namespace
