// The strip chart: its standard objects, the X-order check, the visible index range found by
// halving, the interpolated Y, and a long history drawing only what the X axis shows.

#include <gtest/gtest.h>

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

struct Strip {
    Strip() {
        plot.SetBounds(0, 0, 400, 300);
        plot.GetXAxis(0)->SetMinSpan(10, 20);  // 10..30
        plot.GetYAxis(0)->SetMinSpan(0, 100);
        plot.SetTitleVisible(false);
        plot.PaintToBitmap();
    }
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
    EXPECT_THROW(plot.GetChannel(2), EListError);
    plot.Master().ChannelClass = [](TiPlotComponent* o, TNotifyEvent a, TNotifyEvent b,
                                    TNotifyEvent c, TNotifyEvent d) {
        return std::make_unique<TiXYPlotChannel>(o, a, b, c, d);
    };
    EXPECT_THROW(plot.GetChannel(plot.AddChannel()), EiError);
    RegisterInstrumentControls();
    TForm window;
    ReadDescription(window, "object f: TForm\n  object p: TiPlot\n  end\nend\n", "p.form", nullptr);
    ASSERT_NE(window.FindComponent<TiPlot>("p"), nullptr);
}

TEST(PlotStripChart, OutOfOrderXIsRefusedOnlyWhenAsked) {
    Strip s;
    s.C().AddXY(1, 0);
    s.C().AddXY(2, 0);
    s.C().AddXY(1.5, 0);  // allowed by default
    s.C().Clear();
    s.C().SetAllowOutOfOrderXValues(false);
    s.C().AddXY(1, 0);
    s.C().AddXY(2, 0);
    s.C().AddXY(2, 5);  // equal passes
    EXPECT_THROW(s.C().AddXY(1.9, 0), EiError);
    EXPECT_THROW(s.C().AddXNull(0), EiError);
    EXPECT_EQ(s.C().Count(), 3);
    s.C().Clear();
    s.C().AddXY(9, 0);
    s.C().AddXY(8, 0);  // a decreasing series
    EXPECT_THROW(s.C().AddXY(8.5, 0), EiError);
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
    s.C().AddXNull(25);
    s.C().AddXY(30, 50);
    double y = -1;
    EXPECT_TRUE(s.C().GetYInterpolated(10, y));
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(s.C().GetYInterpolated(15, y));
    EXPECT_NEAR(y, 50, 1.5);                      // pixel steps
    EXPECT_FALSE(s.C().GetYInterpolated(27, y));  // beside a gap
    EXPECT_FALSE(s.C().GetYInterpolated(5, y));
    EXPECT_EQ(s.C().CalcIndex(20), 1);
    EXPECT_EQ(s.C().CalcIndex(21), 2);
    EXPECT_EQ(s.C().CalcIndex(31), -1);
}

TEST(PlotStripChart, ALongHistoryPaintsItsVisibleTrace) {
    Strip s;
    s.plot.GetXAxis(0)->SetTrackingEnabled(false);  // the scale stays at 10..30
    s.C().SetColor(clWhite);
    for (int i = 0; i <= 1000; ++i) s.C().AddXY(i * 0.1, 50);
    auto bmp = s.plot.PaintToBitmap();
    TiPlotAxis* x = s.plot.GetXAxis(0);
    const int py = s.plot.GetYAxis(0)->PositionToPixels(50);
    for (double v : {12.0, 20.0, 28.0})
        EXPECT_EQ(bmp->Canvas()->Pixels(x->PositionToPixels(v), py), clWhite) << v;
    EXPECT_EQ(s.C().DrawStartIndex(), 100);
    EXPECT_EQ(s.C().DrawStopIndex(), 300);
}

}  // namespace
