// A plot channel's OPC input end to end with the stand-in library: the XY channel's pair of
// items in a group of its own, one point per group update; the single-item form a time-stamped
// channel uses; and plots that keep working without the library.

#include <gtest/gtest.h>

#include <vector>

#include "FakeOPC.h"
#include "controls/instrument/iPlotChannelOPC.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Imaging.h"

namespace {

// The fake library is loaded before the plot is made, and the plot is destroyed before the library
// is unloaded, so every channel activates and drops its items while the library is present.
// Channel 0 is named with a server, an X item and a second Y item.
class XYChannelOPC : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.Load();
        plot = std::make_unique<TiXYPlot>();
        channel = plot->GetChannel(0);
        channel->OPC().SetServerName("Demo.Server");
        channel->OPC().SetItemName("Arm.X");
        channel->OPC().SetItem2Name("Arm.Y");
    }
    void TearDown() override {
        plot.reset();
        fake.Unload();
    }
    FakeOPC fake;
    std::unique_ptr<TiXYPlot> plot;
    TiXYPlotChannel* channel = nullptr;
};

TEST_F(XYChannelOPC, BothItemsShareAGroupOfTheChannelsOwnAndEachUpdateAddsOnePoint) {
    channel->OPC().SetUpdateRate(250);
    channel->OPC().SetScalar2(0.5);
    channel->OPCActivate();
    // A handle of 0 means the fake never subscribed that item.
    const int32_t hx = fake.FindSignal("Arm.X"), hy = fake.FindSignal("Arm.Y");
    ASSERT_NE(hx, 0);
    ASSERT_NE(hy, 0);
    // Both items report the channel's own group name, and the rate of 250 set on the channel
    // reaches that group.
    const std::string group = ChannelGroupName(channel);
    EXPECT_EQ(fake.SignalGroup(hx), group);
    EXPECT_EQ(fake.SignalGroup(hy), group);
    const int32_t g = fake.FindGroup(group);
    ASSERT_NE(g, 0);
    EXPECT_EQ(fake.GroupRate(g), 250);
    EXPECT_TRUE(channel->OPCActive());
    struct Step {
        iOPCVariant X, Y;
        double ExpectX, ExpectY;
    } steps[] = {
        {FakeOPC::Int(3, 3), FakeOPC::Int(3, 7), 3, 4},
        {FakeOPC::Real(5, -10.5), FakeOPC::Real(5, 3.0), -10.5, 1.5},
        {FakeOPC::Int(19, 4000000000), FakeOPC::Int(2, -5), 4000000000.0, -2},
    };
    // n counts the points. Each group update must add exactly one point, made from the current
    // values of both items.
    int n = 0;
    for (const auto& s : steps) {
        fake.SetValue(hx, s.X);
        fake.SetValue(hy, s.Y);
        ASSERT_TRUE(fake.GroupUpdate(g));
        ASSERT_EQ(channel->Count(), ++n);
        // X is unscaled, so 4000000000, beyond the 32-bit signed range, arrives whole. Y is scaled
        // by 0.5: 3.0 gives 1.5, while the integer values 7 and -5 come out as the whole numbers 4
        // and -2.
        EXPECT_EQ(channel->GetX(n - 1), s.ExpectX);
        EXPECT_EQ(channel->GetY(n - 1), s.ExpectY);
    }
    // Suspend and resume act on the whole group, not on each item.
    channel->OPCUpdateSuspend();
    EXPECT_TRUE(fake.GroupSuspended(g));
    channel->OPCUpdateResume();
    EXPECT_FALSE(fake.GroupSuspended(g));
    // Deactivation removes both items from the fake.
    channel->OPCDeactivate();
    EXPECT_TRUE(fake.Removed(hx));
    EXPECT_TRUE(fake.Removed(hy));
}

