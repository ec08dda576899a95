/*
 * Tests the layout viewer, which edits where an XY plot's parts sit around its data view. The
 * fixture puts a 420 x 320 viewer on a form, wires it to the plot's master and its layout manager,
 * and counts OnChange notices. It drives the viewer only through its mouse entry points (move,
 * down, up), and then reads the blocks, the spans and the z orders back. UpdateGeometry has to run
 * after any change to bounds or layout and before rects are read, so the tests call it each time.
 * The cases cover LayoutResizeStep, the slot order and geometry, which presses start a drag, edge
 * resizing, drops, refusals, a squeezed viewer and painting.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "InstrumentFixture.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLayoutViewer.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"

namespace {
// Shift state meaning the left button is held; it is passed with the press and with the moves made
// while the button is down.
constexpr TShiftState kLeft = ssLeft;

// Integer midpoint, rounded toward zero, so an odd span lands on its lower half: Rect(0, 0, 5, 5)
// gives (2, 2).
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class LayoutViewerTest : public InstrumentTestBase {
  protected:
    // The layout manager and the master both come from the same plot, so the viewer's blocks and
    // the plot's objects describe one layout. The closing UpdateGeometry builds the block list and
    // the draw rects that every test reads first.
    void SetUp() override {
        InstrumentTestBase::SetUp();
        form->SetBounds(40, 40, 460, 360);
        viewer = Add<TiPlotLayoutViewer>(0, 0, 420, 320);
        viewer->LayoutManager = &plot.Master().LayoutManager();
        viewer->Master = &plot.Master();
        viewer->OnChange = [this](TObject*) { ++changes; };
        viewer->UpdateGeometry();
    }
    // Presses on from, moves to to (the left button held) and releases there.
    void Drag(TPoint from, TPoint to) {
        // A move with no button comes first so that the viewer sees the pointer over the press
        // point before the press, which is the order a real pointer gives.
        viewer->MouseMoveAt(0, from.x, from.y);
        viewer->MouseDownAt(mbLeft, kLeft, from.x, from.y);
        viewer->MouseMoveAt(kLeft, to.x, to.y);
        viewer->MouseUpAt(mbLeft, 0, to.x, to.y);
    }
    // Finds the slot row of one orientation and z order, skipping the data view's own blocks. When
    // no block matches, it records a non-fatal failure and returns the first block, so the calling
    // test goes on and reports its later checks too.
    const TBlockObject& SlotOf(bool horizontal, int zOrder) {
        for (const auto& b : viewer->BlockList())
            if (b.Horizontal == horizontal && b.ZOrder == zOrder && !b.DataView) return b;
        ADD_FAILURE() << "no slot " << horizontal << " " << zOrder;
        return viewer->BlockList().front();
    }

    TiXYPlot plot;
    TiPlotLayoutViewer* viewer = nullptr;
    // Number of OnChange calls. Tests reset it to 0 before the action they check.
    int changes = 0;
};
}  // namespace

// The expected percent is pixels / length * 100 rounded to the nearest multiple of 1.25. For
// example, 8 of 400 is 2 %, which is 0.5 from 2.5 and 0.75 from 1.25, so it gives 2.5. 2 of 400 is
// 0.5 %, which gives 0, and 3 of 400 is 0.75 %, which gives 1.25. A length of zero or less gives
// 0, and negative moves mirror the positive ones.
TEST(LayoutResizeStep, RoundsToTheNearestOneAndAQuarterPercent) {
    struct Case {
        int pixels, length;
        double percent;
    } const kCases[] = {{100, 400, 25}, {8, 400, 2.5},  {-8, 400, -2.5},
                        {2, 400, 0},    {3, 400, 1.25}, {400, 400, 100},
                        {5, 0, 0},      {5, -3, 0},     {-100, 200, -50}};
    for (const auto& c : kCases)
        EXPECT_DOUBLE_EQ(LayoutResizeStep(c.pixels, c.length), c.percent)
            << c.pixels << " of " << c.length;
}

// The vertical slots come first, left to right: Y axis z 0, data view z 1, legend z 2. The
// horizontal ones follow top to bottom, toolbar z 3, title z 2, data view z 1 and X axis z 0, so z
// orders in each direction count outward from the bottom and the left.
TEST_F(LayoutViewerTest, SlotsCountRowsFromLeftToRightAndFromBottomToTop) {
    // The XY plot: its Y axis on the left, the legend on the right, the title and the toolbar
    // on top and the X axis below.
    struct Expect {
        bool horizontal, dataView, toolBar;
        int zOrder;
    } const kSlots[] = {{false, false, false, 0}, {false, true, false, 1}, {false, false, false, 2},
                        {true, false, true, 3},   {true, false, false, 2}, {true, true, false, 1},
                        {true, false, false, 0}};
    const auto& blocks = viewer->BlockList();
    ASSERT_EQ(blocks.size(), std::size(kSlots));
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].Horizontal, kSlots[i].horizontal) << i;
        EXPECT_EQ(blocks[i].DataView, kSlots[i].dataView) << i;
        EXPECT_EQ(blocks[i].ToolBar, kSlots[i].toolBar) << i;
        EXPECT_EQ(blocks[i].ZOrder, kSlots[i].zOrder) << i;
    }
    // Each slot row is one cell thick inside a 5-pixel frame: one cell on the left, right and
    // bottom, and two on top for the title and toolbar rows. The right and bottom limits are the
    // viewer's size less the frame, 420 - 5 and 320 - 5.
    const int cell = viewer->CellWidth();
    EXPECT_GT(cell, 5);
    EXPECT_EQ(viewer->DataViewRect(), Rect(5 + cell, 5 + 2 * cell, 415 - cell, 315 - cell));
    // The X axis spans the data view's width in the row just below it.
    EXPECT_EQ(plot.GetXAxis(0)->DrawRect(), Rect(5 + cell, 315 - cell, 415 - cell, 315));
}

// Both presses are made without a release, and each must leave no edit mode and no selection. A
// press on a movable block such as the X axis enters drag mode and selects that block.
TEST_F(LayoutViewerTest, PressingOnTheToolBarOrTheDataViewStartsNothing) {
    for (TPoint p : {Centre(plot.GetToolBar(0)->DrawRect()), Centre(viewer->DataViewRect())}) {
        viewer->MouseDownAt(mbLeft, kLeft, p.x, p.y);
        EXPECT_EQ(viewer->EditMode(), ilemNone);
        EXPECT_EQ(viewer->SelectedObject(), nullptr);
    }
    const TPoint axis = Centre(plot.GetXAxis(0)->DrawRect());
    viewer->MouseDownAt(mbLeft, kLeft, axis.x, axis.y);
    EXPECT_EQ(viewer->EditMode(), ilemDrag);
    EXPECT_EQ(viewer->SelectedObject(), plot.GetXAxis(0));
}

// The viewer is grown by the difference between the wanted and the current data view size, so that
// pixel moves map to round percents. For example, -7 of 400 is -1.75 %, which rounds to -1.25 and
// leaves the stop at 98.75. 2 of 400 is 0.5 %, which rounds to 0 and leaves the span unchanged.
TEST_F(LayoutViewerTest, EdgesResizeInStepsOfOneAndAQuarterPercent) {
    // A data view of 400 x 200 pixels: 2 percent is 8 pixels across and 4 up.
    TRect dv = viewer->DataViewRect();
    viewer->SetBounds(0, 0, viewer->Width() + 400 - (dv.Right - dv.Left),
                      viewer->Height() + 200 - (dv.Bottom - dv.Top));
    viewer->UpdateGeometry();
    dv = viewer->DataViewRect();
    const int w = dv.Right - dv.Left, h = dv.Bottom - dv.Top;
    ASSERT_EQ(w, 400);
    ASSERT_EQ(h, 200);
    struct Case {
        const char* what;
        bool xAxis, startEdge;
        int along;  // pixels moved along the axis, toward its stop end
        double start, stop;
    } const kCases[] = {
        {"X start by a quarter", true, true, w / 4, 25, 100},
        {"X stop back a quarter", true, false, -w / 4, 0, 75},
        {"X start by 2 percent", true, true, w * 2 / 100, 2.5, 100},
        {"Y start up a quarter", false, true, h / 4, 25, 100},
        {"Y stop down by 2 percent", false, false, -(h * 2 / 100), 0, 97.5},
        {"X stop back 1.8 percent", true, false, -7, 0, 98.75},
        {"X start by 0.5 percent", true, true, 2, 0, 100},
    };
    for (const auto& c : kCases) {
        TiPlotAxis* axis = c.xAxis ? plot.GetXAxis(0) : plot.GetYAxis(0);
        // Every case starts from a full 0..100 span so that the result of one drag does not carry
        // into the next. The UpdateGeometry that follows refreshes the axis's draw rect for the
        // new span.
        axis->SetStartStopPercent(0, 100);
        viewer->UpdateGeometry();
        const TRect r = axis->DrawRect();
        // The grab point is 2 pixels inside the edge being moved. For the Y axis the start edge is
        // the bottom, because its values grow upward, so the move toward the stop end lowers y.
        TPoint from = c.xAxis ? TPoint{c.startEdge ? r.Left + 2 : r.Right - 2, Centre(r).y}
                              : TPoint{Centre(r).x, c.startEdge ? r.Bottom - 2 : r.Top + 2};
        TPoint to = c.xAxis ? TPoint{from.x + c.along, from.y} : TPoint{from.x, from.y - c.along};
        changes = 0;
        viewer->MouseMoveAt(0, from.x, from.y);
        // Hovering over an edge must already show the resize cursor for that axis's direction.
        // After the release the cursor goes back to the default.
        EXPECT_EQ(viewer->Cursor(), c.xAxis ? crSizeWE : crSizeNS) << c.what;
        Drag(from, to);
        EXPECT_DOUBLE_EQ(axis->StartPercent(), c.start) << c.what;
        EXPECT_DOUBLE_EQ(axis->StopPercent(), c.stop) << c.what;
        // One notice per finished drag, not one per intermediate move.
        EXPECT_EQ(changes, 1) << c.what;
        EXPECT_EQ(viewer->EditMode(), ilemNone);
        EXPECT_EQ(viewer->Cursor(), crDefault);
    }
}

TEST_F(LayoutViewerTest, DropsSwapInsertAndMerge) {
    // A second X axis shares the bottom row with the first: 0..50 and 50..100.
    TiPlotAxis* x1 = plot.GetXAxis(0);
    // The new X axis gets a row of its own. It is then taken out of the z order and inserted into
    // x1's row with iidMerge, so that both share one z order.
    TiPlotAxis* x2 = plot.GetXAxis(plot.AddXAxis());
    x1->SetStartStopPercent(0, 50);
    x2->SetStartStopPercent(50, 100);
    auto& lm = plot.Master().LayoutManager();
    lm.RemoveZOrder(x2);
    lm.InsertZOrder(x2, x1->ZOrder(), iidMerge);
    ASSERT_EQ(x1->ZOrder(), x2->ZOrder());
    viewer->UpdateGeometry();

    // Swap within one row.
    Drag(Centre(x1->DrawRect()), Centre(x2->DrawRect()));
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(x1->StartPercent(), 50);
    EXPECT_DOUBLE_EQ(x2->StartPercent(), 0);
    EXPECT_DOUBLE_EQ(x2->StopPercent(), 50);

    // The title dropped into the lower half of the X axes' row goes below them, full width,
    // with no change notice.
    TiPlotLabel* title = plot.GetLabel(0);
    // The swap moved both axes, so the geometry is rebuilt before the row's rect is read. The row
    // is held by value.
    viewer->UpdateGeometry();
    const TBlockObject row = SlotOf(true, x1->ZOrder());
    changes = 0;
    // One pixel above the row's bottom edge, which puts the drop in the row's lower half.
    Drag(Centre(title->DrawRect()), {Centre(row.ARect).x, row.ARect.Bottom - 1});
    EXPECT_TRUE(title->Horizontal());
    EXPECT_LT(title->ZOrder(), x1->ZOrder());
    EXPECT_LT(x1->ZOrder(), lm.DataViewHorz()->ZOrder());
    EXPECT_DOUBLE_EQ(title->StartPercent(), 0);
    EXPECT_DOUBLE_EQ(title->StopPercent(), 100);
    EXPECT_EQ(changes, 0);

    // Into the upper half of the X axes' row it goes above them (between them and the data
    // view).
    viewer->UpdateGeometry();
    const TBlockObject row2 = SlotOf(true, x1->ZOrder());
    Drag(Centre(title->DrawRect()), {Centre(row2.ARect).x, row2.ARect.Top + 1});
    EXPECT_GT(title->ZOrder(), x1->ZOrder());
    EXPECT_LT(title->ZOrder(), lm.DataViewHorz()->ZOrder());
}

// The legend stands in a vertical row. Dropping a new label on the middle of that row merges the
// two, and they split the span evenly, with the dropped label taking the later half.
TEST_F(LayoutViewerTest, MergingALabelIntoTheLegendsRowSharesItOut) {
    TiPlotLegend* legend = plot.GetLegend(0);
    TiPlotLabel* label = plot.GetLabel(plot.AddLabel());
    viewer->UpdateGeometry();
    ASSERT_FALSE(legend->Horizontal());
    const TBlockObject row = SlotOf(false, legend->ZOrder());
    // The middle third of a vertical slot merges.
    Drag(Centre(label->DrawRect()), Centre(row.ARect));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(label->Horizontal());
    EXPECT_EQ(label->ZOrder(), legend->ZOrder());
    EXPECT_DOUBLE_EQ(legend->StartPercent(), 0);
    EXPECT_DOUBLE_EQ(legend->StopPercent(), 50);
    EXPECT_DOUBLE_EQ(label->StartPercent(), 50);
    EXPECT_DOUBLE_EQ(label->StopPercent(), 100);
}

// The X axis is pressed and then moved over the Y axis's vertical slot. While it is over there,
// DragOverSlot stays null, so the release changes neither the axis's orientation nor the change
// count.
TEST_F(LayoutViewerTest, AnXAxisIsRefusedByAVerticalSlot) {
    TiPlotAxis* x = plot.GetXAxis(0);
    const TBlockObject row = SlotOf(false, plot.GetYAxis(0)->ZOrder());
    const TPoint from = Centre(x->DrawRect());
    viewer->MouseDownAt(mbLeft, kLeft, from.x, from.y);
    viewer->MouseMoveAt(kLeft, Centre(row.ARect).x, Centre(row.ARect).y);
    EXPECT_EQ(viewer->DragOverSlot(), nullptr);
    viewer->MouseUpAt(mbLeft, 0, Centre(row.ARect).x, Centre(row.ARect).y);
    EXPECT_TRUE(x->IsHorz());
    EXPECT_EQ(changes, 0);
}

// At 30 x 30 the rows around the data view leave it no width. A 20-pixel drag from the axis's
// top-left corner must leave the X axis at 0..100, the same result LayoutResizeStep gives for a
// length of zero or less.
TEST_F(LayoutViewerTest, ASqueezedDataViewSizesNothing) {
    viewer->SetBounds(0, 0, 30, 30);  // narrower than the rows around the data view
    viewer->UpdateGeometry();
    const TRect before = plot.GetXAxis(0)->DrawRect();
    viewer->MouseMoveAt(0, before.Left, before.Top);
    viewer->MouseDownAt(mbLeft, kLeft, before.Left, before.Top);
    viewer->MouseMoveAt(kLeft, before.Left + 20, before.Top);
    viewer->MouseUpAt(mbLeft, 0, before.Left + 20, before.Top);
    EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->StartPercent(), 0);
    EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->StopPercent(), 100);
}

// The checks expect a blue frame pixel at (1, 1), white inside near the bottom-left corner, and
// silver block fill near the X axis's left end. Once the axis is hidden, a row 2 pixels below its
// top must contain at least one gray hatch pixel. The first grab is also saved as a PNG in the
// working directory.
TEST_F(LayoutViewerTest, DrawsTheBlocksOnWhiteInsideABlueFrame) {
    viewer->Invalidate();
    const QImage img = Grab(viewer);
    img.save("layout_viewer.png");
    EXPECT_EQ(PixelOf(img, 1, 1), clBlue);
    EXPECT_EQ(PixelOf(img, 7, viewer->Height() - 8), clWhite);  // bottom-left corner
    const TPoint axis = Centre(plot.GetXAxis(0)->DrawRect());
    EXPECT_EQ(PixelOf(img, plot.GetXAxis(0)->DrawRect().Left + 2, axis.y - 3), clSilver);
    plot.GetXAxis(0)->SetVisible(false);
    viewer->Invalidate();
    const QImage hidden = Grab(viewer);
    int grey = 0;
    const TRect r = plot.GetXAxis(0)->DrawRect();
    for (int x = r.Left; x < r.Right; ++x)
        if (PixelOf(hidden, x, r.Top + 2) == clGray) ++grey;
    EXPECT_GT(grey, 0);  // the hatch of a hidden block
}
