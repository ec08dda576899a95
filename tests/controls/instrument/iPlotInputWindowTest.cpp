// The plot's input as a user gives it, through its window on an offscreen form: a click selects
// an axis, Shift and Ctrl gather axes, the wheel and the keys move the selected axes, a right
// press holds the mouse, hints come and go on the clock, the mouse cursor follows the object
// under it, and a fault in a drag ends the drag and is logged.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "InstrumentFixture.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/core/ErrorLog.h"
#include "platform/core/Timer.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

class PlotWindow : public InstrumentTestBase {
  protected:
    // Every test gets a 480 by 360 plot on the form, with both axes starting at min -40 and span
    // 60, so the visible range runs from -40 to 20, and tracking turned off.
    void SetUp() override {
        InstrumentTestBase::SetUp();
        form->SetBounds(40, 40, 500, 400);
        plot = Add<TiXYPlot>(0, 0, 480, 360);
        plot->SetTitleVisible(false);
        for (TiPlotAxis* a : {X(), Y()}) {
            a->SetMinSpan(-40, 60);
            a->SetTrackingEnabled(false);
        }
        plot->PaintToBitmap();  // lays the plot out
        // Pending window events are run before the test starts, so the plot's window is ready for
        // the mouse and key events the tests send.
        QApplication::processEvents();
        // The pointer starts over empty space in the corner: a move to where an earlier test
        // left it would not be a move.
        QTest::mouseMove(W(), QPoint(W()->width() - 2, 1));
    }
    void TearDown() override {
        InstrumentTestBase::TearDown();  // the plot and its timer go first
        // The timer service is cleared only after the base teardown, so the plot's timer is
        // destroyed while the manual service still exists, and only when a test actually installed
        // one.
        if (timers) SetTimerService(nullptr);
    }
    // Timers that run only when the test moves the clock on.
    TManualTimerService& Timers() {
        // Created and installed on the first call only; tests that never call this keep the
        // default timer service.
        if (!timers) {
            timers = std::make_unique<TManualTimerService>(&clock);
            SetTimerService(timers.get());
        }
        return *timers;
    }
    TiPlotAxis* X() { return plot->GetXAxis(0); }
    TiPlotAxis* Y() { return plot->GetYAxis(0); }
    // Uses integer division, so an odd width or height rounds the middle toward the left or top.
    static QPoint Middle(const TRect& r) {
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // Over the axis' labels, away from its ends.
    QPoint OnAxis(TiPlotAxis* a) {
        const QPoint p = Middle(a->DrawRect());
        // EXPECT rather than ASSERT lets the test go on, while still flagging a layout that put no
        // axis at that point.
        EXPECT_TRUE(a->HitTest(p.x(), p.y()));
        return p;
    }
    QPoint InView() { return Middle(plot->GetDataView(0)->DrawRect()); }
    QWidget* W() { return TestWidget(plot); }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        // Sends a press and a release at p with the given modifiers.
        QTest::mouseClick(W(), button, mods, p);
    }
    // Moves the pointer to p from elsewhere, so the move is seen even when it was there already.
    void Hover(QPoint p) {
        // The detour starts two pixels in from the right edge at the top, which is the same empty
        // corner that SetUp uses.
        QTest::mouseMove(W(), QPoint(W()->width() - 2, 1));
        QTest::mouseMove(W(), p);
    }
    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A vertical wheel turn of delta; the tests treat 120 as one notch, and there is no pixel
        // delta or scroll phase.
        QWheelEvent e(p, W()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        // The event is delivered synchronously, so its effect is already visible when Wheel
        // returns.
        QApplication::sendEvent(W(), &e);
    }
    TiXYPlot* plot = nullptr;
    // Owned by the fixture and null until Timers() is first called.
    std::unique_ptr<TManualTimerService> timers;
};

