/*
 * Tests for the plot managers, organised as small table-driven cases. They cover the channel
 * colour palette and least-used colour choice, default name numbering, the objects a new XY plot
 * starts with, layout rows and percent clamps, axis removal, and channels built through a
 * replaceable channel class. They also cover draw order and mouse, popup and selection handling on
 * plot objects. Each test builds its own TiXYPlot and checks results through getters and the event
 * callbacks it sets on the plot.
 */
#include <gtest/gtest.h>

#include <limits>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotToolBar.h"
#include "platform/ui/Imaging.h"

// Spot-checks nine of the thirty palette entries; streaming the index names the failing case.
TEST(PlotPalette, HoldsThirtyColoursInOrder) {
    const auto& p = PlotChannelPalette();
    struct Case {
        int index;
        TColor color;
    } const kCases[] = {{0, 0x0000FF},  {1, 0x00FFFF},  {2, 0xFF0000},
                        {6, 0xFFFFFF},  {13, 0x808080}, {14, 0x0000C0},
                        {20, 0xC0C0C0}, {21, 0x0080FF}, {29, 0x80FF80}};
    for (const auto& c : kCases) EXPECT_EQ(p[static_cast<size_t>(c.index)], c.color) << c.index;
}

// Each list passed in already ends with the new channel's own colour, so the expectations show how
// both earlier channels and the newcomer affect the pick.
TEST(PlotPalette, NewChannelTakesTheLeastUsedColour) {
    // The new channel is already listed with its constructor red.
    EXPECT_EQ(NextChannelColor({0x0000FF}), 0x0000FFu);
    EXPECT_EQ(NextChannelColor({0x0000FF, 0x0000FF}), 0x00FFFFu);
    EXPECT_EQ(NextChannelColor({0x0000FF, 0x00FFFF, 0x0000FF}), 0xFF0000u);
    EXPECT_EQ(NextChannelColor({0x00FFFF, 0x0000FF}), 0xFF0000u);  // user's yellow counts
    // Uses every palette colour once; with the extra red appended, red is the only colour used
    // twice, and the expected pick is the palette's second entry.
    std::vector<TColor> all(PlotChannelPalette().begin(), PlotChannelPalette().end());
    all.push_back(0x0000FF);
    EXPECT_EQ(NextChannelColor(all), 0x00FFFFu);  // red counted twice
}

// Case-insensitive prefix matching lets "channel 7" count, while "Chan 9", "Channel x" and a bare
// "Channel" are skipped, giving "Channel 8". Numbers go past the 32-bit range, and an overlong
// number saturates at the 64-bit maximum instead of being incremented.
TEST(PlotNames, NextDefaultNameCountsFromTheHighest) {
    struct Case {
        std::vector<std::string> names;
        const char* next;
    } const kCases[] = {
        {{}, "Channel 1"},
        {{"Channel 1"}, "Channel 2"},
        {{"Channel 1", "Channel 3"}, "Channel 4"},
        {{"channel 7", "Chan 9", "Channel x", "Channel"}, "Channel 8"},
        {{"Channel 2147483647"}, "Channel 2147483648"},
        {{"Channel 99999999999999999999999"}, "Channel 9223372036854775807"},
    };
    for (const auto& c : kCases) EXPECT_EQ(NextDefaultName("Channel", c.names), c.next);
}

// Index 0 is the title label, so the three added labels sit at indices 1 to 3. After "Label 2" is
// deleted, the next label is named from the highest remaining number (3), giving "Label 4".
TEST(PlotManagers, DeletedNumbersAreNotReused) {
    TiXYPlot plot;
    plot.AddLabel();
    plot.AddLabel();
    plot.AddLabel();
    EXPECT_EQ(plot.GetLabel(1)->Name(), "Label 1");
    EXPECT_EQ(plot.GetLabel(3)->Name(), "Label 3");
    plot.DeleteLabel(2);
    plot.AddLabel();
    EXPECT_EQ(plot.GetLabel(3)->Name(), "Label 4");
    EXPECT_EQ(plot.GetLabel(3)->Caption(), "Label 4");
}

