// Tables: a grid of text cells beside the data view, sized to its texts, with scroll buttons
// when its rows do not fit; spacings of 0 or below never break the layout.

#include <gtest/gtest.h>

#include <string>

#include "PlotObjectsFixture.h"
#include "controls/instrument/iPlotTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"

namespace {

// Tests tables added to a plot through the PlotObjectsTest fixture, whose plot, Shot, View and Px
// paint the plot and read its pixels. NewTable adds a table with the given numbers of columns and
// rows and fills each cell with its row and column, so cell (c, r) reads "r.c". ShownRows counts
// the rows between the table's display start and stop indexes. Tests call Shot before reading
// layout values such as GridRect, RowHeight or the display indexes, and again after changing
// settings.
class PlotTable : public PlotObjectsTest {
  protected:
    TiPlotTable* NewTable(int columns, int rows) {
        // AddTable returns the new table's index, which GetTable turns into the table object.
        TiPlotTable* t = plot->GetTable(plot->AddTable());
        for (int c = 0; c < columns; ++c) t->AddColumn("Col " + std::to_string(c));
        for (int r = 0; r < rows; ++r) {
            t->AddRow();
            for (int c = 0; c < columns; ++c)
                t->SetCellText(c, r, std::to_string(r) + "." + std::to_string(c));
        }
        return t;
    }
    int ShownRows(const TiPlotTable* t) {
        // Both indexes are inclusive: a start of 0 and a stop of 2 means three rows.
        return t->RowDisplayStopIndex() - t->RowDisplayStartIndex() + 1;
    }
};

TEST_F(PlotTable, ManagerNamesTablesAndTheLayoutPlacesThemBesideTheDataView) {
    EXPECT_EQ(plot->TableCount(), 0);
    TiPlotTable* t = NewTable(2, 3);
    EXPECT_EQ(t->Name(), "Table 1");
    EXPECT_EQ(plot->GetTable(plot->AddTable())->Name(), "Table 2");
    // Name lookup ignores letter case: "table 2" finds "Table 2".
    EXPECT_EQ(plot->GetTableByName("table 2"), plot->GetTable(1));
    plot->DeleteTable(1);
    EXPECT_EQ(plot->TableCount(), 1);
    // Once index 1 is deleted its name is gone, and the lookup returns -1.
    EXPECT_EQ(plot->GetTableIndexByName("Table 2"), -1);
    EXPECT_FALSE(t->Horizontal());
    Shot();
    // A vertical table is laid out to the left of the data view, with its right edge at or before
    // the view's left edge.
    EXPECT_LE(t->DrawRect().Right, View().Left);
    EXPECT_GT(t->Width(), 0);
}

TEST_F(PlotTable, ZeroOrNegativeSpacingsPaintWithoutFault) {
    struct Case {
        double rowSpacing, columnSpacing, margin;
        int rowsMax;
    } const kCases[] = {{0, 0, 0, 0},     {-1, -1, 0, 0}, {-100, -50, -1, 0},    {-0.5, 2, -20, -3},
                        {1e6, 1e6, 0, 0}, {0, 0, 1e6, 0}, {-1e300, -1e300, 0, 2}};
    // Each case builds a 3 by 12 table, applies extreme spacings, margins and RowsMax, and checks
    // that stored values are clamped and the display stays within rows 0..11.
    for (const auto& c : kCases) {
        TiPlotTable* t = NewTable(3, 12);
        t->SetRowSpacing(c.rowSpacing);
        t->SetColumnSpacing(c.columnSpacing);
        for (auto set : {&TiPlotTable::SetMarginLeft, &TiPlotTable::SetMarginTop,
                         &TiPlotTable::SetMarginRight, &TiPlotTable::SetMarginBottom})
            (t->*set)(c.margin);
        t->SetRowsMax(c.rowsMax);
        EXPECT_NO_THROW(Shot()) << c.rowSpacing;
        // Negative row spacing is stored as 0, and the row height stays at least one pixel.
        EXPECT_GE(t->RowSpacing(), 0) << c.rowSpacing;
        EXPECT_GE(t->RowHeight(), 1) << c.rowSpacing;
        EXPECT_GE(ShownRows(t), 0) << c.rowSpacing;
        EXPECT_LE(ShownRows(t), 12) << c.rowSpacing;
        EXPECT_GE(t->RowDisplayStartIndex(), 0) << c.rowSpacing;
        // Scrolling far past the end must not move the stop index beyond the last row, 11.
        for (int i = 0; i < 20; ++i) t->ScrollDown();
        EXPECT_NO_THROW(Shot());
        EXPECT_LE(t->RowDisplayStopIndex(), 11);
        // Deleting the table leaves the plot empty for the next case, so each new table is again
        // index 0.
        plot->DeleteTable(0);
    }
}

TEST_F(PlotTable, ATableWithoutRowsOrColumnsTakesNoRoom) {
    for (auto [columns, rows] : {std::pair{2, 0}, {0, 3}}) {
        TiPlotTable* t = NewTable(columns, rows);
        EXPECT_EQ(t->GetRequiredWidth(plot->MeasureCanvas()), 0);
        plot->DeleteTable(0);
    }
}

TEST_F(PlotTable, RowsThatDoNotFitScrollWithTheButtons) {
    TiPlotTable* t = NewTable(2, 30);
    Shot();
    // m is how many of the 30 rows fit; it must be between 2 and 29 for scrolling to be tested.
    const int m = ShownRows(t);
    ASSERT_GT(m, 1);
    ASSERT_LT(m, 30);
    EXPECT_LE(t->GridRect().Bottom, t->DrawRect().Bottom);
    EXPECT_TRUE(t->UpButton()->Visible());
    EXPECT_TRUE(t->DownButton()->Visible());
    // At the top of the list, up is disabled and down is enabled.
    EXPECT_FALSE(t->UpButton()->Enabled());
    EXPECT_TRUE(t->DownButton()->Enabled());
    // The buttons sit 5 pixels to the right of the grid.
    EXPECT_EQ(t->UpButton()->DrawRect().Left, t->GridRect().Right + 5);
    // Arrows: gray on the disabled up button, black on the down button, on the button face.
    auto centre = [](const TRect& r) {
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    EXPECT_EQ(Px(centre(t->UpButton()->DrawRect())), 0x808080);
    EXPECT_EQ(Px(centre(t->DownButton()->DrawRect())), clBlack);
    // Three pixels in from the button's left edge, at middle height, is plain face colour; the
    // mask keeps only the 24 colour bits to match the pixel read.
    EXPECT_EQ(Px(t->DownButton()->DrawRect().Left + 3, centre(t->DownButton()->DrawRect()).y),
              ColorToRGB(clBtnFace) & 0xFFFFFF);
    // Pressing the down button scrolls one row.
    const TRect down = t->DownButton()->DrawRect();
    plot->MouseDown(mbLeft, 0, (down.Left + down.Right) / 2, (down.Top + down.Bottom) / 2);
    plot->MouseUp(mbLeft, 0, (down.Left + down.Right) / 2, (down.Top + down.Bottom) / 2);
    EXPECT_EQ(t->RowDisplayStartIndex(), 1);
    // Scrolling past the end keeps the last m rows in view.
    for (int i = 0; i < 40; ++i) t->ScrollDown();
    Shot();
    EXPECT_EQ(t->RowDisplayStopIndex(), 29);
    // For example, with 12 rows shown, the last view covers rows 18 to 29.
    EXPECT_EQ(t->RowDisplayStartIndex(), 30 - m);
    EXPECT_FALSE(t->DownButton()->Enabled());
    EXPECT_TRUE(t->UpButton()->Enabled());
    // A disabled table shows no buttons.
    t->SetEnabled(false);
    Shot();
    EXPECT_FALSE(t->UpButton()->Visible());
    EXPECT_FALSE(t->DownButton()->Visible());
}

TEST_F(PlotTable, RowsMaxLimitsTheHeightAskedFor) {
    TiPlotTable* t = NewTable(1, 10);
    t->SetRowsMax(3);
    Shot();
    EXPECT_EQ(ShownRows(t), 3);
    // The grid below the titles is exactly three row heights tall.
    EXPECT_EQ(t->GridRect().Bottom - t->TitleRect().Bottom, 3 * t->RowHeight());
    EXPECT_TRUE(t->UpButton()->Visible());  // seven rows are out of view
}

TEST_F(PlotTable, AutomaticColumnsFitTheirTextsAndHiddenOnesTakeNoWidth) {
    TiPlotTable* t = NewTable(3, 2);
    t->SetCellText(1, 1, "a much longer cell text");
    // Column 2 has a fixed width, counted in widths of the character "0", so 4 gives 4 × w0
    // pixels.
    t->GetColumn(2).AutoSize = false;
    t->GetColumn(2).Width = 4;
    Shot();
    TCanvas* canvas = plot->MeasureCanvas();
    canvas->Font()->Assign(*t->DataFont());
    const int w0 = canvas->TextWidth("0");
    // ColumnSpacing is also counted in "0" widths, rounded to pixels; for example, w0 = 7 with a
    // spacing of 1 gives 7 pixels.
    const int spacing = static_cast<int>(std::nearbyint(w0 * t->ColumnSpacing()));
    // An automatic column's pixel width is its longest text plus the spacing plus one "0" width,
    // and its Width is that in whole "0" widths, truncated.
    EXPECT_EQ(t->GetColumn(1).WidthPixels,
              canvas->TextWidth("a much longer cell text") + spacing + w0);
    EXPECT_EQ(t->GetColumn(1).Width, t->GetColumn(1).WidthPixels / w0);
    EXPECT_EQ(t->GetColumn(2).WidthPixels, 4 * w0);
    const int before = t->GridRect().Right - t->GridRect().Left;
    t->GetColumn(1).Visible = false;
    Shot();
    // Hiding column 1 narrows the grid by exactly that column's pixel width.
    EXPECT_EQ(t->GridRect().Right - t->GridRect().Left,
              before - canvas->TextWidth("a much longer cell text") - spacing - w0);
    EXPECT_EQ(t->GetCellText(1, 1), "a much longer cell text");
    EXPECT_EQ(t->GetCellText(2, 0), "0.2");
    // A column past the last reads as empty text, while a row past the last throws.
    EXPECT_EQ(t->GetCellText(7, 0), "");
    EXPECT_THROW(t->GetCellText(0, 5), EListError);
}

TEST_F(PlotTable, TheGridShowsItsBackgroundLinesAndTexts) {
    TiPlotTable* t = NewTable(2, 2);
    Shot();
    const TRect g = t->GridRect();
    // midRow is the vertical middle of the first data row, just below the titles.
    const int midRow = t->TitleRect().Bottom + t->RowHeight() / 2;
    EXPECT_EQ(Px(g.Left, midRow), clWhite);                     // the left grid line
    EXPECT_EQ(Px(g.Left + 2, t->TitleRect().Bottom), clWhite);  // under the titles
    // By default the grid lines are white and the background gray.
    EXPECT_EQ(Px(g.Left + 2, midRow), 0x808080);                // the grid's background
    // Some cell text in the data font's colour (white) inside the first cell.
    bool text = false;
    for (int y = t->TitleRect().Bottom + 1; y < t->TitleRect().Bottom + t->RowHeight(); ++y)
        for (int x = g.Left + 2; x < g.Left + t->GetColumn(0).WidthPixels - 1; ++x)
            text = text || Px(x, y) == clWhite;
    EXPECT_TRUE(text);
    // With a transparent background and no lines, the same pixels show the black behind the table.
    t->SetGridBackGroundTransparent(true);
    t->SetGridLinesShow(false);
    Shot();
    EXPECT_EQ(Px(g.Left, midRow), clBlack);
    EXPECT_EQ(Px(g.Left + 2, midRow), clBlack);
}

TEST_F(PlotTable, ADescriptionListsItsTables) {
    TForm window;
    ReadDescription(window,
                    "object f: TForm\n"
                    "  object p: TiXYPlot\n"
                    "    TableManager = <\n"
                    "      item\n"
                    "        Name = 'Readings'\n"
                    "        RowSpacing = -2\n"
                    "        RowsMax = 4\n"
                    "        ColumnTitlesVisible = False\n"
                    "      end>\n"
                    "  end\n"
                    "end\n",
                    "table.form", nullptr);
    auto* p = window.FindComponent<TiXYPlot>("p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->TableCount(), 1);
    EXPECT_EQ(p->GetTable(0)->Name(), "Readings");
    // A RowSpacing of -2 read from the description is stored as 0.
    EXPECT_EQ(p->GetTable(0)->RowSpacing(), 0);
    EXPECT_EQ(p->GetTable(0)->RowsMax(), 4);
    const std::string text = WriteDescription(window);
    EXPECT_NE(text.find("TableManager = <"), std::string::npos);
    // A new table shows its titles: only hiding them is written.
    EXPECT_FALSE(p->GetTable(0)->ColumnTitlesVisible());
    EXPECT_NE(text.find("ColumnTitlesVisible = False"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(PlotTable, ATableDeletedWhileItsButtonIsHeldLeavesNoDanglingPress) {
    TiPlotTable* t = NewTable(2, 30);
    Shot();
    ASSERT_TRUE(t->DownButton()->Visible());
    const TRect down = t->DownButton()->DrawRect();
    const TPoint at = {(down.Left + down.Right) / 2, (down.Top + down.Bottom) / 2};
    // Moving over the button first makes it the last hovered object, so the deletion must clear
    // that reference as well.
    plot->MouseMove(0, at.x, at.y);
    plot->MouseDown(mbLeft, 0, at.x, at.y);
    ASSERT_EQ(plot->MouseDownObject(), t->DownButton());
    // Deleting the table while its button is held must clear both the pressed and hovered
    // references, so the later move and release reach no removed button.
    plot->DeleteTable(0);
    EXPECT_EQ(plot->MouseDownObject(), nullptr);
    EXPECT_EQ(plot->LastMouseOverObject(), nullptr);
    plot->MouseMove(0, at.x + 1, at.y);
    plot->MouseUp(mbLeft, 0, at.x + 1, at.y);
    EXPECT_NO_THROW(Shot());
}

}  // namespace
