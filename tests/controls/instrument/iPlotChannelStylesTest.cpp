// The strip chart's drawing styles probed pixel by pixel in an offscreen paint: stepped,
// digital, filled, bar, spline, polynomial and rational traces, the fast trace's columns and
// gaps, digital markers and the two high-low looks; the cap on long polynomial series; and
// colours that survive a save and load.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PinnedTestFont.h"
#include "controls/instrument/iMath.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iRegister.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

namespace {

constexpr TColor kTrace = clWhite;

// A strip chart on X 0..10 and Y 0..100 whose channel draws in white.
struct Chart {
    Chart() {
        plot.SetBounds(0, 0, 420, 320);
        plot.SetTitleVisible(false);
        // The probes are laid out for the data view alone.
        plot.GetLegend(0)->SetVisible(false);
        plot.GetToolBar(0)->SetVisible(false);
        plot.GetXAxis(0)->SetMinSpan(0, 10);
        plot.GetYAxis(0)->SetMinSpan(0, 100);
        C().SetColor(kTrace);
        C().SetXAxisTrackingEnabled(false);
        C().SetYAxisTrackingEnabled(false);
    }
    TiPlotChannel& C() { return *plot.GetChannel(0); }
    void Paint() { bmp = plot.PaintToBitmap(); }
    int Px(double x) { return plot.GetXAxis(0)->PositionToPixels(x); }
    int Py(double y) { return plot.GetYAxis(0)->PositionToPixels(y); }
    TColor At(double x, double y) { return bmp->Canvas()->Pixels(Px(x), Py(y)); }
    // Whether the colour shows within two pixels above or below (x, y).
    bool Near(double x, double y, TColor color = kTrace) {
        for (int d = -2; d <= 2; ++d)
            if (bmp->Canvas()->Pixels(Px(x), Py(y) + d) == color) return true;
        return false;
    }
    TiPlot plot;
    std::unique_ptr<TBitmap> bmp;
};

struct Probe {
    double X, Y;
    bool On;
};

void ExpectProbes(Chart& c, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes)
        EXPECT_EQ(c.Near(p.X, p.Y), p.On) << what << " at (" << p.X << ", " << p.Y << ")";
}

TEST(PlotStripChartStyles, SteppedTracesHoldEachLevelUntilTheNextPoint) {
    struct Case {
        TiPlotInterpolationStyle Style;
        std::vector<Probe> Probes;
    };
    const Case kCases[] = {
        {ipistDifferential,
         {{1, 10, true}, {2, 20, true}, {3, 30, true}, {8, 30, true}, {1, 30, false}}},
        // Terminated: the last level stops at the last point.
        {ipistDifferentialTerminated,
         {{1, 10, true}, {2, 20, true}, {3, 30, true}, {8, 30, true}, {9.8, 30, false}}},
    };
    for (const Case& k : kCases) {
        Chart c;
        c.C().SetInterpolationStyle(k.Style);
        c.C().AddXY(0, 10);
        c.C().AddXY(2, 30);
        c.C().AddXY(9, 30);
        c.Paint();
        ExpectProbes(c, k.Probes, "style " + std::to_string(k.Style));
    }
    // A series that ended before the view still shows its last level across it.
    Chart late;
    late.C().SetInterpolationStyle(ipistDifferential);
    late.C().AddXY(-5, 10);
    late.C().AddXY(-3, 60);
    late.Paint();
    ExpectProbes(late, {{2, 60, true}, {8, 60, true}, {5, 10, false}}, "ended before");
}

TEST(PlotStripChartStyles, ADigitalTraceDrawsTwoLevelsAndItsMarkersOnThem) {
    struct Case {
        TiPlotDigitalReferenceStyle Ref;
        double Low, High;
    };
    // Percent of a 0..100 axis lands where the same numbers as Y values do.
    for (const Case& k : {Case{ipdrScale, 10, 90}, Case{ipdrPercent, 20, 70}}) {
        Chart c;
        c.C().SetDigitalEnabled(true);
        c.C().SetDigitalReferenceStyle(k.Ref);
        c.C().SetDigitalReferenceLow(k.Low);
        c.C().SetDigitalReferenceHigh(k.High);
        const double ys[] = {0, 0, 5, 5, 0};
        for (int i = 0; i < 5; ++i) c.C().AddXY(i * 2, ys[i]);
        c.Paint();
        const std::string what = k.Ref == ipdrScale ? "scale" : "percent";
        ExpectProbes(c,
                     {{1, k.Low, true},
                      {3, k.Low, true},
                      {4, (k.Low + k.High) / 2, true},
                      {5, k.High, true},
                      {7, k.High, true},
                      {8, (k.Low + k.High) / 2, true},
                      {1, k.High, false},
                      {5, k.Low, false},
                      {5, 5, false}},
                     what);
        double y = -1;
        EXPECT_TRUE(c.C().GetYInterpolated(5, y));
        EXPECT_EQ(y, 5) << what;  // the level held since X 4
    }
    Chart m;
    m.C().SetDigitalEnabled(true);
    m.C().SetMarkersVisible(true);
    m.C().SetMarkersStyle(ipmsSquare);
    m.C().SetMarkersSize(4);
    m.C().AddXY(3, 0);
    m.C().AddXY(7, 1);
    m.Paint();
    EXPECT_EQ(m.bmp->Canvas()->Pixels(m.Px(3) + 2, m.Py(10) + 2), kTrace);
    EXPECT_EQ(m.bmp->Canvas()->Pixels(m.Px(7) + 2, m.Py(90) - 2), kTrace);
    EXPECT_NE(m.bmp->Canvas()->Pixels(m.Px(7) + 2, m.Py(1) - 2), kTrace);
}

