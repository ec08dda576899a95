// The data cursor on a plot in an offscreen window: the pointers each style shows, the values
// a channel reads at them, the hint box and its placement, dragging with the mouse, the keys,
// snapping onto the points of a strip chart, and reading an interpolated value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "PinnedTestFont.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Menus.h"

namespace {

// The control's own input entry points, as its window calls them.
template <class P>
struct TInput : P {
    using TiComponent::KeyDown;
    using TiComponent::MouseDown;
    using TiComponent::MouseMove;
    using TiComponent::MouseUp;
};

// A plot of 400 x 300 with X 0..100 and Y 0..10, its cursor shown on channel 0.
template <class P>
struct CursorPlot {
    // Paints once at the end, so that the view's pixel mappings used by PixelX and PixelY are
    // valid before any test reads them.
    CursorPlot() {
        plot.SetBounds(0, 0, 400, 300);
        plot.SetTitleVisible(false);
        X()->SetTrackingEnabled(false);
        Y()->SetTrackingEnabled(false);
        // With X spanning 0..100, a pointer position in percent equals its X value, while a Y
        // percent p reads as p / 10.
        X()->SetMinSpan(0, 100);
        Y()->SetMinSpan(0, 10);
        Cursor()->SetVisible(true);
        // Turning off the channel colour makes the pointers draw in the cursor's own colour, which
        // the drawing tests expect.
        Cursor()->UseChannelColor = false;
        Paint();
    }
    TiPlotAxis* X() { return plot.GetXAxis(0); }
    TiPlotAxis* Y() { return plot.GetYAxis(0); }
    TiPlotDataCursor* Cursor() { return plot.GetDataCursor(0); }
    TiPlotDataView* View() { return plot.GetDataView(0); }
    std::unique_ptr<TBitmap> Paint() { return plot.PaintToBitmap(); }
    // Maps a percent of the data view to a window pixel, using the layout from the last paint.
    int PixelX(double percent) { return View()->PositionPercentToPixelsX(percent); }
    int PixelY(double percent) { return View()->PositionPercentToPixelsY(percent); }
    // The move halfway gives the control an intermediate drag event before the final position and
    // the release.
    void Drag(TPoint from, TPoint to) {
        plot.MouseDown(mbLeft, 0, from.x, from.y);
        plot.MouseMove(ssLeft, (from.x + to.x) / 2, (from.y + to.y) / 2);
        plot.MouseMove(ssLeft, to.x, to.y);
        plot.MouseUp(mbLeft, 0, to.x, to.y);
    }
    // Sends the key straight to the cursor; the routing test sends it through the plot instead.
    void Key(uint16_t key, TShiftState shift = 0) { Cursor()->KeyDown(key, shift); }
    TInput<P> plot;
};

using XYCursor = CursorPlot<TiXYPlot>;
using StripCursor = CursorPlot<TiPlot>;

// ColorToRGB resolves system colours such as clInfoBk to RGB, so they compare equal to painted
// pixels.
TColor Pixel(TBitmap& b, int x, int y) { return ColorToRGB(b.Canvas()->Pixels(x, y)); }

// Windows virtual-key codes for the navigation keys.
constexpr uint16_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                   kRight = 39, kDown = 40;

// One style's expected pointer visibility and orientation, hint direction, read values and display
// text.
struct StyleCase {
    TiPlotDataCursorStyle style;
    bool show1;
    TiOrientation o1;
    bool show2;
    TiOrientation o2;
    TiOrientation hint;
    double x, y;
    const char* text;
};

TEST(PlotDataCursor, EachStyleShowsItsPointersAndReadsItsValuesOnAnXYPlot) {
    const double inf = std::numeric_limits<double>::infinity();
    const StyleCase cases[] = {
        {ipcsValueXY, true, ioVertical, true, ioHorizontal, ioVertical, 25, 4, "25, 4.0"},
        {ipcsValueX, true, ioVertical, false, ioHorizontal, ioVertical, 25, 0, "25"},
        {ipcsValueY, false, ioVertical, true, ioHorizontal, ioHorizontal, 0, 4, "4.0"},
        {ipcsDeltaX, true, ioVertical, true, ioVertical, ioVertical, 15, 0, "15"},
        {ipcsDeltaY, true, ioHorizontal, true, ioHorizontal, ioHorizontal, 0, 1.5, "1.5"},
        {ipcsInverseDeltaX, true, ioVertical, true, ioVertical, ioVertical, 100.0 / 15, 0, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        XYCursor p;
        TiPlotDataCursor* cur = p.Cursor();
        cur->SetPointer1Position(25);
        cur->SetPointer2Position(40);
        cur->SetStyle(c.style);
        // With the scaler, Inverse Delta X turns the delta 15 into 0.15, whose inverse 100/15,
        // about 6.67, is displayed as 7.
        p.X()->SetCursorScaler(0.01);  // the frequency of a period in hundredths
        p.Paint();
        EXPECT_EQ(cur->Pointer1Show(), c.show1);
        EXPECT_EQ(cur->Pointer2Show(), c.show2);
        if (c.show1) {
            EXPECT_EQ(cur->Pointer1Orientation(), c.o1);
        }
        if (c.show2) {
            EXPECT_EQ(cur->Pointer2Orientation(), c.o2);
        }
        EXPECT_EQ(cur->HintOrientation(), c.hint);
        EXPECT_NEAR(cur->ValueX(), c.x, 1e-9);
        EXPECT_NEAR(cur->ValueY(), c.y, 1e-9);
        EXPECT_EQ(cur->Status(), ipdpsValid);
        EXPECT_EQ(cur->CursorDisplayText(), c.text);
        // Swapping the axes turns every pointer and the hint's direction.
        p.plot.SetXYAxesReverse(true);
        auto other = [](TiOrientation o) { return o == ioVertical ? ioHorizontal : ioVertical; };
        if (c.show1) {
            EXPECT_EQ(cur->Pointer1Orientation(), other(c.o1));
        }
        if (c.show2) {
            EXPECT_EQ(cur->Pointer2Orientation(), other(c.o2));
        }
        EXPECT_EQ(cur->HintOrientation(), other(c.hint));
    }
    // Coinciding pointers give an infinite frequency.
    XYCursor p;
    // A fresh cursor's pointer 1 is expected at 50 here, so moving pointer 2 to 50 makes the delta
    // zero.
    p.Cursor()->SetStyle(ipcsInverseDeltaX);
    p.Cursor()->SetPointer2Position(50);
    p.Paint();
    EXPECT_EQ(p.Cursor()->ValueX(), inf);
    EXPECT_EQ(p.Cursor()->CursorDisplayText(), "Infinite");
}

TEST(PlotDataCursor, AStripChartReadsTheTraceAtPointerOne) {
    StripCursor p;
    TiPlotChannel* c = p.plot.GetChannel(0);
    // The trace rises from 0 at X 0 to 10 at X 50 and falls back to 0 at X 100, so pointer 1 at 25
    // reads 5 by linear interpolation.
    for (double x : {0.0, 50.0, 100.0}) c->AddXY(x, x == 50 ? 10 : 0);
    TiPlotDataCursor* cur = p.Cursor();
    struct Case {
        TiPlotDataCursorStyle style;
        bool show2;
        double x, y;
        TiPlotDataPointStatus status;
    } cases[] = {
        {ipcsValueXY, false, 25, 5, ipdpsValid},
        {ipcsValueX, false, 25, 5, ipdpsValid},
        {ipcsValueY, false, 25, 5, ipdpsValid},
        {ipcsDeltaX, true, 15, 0, ipdpsValid},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.style);
        cur->SetStyle(k.style);
        cur->SetPointer1Position(25);
        cur->SetPointer2Position(40);
        p.Paint();
        EXPECT_TRUE(cur->Pointer1Show());
        EXPECT_EQ(cur->Pointer1Orientation(), ioVertical);
        EXPECT_EQ(cur->Pointer2Show(), k.show2);
        // Read through the view's pixels: within a pixel's worth of X.
        EXPECT_NEAR(cur->ValueX(), k.x, 0.5);
        EXPECT_NEAR(cur->ValueY(), k.y, 0.1);
        EXPECT_EQ(cur->Status(), k.status);
    }
    // Past the series there is no value.
    c->Clear();
    c->AddXY(0, 1);
    c->AddXY(10, 1);
    cur->SetStyle(ipcsValueXY);
    cur->SetPointer1Position(60);
    p.Paint();
    EXPECT_EQ(cur->Status(), ipdpsEmpty);
    EXPECT_EQ(cur->CursorDisplayText().substr(cur->CursorDisplayText().size() - 5), "Empty");
}

TEST(PlotDataCursor, PointerPositionsStayWithinTheView) {
    XYCursor p;
    const struct {
        double in, out;
    } cases[] = {{150, 100}, {-3, 0}, {std::nan(""), 0}, {37.5, 37.5}};
    // Both pointers are reset to 50 first, so each case starts from the same place. Out-of-range
    // values clamp to 0 or 100, NaN becomes 0, and 37.5 is kept.
    for (const auto& c : cases) {
        p.Cursor()->SetPointer1Position(50);
        p.Cursor()->SetPointer2Position(50);
        p.Cursor()->SetPointer1Position(c.in);
        p.Cursor()->SetPointer2Position(c.in);
        EXPECT_EQ(p.Cursor()->Pointer1Position(), c.out);
        EXPECT_EQ(p.Cursor()->Pointer2Position(), c.out);
    }
}

TEST(PlotDataCursor, DrawsItsPointersAndTheHintBoxBesideThem) {
    // Where the data view lies depends on the label widths: measure with one known face.
    const TPinnedTestFont font;
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    cur->SetStyle(ipcsValueX);
    cur->SetPointer1Position(30);
    // The hint position is a percent along the pointer, so 50 centres the box on the view's middle
    // row.
    cur->HintPosition = 50;
    auto bmp = p.Paint();
    const TRect& d = p.View()->DrawRect();
    const int x = p.PixelX(30);
    // The pointer: a yellow line from the top to the bottom of the view, hit 5 pixels around.
    EXPECT_EQ(Pixel(*bmp, x, d.Top + 5), TColor(0x00FFFF));
    EXPECT_EQ(Pixel(*bmp, x, d.Bottom - 5), TColor(0x00FFFF));
    // The hit rectangle is 11 pixels wide, from x - 5 up to but not including x + 6, and runs the
    // full height of the view.
    EXPECT_EQ(cur->Pointer1Rect(), Rect(x - 5, d.Top, x + 6, d.Bottom));
    // The hint box: right of the pointer, centred on the hint position, filled with the
    // tooltip colour inside a black frame.
    ASSERT_TRUE(cur->HintShowing());
    const TRect h = cur->HintRect();
    EXPECT_EQ(h.Left, x + 5);
    EXPECT_EQ(h.Right - h.Left, cur->HintWidth());
    EXPECT_EQ(h.Bottom - h.Top, cur->HintHeight());
    EXPECT_NEAR((h.Top + h.Bottom) / 2.0, p.PixelY(50), 1);
    EXPECT_GT(cur->HintWidth(), 20);
    // The box's left edge and top right corner are frame pixels, black here, while a pixel just
    // inside the bottom right corner shows the fill.
    EXPECT_EQ(Pixel(*bmp, h.Left, (h.Top + h.Bottom) / 2), TColor(0));
    EXPECT_EQ(Pixel(*bmp, h.Right - 1, h.Top), TColor(0));
    EXPECT_EQ(Pixel(*bmp, h.Right - 2, h.Bottom - 2), ColorToRGB(clInfoBk));
    // With the channel's colour the pointer and the frame take it.
    cur->UseChannelColor = true;
    p.plot.GetChannel(0)->SetColor(0x0000FF);
    bmp = p.Paint();
    EXPECT_EQ(Pixel(*bmp, x, d.Top + 5), TColor(0x0000FF));
    EXPECT_EQ(Pixel(*bmp, h.Left, (h.Top + h.Bottom) / 2), TColor(0x0000FF));
    // Selected, a white focus frame goes round the box.
    cur->SetUserSelected(true);
    bmp = p.Paint();
    bool white = false;
    // Scans the row two pixels above the box, across a width widened by two on each side, where
    // the focus frame is drawn.
    for (int i = h.Left - 2; i < h.Right + 2; ++i) white |= Pixel(*bmp, i, h.Top - 2) == clWhite;
    EXPECT_TRUE(white);
}

TEST(PlotDataCursor, TheHintBoxFlipsAwayFromTheViewsEdges) {
    const struct {
        TiPlotDataCursorStyle style;
        double position;
        TiOrientationSide side;
        bool right;  // the box lies right of (below) the pointer
    } cases[] = {
        {ipcsValueX, 50, iosBottomRight, true},  {ipcsValueX, 50, iosTopLeft, false},
        {ipcsValueX, 97, iosBottomRight, false}, {ipcsValueX, 2, iosTopLeft, true},
        {ipcsValueY, 50, iosBottomRight, true},  {ipcsValueY, 50, iosTopLeft, false},
        {ipcsValueY, 2, iosBottomRight, false},  {ipcsValueY, 97, iosTopLeft, true},
    };
    // The box is normally placed on its chosen side, but flips when too close to the edge. At 97
    // percent there is no room right of a vertical pointer; at 2 percent a horizontal pointer is
    // near the bottom, so a box below it moves above.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        XYCursor p;
        TiPlotDataCursor* cur = p.Cursor();
        cur->SetStyle(c.style);
        cur->HintOrientationSide = c.side;
        cur->SetPointer1Position(c.position);
        cur->SetPointer2Position(c.position);
        p.Paint();
        const TRect h = cur->HintRect();
        const TRect& d = p.View()->DrawRect();
        if (c.style == ipcsValueX) {
            const int x = p.PixelX(c.position);
            // For Value X the box is right of the pointer when its left edge is at or past the
            // pointer's column; for Value Y, below it when its top is at or below the pointer's
            // row.
            EXPECT_EQ(h.Left >= x, c.right) << h.Left << " " << x;
        } else {
            const int y = p.PixelY(c.position);
            EXPECT_EQ(h.Top >= y, c.right) << h.Top << " " << y;
        }
        // Always inside the view.
        EXPECT_GE(h.Left, d.Left);
        EXPECT_LE(h.Right, d.Right);
        EXPECT_GE(h.Top, d.Top);
        EXPECT_LE(h.Bottom, d.Bottom);
        EXPECT_EQ(cur->HintOrientationSide, c.side);  // the setting is not changed
    }
}

