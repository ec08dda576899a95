// The plot's toolbar: its buttons' places in the strip, the modes its buttons hold and the
// groups that release each other, the actions a click runs between the plot's before and after
// events, and the pictures and faces it paints.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipbrdPicture.h"
#include "platform/ui/Imaging.h"

namespace {

// The event log indexes these names by TiPlotToolBarButtonType, so their order must follow the
// enum's; for example, the ZoomAxesMode button logs as ZoomMode.
const char* const kTypeNames[] = {"Resume",  "Pause",   "Scroll", "ZoomMode", "Select",
                                  "ZoomBox", "ZoomOut", "ZoomIn", "Cursor",   "Edit",
                                  "Copy",    "Save",    "Print",  "Preview"};

// The control's own mouse entry points, as its window calls them.
struct TInputPlot : TiXYPlot {
    using TiComponent::MouseDown;
    using TiComponent::MouseMove;
    using TiComponent::MouseUp;
};

// A 620 by 300 plot with both axes fixed at 0 to 100, plus handlers that log each button event as
// before or after, the type's name and the toolbar's index.
struct BarPlot {
    BarPlot() {
        plot.SetBounds(0, 0, 620, 300);
        plot.SetTitleVisible(false);
        for (TiPlotAxis* a : {plot.GetXAxis(0), plot.GetYAxis(0)}) a->SetMinSpan(0, 100);
        plot.OnBeforeToolBarButtonClick = [this](TObject*, int index, TiPlotToolBarButtonType type,
                                                 bool& cancel) {
            events.push_back(std::string("before ") + kTypeNames[type] + " " +
                             std::to_string(index));
            // Setting cancel in the before event stops the action and its after event. A
            // cancelType of -1 matches no button, so nothing is cancelled until a test sets it.
            if (type == cancelType) cancel = true;
        };
        plot.OnToolBarButtonClick = [this](TObject*, int index, TiPlotToolBarButtonType type) {
            events.push_back(std::string("after ") + kTypeNames[type] + " " +
                             std::to_string(index));
        };
    }
    TiPlotToolBar* Bar() { return plot.GetToolBar(0); }
    TiPlotToolBarButton* B(TiPlotToolBarButtonType t) { return Bar()->Button(t); }
    // A click of the mouse on a button, as the plot hands it to the button.
    void Click(TiPlotToolBarButtonType t) {
        TiPlotToolBarButton* b = B(t);
        const int x = b->Left() + 5, y = b->Top() + 5;
        // The hit test must find this button at its own corner, so a hidden or misplaced button
        // fails here instead of being clicked anyway. An ASSERT in a void helper ends only the
        // helper, not the test.
        ASSERT_EQ(Bar()->GetMouseObject(x, y), b);
        // The button's own mouse calls are used, so this click skips the plot's mouse routing; the
        // routed path has a test of its own further down.
        b->iMouseDown(mbLeft, 0, x, y, 0, 0);
        b->iMouseUp(mbLeft, 0, x, y, 0, 0, false);
    }
    // The tests read places and enabled states after a paint, which is why most of them paint
    // before they click.
    std::unique_ptr<TBitmap> Paint() { return plot.PaintToBitmap(); }
    TInputPlot plot;
    std::vector<std::string> events;
    int cancelType = -1;
};

TEST(PlotToolBar, ButtonsSitInDisplayOrderWithSpacersForVisibleGroups) {
    struct Case {
        const char* name;
        void (*setup)(TiPlotToolBar*);
        // thickness is the button size plus 3 above and 3 below: 36 = 3 + 30 + 3 and 28 = 3 + 22 +
        // 3.
        int copyLeft, thickness, size;
    };
    // Copy's offset from the strip's left is the sum of what sits before it. Default buttons are
    // 30 wide and spacers 10, so hiding Zoom In and Zoom Out takes away 70: two buttons and their
    // spacer.
    const Case kCases[] = {
        {"default", [](TiPlotToolBar*) {}, 3 + 320, 36, 30},
        {"no zoom buttons", [](TiPlotToolBar* b) { b->SetShowZoomInOutButtons(false); },
         3 + 320 - 70, 36, 30},
        {"no zoom box, cursor still spaced",
         [](TiPlotToolBar* b) { b->SetShowZoomBoxButton(false); }, 3 + 290, 36, 30},
        {"select does not keep the spacer",
         [](TiPlotToolBar* b) {
             // Select takes Zoom Box's place, but hiding Cursor as well drops a spacer: 30 - 30 -
             // 30 - 10 = -40, so Copy sits at 280.
             b->SetShowSelectButton(true);
             b->SetShowZoomBoxButton(false);
             b->SetShowCursorButton(false);
         },
         3 + 280, 36, 30},
        {"small buttons", [](TiPlotToolBar* b) { b->SetSmallButtons(true); }, 3 + 248, 28, 22},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh plot, because the setups change the toolbar for good.
        BarPlot p;
        c.setup(p.Bar());
        // Painting lays out the strip; DrawRect and the button places are read only after it.
        p.Paint();
        const TRect& d = p.Bar()->DrawRect();
        EXPECT_EQ(d.Top, 2);
        EXPECT_EQ(d.Bottom - d.Top, c.thickness);
        TiPlotToolBarButton* copy = p.B(iptbbtCopy);
        // With small buttons Copy sits 72 further left, because the nine buttons before it each
        // shrink by 8.
        EXPECT_EQ(copy->Left() - d.Left, c.copyLeft);
        EXPECT_EQ(copy->Top(), d.Top + 3);
        EXPECT_EQ(copy->Width(), c.size);
        EXPECT_EQ(copy->Height(), c.size);
        // Resume is the first button, 3 pixels inside the strip.
        EXPECT_EQ(p.B(iptbbtResume)->Left(), d.Left + 3);
    }
}

TEST(PlotToolBar, ResumeAndPauseFollowTheAxesTracking) {
    BarPlot p;
    p.Paint();
    // At the start the axes are tracking, so only Pause is enabled.
    EXPECT_FALSE(p.B(iptbbtResume)->Enabled());
    EXPECT_TRUE(p.B(iptbbtPause)->Enabled());
    // Pause turns tracking off on both axes.
    p.Click(iptbbtPause);
    EXPECT_FALSE(p.plot.GetXAxis(0)->TrackingEnabled());
    EXPECT_FALSE(p.plot.GetYAxis(0)->TrackingEnabled());
    p.Paint();
    EXPECT_TRUE(p.B(iptbbtResume)->Enabled());
    EXPECT_FALSE(p.B(iptbbtPause)->Enabled());
    // Resume also clears a channel's user selection; it is set here so the test can see it go.
    p.plot.GetChannel(0)->SetUserSelected(true);
    p.Click(iptbbtResume);
    EXPECT_TRUE(p.plot.GetXAxis(0)->TrackingEnabled());
    EXPECT_TRUE(p.plot.GetYAxis(0)->TrackingEnabled());
    EXPECT_FALSE(p.plot.GetChannel(0)->UserSelected());
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Pause 0", "after Pause 0",
                                                  "before Resume 0", "after Resume 0"}));
}