TEST(PlotStripChartStyles, FillsAndBarsReachTheirReference) {
    struct Case {
        const char* Name;
        bool Fill, Bars;
        double FillRef, BarRef;
        std::vector<Probe> Probes;  // On: the fill or bar colour
    };
    const Case kCases[] = {
        {"fill to 0", true, false, 0, 0, {{3, 20, true}, {7, 40, true}, {5, 70, false}}},
        {"fill to 80", true, false, 80, 0, {{5, 65, true}, {5, 40, false}}},
        {"no fill", false, false, 0, 0, {{3, 20, false}}},
        {"bars to 0", false, true, 0, 0, {{5, 25, true}, {5.3, 25, true}, {6.5, 25, false}}},
        {"bars to 90", false, true, 0, 90, {{5, 70, true}, {5, 25, false}}},
    };
    const TColor kFill = clLime;
    for (const Case& k : kCases) {
        Chart c;
        c.C().SetFillEnabled(k.Fill);
        c.C().SetFillReference(k.FillRef);
        c.C().SetFillUseChannelColor(false);
        c.C().SetFillColor(kFill);
        c.C().SetBarEnabled(k.Bars);
        c.C().SetBarReference(k.BarRef);
        c.C().SetBarWidth(1);
        c.C().SetBarBrushUseChannelColor(false);
        c.C().SetBarBrushColor(kFill);
        for (double x : {1.0, 5.0, 9.0}) c.C().AddXY(x, 50);
        c.Paint();
        for (const Probe& p : k.Probes)
            EXPECT_EQ(c.At(p.X, p.Y) == kFill, p.On) << k.Name << " at " << p.X << ", " << p.Y;
        EXPECT_TRUE(c.Near(5, 50)) << k.Name;  // the trace on top
    }
}

TEST(PlotStripChartStyles, InterpolatedTracesFollowTheirCurve) {
    // Where the data view lies depends on the label widths: measure with one known face.
    const TPinnedTestFont font;
    // Knots of a parabola, with a gap and a placeholder that must not bend the curves.
    struct Case {
        TiPlotInterpolationStyle Style;
        double X, Y;  // a point of the expected curve between knots
    };
    std::vector<double> xs{0, 1, 4, 6, 9}, ys;
    for (double x : xs) ys.push_back(x * x);
    std::vector<double> kx{0}, ky{0};
    for (size_t i = 0; i < xs.size(); ++i) {
        kx.push_back(xs[i]);
        ky.push_back(ys[i]);
    }
    double rational = 0, dy = 0;
    RationalInterpolate(kx, ky, 5, 7.5, rational, dy);
    const Case kCases[] = {
        {ipistPolynomial, 7.5, 56.25},
        {ipistPolynomial, 2.5, 6.25},
        {ipistRational, 7.5, rational},
        {ipistCubicSpline, 5, 25},
    };
    for (const Case& k : kCases) {
        Chart c;
        c.C().SetInterpolationStyle(k.Style);
        for (size_t i = 0; i < xs.size(); ++i) {
            c.C().AddXY(xs[i], ys[i]);
            if (i == 2 && k.Style != ipistCubicSpline) {
                c.C().AddXNull(5);
                c.C().AddXEmpty(5.5);
            }
        }
        c.Paint();
        EXPECT_TRUE(c.Near(k.X, k.Y)) << k.Style << " at " << k.X;
        EXPECT_FALSE(c.Near(k.X, k.Y + 20)) << k.Style;
        EXPECT_EQ(c.C().TraceMessage(), "");
        double y = 0;
        EXPECT_EQ(c.C().LookupCursorY(k.X, y), ipdpsValid);
        EXPECT_NEAR(y, k.Y, 3) << k.Style;
        EXPECT_EQ(c.C().LookupCursorY(9.5, y), ipdpsEmpty);  // beyond the last knot
    }
    // A spline breaks at a gap: two runs, nothing drawn across it.
    Chart gap;
    gap.C().SetInterpolationStyle(ipistCubicSpline);
    for (double x : {0.0, 1.0, 2.0}) gap.C().AddXY(x, 20);
    gap.C().AddXNull(3);
    for (double x : {6.0, 7.0, 8.0}) gap.C().AddXY(x, 20);
    gap.Paint();
    ExpectProbes(gap, {{1, 20, true}, {7, 20, true}, {4, 20, false}}, "spline gap");
    double y = 0;
    EXPECT_EQ(gap.C().LookupCursorY(4, y), ipdpsNull);
}