// A text value for X cannot be converted. The failure becomes one "exception" dialog through the
// scripted provider. The group update itself still succeeds and adds no point.
TEST_F(XYChannelOPC, AValueThatIsNoNumberIsCaughtAtTheCallback) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    channel->OPCActivate();
    fake.SetValue(fake.FindSignal("Arm.X"), FakeOPC::Text("n/a"));
    fake.SetValue(fake.FindSignal("Arm.Y"), FakeOPC::Int(3, 1));
    EXPECT_TRUE(fake.GroupUpdate(fake.FindGroup(ChannelGroupName(channel))));
    EXPECT_EQ(channel->Count(), 0);
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Kind, "exception");
}

// A channel added with AddChannel creates its group right away, even though no names are set.
TEST_F(XYChannelOPC, AChannelAddedToAPlotConnectsByItself) {
    const int i = plot->AddChannel();
    TiXYPlotChannel* added = plot->GetChannel(i);
    // Nothing named yet: the group exists, no item subscribes.
    EXPECT_NE(fake.FindGroup(ChannelGroupName(added)), 0);
    // Signal handle 0 on item 0 shows that no item subscribed.
    EXPECT_EQ(added->OPC().Item(0)->SignalHandle(), 0);
}

// A fresh channel writes no OPC property at all. The named channel writes its server and second
// item, but not the computer name, which was never set.
TEST_F(XYChannelOPC, TheChannelsDescriptionCarriesOnlyChangedOPCSettings) {
    TiXYPlot fresh;
    const std::string plain =
        WriteObjectPropertiesText(TiXYPlotChannel::StaticClassInfo(), fresh.GetChannel(0), "");
    EXPECT_EQ(plain.find("OPC"), std::string::npos);
    const std::string named =
        WriteObjectPropertiesText(TiXYPlotChannel::StaticClassInfo(), channel, "");
    EXPECT_NE(named.find("OPCServerName = 'Demo.Server'"), std::string::npos);
    EXPECT_NE(named.find("OPCItem2Name = 'Arm.Y'"), std::string::npos);
    EXPECT_EQ(named.find("OPCComputerName"), std::string::npos);
}

// The library path does not exist, so every OPC call finds no library.
TEST(XYChannelWithoutOPC, ThePlotWorksAndTheGroupCallsSayTheLibraryIsMissing) {
    OPCLibraryLoadFrom("/nonexistent/libiOPC2.so");
    TiXYPlot plot;
    plot.SetBounds(0, 0, 200, 150);
    TiXYPlotChannel* c = plot.GetChannel(0);
    c->OPC().SetServerName("Demo.Server");
    c->OPC().SetItemName("Arm.X");
    // Activation neither throws nor connects, and quality reads not good. Suspend raises an error
    // with the missing-library message. Points can still be added and the plot still paints.
    EXPECT_NO_THROW(c->OPCActivate());
    EXPECT_FALSE(c->OPCActive());
    EXPECT_FALSE(c->OPCQualityGood());
    EXPECT_EQ(Message([&] { c->OPCUpdateSuspend(); }), "OPC DLL Not Found.");
    c->AddXY(1, 2);
    c->AddXY(3, 4);
    EXPECT_EQ(c->Count(), 2);
    EXPECT_NO_THROW(plot.PaintToBitmap());
    OPCLibraryUnload();
}

// ---- the single-item form, as a time-stamped channel takes its values ----