TEST(PlotDataCursor, DeltaStylesCentreTheBoxBetweenThePointersOnADottedLine) {
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    cur->SetStyle(ipcsDeltaX);
    cur->SetPointer1Position(20);
    cur->SetPointer2Position(80);
    auto bmp = p.Paint();
    const TRect h = cur->HintRect();
    // In Delta X the box is centred between the two pointers, here between X 20 and 80.
    EXPECT_NEAR((h.Left + h.Right) / 2.0, (p.PixelX(20) + p.PixelX(80)) / 2.0, 1);
    const int y = (h.Top + h.Bottom) / 2;
    int yellow = 0;
    // Counts pointer-coloured pixels on the box's middle row, from just past pointer 1 up to the
    // box. More than a quarter but fewer than all of them means a dotted line.
    for (int x = p.PixelX(20) + 2; x < h.Left; ++x) yellow += Pixel(*bmp, x, y) == 0x00FFFF;
    const int length = h.Left - p.PixelX(20) - 2;
    EXPECT_GT(yellow, length / 4);  // dotted, not solid
    EXPECT_LT(yellow, length);
}

TEST(PlotDataCursor, NoHintForAllChannelsOrUntilDraggedWhenHiddenOnRelease) {
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    // With all channels the pointer still shows, but no hint is drawn.
    cur->SetChannelName("<All>");
    p.Paint();
    EXPECT_FALSE(cur->HintShowing());
    EXPECT_TRUE(cur->Pointer1Show());
    cur->SetChannelName(p.plot.GetChannel(0)->Name());
    cur->HintHideOnRelease = true;
    p.Paint();
    EXPECT_FALSE(cur->HintShowing());
    // The press is on pointer 1's column at 20 percent of the height, which is anywhere along a
    // vertical pointer.
    const int x = p.PixelX(cur->Pointer1Position()), y = p.PixelY(20);
    p.plot.MouseDown(mbLeft, 0, x, y);
    EXPECT_TRUE(cur->DraggingPointer1());
    p.Paint();
    EXPECT_TRUE(cur->HintShowing());
    p.plot.MouseUp(mbLeft, 0, x, y);
    p.Paint();
    EXPECT_FALSE(cur->HintShowing());
}