TEST(PlotStripChartStyles, LongSeriesAreDrawnInEveryInterpolatedStyle) {
    // The polynomial and rational curves go through the knots nearest each X, so a long series
    // draws as quickly as a short one and follows its knots instead of swinging between them.
    struct Case {
        TiPlotInterpolationStyle Style;
        int Points;
    };
    const Case kCases[] = {
        {ipistPolynomial, 101},   {ipistPolynomial, 5000}, {ipistRational, 5000},
        {ipistCubicSpline, 5000}, {ipistPolynomial, 20},
    };
    for (const Case& k : kCases) {
        Chart c;
        c.C().SetInterpolationStyle(k.Style);
        // Gaps and placeholders do not bend the polynomial and rational curves.
        for (int i = 0; i < 50; ++i) c.C().AddXNull(-1);
        // A slow wave between 30 and 70.
        for (int i = 0; i < k.Points; ++i) {
            const double x = 10.0 * i / (k.Points - 1);
            c.C().AddXY(x, 50 + 20 * std::sin(x * 0.6));
        }
        c.Paint();
        for (double x : {0.3, 2.5, 5.0, 7.7, 9.6})
            EXPECT_TRUE(c.Near(x, 50 + 20 * std::sin(x * 0.6))) << k.Style << " " << k.Points;
        EXPECT_FALSE(c.Near(5, 90)) << k.Style << " " << k.Points;
        EXPECT_FALSE(c.Near(5, 10)) << k.Style << " " << k.Points;
        EXPECT_EQ(c.C().TraceMessage(), "") << k.Style << " " << k.Points;
        double y = 0;
        EXPECT_EQ(c.C().LookupCursorY(5, y), ipdpsValid);
        EXPECT_NEAR(y, 50 + 20 * std::sin(3.0), 1.5) << k.Style << " " << k.Points;
    }
}

TEST(PlotStripChartStyles, KnotsCloserThanAPixelAllShowInTheirColumn) {
    // 4000 knots on a 10-unit axis some 400 pixels wide, swinging between 40 and 60: every
    // column spans the swing, as the straight trace does.
    for (TiPlotInterpolationStyle style : {ipistPolynomial, ipistCubicSpline}) {
        Chart c;
        c.C().SetInterpolationStyle(style);
        for (int i = 0; i < 4000; ++i) c.C().AddXY(i * 0.0025, i % 2 ? 60 : 40);
        c.Paint();
        ExpectProbes(c, {{2.5, 42, true}, {5, 50, true}, {7.5, 58, true}, {5, 95, false}},
                     "dense knots " + std::to_string(style));
    }
}

// The lowest and highest trace pixel across the Y axis in each pixel column of the X axis
// (none: {INT_MAX, INT_MIN}), whichever way the axes lie.
std::vector<std::pair<int, int>> TraceColumns(Chart& c, TColor color = kTrace) {
    const bool reversed = c.plot.XYAxesReverse();
    const int w = reversed ? c.bmp->Height() : c.bmp->Width();
    const int h = reversed ? c.bmp->Width() : c.bmp->Height();
    const int x0 = std::max(std::min(c.Px(0), c.Px(10)), 0);
    const int x1 = std::min(std::max(c.Px(0), c.Px(10)), w - 1);
    const int y0 = std::max(std::min(c.Py(0), c.Py(100)), 0);
    const int y1 = std::min(std::max(c.Py(0), c.Py(100)), h - 1);
    std::vector<std::pair<int, int>> columns;
    for (int x = x0; x <= x1; ++x) {
        std::pair<int, int> e{INT_MAX, INT_MIN};
        for (int y = y0; y <= y1; ++y)
            if (c.bmp->Canvas()->Pixels(reversed ? y : x, reversed ? x : y) == color)
                e = {std::min(e.first, y), std::max(e.second, y)};
        columns.push_back(e);
    }
    return columns;
}

// A point whose Y is this is added as a gap at its X.
constexpr double kGap = NAN;

// A long series in one of the curve styles, drawn once column by column and once segment by
// segment.
struct CurvePair {
    CurvePair(TiPlotInterpolationStyle style, const std::vector<std::pair<double, double>>& points,
              const std::function<void(Chart&)>& setUp) {
        for (Chart* c : {&gathered, &full}) {
            setUp(*c);
            c->C().SetInterpolationStyle(style);
            for (const auto& [x, y] : points) {
                if (std::isnan(y))
                    c->C().AddXNull(x);
                else
                    c->C().AddXY(x, y);
            }
        }
        full.C().SetReduceDenseCurves(false);
        gathered.Paint();
        full.Paint();
    }
    Chart gathered, full;
};

// A wave with a fast ripple, from X first to last: swings within most pixel columns.
std::vector<std::pair<double, double>> Wave(int count, double first, double last) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < count; ++i) {
        const double x = first + (last - first) * i / (count - 1);
        points.emplace_back(x, 50 + 25 * std::sin(x * 1.3) + 12 * std::sin(i * 1.7));
    }
    return points;
}