TEST_F(XYChannelOPC, TheSingleItemFormDeliversItem0sValuesWithTheirTimeStamps) {
    std::vector<std::pair<double, double>> points;
    int groupUpdates = 0;
    // Designing returns false, so activation goes ahead. NewData records each item's time stamp
    // and value, and GroupUpdated counts group updates.
    TiPlotChannelOPC::THooks hooks;
    hooks.Designing = [] { return false; };
    hooks.GroupUpdated = [&] { ++groupUpdates; };
    hooks.NewData = [&](TiOPCItem* item) {
        points.emplace_back(item->TimeStamp(), item->Data().AsDouble());
    };
    TiPlotChannelOPC opc(hooks);
    opc.SetServerName("Demo.Server");
    opc.SetItemName("Tank.Level");
    // The offset is added to each value: 5 becomes 105 and 2.5 becomes 102.5.
    opc.SetOffset(100);
    // The single form subscribes item 0 outside any group, so values arrive one by one through
    // Feed with their own stamps, and GroupUpdated is never called.
    opc.ActivateSingle();
    const int32_t h = fake.FindSignal("Tank.Level");
    ASSERT_NE(h, 0);
    EXPECT_EQ(fake.SignalGroup(h), "");
    ASSERT_TRUE(fake.Feed(h, FakeOPC::Int(3, 5), 45000.5));
    ASSERT_TRUE(fake.Feed(h, FakeOPC::Real(5, 2.5), 45000.75));
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{45000.5, 105}, {45000.75, 102.5}}));
    EXPECT_EQ(groupUpdates, 0);
    // The pair form without a server makes no group of its own.
    opc.SetServerName(" ");
    opc.SetGroupName("");
    opc.ActivatePairIfServer(&opc);
    EXPECT_EQ(opc.Manager().GroupCount(), 0);
}

TEST_F(XYChannelOPC, WhileThePlotIsDesignedNothingConnects) {
    // The designing hook reports true, so activation subscribes nothing.
    plot->OnGetDesigning = [](TObject*, bool& d) { d = true; };
    channel->OPCActivate();
    EXPECT_EQ(fake.FindSignal("Arm.X"), 0);
}

}  // namespace

#include "controls/instrument/iPlotChannel.h"
#include "platform/core/LocalTime.h"

namespace {

// This fixture is like the one above, but with a time-stamped plot and one item.
class StripChannelOPC : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.Load();
        plot = std::make_unique<TiPlot>();
        channel = plot->GetChannel(0);
        channel->OPC().SetServerName("Demo.Server");
        channel->OPC().SetItemName("Tank.Level");
    }
    void TearDown() override {
        plot.reset();
        fake.Unload();
    }
    FakeOPC fake;
    std::unique_ptr<TiPlot> plot;
    TiPlotChannel* channel = nullptr;
};

TEST_F(StripChannelOPC, ServerTimeStampedValuesAddPointsEvenAgainstTheXOrder) {
    // Out-of-order X is refused, yet server stamps are still added in arrival order. The scalar 10
    // turns 4 into 40 and 0.25 into 2.5.
    channel->SetAllowOutOfOrderXValues(false);
    channel->OPC().SetScalar(10);
    channel->OPCActivate();
    const int32_t h = fake.FindSignal("Tank.Level");
    ASSERT_NE(h, 0);
    EXPECT_EQ(fake.SignalGroup(h), "");
    ASSERT_TRUE(fake.Feed(h, FakeOPC::Int(3, 4), 45000.5));
    ASSERT_TRUE(fake.Feed(h, FakeOPC::Real(5, 0.25), 45000.75));
    ASSERT_TRUE(fake.Feed(h, FakeOPC::Int(3, 1), 45000.25));  // an earlier stamp still adds
    ASSERT_EQ(channel->Count(), 3);
    EXPECT_EQ(channel->GetX(0), 45000.5);
    EXPECT_EQ(channel->GetY(0), 40);
    EXPECT_EQ(channel->GetY(1), 2.5);
    EXPECT_EQ(channel->GetX(2), 45000.25);
    channel->OPCUpdateSuspend();
    EXPECT_TRUE(fake.Suspended(h));
    channel->OPCDeactivate();
    EXPECT_TRUE(fake.Removed(h));
}

// With the system clock as the source, the fed stamp of 1.0 is ignored and X is the current local
// time.
TEST_F(StripChannelOPC, TheSystemClockCanStampTheValues) {
    channel->SetOPCXValueSource(iopcxvsSystemTimeStamp);
    channel->OPCActivate();
    ASSERT_TRUE(fake.Feed(fake.FindSignal("Tank.Level"), FakeOPC::Int(3, 9), 1.0));
    ASSERT_EQ(channel->Count(), 1);
    EXPECT_GT(channel->GetX(0), 43831);  // today, not the server's stamp
    EXPECT_EQ(channel->GetY(0), 9);
}

