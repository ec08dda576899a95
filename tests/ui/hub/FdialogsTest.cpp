// The information box, the progress window with its bar, and the raw-traffic window.

#include <gtest/gtest.h>

#include "HubFixture.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace {

// SetPosition keeps the value within 0..Max and repaints only when the shown percent or block
// changes. With Max 1000, position 5 changes neither, while 10 reaches block 1 and 1 %.
TEST(AdvProgressBar, PositionIsClampedAndRepaintsOnlyOnAVisibleChange) {
    TAdvProgressBar bar;
    bar.SetMax(1000);
    const int paints = bar.RepaintCount();
    bar.SetPosition(5);  // 0 % and block 0: nothing to show
    EXPECT_EQ(bar.Position(), 5);
    EXPECT_EQ(bar.RepaintCount(), paints);
    bar.SetPosition(10);  // block 1, 1 %
    EXPECT_EQ(bar.RepaintCount(), paints + 1);
    // 2000 is clamped to Max (1000), and -3 to 0.
    bar.SetPosition(2000);
    EXPECT_EQ(bar.Position(), 1000);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}

// The bar colour is Level0 below 70 %, Level1 from 70 % and Level2 from 90 %. With Max 32,
// position 31 gives 96.9 %, reported as 97.
TEST(AdvProgressBar, MaxRecomputesTheBlockAndTheColourChangesAt70And90Percent) {
    TAdvProgressBar bar;
    bar.SetMax(32);
    EXPECT_EQ(bar.Max(), 32);
    bar.SetPosition(31);
    EXPECT_EQ(bar.Percent(), 97);  // 96.9 % rounds to the nearest whole percent
    EXPECT_EQ(bar.BarColor(), bar.Level2Color());
    bar.SetPosition(23);  // 71 %
    EXPECT_EQ(bar.BarColor(), bar.Level1Color());
    bar.SetPosition(22);  // 68 %
    EXPECT_EQ(bar.BarColor(), bar.Level0Color());
    const int paints = bar.RepaintCount();
    // Shrinking Max to 2 pulls position 22 down to 2 and triggers a repaint.
    bar.SetMax(2);
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_GT(bar.RepaintCount(), paints);
}

// Setting the same Max still repaints exactly once and keeps Max and position. The progress-window
// test below relies on this to force a paint.
TEST(AdvProgressBar, AnUnchangedMaxStillRedrawsTheBar) {
    TAdvProgressBar bar;
    bar.SetMax(32);
    bar.SetPosition(16);
    const int paints = bar.RepaintCount();
    bar.SetMax(32);
    EXPECT_EQ(bar.RepaintCount(), paints + 1);
    EXPECT_EQ(bar.Max(), 32);
    EXPECT_EQ(bar.Position(), 16);
}

class HubWindows : public ::testing::Test {
  protected:
    THubWindows hub;
};

// In English the box shows the fixed "Information" caption, "OK" on the button and the text set on
// lbMessage. Clicking OK hides it.
TEST_F(HubWindows, TheInformationBoxShowsTheMessageAndOkClosesIt) {
    hub.main->Language = "English";
    fmInformation->lbMessage->SetCaption("Message");
    fmInformation->Show();
    EXPECT_EQ(fmInformation->Caption(), "Information");
    EXPECT_EQ(fmInformation->btnOK->Caption(), "OK");
    EXPECT_EQ(fmInformation->lbMessage->Caption(), "Message");
    fmInformation->btnOK->Click();
    EXPECT_FALSE(fmInformation->Visible());
}

// With no border icons (0) the window offers no close button and stays above other windows. Close
// hides it, and a second Close is harmless.
TEST_F(HubWindows, TheProgressWindowStaysOnTopWithoutCloseButton) {
    hub.main->Language = "English";
    EXPECT_EQ(fmProcess->StatusBar->SimpleText(), "download now");
    EXPECT_EQ(fmProcess->FormStyle(), fsStayOnTop);
    EXPECT_EQ(fmProcess->BorderIcons(), 0);
    fmProcess->Show();
    EXPECT_EQ(fmProcess->Caption(), "Process");
    fmProcess->Close();
    EXPECT_FALSE(fmProcess->Visible());
    fmProcess->Close();  // closing it when it is not shown has no effect
    EXPECT_FALSE(fmProcess->Visible());
}

TEST_F(HubWindows, TheProgressBarPaintsAtOnceWhileTheWindowShows) {
    // A modal progress window is stepped from reply handlers inside its own loop: the bar must
    // be drawn by the time the step returns, not at some later turn of the loop.
    fmProcess->Show();
    TAdvProgressBar& bar = *fmProcess->ProgressBar;
    bar.SetMax(32);
    bar.SetPosition(0);
    // Once the window is on screen...
    ASSERT_TRUE(THubWindows::Pump([&] { return bar.PaintCount() > 0; }, 2000));
    int paints = bar.PaintCount();
    bar.SetPosition(16);
    EXPECT_GT(bar.PaintCount(), paints);
    paints = bar.PaintCount();
    // An unchanged Max of 32 still paints immediately.
    bar.SetMax(32);
    EXPECT_GT(bar.PaintCount(), paints);
    fmProcess->Close();
}