TEST(PlotStripChartStyles, ADenseCurveDrawnByColumnCoversWhatEverySegmentWould) {
    // More knots than pixel columns: each column is drawn once, from its lowest to its highest
    // pixel, and must reach exactly as far as all the segments the curve is made of.
    const TPinnedTestFont font;
    struct Case {
        const char* Name;
        TiPlotInterpolationStyle Style;
        std::function<void(Chart&)> SetUp;
    };
    const auto plain = [](Chart&) {};
    const Case kCases[] = {
        {"polynomial", ipistPolynomial, plain},
        {"rational", ipistRational, plain},
        {"spline", ipistCubicSpline, plain},
        // Swings beyond the Y axis, cut at its edges.
        {"clipped", ipistPolynomial, [](Chart& c) { c.plot.GetYAxis(0)->SetMinSpan(35, 30); }},
        // The fill goes beneath, the curve over it.
        {"filled", ipistRational,
         [](Chart& c) {
             c.C().SetFillEnabled(true);
             c.C().SetFillUseChannelColor(false);
             c.C().SetFillColor(clBlue);
             c.C().SetFillReference(20);
         }},
        {"axes swapped", ipistPolynomial, [](Chart& c) { c.plot.SetXYAxesReverse(true); }},
        {"axes swapped, spline", ipistCubicSpline, [](Chart& c) { c.plot.SetXYAxesReverse(true); }},
        {"axes swapped, rational", ipistRational, [](Chart& c) { c.plot.SetXYAxesReverse(true); }},
    };
    for (const Case& k : kCases) {
        CurvePair pair(k.Style, Wave(20000, 0.2, 9.7), k.SetUp);
        const auto gathered = TraceColumns(pair.gathered), full = TraceColumns(pair.full);
        ASSERT_EQ(gathered.size(), full.size()) << k.Name;
        int drawn = 0;
        for (size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(gathered[i], full[i]) << k.Name << ", column " << i;
            drawn += full[i].first <= full[i].second;
        }
        EXPECT_GT(drawn, int(full.size()) * 8 / 10) << k.Name;
        if (k.Name == std::string("filled")) {
            EXPECT_EQ(TraceColumns(pair.gathered, clBlue), TraceColumns(pair.full, clBlue));
        }
        // The data cursor reads the same curve.
        for (double x : {0.5, 3.3, 7.1}) {
            double a = 0, b = 0;
            EXPECT_EQ(pair.gathered.C().LookupCursorY(x, a), pair.full.C().LookupCursorY(x, b));
            EXPECT_EQ(a, b) << k.Name << " at " << x;
        }
    }
}

TEST(PlotStripChartStyles, ADenseCurveEndsWithinItsKnotsHeightAtItsFirstAndLastColumn) {
    // The end columns' centres lie up to half a pixel beyond the first and last knot; a curve
    // through thousands of close knots, sampled there, would run off the axis and draw a
    // full-height line at each end.
    const TPinnedTestFont font;
    struct Orientation {
        const char* Name;
        bool Swapped, XReversed;
        int Knots = 20000;
        std::vector<TiPlotInterpolationStyle> Styles = {ipistPolynomial, ipistRational,
                                                        ipistCubicSpline};
    };
    const Orientation kOrientations[] = {
        {"plain", false, false},
        {"X reversed", false, true},
        {"axes swapped", true, false},
        {"axes swapped, X reversed", true, true},
        // Some 2500 knots a pixel column.
        {"axes swapped, a million knots", true, false, 1000000, {ipistRational}},
    };
    for (const Orientation& o : kOrientations) {
        const auto points = Wave(o.Knots, 0.2, 9.7);
        double low = points[0].second, high = low;
        for (const auto& p : points) low = std::min(low, p.second), high = std::max(high, p.second);
        for (TiPlotInterpolationStyle style : o.Styles) {
            CurvePair pair(style, points, [&](Chart& c) {
                c.plot.SetXYAxesReverse(o.Swapped);
                c.plot.GetXAxis(0)->SetReverseScale(o.XReversed);
            });
            for (Chart* c : {&pair.gathered, &pair.full}) {
                const std::string what = std::string(o.Name) + ", style " + std::to_string(style) +
                                         (c == &pair.full ? ", every segment" : ", by column");
                const int top = std::min(c->Py(low), c->Py(high));
                const int bottom = std::max(c->Py(low), c->Py(high));
                const auto columns = TraceColumns(*c);
                std::vector<size_t> drawn;
                for (size_t i = 0; i < columns.size(); ++i)
                    if (columns[i].first <= columns[i].second) drawn.push_back(i);
                ASSERT_GT(drawn.size(), columns.size() / 2) << what;
                // The rational function has poles between close knots, in any column; the
                // others stay within their knots' height of themselves.
                std::vector<size_t> checked = {drawn.front(), drawn.back()};
                if (style == ipistRational) checked = drawn;
                for (size_t i : checked) {
                    EXPECT_GE(columns[i].first, top) << what << ", column " << i;
                    EXPECT_LE(columns[i].second, bottom) << what << ", column " << i;
                }
            }
        }
    }
}