TEST(PlotDataCursor, WithoutAChannelTheHintSaysSo) {
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    cur->SetChannelName("nothing");
    p.Paint();
    const int named = cur->HintWidth();
    std::vector<std::string> seen;
    // The handler receives the cursor's index and the hint text, and replaces the text with a
    // shorter one, so the box narrows.
    p.plot.OnDataCursorCustomizeHint = [&](TObject*, int index, std::string& text) {
        seen.push_back(std::to_string(index) + text);
        text = "x";
    };
    p.Paint();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "0No Channel");
    EXPECT_LT(cur->HintWidth(), named);
    // A channel that is renamed keeps the cursor; one that goes leaves it without.
    cur->SetChannelName(p.plot.GetChannel(0)->Name());
    EXPECT_EQ(cur->Channel(), p.plot.GetChannel(0));
    // Renaming the channel changes the name the cursor reports, since it holds the channel itself.
    p.plot.GetChannel(0)->SetName("Left");
    EXPECT_EQ(cur->ChannelName(), "Left");
    p.plot.DeleteChannel(0);
    EXPECT_EQ(cur->Channel(), nullptr);
    seen.clear();
    p.Paint();
    EXPECT_EQ(seen.back(), "0No Channel");
}

TEST(PlotDataCursor, ThePointersAndTheBoxAreDraggedWithTheMouse) {
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    std::vector<int> changes, clicks;
    p.plot.OnDataCursorChange = [&](TObject*, int i) { changes.push_back(i); };
    p.plot.OnClickDataCursor = [&](TObject*, int i) { clicks.push_back(i); };
    cur->SetPointer1Position(30);
    cur->SetPointer2Position(30);
    cur->HintPosition = 80;
    p.Paint();
    // Pointer 1 (vertical) follows the mouse across, a press two pixels off the line.
    const int y = p.PixelY(40);
    // The press is two pixels off the line, inside the 5-pixel hit zone. The 30-pixel vertical
    // drift is ignored by a vertical pointer, and one click event fires, for cursor 0.
    p.Drag({p.PixelX(30) + 2, y}, {p.PixelX(60) + 2, y + 30});
    EXPECT_NEAR(cur->Pointer1Position(), 60, 0.5);
    EXPECT_NEAR(cur->ValueX(), 60, 0.5);
    EXPECT_FALSE(changes.empty());
    EXPECT_EQ(clicks, std::vector<int>{0});
    // Pointer 2 (horizontal) follows it up and down, and stays in the view.
    p.Paint();
    // Pointer 1 has moved to 60, so a press at X 10 on the row of pointer 2 picks pointer 2. Its
    // 70 percent reads as Y 7 on 0..10.
    p.Drag({p.PixelX(10), p.PixelY(30)}, {p.PixelX(10), p.PixelY(70)});
    EXPECT_NEAR(cur->Pointer2Position(), 70, 0.5);
    EXPECT_NEAR(cur->ValueY(), 7, 0.05);
    p.Paint();
    // Dragging far above the window clamps pointer 2 at 100.
    p.Drag({p.PixelX(10), p.PixelY(70)}, {p.PixelX(10), -500});
    EXPECT_EQ(cur->Pointer2Position(), 100);
    // A press on the box where it lies over pointer 2 drags the box, not the pointer.
    cur->SetPointer2Position(80);
    p.Paint();
    const TRect h = cur->HintRect();
    ASSERT_TRUE(cur->Pointer2Rect().Top < h.Bottom && h.Top < cur->Pointer2Rect().Bottom);
    const int hy = std::max(h.Top, cur->Pointer2Rect().Top) + 1;
    p.plot.MouseDown(mbLeft, 0, h.Left + 3, hy);
    EXPECT_TRUE(cur->DraggingHint());
    EXPECT_FALSE(cur->DraggingPointer2());
    // Moving by the pixel distance between 80 and 40 percent moves the box to hint position 40,
    // while pointer 2 stays where it was.
    p.plot.MouseMove(ssLeft, h.Left + 3, hy + (p.PixelY(40) - p.PixelY(80)));
    p.plot.MouseUp(mbLeft, 0, h.Left + 3, hy + (p.PixelY(40) - p.PixelY(80)));
    EXPECT_NEAR(cur->HintPosition, 40, 0.5);
    EXPECT_EQ(cur->Pointer2Position(), 80);
}