TEST_F(PlotWindow, AClickSelectsAndShiftOrCtrlAddToTheSelection) {
    Click(OnAxis(X()));
    EXPECT_TRUE(X()->UserSelected());
    EXPECT_FALSE(Y()->UserSelected());
    Click(OnAxis(Y()));  // a plain click moves the selection
    EXPECT_FALSE(X()->UserSelected());
    EXPECT_TRUE(Y()->UserSelected());
    Click(OnAxis(X()), Qt::ShiftModifier);
    EXPECT_TRUE(X()->UserSelected());
    EXPECT_TRUE(Y()->UserSelected());
    Click(OnAxis(X()), Qt::ControlModifier);  // Ctrl takes a selected axis out again
    EXPECT_FALSE(X()->UserSelected());
    EXPECT_TRUE(Y()->UserSelected());
    Click(OnAxis(X()), Qt::ControlModifier);
    EXPECT_TRUE(X()->UserSelected());
    EXPECT_TRUE(Y()->UserSelected());
    // A channel (or the data view) pressed without keys takes the selection from the axes.
    Click(InView());
    EXPECT_TRUE(plot->GetDataView(0)->UserSelected());
    EXPECT_FALSE(X()->UserSelected());
    EXPECT_FALSE(Y()->UserSelected());
    // A click also gives the plot the keyboard focus.
    EXPECT_TRUE(plot->Focused());
}

// With select mode on, a click on a channel's point selects the channel and clears the two axes
// gathered by the click and the Shift click before it.
TEST_F(PlotWindow, AClickOnAChannelSelectsItAndLetsTheAxesGo) {
    plot->SetSelectMode(true);
    TiXYPlotChannel* c = plot->GetChannel(0);
    c->SetMarkersVisible(true);
    c->AddXY(0, 0);
    Click(OnAxis(X()));
    Click(OnAxis(Y()), Qt::ShiftModifier);
    Click({X()->PositionToPixels(0), Y()->PositionToPixels(0)});
    EXPECT_TRUE(c->UserSelected());
    EXPECT_FALSE(X()->UserSelected());
    EXPECT_FALSE(Y()->UserSelected());
}

// In zoom mode a notch over the selected Y axis zooms it; the wheel handler's record of index *
// 1000 + delta is {120}, which means axis 0 with delta 120.
TEST_F(PlotWindow, TheWheelZoomsOrScrollsTheSelectedAxisAtThePointer) {
    Y()->SetMode(ipamZoom);
    const QPoint at = OnAxis(Y());
    Click(at);
    ASSERT_TRUE(Y()->UserSelected());
    std::vector<int> wheelEvents;
    plot->OnMouseWheelYAxis = [&](TObject*, int index, int delta, TShiftState, int, int) {
        wheelEvents.push_back(index * 1000 + delta);
    };
    Wheel(at, 120);
    // One notch zooms in by 10^0.025 about the middle of the scale.
    const double span = 60 / std::pow(10.0, 0.025);
    // The middle stays at -10, halfway between -40 and 20, while the span shrinks to 60 /
    // 10^0.025.
    EXPECT_DOUBLE_EQ(Y()->Span(), span);
    EXPECT_DOUBLE_EQ(Y()->Mid(), -10);
    EXPECT_EQ(wheelEvents, (std::vector<int>{120}));
    Wheel(at, -120);
    // The reverse notch undoes the zoom, up to rounding.
    EXPECT_NEAR(Y()->Span(), 60, 1e-9);
    // Ctrl turns zooming into scrolling: 5 percent of the span per notch.
    Wheel(at, 120, Qt::ControlModifier);
    // Measured against the current span, which scrolling leaves alone; with the span back near 60
    // this puts the min near -37.
    EXPECT_NEAR(Y()->Min(), -40 + 0.05 * Y()->Span(), 1e-9);
    EXPECT_EQ(X()->Min(), -40);  // not selected
    EXPECT_EQ(X()->Span(), 60);
}

// With nothing selected, a wheel turn over the data view still never reaches the form's handler
// and moves no axis.
TEST_F(PlotWindow, TheWheelIsConsumedEvenWithNothingSelected) {
    int reachedForm = 0;
    form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++reachedForm; };
    Wheel(InView(), 120);
    EXPECT_EQ(reachedForm, 0);
    EXPECT_EQ(X()->Min(), -40);
    EXPECT_EQ(Y()->Min(), -40);
}

