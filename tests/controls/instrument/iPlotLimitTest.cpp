// Limits: lines and bands at axis values, poly bands, drawn in the data view (filled bands
// under the grid), dragged by the user with the plot told the old and new positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotObjectsFixture.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotTable.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Menus.h"

namespace {

// Adds a limit and sets its style and both line positions. p2 is stored even for single-line
// styles, where it is 0.
class PlotLimit : public PlotObjectsTest {
  protected:
    TiPlotLimit* NewLimit(TiPlotLimitStyle style, double p1, double p2 = 0) {
        TiPlotLimit* l = plot->GetLimit(plot->AddLimit());
        l->SetStyle(style);
        l->SetLine1Position(p1);
        l->SetLine2Position(p2);
        return l;
    }
};

constexpr TColor kGrid = 32768;  // the data view's default grid colour

// Names count on past deletions: after "Limit 2" is deleted, the next limit is "Limit 4" and not
// "Limit 2" again. Lookup by name ignores case, and a missing name gives nullptr or -1. A new
// limit is appended at the end of the master's object list.
TEST_F(PlotLimit, ManagerNamesEachLimitAndGivesItTheFirstAxes) {
    EXPECT_EQ(plot->LimitCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plot->AddLimit(), i);
    EXPECT_EQ(plot->GetLimit(0)->Name(), "Limit 1");
    EXPECT_EQ(plot->GetLimit(2)->Name(), "Limit 3");
    EXPECT_EQ(plot->GetLimit(0)->XAxisName(), "X-Axis 1");
    EXPECT_EQ(plot->GetLimit(0)->YAxisName(), "Y-Axis 1");
    plot->DeleteLimit(1);
    ASSERT_EQ(plot->LimitCount(), 2);
    EXPECT_EQ(plot->GetLimit(1)->Name(), "Limit 3");
    plot->AddLimit();
    EXPECT_EQ(plot->GetLimit(2)->Name(), "Limit 4");
    EXPECT_EQ(plot->GetLimitIndexByName("limit 4"), 2);
    EXPECT_EQ(plot->GetLimitByName("LIMIT 3"), plot->GetLimit(1));
    EXPECT_EQ(plot->GetLimitByName("Limit 2"), nullptr);
    EXPECT_EQ(plot->GetLimitIndexByName("Limit 2"), -1);
    EXPECT_EQ(plot->Master().AllObjects().back(), plot->GetLimit(2));
}

// Each case draws one red limit and checks plot points that must be red, and others that must stay
// black. The limit is deleted afterwards, so the next case's limit is again index 0.
TEST_F(PlotLimit, LinesAndBandsShowInTheirColourAtTheirValues) {
    struct Case {
        TiPlotLimitStyle style;
        double p1, p2;
        TBrushStyle fill;
        std::vector<std::pair<double, double>> lit, dark;  // plot values
    } const kCases[] = {
        {iplsLineX, -15, 0, bsSolid, {{-15, -35}, {-15, 15}}, {{-13, -25}, {-25, -25}}},
        {iplsLineY, -15, 0, bsSolid, {{-35, -15}, {15, -15}}, {{-25, -13}, {-25, -25}}},
        {iplsBandX, -25, -5, bsSolid, {{-15, -15}, {-24, 5}, {-6, -35}}, {{-28, -15}, {5, -15}}},
        {iplsBandY, -25, -5, bsSolid, {{-15, -15}, {5, -24}}, {{-15, -28}, {-15, 5}}},
        // Without a fill only the two edges show.
        {iplsBandY, -25, -5, bsClear, {{-15, -25}, {-15, -5}}, {{-15, -15}, {-15, -28}}},
    };
    for (const auto& c : kCases) {
        TiPlotLimit* l = NewLimit(c.style, c.p1, c.p2);
        l->SetFillStyle(c.fill);
        l->SetColor(clRed);
        Shot();
        for (auto [x, y] : c.lit) EXPECT_EQ(Px(At(x, y)), clRed) << c.style << " " << x << "," << y;
        for (auto [x, y] : c.dark)
            EXPECT_EQ(Px(At(x, y)), clBlack) << c.style << " " << x << "," << y;
        plot->DeleteLimit(0);
    }
}

TEST_F(PlotLimit, WithSwappedAxesAnXLineRunsAcross) {
    plot->SetXYAxesReverse(true);
    TiPlotLimit* l = NewLimit(iplsLineX, -15);
    l->SetColor(clRed);
    Shot();
    // The X axis now stands at the side: its value -15 is a row of pixels.
    const TRect v = View();
    const int y = X()->PositionToPixels(-15);
    EXPECT_EQ(Px((v.Left + v.Right) / 2 + 3, y), clRed);
    EXPECT_EQ(Px(v.Left + 7, y), clRed);
    EXPECT_NE(Px((v.Left + v.Right) / 2 + 3, y + 3), clRed);
    EXPECT_EQ(l->Line1ClickRect().Bottom - l->Line1ClickRect().Top, 10);
}

// A filled band is drawn before the grid: the grid colour survives at Y = -10 inside the band. A
// line is drawn after the grid and covers it. Setting a clear fill makes the band no longer count
// as filled.
TEST_F(PlotLimit, FilledBandsLieUnderTheGridAndLinesOverIt) {
    TiPlotLimit* band = NewLimit(iplsBandX, -35, 15);
    band->SetColor(clRed);
    Shot();
    // The grid line of -10 on the Y axis crosses the band and stays visible.
    EXPECT_EQ(Px(At(-15, -10)), kGrid);
    EXPECT_EQ(Px(At(-15, -15)), clRed);
    EXPECT_TRUE(band->IsFilledBand());
    band->SetFillStyle(bsClear);
    EXPECT_FALSE(band->IsFilledBand());
    TiPlotLimit* line = NewLimit(iplsLineX, -10);
    line->SetColor(clYellow);
    Shot();
    EXPECT_EQ(Px(At(-10, -10)), clYellow);
}

// The line at X = 30 reports Line1Show false and gives no hit at the view's right edge. The band
// at 50..60 still reports both lines shown and is hit at the centre of its first line's click
// rect.
TEST_F(PlotLimit, AnOffScaleLineNeitherDrawsNorHitsButABandDoes) {
    plot->SetSelectMode(true);
    TiPlotLimit* line = NewLimit(iplsLineX, 30);
    TiPlotLimit* band = NewLimit(iplsBandY, 50, 60);
    Shot();
    EXPECT_FALSE(line->Line1Show());
    EXPECT_TRUE(band->Line1Show());
    EXPECT_TRUE(band->Line2Show());
    const TRect r = band->Line1ClickRect();
    EXPECT_TRUE(band->HitTest((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    const TPoint edge = {View().Right, At(0, 0).y};
    EXPECT_FALSE(line->HitTest(edge.x, edge.y));
}

// Arguments are (position, upper, lower), as the refusal test below shows. One element draws
// nothing, while consecutive pairs fill between their bounds. Nothing is drawn past the last
// element's position at X = 0, or above its upper bound 0.
TEST_F(PlotLimit, PolyBandsDrawTheirElementPairs) {
    TiPlotLimit* l = NewLimit(iplsPolyBandY, 0);
    l->SetColor(clRed);
    l->AddBandElement(-60, 10, -30);
    Shot();
    EXPECT_EQ(Px(At(-15, -15)), clBlack);  // one element: nothing
    l->AddBandElement(-50, 10, -30);       // the first pair lies wholly below the axis
    l->AddBandElement(-20, 0, -20);
    l->AddBandElement(0, 0, -20);
    Shot();
    EXPECT_EQ(Px(At(-35, -15)), clRed);
    EXPECT_EQ(Px(At(-12, -15)), clRed);
    EXPECT_EQ(Px(At(-12, 5)), clBlack);
    EXPECT_EQ(Px(At(12, -15)), clBlack);  // after the last element
    EXPECT_EQ(l->Elements().Count(), 4);
    l->ClearAllElements();
    EXPECT_EQ(l->Elements().Count(), 0);
}

// The third argument is the lower bound, so (0, 1, 2) puts the lower above the upper and throws
// EiError without adding anything. Equal bounds, as in (0, 2, 2), are accepted.
TEST_F(PlotLimit, ABandElementWithItsLowerAboveItsUpperIsRefused) {
    TiPlotLimit* l = NewLimit(iplsPolyBandX, 0);
    try {
        l->AddBandElement(0, 1, 2);
        FAIL();
    } catch (const EiError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the Upper Limit must be greater than or equal to the Lower Limit");
    }
    EXPECT_EQ(l->Elements().Count(), 0);
    l->AddBandElement(0, 2, 2);
    EXPECT_EQ(l->Elements().Count(), 1);
}

TEST_F(PlotLimit, ADraggedLimitFiresItsEventsWithTheNewPosition) {
    struct Case {
        TiPlotLimitStyle style;
        int line;
        double p1, p2, to;
    } const kCases[] = {{iplsLineX, 1, -20, 0, 0},
                        {iplsLineY, 1, -20, 0, 10},
                        {iplsBandY, 2, -30, -10, 5},
                        {iplsBandX, 1, -30, -10, -35}};
    plot->SetSelectMode(true);
    std::vector<std::string> events;
    int clicks = 0;
    // Each case drags the chosen line of a movable limit to its target and records every position
    // event as "line:index:old>new", with both values rounded.
    for (const auto& c : kCases) {
        TiPlotLimit* l = NewLimit(c.style, c.p1, c.p2);
        l->SetUserCanMove(true);
        events.clear();
        clicks = 0;
        auto record = [&](int line) {
            // The lambda keeps line by value, because record's parameter no longer exists once
            // record returns, while the events vector outlives every call.
            return [&events, line](TObject*, int index, double oldValue, double newValue) {
                events.push_back(std::to_string(line) + ":" + std::to_string(index) + ":" +
                                 std::to_string(static_cast<int>(std::lround(oldValue))) + ">" +
                                 std::to_string(static_cast<int>(std::lround(newValue))));
            };
        };
        plot->OnLimitLine1PositionChange = record(1);
        plot->OnLimitLine2PositionChange = record(2);
        plot->OnClickLimit = [&](TObject*, int index) { clicks += index == 0; };
        Shot();
        const bool x = l->IsXOriented();
        const double from = c.line == 1 ? c.p1 : c.p2;
        // X-oriented limits are dragged sideways at Y = -15, and Y-oriented ones vertically at X =
        // -15.
        Drag(x ? At(from, -15) : At(-15, from), x ? At(c.to, -15) : At(-15, c.to));
        const double moved = c.line == 1 ? l->Line1Position() : l->Line2Position();
        const double still = c.line == 1 ? l->Line2Position() : l->Line1Position();
        EXPECT_NEAR(moved, c.to, 0.5) << c.style;
        EXPECT_EQ(still, c.line == 1 ? c.p2 : c.p1) << c.style;
        ASSERT_FALSE(events.empty()) << c.style;
        const std::string last = std::to_string(c.line) + ":0:";
        // rfind with a start position of 0 tests for a prefix: the first event must start at the
        // line's original position.
        EXPECT_EQ(events.front().rfind(last + std::to_string(static_cast<int>(from)) + ">", 0), 0u)
            << events.front();
        const std::string end = ">" + std::to_string(static_cast<int>(c.to));
        // The last event must end at the target value, and every event must name the dragged line
        // and limit index 0.
        EXPECT_EQ(events.back().substr(events.back().size() - end.size()), end) << c.style;
        for (const auto& e : events) EXPECT_EQ(e.substr(0, 4), last) << c.style;
        // clicks counts only click events for limit index 0, and exactly one is expected per drag.
        EXPECT_EQ(clicks, 1) << c.style;
        plot->DeleteLimit(0);
    }
}

// Two setups block the drag. In one, select mode is off while the limit allows interaction only in
// select mode. In the other, the user may not move the limit. Both must leave the line at -20 and
// fire no position event.
TEST_F(PlotLimit, WithoutSelectModeOrWithoutLeaveTheLimitStays) {
    struct Case {
        bool selectMode, selectOnly, canMove;
    } const kCases[] = {{false, true, true}, {true, true, false}};
    int events = 0;
    plot->OnLimitLine1PositionChange = [&](TObject*, int, double, double) { ++events; };
    for (const auto& c : kCases) {
        plot->SetSelectMode(c.selectMode);
        TiPlotLimit* l = NewLimit(iplsLineX, -20);
        l->SetSelectModeOnlyInteraction(c.selectOnly);
        l->SetUserCanMove(c.canMove);
        events = 0;
        Shot();
        Drag(At(-20, -15), At(0, -15));
        EXPECT_EQ(l->Line1Position(), -20);
        EXPECT_EQ(events, 0);
        plot->DeleteLimit(0);
    }
}

// The expected cursors are: default for an immovable limit, a hand for a movable line, and a size
// cursor across a band's orientation. Swapping the axes turns the X band's cursor from west-east
// to north-south. The 0, 0 arguments stay the same in every case.
TEST_F(PlotLimit, TheMouseCursorFollowsTheShape) {
    struct Case {
        TiPlotLimitStyle style;
        bool canMove, reversed;
        TCursor expected;
    } const kCases[] = {{iplsLineX, false, false, crDefault},
                        {iplsLineX, true, false, crHandPoint},
                        {iplsBandX, true, false, crSizeWE},
                        {iplsBandY, true, false, crSizeNS},
                        {iplsBandX, true, true, crSizeNS}};
    for (const auto& c : kCases) {
        plot->SetXYAxesReverse(c.reversed);
        TiPlotLimit* l = NewLimit(c.style, -20, 0);
        l->SetUserCanMove(c.canMove);
        Shot();
        EXPECT_EQ(l->GetMouseCursor(0, 0), c.expected) << c.style << c.reversed;
        plot->DeleteLimit(0);
    }
    plot->SetXYAxesReverse(false);
    // Over the limit, the plot shows its cursor after its cursor event had its say.
    plot->SetSelectMode(true);
    TiPlotLimit* l = NewLimit(iplsLineY, -20);
    l->SetUserCanMove(true);
    int asked = -1;
    // The cursor event receives the limit's index and may replace the cursor. After a move over
    // the line, the plot shows crCross.
    plot->OnGetMouseCursorLimit = [&](TObject*, int index, TCursor& cursor) {
        asked = index;
        cursor = crCross;
    };
    Shot();
    plot->MouseMove(0, At(-15, -20).x, At(-15, -20).y);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(plot->Cursor(), crCross);
}

// The limit follows its X axis through a rename. Once the axis is deleted, the limit's axis
// becomes null, drawing still runs, and the line is not shown.
TEST_F(PlotLimit, ItsAxesAreWeakAndFollowRenames) {
    TiPlotLimit* l = NewLimit(iplsLineX, -20);
    ASSERT_EQ(l->XAxis(), X());
    X()->SetName("Input");
    EXPECT_EQ(l->XAxisName(), "Input");
    EXPECT_EQ(l->XAxis(), X());
    plot->DeleteXAxis(0);
    EXPECT_EQ(l->XAxis(), nullptr);
    EXPECT_NO_THROW(Shot());
    EXPECT_FALSE(l->Line1Show());
}

// A form description with one limit item sets its name, style, positions, fill and movability.
// Writing the form out and reading the text back into a second form keeps Line2Position and Style.
TEST_F(PlotLimit, ADescriptionListsItsLimits) {
    TForm window;
    ReadDescription(window,
                    "object f: TForm\n"
                    "  object p: TiXYPlot\n"
                    "    LimitManager = <\n"
                    "      item\n"
                    "        Name = 'Ceiling'\n"
                    "        Style = iplsBandY\n"
                    "        Line1Position = -12.5\n"
                    "        Line2Position = 3\n"
                    "        FillStyle = bsClear\n"
                    "        UserCanMove = True\n"
                    "      end>\n"
                    "  end\n"
                    "end\n",
                    "limit.form", nullptr);
    auto* p = window.FindComponent<TiXYPlot>("p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->LimitCount(), 1);
    TiPlotLimit* l = p->GetLimit(0);
    EXPECT_EQ(l->Name(), "Ceiling");
    EXPECT_EQ(l->Style(), iplsBandY);
    EXPECT_EQ(l->Line1Position(), -12.5);
    EXPECT_EQ(l->FillStyle(), bsClear);
    EXPECT_TRUE(l->UserCanMove());
    const std::string text = WriteDescription(window);
    TForm again;
    ReadDescription(again, text, "again.form", nullptr);
    auto* copy = again.FindComponent<TiXYPlot>("p");
    ASSERT_EQ(copy->LimitCount(), 1);
    EXPECT_EQ(copy->GetLimit(0)->Line2Position(), 3);
    EXPECT_EQ(copy->GetLimit(0)->Style(), iplsBandY);
}

}  // namespace

namespace {

// Limits and tables offer a single "Edit..." item only while UserCanEditObjects is set.
// Annotations offer none even then. A fresh menu is built in each case so that items do not pile
// up.
TEST_F(PlotLimit, LimitsAndTablesOfferEditInTheirMenuAnnotationsNothing) {
    TiPlotObject* limit = plot->GetLimit(plot->AddLimit());
    TiPlotObject* table = plot->GetTable(plot->AddTable());
    TiPlotObject* annotation = plot->GetAnnotation(plot->AddAnnotation());
    struct Case {
        TiPlotObject* object;
        bool userCanEdit;
        int items;
    } const kCases[] = {{limit, true, 1},
                        {table, true, 1},
                        {annotation, true, 0},
                        {limit, false, 0},
                        {table, false, 0}};
    for (const auto& c : kCases) {
        plot->SetUserCanEditObjects(c.userCanEdit);
        TPopupMenu menu;
        c.object->AddMenuItems(&menu);
        ASSERT_EQ(menu.Items()->Count(), c.items) << c.userCanEdit;
        if (c.items) {
            EXPECT_EQ(menu.Items()->Items(0)->Caption(), "Edit...");
        }
    }
}

}  // namespace