TEST(PlotDataCursor, KeysMoveThePointersAndTheBox) {
    XYCursor p;
    // px and py are one pixel's worth of percent on each axis. Y is taken from pixel 0 minus pixel
    // 1 because pixel rows grow downward while percent grows upward.
    const double px = p.View()->PixelsXToPositionPercent(1) - p.View()->PixelsXToPositionPercent(0);
    const double py = p.View()->PixelsYToPositionPercent(0) - p.View()->PixelsYToPositionPercent(1);
    const struct {
        TiPlotDataCursorStyle style;
        uint16_t key;
        TShiftState shift;
        double p1, p2, hint;
    } cases[] = {
        {ipcsValueXY, kRight, 0, 50 + px, 50, 50},
        {ipcsValueXY, kLeft, 0, 50 - px, 50, 50},
        {ipcsValueXY, kUp, 0, 50, 50, 50 + py},  // the box slides up pointer 1
        {ipcsValueXY, kDown, ssCtrl, 50, 50 - py, 50},
        {ipcsValueXY, kPageUp, 0, 50 + 5 * px, 50, 50},
        {ipcsValueXY, kPageDown, ssCtrl, 50, 50 - 5 * py, 50},
        {ipcsValueXY, kEnd, 0, 100, 50, 50},
        {ipcsValueXY, kHome, ssCtrl, 50, 0, 50},
        {ipcsValueX, kEnd, ssCtrl, 50, 50, 50},  // pointer 2 hidden: nothing
        {ipcsValueY, kEnd, 0, 100, 50, 50},      // pointer 1 hidden: still moved
        {ipcsValueY, kRight, 0, 50, 50, 50 + px},
        {ipcsDeltaY, kUp, 0, 50 + py, 50, 50},
        {ipcsDeltaX, kLeft, ssCtrl, 50, 50 - px, 50},
    };
    // The same cursor is reused, so each case resets both pointers and the hint to 50 before its
    // key.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " key " << c.key);
        TiPlotDataCursor* cur = p.Cursor();
        cur->SetStyle(c.style);
        cur->SetPointer1Position(50);
        cur->SetPointer2Position(50);
        cur->HintPosition = 50;
        p.Key(c.key, c.shift);
        EXPECT_NEAR(cur->Pointer1Position(), c.p1, 1e-9);
        EXPECT_NEAR(cur->Pointer2Position(), c.p2, 1e-9);
        EXPECT_NEAR(cur->HintPosition, c.hint, 1e-9);
    }
    // At 100 a further Right leaves pointer 1 clamped there.
    p.Cursor()->SetPointer1Position(100);
    p.Key(kRight);
    EXPECT_EQ(p.Cursor()->Pointer1Position(), 100);
}

