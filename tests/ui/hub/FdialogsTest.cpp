// The information box, the progress window with its bar, and the raw-traffic window.

#include <gtest/gtest.h>

#include "HubFixture.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace {

TEST(AdvProgressBar, PositionIsClampedAndRepaintsOnlyOnAVisibleChange) {
    TAdvProgressBar bar;
    bar.SetMax(1000);
    const int paints = bar.RepaintCount();
    bar.SetPosition(5);  // 0 % and block 0: nothing to show
    EXPECT_EQ(bar.Position(), 5);
    EXPECT_EQ(bar.RepaintCount(), paints);
    bar.SetPosition(10);  // block 1, 1 %
    EXPECT_EQ(bar.RepaintCount(), paints + 1);
    bar.SetPosition(2000);
    EXPECT_EQ(bar.Position(), 1000);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(AdvProgressBar, MaxRecomputesTheBlockAndTheColourChangesAt70And90Percent) {
    TAdvProgressBar bar;
    bar.SetMax(32);
    EXPECT_EQ(bar.Max(), 32);
    bar.SetPosition(31);
    EXPECT_EQ(bar.Percent(), 96);
    EXPECT_EQ(bar.BarColor(), bar.LevelColor2());
    bar.SetPosition(23);  // 71 %
    EXPECT_EQ(bar.BarColor(), bar.LevelColor1());
    bar.SetPosition(22);  // 68 %
    EXPECT_EQ(bar.BarColor(), bar.LevelColor0());
    const int paints = bar.RepaintCount();
    bar.SetMax(2);
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_GT(bar.RepaintCount(), paints);
}

class HubWindows : public ::testing::Test {
  protected:
    THubWindows hub;
};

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

}  // namespace