TEST(PlotToolBar, ModeButtonsReleaseTheOthersOfTheirGroup) {
    struct Case {
        const char* name;
        std::vector<TiPlotToolBarButtonType> clicks;
        // These are the states expected after the clicks. Select and zoom box release each other,
        // cursor is apart from both, and scroll and zoomMode are a pair with one of them down.
        bool select, zoomBox, cursor, scroll, zoomMode;
    };
    const Case kCases[] = {
        {"select while zoom box is down",
         {iptbbtZoomBox, iptbbtSelect},
         true,
         false,
         false,
         true,
         false},
        {"select twice", {iptbbtSelect, iptbbtSelect}, false, false, false, true, false},
        {"zoom box after select", {iptbbtSelect, iptbbtZoomBox}, false, true, false, true, false},
        {"cursor stands alone", {iptbbtZoomBox, iptbbtCursor}, false, true, true, true, false},
        {"zoom mode releases scroll", {iptbbtZoomAxesMode}, false, false, false, false, true},
        {"and back", {iptbbtZoomAxesMode, iptbbtScrollAxesMode}, false, false, false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BarPlot p;
        // Select is hidden by default, and Click's hit test needs it shown.
        p.Bar()->SetShowSelectButton(true);
        p.Paint();
        // A second click on a mode button that is down raises it again, as the select twice row
        // shows.
        for (auto t : c.clicks) p.Click(t);
        EXPECT_EQ(p.Bar()->SelectActive(), c.select);
        // The plot's select mode follows the button.
        EXPECT_EQ(p.plot.GetSelectMode(), c.select);
        EXPECT_EQ(p.Bar()->ZoomBoxActive(), c.zoomBox);
        EXPECT_EQ(p.Bar()->CursorActive(), c.cursor);
        EXPECT_EQ(p.B(iptbbtScrollAxesMode)->Down(), c.scroll);
        EXPECT_EQ(p.B(iptbbtZoomAxesMode)->Down(), c.zoomMode);
    }
}

TEST(PlotToolBar, SelectModeStopsTracking) {
    BarPlot p;
    // The action runs with no paint and no visible button, and select mode pauses tracking on both
    // axes.
    p.Bar()->DoButtonClickSelect();
    EXPECT_TRUE(p.plot.GetSelectMode());
    EXPECT_FALSE(p.plot.GetXAxis(0)->TrackingEnabled());
    EXPECT_FALSE(p.plot.GetYAxis(0)->TrackingEnabled());
}

TEST(PlotToolBar, ThePlotsSelectModeClicksTheSelectButton) {
    BarPlot p;
    // Zoom box is put down first, so the plot's call has to release it.
    p.Bar()->DoButtonClickZoomBox();
    p.events.clear();
    // Setting the plot's select mode runs the select button's click, events included.
    p.plot.SetSelectMode(true);
    EXPECT_TRUE(p.Bar()->SelectActive());
    EXPECT_FALSE(p.Bar()->ZoomBoxActive());
    // A second set while select mode is already on clicks nothing, so the log keeps a single pair.
    p.plot.SetSelectMode(true);
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Select 0", "after Select 0"}));
    p.plot.SetSelectMode(false);
    EXPECT_FALSE(p.plot.GetSelectMode());
}

TEST(PlotToolBar, TheCursorButtonShowsEveryCursorAndSelectsTheFirst) {
    BarPlot p;
    // The plot starts with one data cursor. This adds a second, and both are hidden so the test
    // can see the button show them.
    p.plot.AddDataCursor();
    for (int i = 0; i < 2; ++i) p.plot.GetDataCursor(i)->SetVisible(false);
    p.Paint();
    // Turning cursor mode on shows every cursor, selects the first and pauses tracking.
    p.Click(iptbbtCursor);
    EXPECT_TRUE(p.plot.GetDataCursor(0)->Visible());
    EXPECT_TRUE(p.plot.GetDataCursor(1)->Visible());
    EXPECT_TRUE(p.plot.GetDataCursor(0)->UserSelected());
    EXPECT_FALSE(p.plot.GetXAxis(0)->TrackingEnabled());
    p.Click(iptbbtCursor);
    EXPECT_FALSE(p.plot.GetDataCursor(0)->Visible());
    EXPECT_FALSE(p.plot.GetDataCursor(1)->Visible());
    // Resume turns the mode off through the cursor's own action.
    p.Click(iptbbtCursor);
    p.Paint();  // Resume is enabled once tracking is off
    p.events.clear();
    // Resume runs the cursor button's action inside its own, so Cursor's events nest within
    // Resume's.
    p.Click(iptbbtResume);
    EXPECT_FALSE(p.Bar()->CursorActive());
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Resume 0", "before Cursor 0",
                                                  "after Cursor 0", "after Resume 0"}));
}