// ---- snapping on a strip chart ----

struct SnapCase {
    // Point X values in channel order, ascending or descending.
    std::vector<double> xs;
    double target;  // pointer position = X on an axis of 0..100
    // Expected index of the nearest point in the channel's order.
    int index;
};

TEST(PlotDataCursor, ReleasingAPointerSnapsItOntoTheNearestPointEitherWay) {
    // For example, 24 is 4 from 20 and 6 from 30, so it snaps to index 1. 60 is 48 from 12 and 30
    // from 90, so it snaps to 90. A target past either end takes the nearest end point.
    const SnapCase cases[] = {
        {{10, 20, 30, 40}, 24, 1},
        {{10, 20, 30, 40}, 26, 2},
        {{10, 20, 30, 40}, 95, 3},
        {{10, 20, 30, 40}, 40, 3},
        {{10, 20, 30, 40}, 3, 0},
        {{40, 30, 20, 10}, 24, 2},
        {{40, 30, 20, 10}, 26, 1},
        {{40, 30, 20, 10}, 95, 0},
        {{40, 30, 20, 10}, 3, 3},
        {{40, 30, 20, 10}, 36, 0},
        {{60, 20}, 45, 0},
        {{60, 20}, 35, 1},
        {{50}, 10, 0},
        {{10, 11, 12, 90}, 60, 3},
        {{90, 12, 11, 10}, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " first " << c.xs[0]);
        StripCursor p;
        TiPlotChannel* ch = p.plot.GetChannel(0);
        for (double x : c.xs) ch->AddXY(x, 1);
        TiPlotDataCursor* cur = p.Cursor();
        cur->SnapToDataPoint = true;
        cur->SetPointer1Position(c.target);
        p.Paint();
        const int x = p.PixelX(c.target), y = p.PixelY(50);
        // Pressing and releasing on the pointer's column is what triggers the snap.
        p.plot.MouseDown(mbLeft, 0, x, y);
        p.plot.MouseUp(mbLeft, 0, x, y);
        EXPECT_EQ(cur->SnapToIndexData(), c.index);
        EXPECT_EQ(cur->SnapToIndexChannel(), 0);
        EXPECT_NEAR(cur->Pointer1Position(), c.xs[c.index], 1e-9);
    }
}