TEST(PlotStripChartStyles, ADenseFillOrDigitalTraceShowsWhatDrawingEverySegmentShows) {
    // Many points a pixel column: the fill's quads within one column and the digital trace's
    // repeated levels and edges are left out, and the picture must be the one every quad and
    // segment drawn in order gives, pixel for pixel, in every look.
    const TPinnedTestFont font;
    struct Case {
        const char* Name;
        bool Digital;
        std::function<void(TiPlotChannel&, TiPlot&)> SetUp;
    };
    const auto filled = [](TiPlotChannel& c) {
        c.SetFillEnabled(true);
        c.SetFillUseChannelColor(false);
        c.SetFillColor(clBlue);
        c.SetFillReference(45);
    };
    const Case kCases[] = {
        {"filled", false, [&](TiPlotChannel& c, TiPlot&) { filled(c); }},
        {"filled, hatched", false,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetFillStyle(bsDiagCross);
         }},
        {"filled, axes swapped", false,
         [&](TiPlotChannel& c, TiPlot& p) {
             filled(c);
             p.SetXYAxesReverse(true);
         }},
        {"filled, X reversed", false,
         [&](TiPlotChannel& c, TiPlot& p) {
             filled(c);
             p.GetXAxis(0)->SetReverseScale(true);
         }},
        {"stepped, filled", false,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetInterpolationStyle(ipistDifferential);
         }},
        {"stepped to the last point, filled, hatched", false,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetFillStyle(bsBDiagonal);
             c.SetInterpolationStyle(ipistDifferentialTerminated);
         }},
        {"stepped, filled, axes swapped, X reversed", false,
         [&](TiPlotChannel& c, TiPlot& p) {
             filled(c);
             c.SetInterpolationStyle(ipistDifferential);
             p.SetXYAxesReverse(true);
             p.GetXAxis(0)->SetReverseScale(true);
         }},
        {"stepped, filled, swinging beyond the Y axis", false,
         [&](TiPlotChannel& c, TiPlot& p) {
             filled(c);
             c.SetInterpolationStyle(ipistDifferential);
             p.GetYAxis(0)->SetMinSpan(35, 30);
         }},
        {"stepped, filled, wide pen", false,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetInterpolationStyle(ipistDifferential);
             c.SetTraceLineWidth(2);
         }},
        {"digital", true, [](TiPlotChannel&, TiPlot&) {}},
        {"digital, filled", true, [&](TiPlotChannel& c, TiPlot&) { filled(c); }},
        {"digital, filled, hatched, dashed", true,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetFillStyle(bsCross);
             c.SetTraceLineStyle(iplsDash);
         }},
        {"digital, wide pen", true, [](TiPlotChannel& c, TiPlot&) { c.SetTraceLineWidth(3); }},
        {"digital, filled, levels in percent", true,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetDigitalReferenceStyle(ipdrPercent);
             c.SetDigitalReferenceLow(20);
             c.SetDigitalReferenceHigh(70);
         }},
        {"digital, filled, high level beyond the axis", true,
         [&](TiPlotChannel& c, TiPlot&) {
             filled(c);
             c.SetDigitalReferenceStyle(ipdrScale);
             c.SetDigitalReferenceLow(30);
             c.SetDigitalReferenceHigh(130);
         }},
        {"digital, filled, axes swapped, X reversed", true,
         [&](TiPlotChannel& c, TiPlot& p) {
             filled(c);
             p.SetXYAxesReverse(true);
             p.GetXAxis(0)->SetReverseScale(true);
         }},
    };
    for (const Case& k : kCases) {
        Chart shortened, full;
        for (Chart* c : {&shortened, &full}) {
            k.SetUp(c->C(), c->plot);
            c->C().SetDigitalEnabled(k.Digital);
            // A wave with a fast ripple and a gap: many points and many level changes in most
            // pixel columns, some columns of one level only.
            const auto wave = Wave(20000, 0.2, 9.7);
            for (size_t i = 0; i < wave.size(); ++i) {
                if (i == wave.size() / 2) c->C().AddXNull(wave[i].first);
                const double y = wave[i].second;
                c->C().AddXY(wave[i].first, k.Digital ? (y > 50 ? 1 : 0) : y);
            }
        }
        full.C().SetReduceDenseCurves(false);
        shortened.Paint();
        full.Paint();
        int differ = 0, drawn = 0;
        for (int y = 0; y < full.bmp->Height(); ++y)
            for (int x = 0; x < full.bmp->Width(); ++x) {
                const TColor a = shortened.bmp->Canvas()->Pixels(x, y);
                const TColor b = full.bmp->Canvas()->Pixels(x, y);
                differ += a != b;
                drawn += b == kTrace || b == clBlue;
            }
        EXPECT_EQ(differ, 0) << k.Name;
        EXPECT_GT(drawn, 2000) << k.Name;
    }
}