TEST(PlotToolBar, ACancelledActionDoesNothingAndIsNotAnnounced) {
    BarPlot p;
    p.Bar()->SetShowSelectButton(true);
    p.Paint();
    // With Select's action cancelled, the button stays up and only the before event is logged.
    p.cancelType = iptbbtSelect;
    p.Click(iptbbtSelect);
    EXPECT_FALSE(p.Bar()->SelectActive());
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Select 0"}));
    p.events.clear();
    // Cancelling Pause leaves tracking on.
    p.cancelType = iptbbtPause;
    p.Click(iptbbtPause);
    EXPECT_TRUE(p.plot.GetXAxis(0)->TrackingEnabled());
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Pause 0"}));
}

TEST(PlotToolBar, ZoomFactorsBelowOneOrNotANumberBecomeOne) {
    BarPlot p;
    struct Case {
        double set, want;
    };
    // Factors below one, negative factors and NaN are each stored as 1, while 3 is kept as is.
    for (const Case& c : {Case{0.5, 1}, Case{3, 3}, Case{std::nan(""), 1}, Case{-2, 1}}) {
        p.Bar()->SetZoomInOutFactor(c.set);
        EXPECT_EQ(p.Bar()->ZoomInOutFactor(), c.want) << c.set;
    }
}

TEST(PlotToolBar, EventsCarryTheToolbarsIndex) {
    BarPlot p;
    // AddToolBar returns the new toolbar's index, 1 here, and every event from that toolbar
    // carries it.
    const int second = p.plot.AddToolBar();
    p.cancelType = iptbbtCopy;
    int editors = 0;
    // The editor's modal run is replaced by a counter that returns mrCancel; an editor closed with
    // mrCancel produces no after event.
    PlotEditorModalRunner = [&](TForm*) {
        ++editors;
        return mrCancel;
    };
    p.plot.GetToolBar(second)->DoButtonClickCopy();
    p.plot.GetToolBar(second)->DoButtonClickEdit();
    // Reset before the test ends, because the handler holds a reference to a local counter.
    PlotEditorModalRunner = nullptr;
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Copy 1", "before Edit 1"}));
    // Copy was cancelled in its before event, so only Edit reached the editor.
    EXPECT_EQ(editors, 1);
}