// TrafficLog forwards to AddTrafficLine. The line logged while fmHidData is hidden is dropped, and
// both later lines are kept. The newest line is selected (index 1), and bnClear empties the list.
TEST_F(HubWindows, TrafficLinesAreAddedOnlyWhileTheWindowShowsAndTheNewestIsSelected) {
    hub.main->TrafficLog = [this](const std::string& l) { hub.main->AddTrafficLine(l); };
    hub.main->TrafficLog("NET W 10 02 ");
    EXPECT_EQ(fmHidData->hbHidData->Count(), 0);
    fmHidData->Show();
    hub.main->TrafficLog("NET W 10 02 ");
    hub.main->TrafficLog("NET R 10 02 01 ");
    ASSERT_EQ(fmHidData->hbHidData->Count(), 2);
    EXPECT_EQ(fmHidData->hbHidData->Items()->Strings(1), "NET R 10 02 01 ");
    EXPECT_EQ(fmHidData->hbHidData->ItemIndex(), 1);
    fmHidData->bnClear->Click();
    EXPECT_EQ(fmHidData->hbHidData->Count(), 0);
}

// Of the listed timers, only tmCheckLink starts enabled; intervals are in milliseconds. The link
// labels start hidden. After DoCreate, tmStartConnect (2000 ms) is enabled, LinkCheckLimit is 5
// and DeviceAddress is 0.
TEST_F(HubWindows, TheMainWindowsDescriptionHoldsTheLinksComponents) {
    TfmMain& m = *hub.main;
    struct TimerCase {
        TTimer& timer;
        uint32_t interval;
        bool enabled;
    };
    const TimerCase timers[] = {
        {m.tmStartConnect, 2000, false}, {m.tmCheckLink, 1000, true}, {m.tmDisconnect, 300, false},
        {m.tmLinkBroken, 300, false},    {m.tmComScan, 1, false},     {m.tmLockPrompt, 100, false},
        {m.tmProcessShow, 100, false},   {m.tmCheckSn, 3000, false},  {m.tmInLevelDet, 300, false},
        {m.tmPolling, 1, false},
    };
    for (const TimerCase& t : timers) {
        EXPECT_EQ(t.timer.Interval(), t.interval);
        EXPECT_EQ(t.timer.Enabled(), t.enabled);
    }
    ASSERT_NE(m.rzbMenuLink, nullptr);
    ASSERT_NE(m.Connect, nullptr);
    ASSERT_NE(m.lbPstNum, nullptr);
    ASSERT_NE(m.lbPstName, nullptr);
    auto* status = m.FindComponent<TLabel>("lbStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->Visible());
    EXPECT_EQ(status->Caption(), "lbStatus");
    for (const char* n : {"LabelA", "LabelB", "LabelC", "Label1", "Label2", "Label3", "Label4"}) {
        auto* label = m.FindComponent<TLabel>(n);
        ASSERT_NE(label, nullptr) << n;
        EXPECT_FALSE(label->Visible()) << n;
    }
    // The client socket is the description's, pointed at the unit the environment names.
    EXPECT_EQ(m.FindComponent<TClientSocketComponent>("ClientSocket"), &m.ClientSocket);
    EXPECT_EQ(m.ClientSocket.Address(), "127.0.0.1");
    EXPECT_EQ(m.ClientSocket.Port(), 9761);
    EXPECT_FALSE(m.ClientSocket.Active());
    // Created, the window starts connecting two seconds later.
    m.DoCreate();
    EXPECT_TRUE(m.tmStartConnect.Enabled());
    EXPECT_EQ(m.LinkCheckLimit, 5);
    EXPECT_EQ(m.DeviceAddress, 0);
}

// Each dialog found by name is the same object as its field, owned by the main window and of the
// stated class. The save dialogs prompt before overwriting and can be resized; the open dialogs
// have no options set. Each filter pairs its pattern with itself.
TEST_F(HubWindows, TheFileDialogsAreComponentsOfTheMainWindowsDescription) {
    TfmMain& m = *hub.main;
    const TOpenOptions save = OpenOption(ofOverwritePrompt) | OpenOption(ofEnableSizing);
    struct Case {
        TOpenDialog* field;
        const char* name;
        const char* className;
        const char* filter;
        TOpenOptions options;
    } const cases[] = {
        {m.sdSavePreset, "sdSavePreset", "TSaveDialog", "*.prs|*.prs", save},
        {m.odOpenPreset, "odOpenPreset", "TOpenDialog", "*.prs|*.prs", 0},
        {m.sdSaveUnit, "sdSaveUnit", "TSaveDialog", "*.unt|*.unt", save},
        {m.odOpenUnit, "odOpenUnit", "TOpenDialog", "*.unt|*.unt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.field, nullptr);
        EXPECT_EQ(m.FindComponent<TOpenDialog>(c.name), c.field);
        EXPECT_EQ(c.field->Owner(), &m);
        EXPECT_EQ(c.field->ClassName(), c.className);
        EXPECT_EQ(c.field->Filter(), c.filter);
        EXPECT_EQ(c.field->Options(), c.options);
    }
}

}  // namespace