TEST(PlotStripChartStyles, ADenseCurveFoundByBisectionShowsWhatWalkingEveryKnotShows) {
    // Reduced, a dense curve finds each pixel column's knots by bisection; unreduced, it walks
    // every knot and draws every segment. The pictures and the values under the data cursor
    // must be the same, pixel for pixel and bit for bit, whatever the data's shape.
    const TPinnedTestFont font;
    using Points = std::vector<std::pair<double, double>>;
    const auto curve = [](int count, double first, double last, double (*f)(double)) {
        Points points;
        for (int i = 0; i < count; ++i) {
            const double x = first + (last - first) * i / (count - 1);
            points.emplace_back(x, f(x));
        }
        return points;
    };
    const auto withGaps = [](Points points) {
        for (size_t at : {points.size() / 3, 2 * points.size() / 3})
            points.insert(points.begin() + long(at), {points[at].first, kGap});
        return points;
    };
    const auto spike = [](Points points) {
        points[points.size() / 2].second = 95;
        return points;
    };
    // The last knot of every third pixel column and the first of every fifth stand far out:
    // each shows only in its own column.
    Chart layout;
    layout.Paint();
    const auto edgesOut = [&](Points points) {
        for (size_t i = 0; i < points.size(); ++i) {
            const int column = layout.Px(points[i].first);
            const bool last = i + 1 < points.size() && layout.Px(points[i + 1].first) != column;
            const bool first = i > 0 && layout.Px(points[i - 1].first) != column;
            if (last && column % 3 == 0) points[i].second = 95;
            if (first && column % 5 == 0) points[i].second = 5;
        }
        return points;
    };
    const auto reversedMiddle = [](Points points) {
        std::reverse(points.begin() + 2, points.end() - 1);
        return points;
    };
    // The last knot once more on its X: the last run between the gaps cannot be built.
    const auto lastRepeated = [](Points points) {
        points.emplace_back(points.back().first, points.back().second + 10);
        return points;
    };
    const auto infinite = [](Points points) {
        points[points.size() / 2].second = HUGE_VAL;
        return points;
    };
    struct Case {
        const char* Name;
        TiPlotInterpolationStyle Style;
        Points Knots;
        std::function<void(Chart&)> SetUp;
        double BlankFrom = HUGE_VAL;  // from this X on nothing is drawn
    };
    const auto plain = [](Chart&) {};
    const Case kCases[] = {
        {"rising", ipistCubicSpline, curve(20000, 0.2, 9.7, [](double x) { return 10 + 8 * x; }),
         plain},
        {"oscillating", ipistCubicSpline, Wave(20000, 0.2, 9.7), plain},
        {"a few knots a column", ipistCubicSpline, Wave(900, 0.2, 9.7), plain},
        {"one knot far above the rest", ipistCubicSpline,
         spike(curve(20000, 0.2, 9.7, [](double) { return 40.0; })), plain},
        {"knots at some columns' edges far out", ipistCubicSpline,
         edgesOut(curve(20000, 0.2, 9.7, [](double) { return 40.0; })), plain},
        {"runs between gaps", ipistCubicSpline, withGaps(Wave(20000, 0.2, 9.7)), plain},
        // The spline refuses two knots on one X: the runs before it are drawn, nothing after.
        {"a repeated X at the end", ipistCubicSpline, lastRepeated(withGaps(Wave(20000, 0.2, 9.7))),
         plain, 6.7},
        // A point with no value is a gap, not a knot at the axis' edge.
        {"a Y of +inf", ipistCubicSpline, infinite(Wave(20000, 0.2, 9.7)), plain},
        // The first and last columns' X are held to the axis' ends.
        {"beyond both ends of the axis", ipistCubicSpline, Wave(30000, -2, 12), plain},
        {"swinging beyond the Y axis", ipistCubicSpline, Wave(20000, 0.2, 9.7),
         [](Chart& c) { c.plot.GetYAxis(0)->SetMinSpan(35, 30); }},
        {"X reversed", ipistCubicSpline, Wave(20000, 0.2, 9.7),
         [](Chart& c) { c.plot.GetXAxis(0)->SetReverseScale(true); }},
        {"axes swapped, X reversed", ipistCubicSpline, Wave(20000, 0.2, 9.7),
         [](Chart& c) {
             c.plot.SetXYAxesReverse(true);
             c.plot.GetXAxis(0)->SetReverseScale(true);
         }},
        {"filled", ipistCubicSpline, Wave(20000, 0.2, 9.7),
         [](Chart& c) {
             c.C().SetFillEnabled(true);
             c.C().SetFillUseChannelColor(false);
             c.C().SetFillColor(clBlue);
             c.C().SetFillReference(45);
         }},
        // Sorted before they are drawn.
        {"polynomial out of X order", ipistPolynomial, reversedMiddle(Wave(20000, 0.2, 9.7)),
         plain},
        {"rational out of X order", ipistRational, reversedMiddle(Wave(20000, 0.2, 9.7)), plain},
    };
    for (const Case& k : kCases) {
        CurvePair pair(k.Style, k.Knots, k.SetUp);
        ASSERT_EQ(pair.gathered.bmp->Width(), pair.full.bmp->Width());
        ASSERT_EQ(pair.gathered.bmp->Height(), pair.full.bmp->Height());
        int differ = 0, drawn = 0;
        for (int y = 0; y < pair.full.bmp->Height(); ++y)
            for (int x = 0; x < pair.full.bmp->Width(); ++x) {
                const TColor b = pair.full.bmp->Canvas()->Pixels(x, y);
                differ += pair.gathered.bmp->Canvas()->Pixels(x, y) != b;
                drawn += b == kTrace;
            }
        EXPECT_EQ(differ, 0) << k.Name;
        EXPECT_GT(drawn, 300) << k.Name;
        const auto columns = TraceColumns(pair.full);
        for (size_t i = 0; i < columns.size(); ++i)
            if (std::isfinite(k.BlankFrom) && pair.full.Px(0) + int(i) >= pair.full.Px(k.BlankFrom))
                EXPECT_GT(columns[i].first, columns[i].second) << k.Name << ", column " << i;
        // The curve itself is there, not only its knots' columns.
        double y = 0;
        EXPECT_EQ(pair.full.C().LookupCursorY(1.1, y), ipdpsValid) << k.Name;
        for (double x : {0.25, 1.1, 3.3, 5.05, 7.1, 9.65}) {
            double a = -1, b = -2;
            EXPECT_EQ(pair.gathered.C().LookupCursorY(x, a), pair.full.C().LookupCursorY(x, b))
                << k.Name << " at " << x;
            EXPECT_EQ(a, b) << k.Name << " at " << x;
        }
    }
}

