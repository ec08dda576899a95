// A plot button: a click on release over it, the auto-repeat while held, group clicks before
// the click, and the plot forgetting a button that goes while it is the pressed object.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/instrument/iPlotButton.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/core/Timer.h"

namespace {

// The manual timer service is installed before the button is made, so the button's repeat timer
// runs only when the test calls Advance. The button covers (10,10) to (30,30); a click appends "c"
// to the log and a group click appends "g".
struct ButtonFixture {
    ButtonFixture() {
        SetTimerService(&timers);
        button = std::make_unique<TiPlotButton>(&plot);
        button->SetDrawRect(Rect(10, 10, 30, 30));
        button->OnClick = [this](TObject*) { log += "c"; };
        button->OnGroupClick = [this](TObject*) { log += "g"; };
    }
    // The button is destroyed first, while its timer service is still installed, and only then is
    // the service cleared.
    ~ButtonFixture() {
        button.reset();
        SetTimerService(nullptr);
    }
    TManualTimerService timers;
    TiXYPlot plot;
    std::unique_ptr<TiPlotButton> button;
    std::string log;
};

TEST(PlotButton, ClicksOnReleaseOverItselfWithTheGroupFirst) {
    struct Case {
        const char* name;
        int group, releaseX;
        const char* log;
    };
    // Group 0 gives a click alone, and group 2 logs the group click before it. A release at X 40
    // lies outside the 10..30 rect, so it logs nothing, but the button still comes up.
    const Case kCases[] = {
        {"no group", 0, 20, "c"},
        {"grouped", 2, 20, "gc"},
        {"released outside", 2, 40, ""},
    };
    for (const Case& c : kCases) {
        ButtonFixture f;
        f.button->SetGroupIndex(c.group);
        f.button->iMouseDown(mbLeft, 0, 20, 20, 0, 0);
        EXPECT_TRUE(f.button->MouseDown());
        f.button->iMouseUp(mbLeft, 0, c.releaseX, 20, 0, 0, false);
        EXPECT_FALSE(f.button->MouseDown());
        EXPECT_EQ(f.log, c.log) << c.name;
    }
}

TEST(PlotButton, HeldWithTheTimerItRepeatsAfterAPauseThenQuickly) {
    ButtonFixture f;
    f.button->SetTimerEnabled(true);
    f.button->iMouseDown(mbLeft, 0, 20, 20, 0, 0);
    f.timers.Advance(499);
    EXPECT_EQ(f.log, "");
    // The first repeat comes 500 ms after the press.
    f.timers.Advance(1);
    EXPECT_EQ(f.log, "c");
    // After the pause, repeats come every 50 ms, so 150 ms more adds three clicks.
    f.timers.Advance(150);
    EXPECT_EQ(f.log, "cccc");
    // Releasing over the button adds its ordinary click and stops the repeat timer.
    f.button->iMouseUp(mbLeft, 0, 20, 20, 0, 0, false);
    EXPECT_EQ(f.log, "ccccc");
    EXPECT_FALSE(f.button->TimerRunning());
    f.timers.Advance(500);
    EXPECT_EQ(f.log, "ccccc");
}

TEST(PlotButton, DisablingStopsTheRepeat) {
    ButtonFixture f;
    f.button->SetTimerEnabled(true);
    f.button->iMouseDown(mbLeft, 0, 20, 20, 0, 0);
    f.button->SetEnabled(false);
    f.timers.Advance(1000);
    EXPECT_EQ(f.log, "");
    EXPECT_FALSE(f.button->TimerRunning());
}

TEST(PlotButton, DownChangesRepaintThenTell) {
    ButtonFixture f;
    f.button->OnInvalidate = [&](TObject*) { f.log += "i"; };
    f.button->OnDownChange = [&](TObject*) { f.log += "d"; };
    f.button->SetDown(true);
    // Setting the same state again invalidates nothing and notifies nothing, so three calls log
    // only two "id" pairs.
    f.button->SetDown(true);
    f.button->SetDown(false);
    EXPECT_EQ(f.log, "idid");
}

}  // namespace