// A key moves the selected X axis without changing its span, and each move reports exactly one
// finished change with axis index 0 and the old and new min.
TEST_F(PlotWindow, KeysScrollTheSelectedAxis) {
    Click(OnAxis(X()));
    ASSERT_TRUE(X()->UserSelected());
    std::vector<std::vector<double>> finished;
    plot->OnXAxisMinSpanChangeFinished = [&](TObject*, int index, double oldMin, double oldSpan,
                                             double newMin, double newSpan) {
        finished.push_back({double(index), oldMin, oldSpan, newMin, newSpan});
    };
    struct Case {
        Qt::Key key;
        double min;
    } const kCases[] = {
        {Qt::Key_PageUp, 20},   {Qt::Key_PageDown, -40}, {Qt::Key_End, 20},   {Qt::Key_Home, -40},
        {Qt::Key_Right, -39.4}, {Qt::Key_Left, -40},     {Qt::Key_Up, -39.4}, {Qt::Key_Down, -40},
    };
    // Each expected min follows from the one before it, so the table's order matters: PageUp moves
    // -40 to 20, a whole span of 60, and PageDown brings it back; Right and Up add 0.6, one
    // percent of the span.
    for (const auto& c : kCases) {
        const double before = X()->Min();
        finished.clear();
        QTest::keyClick(W(), c.key);
        // Streaming the key number into the message shows which case failed.
        EXPECT_NEAR(X()->Min(), c.min, 1e-9) << c.key;
        EXPECT_EQ(X()->Span(), 60);
        ASSERT_EQ(finished.size(), 1u) << c.key;
        EXPECT_EQ(finished[0][0], 0);
        EXPECT_EQ(finished[0][1], before);
        EXPECT_NEAR(finished[0][3], c.min, 1e-9);
    }
    // A key that is no step changes nothing and reports nothing.
    finished.clear();
    QTest::keyClick(W(), Qt::Key_A);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(Y()->Min(), -40);
}

// Dragging the axis a quarter of its scale width to the right lowers the min by a quarter of the
// span; with a 400-pixel scale, for example, the quarter is 100 pixels and the min becomes -40 -
// 60 * 100 / 400 = -55.
TEST_F(PlotWindow, DraggingAnAxisInScrollModeMovesTheScaleWithTheMouse) {
    const QPoint from = OnAxis(X());
    const int quarter = (X()->ScaleRect().Right - X()->ScaleRect().Left) / 4;
    const double expected = -40 - 60.0 * quarter / (X()->ScaleRect().Right - X()->ScaleRect().Left);
    std::vector<double> finished;
    plot->OnXAxisMinSpanChangeFinished = [&](TObject*, int, double oldMin, double, double newMin,
                                             double) {
        finished = {oldMin, newMin};
    };
    QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(W(), from + QPoint(quarter / 2, 0));
    QTest::mouseMove(W(), from + QPoint(quarter, 0));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, from + QPoint(quarter, 0));
    EXPECT_NEAR(X()->Min(), expected, 1e-9);
    EXPECT_EQ(X()->Span(), 60);
    // finished holds the old and new min of the last report, so its size of two is the number of
    // values, not a count of reports.
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0], -40);
    EXPECT_NEAR(finished[1], expected, 1e-9);
    EXPECT_FALSE(X()->TrackingEnabled());
}