TEST(PlotManagers, NewXYPlotHasItsDefaultObjects) {
    TiXYPlot plot;
    ASSERT_EQ(plot.XAxisCount(), 1);
    ASSERT_EQ(plot.YAxisCount(), 1);
    ASSERT_EQ(plot.DataViewCount(), 1);
    ASSERT_EQ(plot.LabelCount(), 1);
    EXPECT_EQ(plot.GetXAxis(0)->Name(), "X-Axis 1");
    EXPECT_EQ(plot.GetXAxis(0)->Title(), "X-Axis 1");
    EXPECT_EQ(plot.GetYAxis(0)->Name(), "Y-Axis 1");
    EXPECT_EQ(plot.GetDataView(0)->Name(), "Data View 1");
    EXPECT_EQ(plot.GetDataView(0)->GridXAxisName(), "X-Axis 1");
    EXPECT_EQ(plot.GetDataView(0)->GridYAxisName(), "Y-Axis 1");
    EXPECT_EQ(plot.GetLabel(0)->Name(), "Title");
    EXPECT_EQ(plot.TitleText(), "Untitled");
    // The title's row is 2 in a fresh plot, which the layout tests below build on.
    EXPECT_EQ(plot.GetLabel(0)->ZOrder(), 2);
    auto& lm = plot.Master().LayoutManager();
    EXPECT_EQ(lm.BottomList(), (std::vector<TiPlotLayoutObject*>{plot.GetXAxis(0)}));
    EXPECT_EQ(lm.LeftList(), (std::vector<TiPlotLayoutObject*>{plot.GetYAxis(0)}));
    // The title's row, then the toolbar's row outside it; the legend on the right.
    EXPECT_EQ(lm.TopList(),
              (std::vector<TiPlotLayoutObject*>{plot.GetLabel(0), plot.GetToolBar(0)}));
    EXPECT_EQ(lm.RightList(), (std::vector<TiPlotLayoutObject*>{plot.GetLegend(0)}));
    EXPECT_TRUE(plot.GetLabel(0)->ReverseSide());
    EXPECT_FALSE(plot.GetXAxis(0)->ReverseSide());
    // Name lookup ignores case; an unknown name gives index -1.
    EXPECT_EQ(plot.GetXAxisByName("x-axis 1"), plot.GetXAxis(0));
    EXPECT_EQ(plot.GetXAxisIndexByName("X-Axis 9"), -1);
}

// The start is kept in 0..99 and the stop at least one above it. For example, a start of 99.5 with
// a stop of 100 is pulled down to 99, and a stop of 0.5 with a start of 0 is raised to 1.
TEST(PlotLayout, PercentSettersKeepAtLeastOnePercent) {
    struct Case {
        bool start;
        double value, startAfter, stopAfter;
    } const kCases[] = {{true, 99.5, 99, 100},
                        {true, 150, 99, 100},
                        {false, 0.5, 0, 1},
                        {true, -3, 0, 100},
                        {true, 40, 40, 100}};
    for (const auto& c : kCases) {
        // A fresh plot per case keeps an earlier clamp from changing the next case's starting
        // values.
        TiXYPlot plot;
        TiPlotLabel* l = plot.GetLabel(0);
        if (c.start)
            l->SetStartPercent(c.value);
        else
            l->SetStopPercent(c.value);
        EXPECT_EQ(l->StartPercent(), c.startAfter) << c.value;
        EXPECT_EQ(l->StopPercent(), c.stopAfter) << c.value;
    }
}

TEST(PlotLayout, RowsAreSortedAndCountedAsNumbers) {
    TiXYPlot plot;
    // Without the toolbar the top list holds only labels, so row counts reflect labels alone.
    plot.DeleteToolBar(0);  // the rows of the labels alone
    TiPlotLabel* title = plot.GetLabel(0);
    plot.AddLabel();
    TiPlotLabel* far = plot.GetLabel(1);
    // Rows outside the accepted range are rejected with EiError rather than clamped.
    EXPECT_THROW(far->SetZOrder(-1), EiError);
    EXPECT_THROW(far->SetZOrder(1000), EiError);
    far->SetZOrder(10);
    auto& lm = plot.Master().LayoutManager();
    EXPECT_EQ(lm.TopList(), (std::vector<TiPlotLayoutObject*>{title, far}));
    // Counts distinct row numbers, not objects; the second check still gives 2 after two labels
    // share row 10.
    EXPECT_EQ(lm.TopUniqueCount(), 2);
    // Two labels sharing a row: the later-added one comes first among equals.
    plot.AddLabel();
    TiPlotLabel* third = plot.GetLabel(2);
    third->SetZOrder(10);
    EXPECT_EQ(lm.TopList(), (std::vector<TiPlotLayoutObject*>{title, third, far}));
    EXPECT_EQ(lm.TopUniqueCount(), 2);
}

