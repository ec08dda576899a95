// The plot's legend: its rows wrap into columns and scroll by its buttons as the room allows,
// spacings and counts that are zero or negative still lay out and paint, its cells show the
// channels' texts, and its drawing puts samples, the selection and the buttons where the layout
// says.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

// The control's own mouse entry points, as its window calls them.
struct TInputPlot : TiXYPlot {
    using TiComponent::MouseDown;
    using TiComponent::MouseUp;
};

// A plot of 500 x 360 with its title hidden and its channels titled Ch0, Ch1 and so on. The plot
// already holds one channel, so the loop adds channels - 1 more. The small scratch bitmap only
// supplies a canvas for text metrics and for Layout.
struct LegendPlot {
    explicit LegendPlot(int channels) {
        plot.SetBounds(0, 0, 500, 360);
        plot.SetTitleVisible(false);
        for (int i = 1; i < channels; ++i) plot.AddChannel();
        for (int i = 0; i < channels; ++i)
            plot.GetChannel(i)->SetTitleText("Ch" + std::to_string(i));
        scratch.SetSize(10, 10);
    }
    TiPlotLegend* L() { return plot.GetLegend(0); }
    TCanvas* Canvas() { return scratch.Canvas(); }
    // The font is assigned on every call because the scratch canvas is shared, and another call
    // may have left a different font on it.
    int H0() {
        Canvas()->Font()->Assign(L()->Font);
        return Canvas()->TextHeight("0");
    }
    // Row spacing in pixels, as H0 * WrapRowSpacingMin rounded to the nearest integer. The height
    // and position checks below depend on this rounding.
    int RowSpacing() { return static_cast<int>(std::nearbyint(H0() * L()->WrapRowSpacingMin)); }
    // A legend rectangle whose item area holds exactly rows rows.
    void LayOutWithRoomFor(int rows, int width = 200) {
        const int h0 = H0(), sp = RowSpacing();
        const int height = 2 * h0 + rows * (h0 + sp) - sp;
        L()->SetDrawRect(Rect(10, 10, 10 + width, 10 + height));
        L()->Layout(Canvas());
    }
    // The returned bitmap belongs to the caller.
    std::unique_ptr<TBitmap> Paint() { return plot.PaintToBitmap(); }
    TInputPlot plot;
    TBitmap scratch;
};