TEST(PlotDataCursor, SnappingWithAllChannelsTakesTheNearestPointOfAny) {
    StripCursor p;
    p.plot.AddChannel();
    for (double x : {0.0, 40.0, 80.0}) p.plot.GetChannel(0)->AddXY(x, 1);
    for (double x : {10.0, 55.0, 90.0}) p.plot.GetChannel(1)->AddXY(x, 2);
    TiPlotDataCursor* cur = p.Cursor();
    cur->SnapToDataPoint = true;
    cur->SetChannelName("<All>");
    const struct {
        double target;
        int channel, index;
        double at;
    } cases[] = {{50, 1, 1, 55}, {44, 0, 1, 40}, {5, 0, 0, 0}, {86, 1, 2, 90}, {85, 0, 2, 80}};
    for (const auto& c : cases) {
        cur->SetPointer1Position(c.target);
        cur->SetPointer2Position(c.target);
        cur->DoSnapToDataPoint();
        EXPECT_EQ(cur->SnapToIndexChannel(), c.channel) << c.target;
        EXPECT_EQ(cur->SnapToIndexData(), c.index) << c.target;
        EXPECT_NEAR(cur->Pointer1Position(), c.at, 1e-9) << c.target;
        EXPECT_NEAR(cur->Pointer2Position(), c.at, 1e-9) << c.target;
    }
}

TEST(PlotDataCursor, SnappingLeavesThePointerWhereItDoesNotApply) {
    // An empty channel, the Peak-Peak style, snapping off, and an XY plot.
    StripCursor s;
    s.Cursor()->SnapToDataPoint = true;
    s.Cursor()->SetPointer1Position(33);
    s.Cursor()->DoSnapToDataPoint();
    // An empty channel leaves the pointer unmoved, and the snapped index at -1.
    EXPECT_EQ(s.Cursor()->Pointer1Position(), 33);
    EXPECT_EQ(s.Cursor()->SnapToIndexData(), -1);
    s.plot.GetChannel(0)->AddXY(50, 1);
    s.Cursor()->SetStyle(ipcsDeltaY);
    s.Cursor()->DoSnapToDataPoint();
    EXPECT_EQ(s.Cursor()->Pointer1Position(), 33);
    s.Cursor()->SetStyle(ipcsValueX);
    s.Cursor()->SnapToDataPoint = false;
    s.Cursor()->DoSnapToDataPoint();
    EXPECT_EQ(s.Cursor()->Pointer1Position(), 33);
    XYCursor xy;
    xy.plot.GetChannel(0)->AddXY(50, 1);
    xy.Cursor()->SnapToDataPoint = true;
    xy.Cursor()->SetPointer1Position(33);
    xy.Cursor()->DoSnapToDataPoint();
    EXPECT_EQ(xy.Cursor()->Pointer1Position(), 33);
}

TEST(PlotDataCursor, SnappedKeysStepThroughThePointsAndScrollTheAxis) {
    StripCursor p;
    TiPlotChannel* ch = p.plot.GetChannel(0);
    // 21 points from X 0 to 200 in steps of 10, so most of them start off the visible 0..100 axis.
    for (int i = 0; i <= 20; ++i) ch->AddXY(i * 10, i);  // X 0..200 on an axis of 0..100
    TiPlotDataCursor* cur = p.Cursor();
    cur->SnapToDataPoint = true;
    cur->SetPointer1Position(31);
    p.Paint();
    const struct {
        uint16_t key;
        int index;
    } steps[] = {{kRight, 4}, {kLeft, 3}, {kPageUp, 8}, {kPageDown, 3}, {kHome, 0},
                 {kLeft, 0},  {kEnd, 20}, {kRight, 20}, {kHome, 0}};
    for (const auto& s : steps) {
        p.Key(s.key);
        EXPECT_EQ(cur->SnapToIndexData(), s.index) << s.key;
        const double x = ch->GetX(s.index);
        // The point is in view, the pointer on it.
        EXPECT_GE(x, p.X()->Min());
        EXPECT_LE(x, p.X()->Max());
        EXPECT_NEAR(p.X()->PercentToPosition(cur->Pointer1Position() / 100), x, 1e-9);
    }
    // End scrolled the axis so that the last point sits a fortieth of the span from its end.
    p.Key(kEnd);
    EXPECT_NEAR(p.X()->Min(), 200 - 100 + 2.5, 1e-9);
    // Up and Down move the box.
    cur->HintPosition = 50;
    p.Key(kUp);
    EXPECT_GT(cur->HintPosition, 50);
    EXPECT_EQ(cur->SnapToIndexData(), 20);
}

// ---- reading a value through the cursor ----