// A new X axis takes row 0 and pushes the first axis to 1 and the data view's horizontal row to 2.
// Deleting it closes the gap, so both move back by one.
TEST(PlotLayout, InsertingIntoATakenRowMovesTheOthersOut) {
    TiXYPlot plot;
    plot.AddXAxis();
    auto* first = plot.GetXAxis(0);
    auto* second = plot.GetXAxis(1);
    EXPECT_EQ(second->ZOrder(), 0);
    EXPECT_EQ(first->ZOrder(), 1);
    EXPECT_EQ(plot.DataViewZHorz(), 2);
    plot.DeleteXAxis(1);
    EXPECT_EQ(first->ZOrder(), 0);  // the empty row closes
    EXPECT_EQ(plot.DataViewZHorz(), 1);
}

// The first ReCalcLayout makes the data view hold the X axis; the second runs after that axis is
// deleted.
TEST(PlotManagers, RemovedAxisIsForgottenByTheDataView) {
    TiXYPlot plot;
    plot.ReCalcLayout();
    plot.DeleteXAxis(0);
    plot.ReCalcLayout();  // the data view's cached axis is gone: nothing dangles
    EXPECT_EQ(plot.XAxisCount(), 0);
    const TRect r = plot.GetDataView(0)->DrawRect();
    // With no X axis left the draw rect has no width, and pixel-to-percent conversion returns 0.
    EXPECT_LE(r.Right - r.Left, 0);
    EXPECT_EQ(plot.GetDataView(0)->PixelsXToPositionPercent(100), 0);
}

namespace {
// The least a channel class offers the plot: defaults, a layer and a face.
class FakeChannel : public TiPlotObject, public IiPlotChannelDefaults {
  public:
    using TiPlotObject::TiPlotObject;
    TColor ChannelColor() const override { return color; }
    void SetChannelColor(TColor c) override { color = c; }
    void SetTitleText(const std::string& t) override { title = t; }
    void SetXAxisName(const std::string& n) override { xAxis = n; }
    void SetYAxisName(const std::string& n) override { yAxis = n; }
    // Records the draw order in a static list shared by all fakes and tests, so callers clear it
    // before painting.
    void Draw(TCanvas*, TColor) override { drawn.push_back(Name()); }
    // Starts red, matching the constructor colour the palette tests assume for a new channel.
    TColor color = 0x0000FF;
    std::string title, xAxis, yAxis;
    static inline std::vector<std::string> drawn;
};

// Channels already in the plot keep their class, so callers remove them first and only later
// additions are fakes.
void UseFakeChannels(TiXYPlot& plot) {
    plot.Master().ChannelClass = [](TiPlotComponent* owner, TNotifyEvent a, TNotifyEvent b,
                                    TNotifyEvent c, TNotifyEvent d) {
        return std::make_unique<FakeChannel>(owner, a, b, c, d);
    };
}
}  // namespace

TEST(PlotManagers, ChannelsGetNamesColoursAndAxes) {
    TiPlotComponent bare;
    // A bare component throws on AddChannel, while the TiXYPlot below can add channels.
    EXPECT_THROW(bare.AddChannel(), EiError);
    TiXYPlot plot;
    plot.RemoveAllChannels();
    UseFakeChannels(plot);
    std::vector<int> added;
    plot.OnAddChannel = [&](TObject*, int i) { added.push_back(i); };
    for (int i = 0; i < 3; ++i) plot.AddChannel();
    // Reaches the fake's recorded fields; the cast only succeeds for channels built by the factory
    // above.
    auto c = [&](int i) { return dynamic_cast<FakeChannel*>(plot.GetChannelObject(i)); };
    EXPECT_EQ(c(0)->Name(), "Channel 1");
    EXPECT_EQ(c(1)->Name(), "Channel 2");
    EXPECT_EQ(c(2)->title, "Channel 3");
    EXPECT_EQ(c(0)->color, 0x0000FFu);
    EXPECT_EQ(c(1)->color, 0x00FFFFu);
    EXPECT_EQ(c(2)->color, 0xFF0000u);
    EXPECT_EQ(c(1)->xAxis, "X-Axis 1");
    EXPECT_EQ(c(1)->yAxis, "Y-Axis 1");
    EXPECT_EQ(added, (std::vector<int>{0, 1, 2}));
    // After the yellow channel at index 1 is removed, the new channel lands at index 2. It is
    // named from the highest number (3 → "Channel 4") and gets yellow back.
    plot.DeleteChannel(1);  // the yellow one
    plot.AddChannel();
    EXPECT_EQ(c(2)->Name(), "Channel 4");
    EXPECT_EQ(c(2)->color, 0x00FFFFu);
}