TEST_F(StripChannelOPC, ElapsedTimeSourcesCountFromTheChannelsStart) {
    struct Case {
        TiOPCXValueSourceStyle Source;
        double X, Tolerance;  // a channel started half a day ago
    };
    const Case kCases[] = {{iopcxvsElapsedTime, 0.5, 1e-3}, {iopcxvsElapsedSeconds, 43200, 60}};
    for (const Case& k : kCases) {
        // Each case deactivates and clears the channel so that it starts empty, then sets the
        // source and start time before activating again.
        channel->OPCDeactivate();
        channel->Clear();
        channel->SetOPCXValueSource(k.Source);
        channel->SetAllowOutOfOrderXValues(false);
        // The start time is half a day before now. Elapsed time in days then gives X 0.5, and
        // elapsed seconds gives 0.5 × 86400 = 43200. The scalar 2 turns 4 into 8 and 1.25 into
        // 2.5.
        channel->SetElapsedStartTime(LocalNowDateTime() - 0.5);
        channel->OPC().SetScalar(2);
        channel->OPCActivate();
        const int32_t h = fake.FindSignal("Tank.Level");
        ASSERT_NE(h, 0);
        // The server's stamp is not the X: an early stamp still adds in order.
        ASSERT_TRUE(fake.Feed(h, FakeOPC::Int(3, 4), 1.0));
        ASSERT_TRUE(fake.Feed(h, FakeOPC::Real(5, 1.25), 0.5));
        ASSERT_EQ(channel->Count(), 2) << k.Source;
        EXPECT_NEAR(channel->GetX(0), k.X, k.Tolerance) << k.Source;
        EXPECT_GE(channel->GetX(1), channel->GetX(0)) << k.Source;
        EXPECT_EQ(channel->GetY(0), 8);
        EXPECT_EQ(channel->GetY(1), 2.5);
    }
}

// X comes from the first item, and out-of-order X is refused. The fourth X, 2.5, follows 3 and
// fails. That leaves 3 points and one dialog with the channel's message, while every group update
// still succeeds.
TEST_F(StripChannelOPC, WithTwoItemsEachGroupUpdateAddsOnePointInOrder) {
    channel->SetOPCXValueSource(iopcxvsOPCItem);
    channel->SetAllowOutOfOrderXValues(false);
    channel->OPC().SetItem2Name("Tank.Temp");
    channel->OPCActivate();
    const int32_t hx = fake.FindSignal("Tank.Level"), hy = fake.FindSignal("Tank.Temp");
    const int32_t g = fake.FindGroup(ChannelGroupName(channel));
    ASSERT_NE(g, 0);
    EXPECT_EQ(channel->OPC().GroupName(), ChannelGroupName(channel));
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    const double xs[] = {1, 2, 3, 2.5};
    for (double x : xs) {
        fake.SetValue(hx, FakeOPC::Real(5, x));
        fake.SetValue(hy, FakeOPC::Int(3, 7));
        // An X out of order fails in the channel, and the failure stays on this side.
        EXPECT_TRUE(fake.GroupUpdate(g));
    }
    EXPECT_EQ(channel->Count(), 3);
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Text, "New Data-Point X-Value is out of order");
}

// Only the time-stamped channel publishes OPCGroupName; the XY channel's class has no such
// property.
TEST_F(StripChannelOPC, TheChannelPublishesItsGroupNameAndSource) {
    channel->SetOPCXValueSource(iopcxvsElapsedSeconds);
    const std::string text =
        WriteObjectPropertiesText(TiPlotChannel::StaticClassInfo(), channel, "");
    EXPECT_NE(text.find("OPCXValueSource = iopcxvsElapsedSeconds"), std::string::npos);
    EXPECT_NE(text.find("OPCServerName = 'Demo.Server'"), std::string::npos);
    EXPECT_NE(TiPlotChannel::StaticClassInfo().Find("OPCGroupName"), nullptr);
    EXPECT_EQ(TiXYPlotChannel::StaticClassInfo().Find("OPCGroupName"), nullptr);
}

}  // namespace