TEST(PlotToolBar, CopyPutsThePlotWithoutItsToolbarOnTheClipboard) {
    BarPlot p;
    // Bitmap format, so the clipboard can be read back as a bitmap.
    p.plot.SetCopyToClipBoardFormat(ipefBitmap);
    p.Paint();
    p.Click(iptbbtCopy);
    TBitmap pasted;
    ASSERT_TRUE(ClipboardGetBitmap(pasted));
    // The copy has the plot's full 620 by 300 size.
    EXPECT_EQ(pasted.Width(), 620);
    EXPECT_EQ(pasted.Height(), 300);
    // Where the toolbar's face would be, the copy shows the plot's background.
    const TiPlotToolBarButton* zoom = p.B(iptbbtZoomAxesMode);
    EXPECT_EQ(pasted.Canvas()->Pixels(zoom->Left() + 2, zoom->Top() + 2), clBlack);
    // The toolbar is still shown after the copy.
    EXPECT_TRUE(p.Bar()->Visible());
    EXPECT_EQ(p.events, (std::vector<std::string>{"before Copy 0", "after Copy 0"}));
}

TEST(PlotToolBar, ZoomButtonsPauseTrackingAndZoomEveryAxis) {
    struct Case {
        const char* name;
        TiPlotToolBarButtonType button;
        double factor;
        int cancel;
        // xMin and xSpan are expected on both linear axes; logMin and logSpan on the added log
        // axis.
        double xMin, xSpan, logMin, logSpan;
        bool tracking;
        std::vector<std::string> events;
    };
    const Case kCases[] = {
        {"zoom in",
         iptbbtZoomIn,
         2,
         -1,
         25,
         50,
         10,
         999.9,
         false,
         {"before ZoomIn 0", "before Pause 0", "after Pause 0", "after ZoomIn 0"}},
        {"zoom out",
         iptbbtZoomOut,
         4,
         -1,
         -150,
         400,
         0.1,
         99990,
         false,
         {"before ZoomOut 0", "before Pause 0", "after Pause 0", "after ZoomOut 0"}},
        {"zoom in cancelled",
         iptbbtZoomIn,
         2,
         iptbbtZoomIn,
         0,
         100,
         1,
         9999,
         true,
         {"before ZoomIn 0"}},
        {"pause cancelled, the zoom still runs",
         iptbbtZoomIn,
         2,
         iptbbtPause,
         25,
         50,
         10,
         999.9,
         true,
         {"before ZoomIn 0", "before Pause 0", "after ZoomIn 0"}},
        {"factor below one zooms linear axes by one",
         iptbbtZoomIn,
         0.5,
         -1,
         0,
         100,
         10,
         999.9,
         false,
         {"before ZoomIn 0", "before Pause 0", "after Pause 0", "after ZoomIn 0"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BarPlot p;
        // A second Y axis on a log10 scale, running from 1 to 10000.
        const int logAxis = p.plot.AddYAxis();
        TiPlotAxis* log = p.plot.GetYAxis(logAxis);
        log->SetScaleType(ipstLog10);
        log->SetMinSpan(1, 9999);
        p.Bar()->SetZoomInOutFactor(c.factor);
        p.Paint();
        // Cancelling ZoomIn stops everything. Cancelling the Pause it runs first leaves tracking
        // on, but the zoom still happens.
        p.cancelType = c.cancel;
        p.Click(c.button);
        // Linear axes zoom about their middle. Zooming in by 2 turns span 100 into 50 about 50, so
        // min is 25; zooming out by 4 gives span 400 and min 50 - 200 = -150.
        for (TiPlotAxis* a : {p.plot.GetXAxis(0), p.plot.GetYAxis(0)}) {
            EXPECT_DOUBLE_EQ(a->Min(), c.xMin);
            EXPECT_DOUBLE_EQ(a->Span(), c.xSpan);
            EXPECT_EQ(a->TrackingEnabled(), c.tracking);
        }
        // In these rows the log axis goes from 1 with span 9999 to 10 with span 999.9 on zoom in,
        // and to 0.1 with span 99990 on zoom out, for factors 0.5, 2 and 4 alike.
        EXPECT_NEAR(log->Min(), c.logMin, 1e-9);
        EXPECT_NEAR(log->Span(), c.logSpan, 1e-6);
        EXPECT_EQ(p.events, c.events);
    }
}

TEST(PlotToolBar, AxesModeButtonsSetEveryAxisMode) {
    BarPlot p;
    // A second X axis checks that the mode reaches every axis, not just the first.
    p.plot.AddXAxis();
    p.Paint();
    p.Click(iptbbtZoomAxesMode);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(p.plot.GetXAxis(i)->Mode(), ipamZoom);
    EXPECT_EQ(p.plot.GetYAxis(0)->Mode(), ipamZoom);
    p.Click(iptbbtScrollAxesMode);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(p.plot.GetXAxis(i)->Mode(), ipamScroll);
    EXPECT_EQ(p.plot.GetYAxis(0)->Mode(), ipamScroll);
}

TEST(PlotToolBar, TheMouseOnTheControlPressesTheButtonUnderIt) {
    BarPlot p;
    p.Paint();
    TiPlotToolBarButton* zoom = p.B(iptbbtZoomAxesMode);
    const int x = zoom->Left() + 8, y = zoom->Top() + 8;
    // This time the click goes through the plot: MouseDown records the button as the pressed
    // object and marks it pressed without selecting it.
    p.plot.MouseDown(mbLeft, 0, x, y);
    EXPECT_EQ(p.plot.MouseDownObject(), zoom);
    EXPECT_TRUE(zoom->MouseDown());
    EXPECT_FALSE(zoom->UserSelected());
    // MouseUp over the same button completes the click.
    p.plot.MouseUp(mbLeft, 0, x, y);
    EXPECT_TRUE(zoom->Down());
    EXPECT_FALSE(p.B(iptbbtScrollAxesMode)->Down());
    EXPECT_EQ(p.plot.GetXAxis(0)->Mode(), ipamZoom);
    EXPECT_EQ(p.events, (std::vector<std::string>{"before ZoomMode 0", "after ZoomMode 0"}));
    // Hovering asks for the button's hint, which the plot's handler may change.
    p.plot.OnToolBarCustomizeHint = [](TObject*, int index, std::string& text) {
        text += " #" + std::to_string(index);
    };
    // The hint appears when the hint timer fires, which the test calls directly.
    p.plot.MouseMove(0, x + 1, y);
    p.plot.HintTimer();
    EXPECT_EQ(p.plot.HintData().Text, "Zoom (Axes) #0");
    EXPECT_TRUE(p.plot.HintData().Visible);
    // On to the next button the shown hint stays and takes that button's text and place.
    TiPlotToolBarButton* zoomOut = p.B(iptbbtZoomOut);
    // While a hint is showing, moving onto another button changes its text and place at once,
    // without waiting for the timer again.
    p.plot.MouseMove(0, zoomOut->Left() + 8, zoomOut->Top() + 8);
    EXPECT_TRUE(p.plot.HintData().Visible);
    EXPECT_EQ(p.plot.HintData().Text, "Zoom Out All Axes #0");
    EXPECT_EQ(p.plot.HintData().Left, zoomOut->Left());
}

TEST(PlotToolBar, DeletingTheToolbarLeavesNoPressedButtonBehind) {
    BarPlot p;
    p.Paint();
    TiPlotToolBarButton* zoom = p.B(iptbbtZoomAxesMode);
    p.plot.MouseDown(mbLeft, 0, zoom->Left() + 8, zoom->Top() + 8);
    ASSERT_EQ(p.plot.MouseDownObject(), zoom);
    // Deleting the toolbar clears the pressed object and the last mouse-over object, so the
    // MouseUp that follows has nothing to reach.
    p.plot.DeleteToolBar(0);
    EXPECT_EQ(p.plot.MouseDownObject(), nullptr);
    p.plot.MouseUp(mbLeft, 0, 40, 20);  // nothing left to release
    EXPECT_EQ(p.plot.LastMouseOverObject(), nullptr);
}

// ---- pixels ----

TEST(PlotToolBar, PressedButtonsShowALightFaceAndEveryButtonItsPicture) {
    BarPlot p;
    auto bmp = p.Paint();
    TCanvas* c = bmp->Canvas();
    const TiPlotToolBarButton* scroll = p.B(iptbbtScrollAxesMode);
    const TiPlotToolBarButton* zoom = p.B(iptbbtZoomAxesMode);
    // Scroll is down by default and draws the light face 0xEFEFEF; Zoom is up and must draw a
    // different one.
    EXPECT_EQ(c->Pixels(scroll->Left() + 2, scroll->Top() + 2), TColor(0xEFEFEF));
    const TColor face = c->Pixels(zoom->Left() + 2, zoom->Top() + 2);
    EXPECT_NE(face, TColor(0xEFEFEF));
    // The strip between buttons (a spacer) has the same face.
    const TiPlotToolBarButton* spacer = p.Bar()->Buttons()[2].get();
    ASSERT_EQ(spacer->Style(), iptbbsSpacer);
    EXPECT_EQ(c->Pixels(spacer->Left() + 5, spacer->Top() + 15), face);
    // Every shown button carries a picture: some of its inner pixels differ from the face.
    for (const auto& b : p.Bar()->Buttons()) {
        if (!b->Visible() || b->Style() == iptbbsSpacer) continue;
        int drawn = 0;
        // Counts the pixels 4 inside the edges that differ from both faces; more than 20 counts as
        // a drawn picture.
        for (int y = b->Top() + 4; y < b->Bottom() - 4; ++y)
            for (int x = b->Left() + 4; x < b->Right() - 4; ++x) {
                const TColor px = c->Pixels(x, y);
                drawn += px != face && px != TColor(0xEFEFEF);
            }
        EXPECT_GT(drawn, 20) << b->Hint();
        EXPECT_GE(b->ImageIndex(), 0) << b->Hint();
    }
    // Teal in the pictures is not drawn.
    for (int y = p.Bar()->DrawRect().Top; y < p.Bar()->DrawRect().Bottom; ++y)
        for (int x = p.Bar()->DrawRect().Left; x < p.Bar()->DrawRect().Right; ++x)
            ASSERT_NE(c->Pixels(x, y), TColor(0x808000)) << x << "," << y;
}

TEST(PlotToolBar, AFlatButtonDrawsItsEdgeOnlyUnderTheMouse) {
    BarPlot p;
    // Flat buttons draw no edge unless the mouse is over them, so the left-edge pixel 10 down
    // shows the face.
    p.Bar()->SetFlatButtons(true);
    auto bmp = p.Paint();
    TiPlotToolBarButton* zoom = p.B(iptbbtZoomAxesMode);
    const TColor face = bmp->Canvas()->Pixels(zoom->Left() + 2, zoom->Top() + 2);
    EXPECT_EQ(bmp->Canvas()->Pixels(zoom->Left(), zoom->Top() + 10), face);
    TiHintData hint;
    // The button's own move reports its hint, placed at the button's left and 3 below its bottom.
    zoom->iMouseMove(hint, 0, zoom->Left() + 5, zoom->Top() + 5, 0, 0, false);
    EXPECT_TRUE(zoom->MouseOver());
    EXPECT_EQ(hint.Text, "Zoom (Axes)");
    EXPECT_EQ(hint.Left, zoom->Left());
    EXPECT_EQ(hint.Top, zoom->Bottom() + 3);
    bmp = p.Paint();
    EXPECT_NE(bmp->Canvas()->Pixels(zoom->Left(), zoom->Top() + 10), face);
    // Once the mouse leaves, the next paint removes the edge again.
    zoom->DoMouseNotOver();
    bmp = p.Paint();
    EXPECT_EQ(bmp->Canvas()->Pixels(zoom->Left(), zoom->Top() + 10), face);
}

}  // namespace