TEST(PlotStripChartStyles, ASparseCurveIsDrawnSegmentBySegmentAsBefore) {
    // Fewer knots than pixel columns: the curve's segments are drawn as they are, pixel for
    // pixel the same whether dense curves are gathered or not.
    const TPinnedTestFont font;
    for (TiPlotInterpolationStyle style : {ipistPolynomial, ipistRational, ipistCubicSpline}) {
        CurvePair pair(style, Wave(60, 0.2, 9.7), [](Chart&) {});
        const TRect all = Rect(0, 0, pair.full.bmp->Width(), pair.full.bmp->Height());
        int differ = 0;
        for (int y = all.Top; y < all.Bottom; ++y)
            for (int x = all.Left; x < all.Right; ++x)
                differ += pair.gathered.bmp->Canvas()->Pixels(x, y) !=
                          pair.full.bmp->Canvas()->Pixels(x, y);
        EXPECT_EQ(differ, 0) << style;
        EXPECT_NE(TraceColumns(pair.full)[100].first, INT_MAX) << style;
    }
}

TEST(PlotStripChartStyles, KnotsOutOfXOrderDrawTheCurveOfTheSortedKnots) {
    // A strip chart's points come in X order and its curves are found in one pass over them;
    // points added out of order are sorted first, and must give the same curve.
    const TPinnedTestFont font;
    for (int count : {40, 20000})
        for (TiPlotInterpolationStyle style : {ipistPolynomial, ipistRational}) {
            const auto points = Wave(count, 0.2, 9.7);
            // The same knots, the middle ones in reverse: the first and last stay where they
            // are, so the series still overlaps the axis the same way.
            auto shuffled = points;
            std::reverse(shuffled.begin() + 2, shuffled.end() - 1);
            Chart inOrder, outOfOrder;
            inOrder.C().SetInterpolationStyle(style);
            outOfOrder.C().SetInterpolationStyle(style);
            for (const auto& [x, y] : points) inOrder.C().AddXY(x, y);
            for (const auto& [x, y] : shuffled) outOfOrder.C().AddXY(x, y);
            inOrder.Paint();
            outOfOrder.Paint();
            EXPECT_EQ(TraceColumns(inOrder), TraceColumns(outOfOrder)) << style << " " << count;
            for (double x : {0.5, 3.3, 7.1}) {
                double a = 0, b = 0;
                inOrder.C().LookupCursorY(x, a);
                outOfOrder.C().LookupCursorY(x, b);
                EXPECT_EQ(a, b) << style << " " << count << " at " << x;
            }
        }
}

TEST(PlotStripChartStyles, ACurveThatCannotBeBuiltEndsOnlyItsOwnChannel) {
    // Two knots on one X: the polynomial cannot pass through both.
    Chart c;
    c.C().SetInterpolationStyle(ipistPolynomial);
    c.C().SetMarkersVisible(true);
    for (double x : {2.0, 2.0, 6.0}) c.C().AddXY(x, 10 * x);
    TiPlotChannel* other = c.plot.GetChannel(c.plot.AddChannel());
    other->SetColor(clLime);
    other->AddXY(0, 80);
    other->AddXY(10, 80);
    ASSERT_NO_THROW(c.Paint());
    EXPECT_FALSE(c.Near(4, 40));
    EXPECT_FALSE(c.Near(6, 60));  // nor its markers
    EXPECT_TRUE(c.Near(5, 80, clLime));
}