// A right press captures the mouse, and the capture outlives the release while the pointer stays
// inside; leaving the control drops it, and the popup handler runs once and cancels the menu.
TEST_F(PlotWindow, ARightPressHoldsTheMouseUntilItLeavesTheControl) {
    int menus = 0;
    plot->OnPopupMenuDataView = [&](TObject*, int, bool& cancel, int, int) {
        ++menus;
        cancel = true;
    };
    const QPoint at = InView();
    QTest::mousePress(W(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(plot->MouseCapture());
    QTest::mouseRelease(W(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseMove(W(), at + QPoint(3, 3));
    EXPECT_TRUE(plot->MouseCapture());  // still inside
    QTest::mouseMove(W(), QPoint(W()->width() + 5, 10));
    EXPECT_FALSE(plot->MouseCapture());
    EXPECT_TRUE(plot->JustReleasedCapture());
    EXPECT_EQ(menus, 1);
}

// Once a hint is shown it holds the mouse; when another control takes the capture, the hint goes
// and the plot forgets the object that was under the mouse.
TEST_F(PlotWindow, ACaptureTakenByAnotherControlEndsAShownHint) {
    TManualTimerService& timers = Timers();
    auto* other = Add<TButton>(0, 365, 80, 24);
    const QPoint at = OnAxis(X());
    QTest::mouseMove(W(), at);
    timers.Advance(plot->HintsPause());
    ASSERT_TRUE(plot->HintData().Visible);
    EXPECT_TRUE(plot->MouseCapture());  // a shown hint holds the mouse
    EXPECT_EQ(plot->LastMouseOverObject(), X());
    other->SetMouseCapture(true);
    EXPECT_FALSE(plot->HintData().Visible);
    EXPECT_EQ(plot->LastMouseOverObject(), nullptr);
    EXPECT_TRUE(plot->JustReleasedCapture());
    // Gives the capture back before teardown.
    other->SetMouseCapture(false);
}

// With a 300 ms pause the hint is still hidden at 299 ms and shows at 300 ms, placed at the
// pointer's x and 20 pixels above it.
TEST_F(PlotWindow, AnAxisHintAppearsAfterThePauseAndGoesAfterTheHidePause) {
    TManualTimerService& timers = Timers();
    plot->SetHintsPause(300);
    plot->SetHintsHidePause(1000);
    std::vector<std::string> asked;
    plot->OnXAxisCustomizeHint = [&](TObject*, int index, std::string& text) {
        asked.push_back(std::to_string(index) + ":" + text);
    };
    const QPoint at = OnAxis(X());
    QTest::mouseMove(W(), at);
    timers.Advance(299);
    EXPECT_FALSE(plot->HintData().Visible);
    timers.Advance(1);
    const TiHintData& h = plot->HintData();
    EXPECT_TRUE(h.Visible);
    EXPECT_EQ(h.Text, "X-Axis 1");  // the title, not shown on the axis itself
    EXPECT_EQ(h.Left, at.x());
    EXPECT_EQ(h.Top, at.y() - 20);
    EXPECT_GT(h.Width, 20);
    // The customize handler is asked once, with axis index 0 and the default text.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.at(0), "0:X-Axis 1");
    // Within 3 pixels of where it appeared nothing starts again.
    QTest::mouseMove(W(), at + QPoint(2, 0));
    timers.Advance(999);
    EXPECT_FALSE(plot->HintData().Visible);  // a movement with the hint up ends it
    timers.Advance(5000);
    EXPECT_FALSE(plot->HintData().Visible);
    // Without a title there is no hint unless the event supplies one.
    X()->SetTitle("");
    // Leaving for the data view and coming back makes the return a fresh arrival over the axis.
    QTest::mouseMove(W(), InView());
    QTest::mouseMove(W(), at);
    timers.Advance(1000);
    EXPECT_FALSE(plot->HintData().Visible);
    plot->OnXAxisCustomizeHint = [](TObject*, int, std::string& text) { text = "time"; };
    QTest::mouseMove(W(), InView());
    QTest::mouseMove(W(), at);
    timers.Advance(300);
    EXPECT_TRUE(plot->HintData().Visible);
    EXPECT_EQ(plot->HintData().Text, "time");
}

// Both axes get the same mode in each case, and Hover makes sure a real move is seen; the window's
// own cursor must match the control's cursor.
TEST_F(PlotWindow, TheMouseCursorFollowsTheObjectUnderIt) {
    std::vector<int> asked;
    struct Case {
        TiPlotAxisMode mode;
        bool overX;
        TCursor cursor;
    } const kCases[] = {
        {ipamScroll, true, crHandPoint},
        {ipamZoom, true, crSizeWE},
        {ipamZoom, false, crSizeNS},
    };
    for (const auto& c : kCases) {
        X()->SetMode(c.mode);
        Y()->SetMode(c.mode);
        Hover(OnAxis(c.overX ? X() : Y()));
        EXPECT_EQ(plot->Cursor(), c.cursor);
        EXPECT_EQ(W()->cursor().shape(), CursorShapeOf(c.cursor));
    }
    Hover(InView());
    EXPECT_EQ(plot->Cursor(), crDefault);
    plot->GetToolBar(0)->SetZoomBoxActive(true);
    Hover(InView());
    // With the zoom box active the data view shows the drag cursor in place of the default one.
    EXPECT_EQ(plot->Cursor(), crDrag);
    // The handler's cursor overrides the zoom box cursor, and the handler is asked with data view
    // index 0.
    plot->OnGetMouseCursorDataView = [&](TObject*, int index, TCursor& cursor) {
        asked.push_back(index);
        cursor = crCross;
    };
    Hover(InView());
    EXPECT_EQ(plot->Cursor(), crCross);
    EXPECT_EQ(asked, (std::vector<int>{0}));
    QTest::mouseMove(W(), QPoint(2, 2));  // over nothing
    EXPECT_EQ(plot->Cursor(), crDefault);
}

// The expected list shows that the double click adds only its "dbl 0" event, with no click of its
// own, while the plain clicks before and after each report a click.
TEST_F(PlotWindow, ADoubleClickFiresTheDoubleClickEventOnly) {
    std::vector<std::string> events;
    plot->OnClickXAxis = [&](TObject*, int i) { events.push_back("click " + std::to_string(i)); };
    plot->OnDblClickXAxis = [&](TObject*, int i) { events.push_back("dbl " + std::to_string(i)); };
    const QPoint at = OnAxis(X());
    QTest::mouseClick(W(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(W(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, at);
    Click(at);
    EXPECT_EQ(events, (std::vector<std::string>{"click 0", "dbl 0", "click 0"}));
}

// The error log is redirected into a vector, and the move handler throws on its first call.
TEST_F(PlotWindow, AFaultInADragEndsTheDragAndIsLogged) {
    std::vector<std::string> logged;
    const TErrorLogSink old =
        SetErrorLogSink([&](const std::string& line) { logged.push_back(line); });
    int moves = 0;
    plot->OnMouseMoveXAxis = [&](TObject*, int, TShiftState, int, int) {
        ++moves;
        throw std::runtime_error("handler broke");
    };
    const QPoint from = OnAxis(X());
    QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, from);
    // The press has started an axis drag.
    EXPECT_TRUE(X()->AxisMouseDown());
    QTest::mouseMove(W(), from + QPoint(20, 0));
    EXPECT_EQ(moves, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("handler broke"), std::string::npos);
    // The log line carries both the exception's message and the "mouse move" context in which it
    // was raised.
    EXPECT_NE(logged[0].find("mouse move"), std::string::npos);
    // The drag is over: later movement neither drags nor raises again.
    EXPECT_FALSE(X()->AxisMouseDown());
    EXPECT_EQ(plot->MouseDownObject(), nullptr);
    const double min = X()->Min();
    // With the handler gone, any further movement would run no handler; the min and the log must
    // still stay unchanged.
    plot->OnMouseMoveXAxis = nullptr;
    QTest::mouseMove(W(), from + QPoint(60, 0));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    EXPECT_EQ(X()->Min(), min);
    EXPECT_EQ(logged.size(), 1u);
    SetErrorLogSink(old);
}

}  // namespace

namespace {

// Points every 2 from -40 to 20 along a sine curve give the data view something to draw behind the
// hint.
TEST_F(PlotWindow, ASelectedAxisIsFramedAndAShownHintIsBoxed) {
    TManualTimerService& timers = Timers();
    TiXYPlotChannel* c = plot->GetChannel(0);
    for (double x = -40; x <= 20; x += 2) c->AddXY(x, 15 * std::sin(x / 8) - 10);
    const QPoint at = OnAxis(Y());
    Click(at);
    Hover(at + QPoint(0, 30));
    timers.Advance(plot->HintsPause());
    ASSERT_TRUE(plot->HintData().Visible);
    const QImage img = Grab(plot);
    // The image is written only when the environment variable names a directory; otherwise the
    // test saves no files.
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromUtf8(dir) + "/plot_input.png");
    const TiHintData& h = plot->HintData();
    // The pixel just inside the hint's corner carries the hint background color.
    EXPECT_EQ(PixelOf(img, h.Left + 1, h.Top + 1), ColorToRGB(clInfoBk));
    // The focus frame: dots along the axis' left edge, black between them before selection.
    const TRect& r = Y()->DrawRect();
    int lit = 0;
    // A column two pixels in from the axis' left edge, inset by 4 at the top and bottom, must be
    // lit for more than a quarter of its height.
    for (int y = r.Top + 4; y < r.Bottom - 4; ++y) lit += PixelOf(img, r.Left + 2, y) != clBlack;
    EXPECT_GT(lit, (r.Bottom - r.Top) / 4);
}

// A right click gives the popup handler axis index 0 and the click's screen coordinates, and the
// object menu opens once, with four items.
TEST_F(PlotWindow, ARightClickOrShiftF10OnAnAxisOpensItsMenu) {
    std::vector<std::vector<int>> asked;
    bool cancel = false;
    plot->OnPopupMenuXAxis = [&](TObject*, int index, bool& c, int sx, int sy) {
        asked.push_back({index, sx, sy});
        c = cancel;
    };
    TPopupMenu* menu = plot->ObjectPopupMenu();
    int shown = 0;
    menu->OnPopup = [&](TObject*) { ++shown; };
    const QPoint at = OnAxis(X());
    QTest::mouseClick(W(), Qt::RightButton, Qt::NoModifier, at);
    const QPoint screen = W()->mapToGlobal(at);
    EXPECT_EQ(asked, (std::vector<std::vector<int>>{{0, screen.x(), screen.y()}}));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(menu->Items()->Count(), 4);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), "Tracking Enabled");
    // The menu is hidden so the next opening is counted afresh.
    menu->Menu()->hide();
    // From the keyboard the menu opens over the middle of the selected axis.
    Click(at);
    ASSERT_TRUE(X()->UserSelected());
    asked.clear();
    // Shift+F10 with the axis selected asks the handler with both coordinates at 0 and opens the
    // menu again.
    QTest::keyClick(W(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(asked, (std::vector<std::vector<int>>{{0, 0, 0}}));
    EXPECT_EQ(shown, 2);
    menu->Menu()->hide();
    // A handler that cancels leaves the menu closed.
    cancel = true;
    // With cancel set, both the keyboard and the mouse still ask the handler, taking the count of
    // calls to 3, but the shown count stays at 2.
    QTest::keyClick(W(), Qt::Key_F10, Qt::ShiftModifier);
    QTest::mouseClick(W(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(shown, 2);
}

// In axes-control mode a notch over the selected data view moves the axes its style names; Shift
// swaps X and Y for the single-axis styles, Both moves both axes and None moves neither.
TEST_F(PlotWindow, TheWheelOverADataViewInAxesControlMovesTheAxesOfItsStyle) {
    TiPlotDataView* view = plot->GetDataView(0);
    view->SetAxesControlEnabled(true);
    Click(InView());
    ASSERT_TRUE(view->UserSelected());
    struct Case {
        TiPlotAxesControlStyle style;
        Qt::KeyboardModifiers mods;
        bool x, y;
    } const kCases[] = {
        {ipacsXAxis, Qt::NoModifier, true, false}, {ipacsXAxis, Qt::ShiftModifier, false, true},
        {ipacsYAxis, Qt::NoModifier, false, true}, {ipacsYAxis, Qt::ShiftModifier, true, false},
        {ipacsBoth, Qt::NoModifier, true, true},   {ipacsNone, Qt::NoModifier, false, false},
    };
    for (const auto& c : kCases) {
        // Both axes are reset before each case, so each expected min is measured from -40.
        X()->SetMinSpan(-40, 60);
        Y()->SetMinSpan(-40, 60);
        view->SetAxesControlWheelStyle(c.style);
        Wheel(InView(), 120, c.mods);  // 5 percent of the span up
        // Five percent of the span of 60 is 3, so a moved axis goes from -40 to -37.
        EXPECT_NEAR(X()->Min(), c.x ? -37 : -40, 1e-9) << c.style << " " << int(c.mods);
        EXPECT_NEAR(Y()->Min(), c.y ? -37 : -40, 1e-9) << c.style << " " << int(c.mods);
    }
    // Outside axes-control mode the data view leaves the wheel alone.
    view->SetAxesControlEnabled(false);
    view->SetAxesControlWheelStyle(ipacsBoth);
    Wheel(InView(), 120);
    EXPECT_EQ(X()->Min(), -40);
}

}  // namespace