TEST(PlotDataCursor, GetInterpolatedYValueReadsTheTraceAndRestoresEverything) {
    // Runs once reading the trace anew and once with cached interpolated data; both must return
    // the same values and leave the cursor and axis as they were.
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        StripCursor p;
        TiPlotChannel* ch = p.plot.GetChannel(0);
        // Peak of 10 at X 100 between zeros at 0 and 200, so X 50 reads 5 and X 75 reads 7.5,
        // within a tolerance of 0.15.
        for (double x : {0.0, 100.0, 200.0}) ch->AddXY(x, x == 100 ? 10 : 0);
        p.plot.AddChannel();
        p.plot.GetChannel(1)->SetName("empty");
        TiPlotDataCursor* cur = p.Cursor();
        cur->SetVisible(false);
        cur->SetStyle(ipcsDeltaX);
        // The cursor is hidden, in Delta X style and on an empty channel, so the read must leave
        // the cursor's own settings untouched.
        cur->SetChannelName("empty");
        cur->SetPointer1Position(77);
        cur->UseCachedInterpolatedData = cached;
        int minEvents = 0;
        p.plot.OnXAxisMinSpanChange = [&](TObject*, int, double, double, double, double) {
            ++minEvents;
        };
        double y = -1;
        const struct { double x, y; } reads[] = {{50, 5}, {100, 10}, {75, 7.5}, {0, 0}};
        for (const auto& r : reads) {
            EXPECT_EQ(cur->GetInterpolatedYValue("Channel 1", r.x, y), ipdpsValid) << r.x;
            EXPECT_NEAR(y, r.y, 0.15) << r.x;
        }
        // An unknown channel name returns the null status and sets the output to 0.
        EXPECT_EQ(cur->GetInterpolatedYValue("nothing", 50, y), ipdpsNull);
        EXPECT_EQ(y, 0);
        // No X axis min/span event fires during the reads, and the axis ends unmoved with its
        // events not blocked.
        EXPECT_EQ(minEvents, 0);
        EXPECT_FALSE(cur->Visible());
        EXPECT_EQ(cur->Style(), ipcsDeltaX);
        EXPECT_EQ(cur->ChannelName(), "empty");
        EXPECT_EQ(cur->Pointer1Position(), 77);
        EXPECT_EQ(p.X()->Min(), 0);
        EXPECT_FALSE(p.X()->MinSpanEventsBlocked());
    }
    // An XY plot's channel gives nothing.
    XYCursor xy;
    double y = -1;
    // Interpolated reading applies only to a strip chart; an XY plot's channel returns null and 0.
    EXPECT_EQ(xy.Cursor()->GetInterpolatedYValue("Channel 1", 50, y), ipdpsNull);
    EXPECT_EQ(y, 0);
}

TEST(PlotDataCursor, GetInterpolatedYValueRestoresTheAxisWhenThePaintFails) {
    StripCursor p;
    for (double x : {0.0, 100.0, 200.0}) p.plot.GetChannel(0)->AddXY(x, 1);
    TiPlotDataCursor* cur = p.Cursor();
    cur->SetPointer1Position(40);
    bool fail = true;
    p.plot.OnBeforeDataCursorUpdate = [&](TObject*, int) {
        if (fail) throw std::runtime_error("handler failed");
    };
    double y = 0;
    // X 150 is outside the visible 0..100 range. The handler throws during the read, and the axis,
    // visibility and pointer must still come back.
    EXPECT_THROW(cur->GetInterpolatedYValue("Channel 1", 150, y), std::runtime_error);
    fail = false;
    EXPECT_EQ(p.X()->Min(), 0);
    EXPECT_FALSE(p.X()->MinSpanEventsBlocked());
    EXPECT_TRUE(cur->Visible());
    EXPECT_EQ(cur->Pointer1Position(), 40);
    int minEvents = 0;
    p.plot.OnXAxisMinSpanChange = [&](TObject*, int, double, double, double, double) {
        ++minEvents;
    };
    // A later axis change fires exactly one event, which shows the events were not left blocked by
    // the failed read.
    p.X()->SetMin(5);
    EXPECT_EQ(minEvents, 1);
}

TEST(PlotDataCursor, SelectingAnotherChannelMovesASelectedCursorOntoIt) {
    XYCursor p;
    p.plot.AddChannel();
    TiPlotDataCursor* cur = p.Cursor();
    TiPlotChannelCustom* second = p.plot.GetChannelCustom(1);
    cur->SetUserSelected(true);
    // A selected cursor moves onto a channel when that channel becomes selected.
    second->SetUserSelected(true);
    EXPECT_EQ(cur->ChannelName(), second->Name());
    EXPECT_TRUE(cur->UserSelected());
    // Another kind of object takes the selection away.
    p.X()->SetUserSelected(true);
    EXPECT_FALSE(cur->UserSelected());
    // Unselected, it keeps its channel.
    p.plot.GetChannelCustom(0)->SetUserSelected(true);
    EXPECT_EQ(cur->ChannelName(), second->Name());
}

TEST(PlotDataCursor, ThePlotRoutesKeysCursorShapeAndFocusToIt) {
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    cur->SetPointer1Position(50);
    p.Paint();
    const TPoint at{p.PixelX(50), p.PixelY(10)};
    // A click on pointer 1 selects the cursor and also its channel.
    p.plot.MouseDown(mbLeft, 0, at.x, at.y);
    p.plot.MouseUp(mbLeft, 0, at.x, at.y);
    ASSERT_TRUE(cur->UserSelected());
    // Selecting the cursor selects its channel too.
    EXPECT_TRUE(p.plot.GetChannelCustom(0)->UserSelected());
    uint16_t key = kEnd;
    // Through the plot, End reaches the selected cursor and moves pointer 1 to 100.
    p.plot.KeyDown(key, 0);
    EXPECT_EQ(cur->Pointer1Position(), 100);
    EXPECT_EQ(cur->GetMouseCursor(at.x, at.y), crHandPoint);
    // The handler can replace the mouse cursor that GetMouseCursor returns.
    p.plot.OnGetMouseCursorDataCursor = [](TObject*, int, TCursor& c) { c = crCross; };
    EXPECT_EQ(cur->GetMouseCursor(at.x, at.y), crCross);
}

