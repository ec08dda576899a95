/*
 * Tests how an axis builds its ticks and labels, maps values to pixels, clamps its settings,
 * measures its width, and raises its label and min/span events. The fixture prepares an 800×800
 * bitmap canvas and takes the plot's first X and Y axes. PlaceYAxisFor sets the Y axis' draw rect
 * before UpdateTicks runs, and the increment UpdateTicks picks depends on that rect's length.
 * Majors and Minors then read back the tick list, split by tick type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

// Fixture shared by every test in this file; `x` and `y` point into `plot` and stay valid as long
// as the fixture does.
class PlotAxisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bitmap.SetSize(800, 800);
        canvas = bitmap.Canvas();
        x = plot.GetXAxis(0);
        y = plot.GetYAxis(0);
    }
    // Places the Y axis so that exactly `labels` labels fit along it (each needs three "0"
    // heights with the default separation of 2).
    int PlaceYAxisFor(int labels) {
        // The label font must be on the canvas before measuring, or TextHeight would measure
        // whatever font the canvas had.
        canvas->Font()->Assign(*y->LabelsFont());
        // One label's room is three heights of "0", rounded; with a height of 13 that is 39
        // pixels.
        const int room = static_cast<int>(std::nearbyint(canvas->TextHeight("0") * 3.0));
        // The extra half room lets `labels` labels fit but not one more: with room 39 and 6
        // labels, 6×39+19 = 253 pixels, while 7 labels would need 273.
        const int length = labels * room + room / 2;
        // The rect starts at y = 10 and is 60 pixels wide; only its height matters to the count of
        // labels.
        y->SetDrawRect(Rect(0, 10, 60, 10 + length));
        return length;
    }
    // Collects the positions of the major ticks in list order, so tests can compare them with a
    // whole vector.
    std::vector<double> Majors(TiPlotAxis* a) {
        std::vector<double> v;
        for (int i = 0; i < a->TickListCount(); ++i)
            if (a->Tick(i).TickType == ipttMajor) v.push_back(a->Tick(i).Position);
        return v;
    }
    // Same as Majors, for the minor ticks.
    std::vector<double> Minors(TiPlotAxis* a) {
        std::vector<double> v;
        for (int i = 0; i < a->TickListCount(); ++i)
            if (a->Tick(i).TickType == ipttMinor) v.push_back(a->Tick(i).Position);
        return v;
    }

    TiXYPlot plot;
    TBitmap bitmap;
    TCanvas* canvas = nullptr;
    TiPlotAxis* x = nullptr;
    TiPlotAxis* y = nullptr;
};

// An increment of 1 over a span of 60 would need 61 labels but only 6 fit, so both the desired
// increment and the desired start of 10 are dropped and the ladder picks 10.
TEST_F(PlotAxisTest, DesiredIncrementIsDroppedWhenItsLabelsDoNotFit) {
    y->SetMin(-40);
    y->SetSpan(60);
    y->SetDesiredIncrement(1);
    y->SetDesiredStart(10);
    y->SetMinorCount(4);
    PlaceYAxisFor(6);
    y->UpdateTicks(canvas);
    EXPECT_EQ(Majors(y), (std::vector<double>{-40, -30, -20, -10, 0, 10, 20}));
    EXPECT_DOUBLE_EQ(y->MajorIncrement(), 10);
    // Four minors in each of the 6 gaps of 10 gives 24 minors, 2 apart: -38, -36, -34, -32 in the
    // first gap.
    const auto minors = Minors(y);
    ASSERT_EQ(minors.size(), 24u);
    EXPECT_NEAR(minors[0], -38, 1e-9);
    EXPECT_NEAR(minors[1], -36, 1e-9);
    EXPECT_EQ(y->Tick(0).Text, "-40.0");
}

// With room for 61 labels, the desired increment of 1 fits and gives 61 majors from -40 up to 20.
TEST_F(PlotAxisTest, DesiredIncrementIsUsedWhenAllItsLabelsFit) {
    y->SetMin(-40);
    y->SetSpan(60);
    y->SetDesiredIncrement(1);
    y->SetDesiredStart(10);
    y->SetMinorCount(0);
    PlaceYAxisFor(61);
    y->UpdateTicks(canvas);
    const auto majors = Majors(y);
    ASSERT_EQ(majors.size(), 61u);
    EXPECT_NEAR(majors.front(), -40, 1e-9);
    EXPECT_NEAR(majors.back(), 20, 1e-9);
}

// The increment shrinks as the room grows: for a span of 60 it stays 10 with room for 6 and for 11
// labels and drops to 5 with 12, while a span of 7 with 4 labels takes 2 and a span of 100 with 3
// takes 50.
TEST_F(PlotAxisTest, LadderPicksTheIncrementByTheRoomForLabels) {
    struct Case {
        double min, span;
        int labels;
        double increment;
    } const kCases[] = {{-40, 60, 6, 10}, {-40, 60, 11, 10}, {-40, 60, 12, 5},
                        {0, 1, 10, 0.1},  {0, 7, 4, 2},      {0, 100, 3, 50}};
    for (const auto& c : kCases) {
        y->SetMin(c.min);
        y->SetSpan(c.span);
        PlaceYAxisFor(c.labels);
        y->UpdateTicks(canvas);
        EXPECT_NEAR(y->MajorIncrement(), c.increment, 1e-12) << c.span << " " << c.labels;
    }
}

// Min 1 with span 999 reaches 1000, so there are three decades, each with eight minors (24 in
// all), between the four majors.
TEST_F(PlotAxisTest, LogAxisBuildsDecadesWithMinorTicks) {
    y->SetScaleType(ipstLog10);
    y->SetMinSpan(1, 999);
    PlaceYAxisFor(5);
    y->UpdateTicks(canvas);
    EXPECT_EQ(Majors(y), (std::vector<double>{1, 10, 100, 1000}));
    EXPECT_EQ(Minors(y).size(), 24u);
    EXPECT_EQ(y->Tick(0).Text, "1.00");
    // Setting min -5 works on a linear scale, but switching to log10 pulls the min up to 1, since
    // a log scale can hold no value at or below zero.
    y->SetScaleType(ipstLinear);
    y->SetMin(-5);
    y->SetScaleType(ipstLog10);
    EXPECT_EQ(y->Min(), 1);
    // Adding a tick at 0 on a log axis throws instead of mapping an impossible position.
    EXPECT_THROW(y->TickListAdd(0, "", ipttMajor), EiError);
}

// With the date-time labels a span of 400 days switches to month steps: the increment is 3, and
// every major falls on the first day of a month.
TEST_F(PlotAxisTest, CalendarStepsWorkOnCopiesOfTheScale) {
    y->SetLabelsFormatStyle(iptfDateTime);
    y->SetDateTimeFormat("dd.mm");
    y->SetMinorCount(0);
    y->SetMin(45000.3);
    y->SetSpan(400);
    PlaceYAxisFor(6);
    y->UpdateTicks(canvas);
    EXPECT_TRUE(y->MonthModeEnabled());
    EXPECT_DOUBLE_EQ(y->MajorIncrement(), 3);
    EXPECT_DOUBLE_EQ(y->Min(), 45000.3);  // the paint leaves the settings alone
    EXPECT_DOUBLE_EQ(y->Span(), 400);
    ASSERT_GE(Majors(y).size(), 4u);
    for (double p : Majors(y)) {
        int yy, mm, dd;
        DecodeDate(p, yy, mm, dd);
        EXPECT_EQ(dd, 1);
    }
    // A span of 3 days leaves month mode and steps by half a day.
    y->SetSpan(3);
    PlaceYAxisFor(9);
    y->UpdateTicks(canvas);
    EXPECT_FALSE(y->MonthModeEnabled());
    EXPECT_NEAR(y->MajorIncrement(), 0.5, 1e-12);
}

TEST_F(PlotAxisTest, MappingStaysInRangeForAnyValue) {
    // The scale runs from pixel 100 to pixel 300, so each unit of the 0..100 scale is 2 pixels.
    x->SetDrawRect(Rect(100, 0, 300, 30));
    x->SetMin(0);
    x->SetSpan(100);
    x->CalcScaleRect(canvas);
    EXPECT_EQ(x->PositionToPixels(0), 100);
    EXPECT_EQ(x->PositionToPixels(50), 200);
    EXPECT_EQ(x->PositionToPixels(100), 300);
    // Values far outside the scale are clamped to ±32000 pixels instead of overflowing an int; NaN
    // falls on the scale's start, pixel 100.
    EXPECT_EQ(x->PositionToPixels(1e300), 32000);
    EXPECT_EQ(x->PositionToPixels(-1e300), -32000);
    EXPECT_EQ(x->PositionToPixels(std::numeric_limits<double>::quiet_NaN()), 100);
    EXPECT_DOUBLE_EQ(x->PixelsToPosition(200), 50);
    // Reversed, the left pixel 100 now stands for the scale's maximum.
    x->SetReverseScale(true);
    x->CalcScaleRect(canvas);
    EXPECT_DOUBLE_EQ(x->PixelsToPosition(100), 100);
    x->SetScaleType(ipstLog10);
    x->SetMinSpan(1, 99);
    x->CalcScaleRect(canvas);
    EXPECT_EQ(x->PositionToPixels(0), x->PositionToPixels(1));  // no log of 0
    EXPECT_EQ(x->PositionToPixels(-5), x->PositionToPixels(1));
}

// Min is clamped to 1e300, a span at or below zero becomes 1e-300, a negative desired increment
// becomes 0, and precision is capped at 20; NaN or infinite values throw EiError.
TEST_F(PlotAxisTest, SettersClampAndRefuseNonNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    y->SetMin(1e308);
    EXPECT_EQ(y->Min(), 1e300);
    y->SetSpan(0);
    EXPECT_EQ(y->Span(), 1e-300);
    y->SetSpan(-1e308);
    EXPECT_EQ(y->Span(), 1e-300);
    y->SetDesiredIncrement(-3);
    EXPECT_EQ(y->DesiredIncrement(), 0);
    EXPECT_THROW(y->SetMin(nan), EiError);
    EXPECT_THROW(y->SetSpan(nan), EiError);
    EXPECT_THROW(y->SetLabelSeparation(std::numeric_limits<double>::infinity()), EiError);
    y->SetLabelsPrecision(5000);
    EXPECT_EQ(y->LabelsPrecision(), 20);
    // A scale squeezed to nothing puts every value on the middle pixel and builds one tick.
    y->SetMin(0);
    y->SetSpan(0);
    PlaceYAxisFor(5);
    y->UpdateTicks(canvas);
    EXPECT_GE(y->TickListCount(), 1);
}

// gap is a quarter of the height of "A", rounded; the sum also holds two margins of 5, a 7 that
// goes away with the scale lines, and the widest label.
TEST_F(PlotAxisTest, RequiredWidthAddsMarginsTicksLabelsAndTitle) {
    y->SetMin(-40);
    y->SetSpan(60);
    PlaceYAxisFor(6);
    canvas->Font()->Assign(*y->LabelsFont());
    const int labels = y->GetMaxLabelWidth(canvas, y->LabelsFont());
    const int gap = static_cast<int>(std::nearbyint(canvas->TextHeight("A") * 0.25));
    EXPECT_EQ(y->GetRequiredWidth(canvas), 5 + 5 + 7 + gap + labels);
    y->SetScaleLinesShow(false);
    EXPECT_EQ(y->GetRequiredWidth(canvas), 5 + 5 + gap + labels);
    y->SetTitleShow(true);
    // Showing the title only adds to the width, whatever the title's size.
    EXPECT_GT(y->GetRequiredWidth(canvas), 5 + 5 + gap + labels);
}

}  // namespace

namespace {

// The handler gets the axis index (0 here) and may replace the label text; here only the tick at
// value 0 gets a two-line label.
TEST_F(PlotAxisTest, CustomizedLabelReachesTicksCursorAndLegend) {
    plot.OnYAxisCustomizeLabel = [](TObject*, int index, double value, std::string& label) {
        EXPECT_EQ(index, 0);
        if (value == 0) label = "zero\r\nline";
    };
    y->SetMin(-40);
    y->SetSpan(60);
    PlaceYAxisFor(6);
    y->UpdateTicks(canvas);
    bool found = false;
    for (int i = 0; i < y->TickListCount(); ++i)
        if (y->Tick(i).Position == 0) found = y->Tick(i).Text == "zero\r\nline";
    EXPECT_TRUE(found);
    EXPECT_EQ(y->GetCursorText(0), "zero line");
    EXPECT_EQ(y->GetLegendText(0), "zero line");
    // A handler can also give its text through SetCustomizeLabelEventText, and GetLabelText then
    // returns that text for any value.
    plot.OnYAxisCustomizeLabel = [this](TObject*, int, double, std::string&) {
        y->SetCustomizeLabelEventText("set");
    };
    EXPECT_EQ(y->GetLabelText(3), "set");
}

// A new X axis starts at min 0 and span 100, which the old values in the first expected events
// show.
TEST_F(PlotAxisTest, MinSpanChangesFireOneCombinedEvent) {
    std::vector<std::string> events;
    plot.OnXAxisMinChange = [&](TObject*, int i, double o, double n) {
        events.push_back("min " + std::to_string(i) + " " + std::to_string(int(o)) + ">" +
                         std::to_string(int(n)));
    };
    plot.OnXAxisSpanChange = [&](TObject*, int, double o, double n) {
        events.push_back("span " + std::to_string(int(o)) + ">" + std::to_string(int(n)));
    };
    plot.OnXAxisMinSpanChange = [&](TObject*, int, double, double, double m, double s) {
        events.push_back("both " + std::to_string(int(m)) + " " + std::to_string(int(s)));
    };
    // One SetMinSpan call fires the min event, then the span event, then one combined event with
    // both new values.
    x->SetMinSpan(-40, 60);
    EXPECT_EQ(events, (std::vector<std::string>{"min 0 0>-40", "span 100>60", "both -40 60"}));
    events.clear();
    // Setting the same values again fires nothing.
    x->SetMinSpan(-40, 60);
    EXPECT_TRUE(events.empty());
    // Changing only the span fires the span event and the combined event, but no min event.
    x->SetSpan(30);
    EXPECT_EQ(events, (std::vector<std::string>{"span 60>30", "both -40 30"}));
}

}  // namespace