TEST(PlotStripChartStyles, TheFastTraceSpansEachColumnAndStopsAtGaps) {
    for (bool fast : {true, false}) {
        Chart c;
        c.C().SetFastDrawEnabled(fast);
        // Many points per pixel column, swinging between 20 and 80, until a gap at X 5.
        for (int i = 0; i < 5000; ++i) c.C().AddXY(i * 0.001, i % 2 ? 80 : 20);
        c.C().AddXNull(5);
        c.C().AddXY(6, 30);
        c.C().AddXY(9, 30);
        c.Paint();
        const char* what = fast ? "fast" : "per point";
        ExpectProbes(c,
                     {{1, 50, true},
                      {2.5, 25, true},
                      {4.5, 75, true},
                      {5.5, 30, false},
                      {5.5, 50, false},
                      {7, 30, true}},
                     what);
    }
}

TEST(PlotStripChartStyles, HighLowPointsShowTheirFourValues) {
    struct Case {
        TiPlotHighLowStyle Style;
        double Open, Close;
        TColor Body;  // at the middle of the bar
    };
    const Case kCases[] = {
        {iphlsCandleStick, 30, 70, clWhite},  // bullish
        {iphlsCandleStick, 70, 30, clGray},   // bearish
        {iphlsOpenClose, 30, 70, clAqua},
    };
    for (const Case& k : kCases) {
        Chart c;
        c.C().SetDataStyle(ipdsFullFeature);
        c.C().SetTraceVisible(false);
        c.C().SetHighLowEnabled(true);
        c.C().SetHighLowStyle(k.Style);
        c.C().SetHighLowBarWidth(1);
        c.C().AddHighLow(5, 90, 10, k.Open, k.Close);
        EXPECT_EQ(c.C().GetOpen(0), k.Open);
        c.Paint();
        const int x = c.Px(5);
        EXPECT_EQ(c.bmp->Canvas()->Pixels(x + 3, c.Py(50)), k.Body) << k.Style << " " << k.Open;
        if (k.Style == iphlsCandleStick) {
            EXPECT_EQ(c.At(5, 85), clGray);  // the wick
            EXPECT_NE(c.bmp->Canvas()->Pixels(x + 3, c.Py(85)), clGray);
        } else {
            EXPECT_EQ(c.bmp->Canvas()->Pixels(x - 25, c.Py(30)), clLime);  // open, left
            EXPECT_EQ(c.bmp->Canvas()->Pixels(x + 25, c.Py(70)), clRed);   // close, right
            EXPECT_NE(c.bmp->Canvas()->Pixels(x + 25, c.Py(30)), clLime);
        }
    }
    // The standard store keeps no high-low values: the point reads back as zeros.
    Chart plain;
    EXPECT_EQ(plain.C().AddHighLow(1, 9, 8, 7, 6), 0);
    EXPECT_EQ(plain.C().GetY(0), 0);
    EXPECT_EQ(plain.C().GetHigh(0), 0);
    EXPECT_EQ(plain.C().GetClose(0), 0);
}

TEST(PlotStripChartStyles, TheLookSurvivesASaveAndLoad) {
    RegisterInstrumentControls();
    struct Case {
        const char* Name;
        std::function<void(TiPlotChannel&)> Set;
        std::function<bool(TiPlotChannel&)> Check;
    };
    const Case kCases[] = {
        {"start colours", [](TiPlotChannel&) {},
         [](TiPlotChannel& c) {
             return c.HighLowBarColor() == 0xFFFF00 && c.HighLowOpenColor() == 0x00FF00;
         }},
        {"blue and green",
         [](TiPlotChannel& c) {
             c.SetHighLowBarColor(clBlue);
             c.SetHighLowOpenColor(clGreen);
         },
         [](TiPlotChannel& c) {
             return c.HighLowBarColor() == clBlue && c.HighLowOpenColor() == clGreen;
         }},
        {"styles",
         [](TiPlotChannel& c) {
             c.SetInterpolationStyle(ipistDifferentialTerminated);
             c.SetDigitalReferenceStyle(ipdrPercent);
             c.SetBarWidth(2.5);
             c.SetFillReference(-3);
         },
         [](TiPlotChannel& c) {
             return c.InterpolationStyle() == ipistDifferentialTerminated &&
                    c.DigitalReferenceStyle() == ipdrPercent && c.BarWidth() == 2.5 &&
                    c.FillReference() == -3;
         }},
    };
    for (const Case& k : kCases) {
        TForm window;
        ReadDescription(window, "object f: TForm\n  object p: TiPlot\n  end\nend\n", "p.form",
                        nullptr);
        auto* plot = window.FindComponent<TiPlot>("p");
        k.Set(*plot->GetChannel(0));
        const std::string text = WriteDescription(window);
        TForm again;
        ReadDescription(again, text, "again.form", nullptr);
        auto* copy = again.FindComponent<TiPlot>("p");
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->ChannelCount(), 1);
        EXPECT_TRUE(k.Check(*copy->GetChannel(0))) << k.Name << "\n" << text;
    }
}

}  // namespace