TEST(PlotDataCursor, BecomingVisibleUpdatesTheValuesAtOnce) {
    XYCursor p;
    TiPlotDataCursor* cur = p.Cursor();
    cur->SetVisible(false);
    cur->SetPointer1Position(20);
    std::vector<int> before;
    p.plot.OnBeforeDataCursorUpdate = [&](TObject*, int i) { before.push_back(i); };
    // Becoming visible fires the before-update event for cursor 0 once, and refreshes the values
    // from the pointer set while hidden.
    cur->SetVisible(true);
    EXPECT_EQ(before, std::vector<int>{0});
    EXPECT_EQ(cur->ValueX(), 20);
}

}  // namespace

namespace {

// Lists each item's caption, marked * when checked, - when hidden and ! when disabled.
std::vector<std::string> Captions(TMenuItem* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->Count(); ++i)
        out.push_back(parent->Items(i)->Caption() + (parent->Items(i)->Checked() ? "*" : "") +
                      (parent->Items(i)->Visible() ? "" : "-") +
                      (parent->Items(i)->Enabled() ? "" : "!"));
    return out;
}

TEST(PlotDataCursor, ThePopupMenuOffersChannelsStylesAndOptions) {
    using V = std::vector<std::string>;
    // Channel 1 has a two-line title and channel 2 is hidden; the menu is expected to list neither
    // a line break nor the hidden channel.
    XYCursor p;
    p.plot.AddChannel();
    p.plot.GetChannelCustom(1)->SetTitleText("Two\r\nlines");
    p.plot.AddChannel();
    p.plot.GetChannelCustom(2)->SetVisible(false);
    TiPlotDataCursor* cur = p.Cursor();
    cur->MenuItemVisibleDeltaY = false;
    cur->MenuItemCaptionInverseDeltaX = "Hz";
    TPopupMenu menu;
    cur->AddMenuItems(&menu);
    TMenuItem* root = menu.Items();
    EXPECT_EQ(Captions(root),
              (V{"Channel", "Style", "Options", "Edit..."}));  // no snapping on an XY plot
    const std::string first = p.plot.GetChannelCustom(0)->TitleText();
    EXPECT_EQ(Captions(root->Items(0)), (V{"<All>", first + "*", "Twolines"}));
    EXPECT_EQ(Captions(root->Items(1)),
              (V{"Value X-Y*", "Value X", "Value Y", "Period", "Peak-Peak-", "Hz"}));
    EXPECT_EQ(Captions(root->Items(2)),
              (V{"Use Channel Color", "Hide Hint On Release", "Flip Alignment"}));
    // Choosing: a channel (selected with the cursor on it), a style, the options.
    root->Items(0)->Items(2)->Click();
    EXPECT_EQ(cur->ChannelName(), p.plot.GetChannelCustom(1)->Name());
    EXPECT_TRUE(p.plot.GetChannelCustom(1)->UserSelected());
    root->Items(1)->Items(5)->Click();
    EXPECT_EQ(cur->Style(), ipcsInverseDeltaX);
    root->Items(2)->Items(0)->Click();
    root->Items(2)->Items(1)->Click();
    root->Items(2)->Items(2)->Click();
    EXPECT_TRUE(cur->UseChannelColor);
    EXPECT_TRUE(cur->HintHideOnRelease);
    EXPECT_EQ(cur->HintOrientationSide, iosTopLeft);
    // Choosing <All> also clears channel 1's selection.
    root->Items(0)->Items(0)->Click();
    EXPECT_TRUE(cur->AllChannels());
    EXPECT_FALSE(p.plot.GetChannelCustom(1)->UserSelected());
    // With all channels (or a delta style) the side cannot be flipped.
    TPopupMenu again;
    cur->SetStyle(ipcsValueX);
    cur->AddMenuItems(&again);
    EXPECT_EQ(Captions(again.Items()->Items(2))[2], "Flip Alignment!");
    // A strip chart offers snapping, which snaps at once when switched on.
    StripCursor s;
    for (double x : {10.0, 30.0}) s.plot.GetChannel(0)->AddXY(x, 1);
    s.Cursor()->SetPointer1Position(26);
    // Turning off user options drops the Options submenu; a strip chart adds the snapping entry in
    // its place.
    s.Cursor()->MenuUserCanChangeOptions = false;
    TPopupMenu strip;
    s.Cursor()->AddMenuItems(&strip);
    EXPECT_EQ(Captions(strip.Items()), (V{"Channel", "Style", "Snap to Data-Point", "Edit..."}));
    // Turning snapping on snaps at once: 26 is nearer to 30 than to 10.
    strip.Items()->Items(2)->Click();
    EXPECT_TRUE(s.Cursor()->SnapToDataPoint);
    EXPECT_NEAR(s.Cursor()->Pointer1Position(), 30, 1e-9);
}

}  // namespace