// For each case the columns and rows come from colOfItem, and stop is the last index shown. Column
// 0 marks an item outside the view, for example items 4 and 5 when six scroll in room for four.
// Three items in room for two still get three rows and no buttons. With five items, room for two
// and two wanted columns, there are three rows in two columns.
TEST(PlotLegend, RowsWrapAndScrollAsTheRoomAllows) {
    struct Case {
        const char* name;
        int channels, roomRows;
        bool horizontal, colAuto;
        int colDesired;
        int cols, rows, stop;
        bool buttons;
        std::vector<int> colOfItem;
    };
    const Case kCases[] = {
        {"six in room for four scroll", 6, 4, false, false, 1, 1, 4, 3, true, {1, 1, 1, 1, 0, 0}},
        {"three in room for two take three", 3, 2, false, false, 1, 1, 3, 2, false, {1, 1, 1}},
        {"automatic columns take the rest",
         6,
         4,
         false,
         true,
         1,
         2,
         4,
         5,
         false,
         {1, 1, 1, 1, 2, 2}},
        {"two in a tall legend", 2, 10, false, false, 1, 1, 2, 1, false, {1, 1}},
        {"two wanted columns with the three-row minimum",
         5,
         2,
         false,
         false,
         2,
         2,
         3,
         4,
         false,
         {1, 1, 1, 2, 2}},
        {"horizontal three columns", 4, 3, true, false, 3, 3, 2, 3, false, {1, 1, 2, 2}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LegendPlot p(c.channels);
        TiPlotLegend* l = p.L();
        l->SetHorizontal(c.horizontal);
        l->WrapColAutoCountEnabled = c.colAuto;
        l->WrapColDesiredCount = c.colDesired;
        // With automatic spacing off, the gaps between wrap columns stay at their minimum, which
        // the width check below recomputes.
        l->WrapColSpacingAuto = false;
        p.LayOutWithRoomFor(c.roomRows, 400);
        EXPECT_EQ(l->ActualWrapColCount(), c.cols);
        EXPECT_EQ(l->ActualRowCount(), c.rows);
        EXPECT_EQ(l->ViewStopIndex(), c.stop);
        EXPECT_EQ(l->UpButton()->Visible(), c.buttons);
        EXPECT_EQ(l->DownButton()->Visible(), c.buttons);
        ASSERT_EQ(l->Items().size(), c.colOfItem.size());
        const int step = l->MaxItemHeight() + p.RowSpacing();
        // Only the items in view, 0 through stop, are checked. The top of each is ItemsRect().Top
        // plus (row - 1) steps, and its left is where its column starts in ColumnList.
        for (size_t i = 0; i <= static_cast<size_t>(c.stop); ++i) {
            const TiPlotLegendItem& item = l->Items()[i];
            EXPECT_EQ(item.ACol, c.colOfItem[i]) << "item " << i;
            EXPECT_EQ(item.ATop, l->ItemsRect().Top + (item.ARow - 1) * step) << "item " << i;
            EXPECT_EQ(item.ALeft, l->ColumnList()[static_cast<size_t>(item.ACol - 1)]);
        }
        const int h0 = p.H0();
        const int margins = 2 * h0;
        EXPECT_EQ(l->RequiredHeight(), margins + c.rows * step - p.RowSpacing());
        p.Canvas()->Font()->Assign(l->Font);
        const int w0 = p.Canvas()->TextWidth("0");
        const int wrap = static_cast<int>(std::nearbyint(h0 * l->WrapColSpacingMin));
        // The width is the column items, plus (cols - 1) gaps of h0 * WrapColSpacingMin rounded,
        // plus one w0 margin per side, plus 25 pixels when the scroll buttons show.
        EXPECT_EQ(l->RequiredWidth(),
                  c.cols * l->ItemWidth() + (c.cols - 1) * wrap + 2 * w0 + (c.buttons ? 25 : 0));
    }
}

// With automatic spacing on, a horizontal legend widens its gaps until the last column ends just
// before the 25 pixels kept for the buttons.
TEST(PlotLegend, AHorizontalLegendSpreadsItsWrapColumnsUpToTheButtonRoom) {
    for (int cols : {2, 3}) {
        LegendPlot p(6);
        TiPlotLegend* l = p.L();
        l->SetHorizontal(true);
        l->WrapColDesiredCount = cols;
        l->WrapColSpacingAuto = true;
        p.LayOutWithRoomFor(3, 460);
        ASSERT_EQ(l->ActualWrapColCount(), cols);
        const int lastEnd = l->ColumnList().back() + l->ItemWidth();
        const int target = l->ItemsRect().Right - 25;
        // The gap is whole pixels, so up to one pixel per gap may stay unused.
        EXPECT_LE(lastEnd, target);
        EXPECT_GE(lastEnd, target - (cols - 1));
        for (const TiPlotLegendItem& item : l->Items())
            EXPECT_EQ(item.ALeft, l->ColumnList()[static_cast<size_t>(item.ACol - 1)]);
    }
}

TEST(PlotLegend, TheDownButtonPagesToTheLastRowAndStops) {
    LegendPlot p(6);
    TiPlotLegend* l = p.L();
    p.LayOutWithRoomFor(4);
    EXPECT_FALSE(l->UpButton()->Enabled());
    EXPECT_TRUE(l->DownButton()->Enabled());
    // A click is a press and a release 3 pixels inside the button. The legend is then laid out
    // again, and the item rows are read only after that layout.
    auto click = [&](TiPlotButton* b) {
        const TRect r = b->DrawRect();
        b->iMouseDown(mbLeft, 0, r.Left + 3, r.Top + 3, 0, 0);
        b->iMouseUp(mbLeft, 0, r.Left + 3, r.Top + 3, 0, 0, false);
        l->Layout(p.Canvas());
    };
    click(l->DownButton());
    // Each click advances one row, so two clicks move the start from 0 to 2. That shows the last
    // item, 5, and disables the down button.
    click(l->DownButton());
    EXPECT_EQ(l->ViewStartIndex(), 2);
    EXPECT_EQ(l->ViewStopIndex(), 5);
    EXPECT_TRUE(l->UpButton()->Enabled());
    EXPECT_FALSE(l->DownButton()->Enabled());
    EXPECT_EQ(l->Items()[2].ARow, 1);
    EXPECT_EQ(l->Items()[5].ARow, 4);
    // A release away from the button does not click.
    const TRect r = l->UpButton()->DrawRect();
    l->UpButton()->iMouseDown(mbLeft, 0, r.Left + 2, r.Top + 2, 0, 0);
    // The release lands 40 pixels left of the button, outside its rect.
    l->UpButton()->iMouseUp(mbLeft, 0, r.Left - 40, r.Top + 2, 0, 0, false);
    EXPECT_EQ(l->ViewStartIndex(), 2);
    click(l->UpButton());
    EXPECT_EQ(l->ViewStartIndex(), 1);
}

// Each case sets spacing, margin, counts and line column sizes to zero, negative or far beyond int
// range. Painting must not throw, the counts must stay at least 1, and the required sizes must
// stay at least 0.
TEST(PlotLegend, ZeroAndNegativeSpacingsAndCountsStillLayOutAndPaint) {
    struct Case {
        const char* name;
        double spacing, margin;
        int countMax, lineHeight, lineWidth;
        bool horizontal, autoSpread;
    };
    const Case kCases[] = {
        {"zero everything", 0, 0, 0, 0, 0, false, false},
        {"negative everything", -3, -2, -5, -4, -20, false, false},
        {"negative and horizontal", -1, -1, -1, -1, -1, true, false},
        {"zero, spread", 0, 0, 0, 0, 13, true, true},
        {"negative, spread rows", -2, 0, -2, 3, 13, false, true},
        {"huge spacing", 1e12, 1e12, 1, 3, 13, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LegendPlot p(5);
        TiPlotLegend* l = p.L();
        l->SetHorizontal(c.horizontal);
        l->ColumnSpacing = c.spacing;
        l->WrapRowSpacingMin = c.spacing;
        l->WrapColSpacingMin = c.spacing;
        l->MarginLeft = l->MarginRight = l->MarginTop = l->MarginBottom = c.margin;
        l->WrapColAutoCountEnabled = true;
        l->WrapColAutoCountMax = c.countMax;
        l->WrapRowAutoCountMax = c.countMax;
        l->LineColumnHeight = c.lineHeight;
        l->LineColumnWidth = c.lineWidth;
        l->WrapColSpacingAuto = c.autoSpread;
        l->WrapRowSpacingAuto = c.autoSpread;
        l->ShowColumnYValue = true;
        l->ColumnTitlesVisible = true;
        ASSERT_NO_THROW(p.Paint());
        EXPECT_GE(l->ActualWrapColCount(), 1);
        EXPECT_GE(l->ActualRowCount(), 1);
        EXPECT_GE(l->RequiredWidth(), 0);
        EXPECT_GE(l->RequiredHeight(), 0);
        // Rows never overlap: each next row of a column is lower.
        const auto& items = l->Items();
        for (size_t i = 1; i < items.size(); ++i) {
            // Only pairs in the same column where the later item has a positive row are compared.
            // Each such item must start at least one item height below the one before it.
            if (items[i].ACol == items[i - 1].ACol && items[i].ARow > 0) {
                EXPECT_GE(items[i].ATop, items[i - 1].ATop + l->MaxItemHeight()) << i;
            }
        }
    }
}

TEST(PlotLegend, WantedCountsBelowOneBecomeOne) {
    LegendPlot p(1);
    for (int v : {0, -3}) {
        for (const char* name : {"WrapColDesiredCount", "WrapRowDesiredCount"}) {
            // The wanted counts are set through the class's property info with SetOrd, and the
            // test expects a value of 0 or -3 to be stored as 1.
            const TPropInfo* prop = p.L()->ClassInfo().Find(name);
            ASSERT_NE(prop, nullptr);
            prop->SetOrd(p.L(), v);
        }
        EXPECT_EQ(p.L()->WrapColDesiredCount, 1);
        EXPECT_EQ(p.L()->WrapRowDesiredCount, 1);
    }
}

// The full channel holds (1, 4) and (2, 8), so the newest values are 2 and 8, the Y max 8, the Y
// min 4 and the mean 6, each formatted by its axis's GetLegendText. The blank title falls back to
// the channel's name. The Y axis name "nothing" matches no axis, which gives "None" or "N/A". A
// channel without points gives "Empty".
TEST(PlotLegend, CellsShowTheChannelsTexts) {
    LegendPlot p(3);
    TiPlotLegend* l = p.L();
    TiXYPlotChannel* full = p.plot.GetChannel(0);
    TiXYPlotChannel* empty = p.plot.GetChannel(1);
    TiXYPlotChannel* lone = p.plot.GetChannel(2);
    full->AddXY(1, 4);
    full->AddXY(2, 8);
    p.plot.GetYAxis(0)->SetTitle("Volts");
    empty->SetTitleText("   ");
    lone->SetYAxisName("nothing");
    lone->AddXY(3, 5);
    TiPlotAxis* y = p.plot.GetYAxis(0);
    struct Case {
        const char* name;
        std::string got, want;
    };
    const Case kCases[] = {
        {"title", l->ChannelTitleText(full), "Ch0"},
        {"blank title gives the name", l->ChannelTitleText(empty), empty->Name()},
        {"Y axis title", l->YAxisTitleText(full), "Volts"},
        {"X axis without title gives its name", l->XAxisTitleText(full),
         p.plot.GetXAxis(0)->Name()},
        {"newest X", l->XValueText(full), p.plot.GetXAxis(0)->GetLegendText(2)},
        {"newest Y", l->YValueText(full), y->GetLegendText(8)},
        {"Y max", l->YMaxText(full), y->GetLegendText(8)},
        {"Y min", l->YMinText(full), y->GetLegendText(4)},
        {"Y mean", l->YMeanText(full), y->GetLegendText(6)},
        {"no points: X", l->XValueText(empty), "Empty"},
        {"no points: Y max", l->YMaxText(empty), "Empty"},
        {"no points: Y mean", l->YMeanText(empty), "Empty"},
        {"no Y axis: title", l->YAxisTitleText(lone), "None"},
        {"no Y axis: value", l->YValueText(lone), "N/A"},
        {"no Y axis: Y min", l->YMinText(lone), "N/A"},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.got, c.want) << c.name;
}

// The hidden channel gets no item and an empty legend rect. A hit inside channel 2's rect returns
// that channel, while a hit at the legend's top-left corner returns the legend itself.
TEST(PlotLegend, AChannelHiddenFromTheLegendGetsNoRowAndNoHit) {
    LegendPlot p(3);
    p.plot.GetChannel(1)->SetVisibleInLegend(false);
    p.Paint();
    TiPlotLegend* l = p.L();
    ASSERT_EQ(l->Items().size(), 2u);
    EXPECT_EQ(l->Items()[1].Channel, p.plot.GetChannel(2));
    const TRect r = p.plot.GetChannel(2)->LegendRect();
    EXPECT_EQ(l->GetMouseObject(r.Left + 1, r.Top + 1), p.plot.GetChannel(2));
    EXPECT_EQ(p.plot.GetChannel(1)->LegendRect(), TRect{});
    EXPECT_EQ(l->GetMouseObject(l->DrawRect().Left, l->DrawRect().Top), l);
}

// The item list shrinks on deletion, before any repaint. A hit where the deleted channel's cell
// was falls through to the legend.
TEST(PlotLegend, ADeletedChannelLeavesTheItemsAtOnce) {
    LegendPlot p(3);
    p.Paint();
    const TRect r = p.plot.GetChannel(1)->LegendRect();
    p.plot.DeleteChannel(1);
    EXPECT_EQ(p.L()->Items().size(), 2u);
    EXPECT_EQ(p.L()->GetMouseObject(r.Left + 1, r.Top + 1), p.L());
}

// Twelve channels in a plot 240 high overflow the legend, so the down button shows. Pressing
// through the plot routes the press to the button, and after the release and a repaint the view
// starts at row 1. Channel 0's rect is then empty. A click on channel 1's cell selects it and
// fires OnClickChannel with index 1.
TEST(PlotLegend, ClicksOnTheControlScrollTheRowsAndSelectAChannel) {
    LegendPlot p(12);
    p.plot.SetBounds(0, 0, 500, 240);
    p.Paint();
    TiPlotLegend* l = p.L();
    ASSERT_TRUE(l->DownButton()->Visible());
    const int shownBefore = l->ViewStopIndex();
    const TRect down = l->DownButton()->DrawRect();
    p.plot.MouseDown(mbLeft, 0, down.Left + 4, down.Top + 4);
    EXPECT_EQ(p.plot.MouseDownObject(), l->DownButton());
    p.plot.MouseUp(mbLeft, 0, down.Left + 4, down.Top + 4);
    p.Paint();
    EXPECT_EQ(l->ViewStartIndex(), 1);
    EXPECT_EQ(l->ViewStopIndex(), shownBefore + 1);
    // The first channel scrolled out of view cannot be hit; the one now on top can.
    EXPECT_EQ(p.plot.GetChannel(0)->LegendRect(), TRect{});
    const TRect second = p.plot.GetChannel(1)->LegendRect();
    std::vector<int> clicked;
    p.plot.OnClickChannel = [&](TObject*, int index) { clicked.push_back(index); };
    p.plot.MouseDown(mbLeft, 0, second.Left + 2, second.Top + 2);
    p.plot.MouseUp(mbLeft, 0, second.Left + 2, second.Top + 2);
    EXPECT_TRUE(p.plot.GetChannel(1)->UserSelected());
    EXPECT_EQ(clicked, std::vector<int>{1});
}

// The legend is deleted while its down button is the pressed object. The plot must clear
// MouseDownObject, so the release that follows runs with nothing pressed.
TEST(PlotLegend, DeletingTheLegendLeavesNoPressedButtonBehind) {
    LegendPlot p(12);
    p.plot.SetBounds(0, 0, 500, 240);
    p.Paint();
    const TRect down = p.L()->DownButton()->DrawRect();
    p.plot.MouseDown(mbLeft, 0, down.Left + 4, down.Top + 4);
    ASSERT_EQ(p.plot.MouseDownObject(), p.L()->DownButton());
    p.plot.DeleteLegend(0);
    EXPECT_EQ(p.plot.MouseDownObject(), nullptr);
    p.plot.MouseUp(mbLeft, 0, down.Left + 4, down.Top + 4);
}

// ---- pixels ----

TEST(PlotLegend, TheLineSampleFollowsTheTraceStyleAndThickness) {
    // Height 3 draws the four rows from -1 to 2 around the row's middle, and height 0 draws one
    // row. Each pattern gives, for the first 13 pixels, where the dash style draws.
    struct Case {
        const char* name;
        TiPlotLineStyle style;
        int height;
        const char* pattern;  // 13 pixels from the sample's left: x drawn, . not
        int top, bottom;      // rows drawn relative to the row's middle
    };
    const Case kCases[] = {
        {"solid, four thick", iplsSolid, 3, "xxxxxxxxxxxxx", -1, 2},
        {"dash", iplsDash, 3, "xxxxx...xxxxx", -1, 2},
        {"dot", iplsDot, 3, "xx..xx..xx...", -1, 2},
        {"dash-dot", iplsDashDot, 3, "xxxxx..xx....", -1, 2},
        {"dash-dot-dot, one line", iplsDashDotDot, 0, "xxxxx..xx..xx", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LegendPlot p(1);
        TiXYPlotChannel* ch = p.plot.GetChannel(0);
        ch->SetColor(0x00FF00);
        ch->SetTraceLineStyle(c.style);
        p.L()->LineColumnHeight = c.height;
        auto bmp = p.Paint();
        const TiPlotLegendItem& item = p.L()->Items()[0];
        // The middle is the item's top plus half a text height. Every pixel in the 8 x 13 window
        // is checked both ways: green exactly where the drawn rows and an 'x' meet, and not green
        // anywhere else.
        const int cy = item.ATop + p.H0() / 2;
        for (int dy = -3; dy <= 4; ++dy) {
            const bool row = dy >= c.top && dy <= c.bottom;
            for (int i = 0; i < 13; ++i) {
                const bool drawn = bmp->Canvas()->Pixels(item.ALeft + i, cy + dy) == 0x00FF00;
                EXPECT_EQ(drawn, row && c.pattern[i] == 'x') << "x+" << i << " y" << dy;
            }
        }
    }
}

TEST(PlotLegend, TheSelectedChannelsTitleIsFilledAndTheBackgroundPainted) {
    LegendPlot p(2);
    p.plot.GetChannel(0)->SetTitleText("A");
    p.plot.GetChannel(1)->SetTitleText("A much longer title");
    TiPlotLegend* l = p.L();
    l->BackGroundTransparent = false;
    l->BackGroundColor = 0x404000;
    p.plot.GetChannel(0)->SetUserSelected(true);
    auto bmp = p.Paint();
    const TRect a = p.plot.GetChannel(0)->LegendRect();
    const TRect b = p.plot.GetChannel(1)->LegendRect();
    // Requiring a width above 20 puts the sample 2 pixels from the right edge inside the selected
    // title's fill.
    ASSERT_GT(a.Right - a.Left, 20);
    // The selected channel's title is filled up to its right edge. The unselected channel's cell,
    // and the legend's bottom-left corner, show the opaque background colour.
    EXPECT_EQ(bmp->Canvas()->Pixels(a.Right - 2, a.Top + 1), TColor(0x00FFFF));
    EXPECT_EQ(bmp->Canvas()->Pixels(b.Right - 2, b.Bottom - 1), TColor(0x404000));
    EXPECT_EQ(bmp->Canvas()->Pixels(l->DrawRect().Left + 1, l->DrawRect().Bottom - 2),
              TColor(0x404000));
}

TEST(PlotLegend, ColumnTitlesStandAboveTheirColumns) {
    LegendPlot p(2);
    TiPlotLegend* l = p.L();
    l->ColumnTitlesVisible = true;
    l->ShowColumnYMax = true;
    p.plot.GetChannel(0)->AddXY(1, 123456);
    auto bmp = p.Paint();
    const TiPlotLegendItem& first = l->Items()[0];
    const TRect title = p.plot.GetChannel(0)->LegendRect();
    // Aqua caption pixels between the legend's top and the first row: over the title column
    // and, right-aligned, over the Y-Max column that follows it.
    auto aqua = [&](int left, int right) {
        int n = 0;
        for (int y = l->DrawRect().Top; y < first.ATop; ++y)
            for (int x = left; x < right; ++x) n += bmp->Canvas()->Pixels(x, y) == 0xFFFF00;
        return n;
    };
    EXPECT_GT(aqua(title.Left, title.Right), 0);
    EXPECT_GT(aqua(title.Right + 1, l->DrawRect().Right), 0);
    // Nothing left of the first item's left edge carries caption pixels.
    EXPECT_EQ(aqua(l->DrawRect().Left, first.ALeft), 0);
}

// With twelve channels in a 200-high plot, the view starts at the top, so the up button is
// disabled and the down button enabled. The test expects a gray arrow pixel just below the up
// button's centre and a black one just above the down button's centre.
TEST(PlotLegend, ScrollButtonsShowTheirArrowBlackWhenEnabledAndGrayWhenNot) {
    LegendPlot p(12);
    p.plot.SetBounds(0, 0, 500, 200);
    auto bmp = p.Paint();
    TiPlotLegend* l = p.L();
    ASSERT_TRUE(l->UpButton()->Visible());
    auto centre = [](const TRect& r) {
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    const TPoint up = centre(l->UpButton()->DrawRect());
    const TPoint down = centre(l->DownButton()->DrawRect());
    EXPECT_EQ(bmp->Canvas()->Pixels(up.x, up.y + 1), clGray);
    EXPECT_EQ(bmp->Canvas()->Pixels(down.x, down.y - 1), clBlack);
    // The face around the arrow.
    EXPECT_EQ(bmp->Canvas()->Pixels(up.x - 6, up.y), bmp->Canvas()->Pixels(down.x - 6, down.y));
    EXPECT_NE(bmp->Canvas()->Pixels(up.x - 6, up.y), clBlack);
}

}  // namespace