TEST(PlotManagers, FirstChannelIsDrawnLastAmongEqualLayers) {
    TiXYPlot plot;
    plot.RemoveAllChannels();
    UseFakeChannels(plot);
    plot.AddChannel();
    plot.AddChannel();
    plot.AddChannel();
    // Channel 3 alone gets layer 50; the expected order shows it painted before the other two. Of
    // the two sharing a layer, the later-added one is painted first, so Channel 1 is painted last.
    plot.GetChannelObject(2)->SetLayer(50);
    FakeChannel::drawn.clear();
    plot.PaintToBitmap();
    EXPECT_EQ(FakeChannel::drawn,
              (std::vector<std::string>{"Channel 3", "Channel 2", "Channel 1"}));
}

TEST(PlotObjectInput, RightPressOpensThePopupOnlyWhenReleasedOverAnEnabledObject) {
    TiXYPlot plot;
    TiPlotDataView* l = plot.GetDataView(0);
    l->SetDrawRect(Rect(10, 10, 50, 30));
    std::vector<std::string> events;
    plot.OnMouseDownDataView = [&](TObject*, int, TMouseButton, TShiftState, int, int) {
        events.push_back("down");
    };
    plot.OnMouseUpDataView = [&](TObject*, int, TMouseButton, TShiftState, int, int) {
        events.push_back("up");
    };
    bool cancel = false;
    // The handler writes the test's cancel flag into the reference argument, which suppresses the
    // menu.
    plot.OnPopupMenuDataView = [&](TObject*, int, bool& c, int, int) {
        events.push_back("popup");
        c = cancel;
    };
    struct Case {
        bool popupEnabled, cancel;
        int releaseX;
        bool menu;
        std::vector<std::string> events;
    } const kCases[] = {
        {true, false, 20, true, {"down", "popup", "up"}},
        {true, true, 20, false, {"down", "popup", "up"}},
        {false, false, 20, false, {"down", "up"}},
        {true, false, 80, false, {"down", "up"}},  // released outside: no menu, still up
    };
    for (const auto& c : kCases) {
        events.clear();
        cancel = c.cancel;
        l->SetPopupEnabled(c.popupEnabled);
        // The press at (20,20) lies inside the data view's rect (10,10)-(50,30).
        l->iMouseDown(mbRight, 0, 20, 20, 0, 0);
        EXPECT_TRUE(l->MouseDown());
        // The return value says whether the menu opens. A release at x=80 is outside the rect, so
        // no popup event fires, but the up event still does.
        EXPECT_EQ(l->iMouseUp(mbRight, 0, c.releaseX, 20, 0, 0, false), c.menu);
        EXPECT_EQ(events, c.events);
        // Every release clears the press state, whether or not the menu opened.
        EXPECT_FALSE(l->MouseDown());
    }
    EXPECT_TRUE(l->HitTest(10, 10));
    // The left edge hits and the right edge does not.
    EXPECT_FALSE(l->HitTest(50, 10));  // right edge excluded
    l->iMouseDown(mbLeft, 0, 20, 20, 0, 0);
    l->SetEnabled(false);  // a disable ends the press
    EXPECT_FALSE(l->MouseDown());
    events.clear();
    // A disabled object raises no down event for a new press.
    l->iMouseDown(mbLeft, 0, 20, 20, 0, 0);
    EXPECT_TRUE(events.empty());
}

TEST(PlotObjectInput, SelectionMovesBetweenObjectsAndADisableDeselects) {
    TiXYPlot plot;
    std::vector<std::string> events;
    plot.OnGotFocusDataView = [&](TObject*, int i) {
        events.push_back("got view " + std::to_string(i));
    };
    plot.OnLostFocusDataView = [&](TObject*, int i) {
        events.push_back("lost view " + std::to_string(i));
    };
    plot.OnGotFocusXAxis = [&](TObject*, int i) { events.push_back("got x " + std::to_string(i)); };
    plot.OnLostFocusXAxis = [&](TObject*, int i) {
        events.push_back("lost x " + std::to_string(i));
    };
    TiPlotDataView* view = plot.GetDataView(0);
    view->SetUserSelected(true);
    // Only one object holds the user selection at a time; each change fires a lost event for the
    // old holder before the got event for the new one.
    plot.GetXAxis(0)->SetUserSelected(true);  // the data view lets go
    EXPECT_FALSE(view->UserSelected());
    // Disabling the selected axis also deselects it and fires its lost-focus event.
    plot.GetXAxis(0)->SetEnabled(false);
    EXPECT_FALSE(plot.GetXAxis(0)->UserSelected());
    EXPECT_EQ(events,
              (std::vector<std::string>{"got view 0", "lost view 0", "got x 0", "lost x 0"}));
}
