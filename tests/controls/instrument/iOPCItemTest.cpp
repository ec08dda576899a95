// OPC items end to end with the stand-in library: subscribing, new values with scaling and
// quality, the owner's property and error flag, sending, and callbacks that must not hurt.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <stdexcept>

#include "FakeOPC.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iOPCItem.h"
#include "controls/instrument/iOPCManager.h"
#include "controls/instrument/iRegister.h"
#include "platform/ui/Dialogs.h"

namespace {

class OPCItem : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.Load();
        // newData and last let a test check both that a value reached the handler and which item
        // sent it; the dynamic_cast leaves last null if the sender is not an item.
        manager.OnNewData = [this](TObject* sender) {
            ++newData;
            last = dynamic_cast<TiOPCItem*>(sender);
        };
        manager.OnGetType = [](const std::string& name, TTypeKind& kind) {
            kind = name == "Caption" ? tkString : tkInteger;
        };
    }
    void TearDown() override {
        // Items are cleared while the library is still loaded, so their signals can still be
        // removed through it.
        manager.Clear();
        fake.Unload();
    }
    // An item ready to subscribe to "Tank.Level" on "Demo.Server".
    TiOPCItem* NewItem(const std::string& property = "Position") {
        TiOPCItem* item = manager.GetItem(manager.Add());
        item->SetPropertyName(property);
        item->SetServerName("Demo.Server");
        item->SetItemName("Tank.Level");
        return item;
    }

    // The fake is declared before the manager, so it is destroyed after the manager's items are
    // gone.
    FakeOPC fake;
    TiOPCItemManager manager;
    int newData = 0;
    TiOPCItem* last = nullptr;
};

TEST_F(OPCItem, StartsWithTheDocumentedDefaults) {
    TiOPCItem* item = manager.GetItem(manager.Add());
    EXPECT_EQ(item->UpdateRate(), 500);
    EXPECT_TRUE(item->AutoConnect());
    EXPECT_EQ(item->ComputerName(), "Local");
    EXPECT_EQ(item->Scalar(), 0);
    EXPECT_EQ(item->Offset(), 0);
    EXPECT_EQ(item->SignalHandle(), 0);
    EXPECT_FALSE(item->AutoError());
    EXPECT_TRUE(item->Data().IsEmpty());
}

// Whitespace-only names count as empty: the fourth and fifth cases hold only blanks and do not
// subscribe, while a group name alone ("G1") is enough without a server.
TEST_F(OPCItem, SubscribesOnlyWithAPropertyAnItemAndAGroupOrServer) {
    struct Case {
        const char *Property, *Group, *Server, *Item;
        bool Subscribes;
    } cases[] = {
        {"Position", "", "Demo.Server", "Tank.Level", true},
        {"Position", "G1", "", "Tank.Level", true},
        {"Position", "", "", "Tank.Level", false},
        {"Position", "  ", " ", "Tank.Level", false},
        {" ", "", "Demo.Server", "Tank.Level", false},
        {"Position", "", "Demo.Server", "", false},
    };
    for (const auto& c : cases) {
        TiOPCItem* item = manager.GetItem(manager.Add());
        item->SetPropertyName(c.Property);
        item->SetGroupName(c.Group);
        item->SetServerName(c.Server);
        item->SetItemName(c.Item);
        item->Activate();
        EXPECT_EQ(item->SignalHandle() != 0, c.Subscribes) << c.Group << "/" << c.Server;
        EXPECT_EQ(item->Active(), c.Subscribes);
        // Clearing after each case keeps items from earlier cases out of the later checks.
        manager.Clear();
    }
}

TEST_F(OPCItem, AStringPropertyAsksForTextAndOthersForTheServersType) {
    TiOPCItem* text = NewItem("Caption");
    TiOPCItem* number = NewItem("Position");
    EXPECT_EQ(text->PropertyType(), tkString);
    text->Activate();
    // ActivateSuspend subscribes in the suspended state, so the fake reports the signal suspended
    // until UpdateResume is called.
    number->ActivateSuspend();
    // The string property asks for type 8 and the integer one for 0, which the test name reads as
    // leaving the type to the server.
    EXPECT_EQ(fake.RequestedType(text->SignalHandle()), 8);
    EXPECT_EQ(fake.RequestedType(number->SignalHandle()), 0);
    EXPECT_FALSE(fake.Suspended(text->SignalHandle()));
    EXPECT_TRUE(fake.Suspended(number->SignalHandle()));
    EXPECT_TRUE(number->UpdateSuspended());
    number->UpdateResume();
    EXPECT_FALSE(number->UpdateSuspended());
}

TEST_F(OPCItem, ReceivesValuesScalesThemAndCallsTheNewValueHandler) {
    TiOPCItem* item = NewItem();
    // With Scalar 0.5, integer results round halves to even: 3 -> 1.5 -> 2 and 5 -> 2.5 -> 2,
    // while a real 3.0 stays 1.5.
    item->SetScalar(0.5);
    item->Activate();
    const int32_t h = item->SignalHandle();
    struct Case {
        iOPCVariant In;
        uint16_t Type;
        double Out;
    } cases[] = {
        {FakeOPC::Int(3, 3), varInteger, 2},
        {FakeOPC::Int(3, 5), varInteger, 2},
        {FakeOPC::Real(5, 3.0), varDouble, 1.5},
        // Unsigned 32-bit values are no longer read as signed ones.
        {FakeOPC::Int(19, 4000000000), varInteger, 2000000000.0},
        {FakeOPC::Int(19, 4294967295), varDouble, 2147483648.0},
        {FakeOPC::Int(20, 10000000001), varDouble, 5000000000.0},
    };
    // Worked example: 4000000000 x 0.5 = 2000000000 fits a signed 32-bit integer; 4294967295 x 0.5
    // = 2147483647.5 rounds to 2147483648, one past that maximum, so it stays a double;
    // 10000000001 x 0.5 rounds to 5000000000, also a double.
    int calls = 0;
    for (const auto& c : cases) {
        // The third argument is the timestamp, which the item keeps exactly as given.
        ASSERT_TRUE(fake.Feed(h, c.In, 45000.25));
        // calls rises once per case, so each fed value must produce exactly one OnNewData call.
        EXPECT_EQ(newData, ++calls);
        EXPECT_EQ(last, item);
        EXPECT_EQ(item->Data().VarType(), c.Type);
        EXPECT_EQ(item->Data().AsDouble(), c.Out);
        EXPECT_EQ(item->TimeStamp(), 45000.25);
    }
}

TEST_F(OPCItem, AnOffsetAloneTurnsASmallIntegerIntoA32BitOne) {
    TiOPCItem* item = NewItem();
    // Scalar stays at its default of 0, which leaves the factor out, so only the offset applies: 7
    // + 10 = 17. The small integer comes back widened to varInteger.
    item->SetOffset(10);
    item->Activate();
    ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(2, 7)));
    EXPECT_EQ(item->Data().VarType(), varInteger);
    EXPECT_EQ(item->Data().IntegerValue(), 17);
}

TEST_F(OPCItem, ReportsQualityAndLeavesBadValuesUnscaled) {
    TiOPCItem* item = NewItem();
    // With Scalar 2, a good value of 4 becomes 8. The table expects 0xC0 and 0xD8 to count as good
    // and 0x40 and 0x00 not, and those bad values stay at 4, unscaled.
    item->SetScalar(2);
    item->Activate();
    struct Case {
        int32_t Quality;
        bool Good;
        int64_t Data;
    } cases[] = {{0xC0, true, 8}, {0xD8, true, 8}, {0x40, false, 4}, {0x00, false, 4}};
    for (const auto& c : cases) {
        ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(3, 4), 0, c.Quality));
        // Quality keeps the raw code as fed, while QualityGood gives the verdict.
        EXPECT_EQ(item->Quality(), c.Quality);
        EXPECT_EQ(item->QualityGood(), c.Good) << c.Quality;
        EXPECT_EQ(item->Data().IntegerValue(), c.Data);
    }
}

TEST_F(OPCItem, TextValuesArriveWhole) {
    TiOPCItem* item = NewItem("Caption");
    // A scalar of 3 must not touch text: the string, non-ASCII letters included, comes back
    // unchanged as varOleStr.
    item->SetScalar(3);
    item->Activate();
    ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Text("Füllstand 12 %")));
    EXPECT_EQ(item->Data().VarType(), varOleStr);
    EXPECT_EQ(item->Data().AsString(), "Füllstand 12 %");
}

TEST_F(OPCItem, ANewServerNameWhileActiveSubscribesAgain) {
    TiOPCItem* item = NewItem();
    item->Activate();
    const int32_t first = item->SignalHandle();
    // Changing the server of an active item removes the old signal from the library and subscribes
    // again, so the handle changes and points at the new server.
    item->SetServerName("Other.Server");
    EXPECT_TRUE(fake.Removed(first));
    EXPECT_NE(item->SignalHandle(), first);
    EXPECT_EQ(fake.SignalServer(item->SignalHandle()), "Other.Server");
    // Deactivate sets the handle back to 0 and the item stops being active.
    item->Deactivate();
    EXPECT_EQ(item->SignalHandle(), 0);
    EXPECT_FALSE(item->Active());
}

TEST_F(OPCItem, AnExceptionInTheHandlerNeverCrossesTheCallback) {
    // The scripted dialogs record what would be shown, so the exception can be checked as a dialog
    // call.
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    manager.OnNewData = [](TObject*) {
        throw std::runtime_error("New Data-Point X-Value is out of order");
    };
    TiOPCItem* item = NewItem();
    item->Activate();
    // Feed still returns true: the handler's exception is caught inside the callback and shown
    // once, as an "exception" dialog carrying its message.
    EXPECT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(3, 1)));
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Kind, "exception");
    EXPECT_EQ(dialogs.Calls[0].Text, "New Data-Point X-Value is out of order");
    // A value the program cannot take (an unknown type) is caught the same way.
    EXPECT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(99, 1)));
    // The value with type code 99 adds the second dialog instead of escaping the callback.
    EXPECT_EQ(dialogs.Calls.size(), 2u);
}

TEST_F(OPCItem, WithoutANewValueHandlerTheValueIsStillKept) {
    // With no OnNewData handler set, the item still stores the fed value.
    manager.OnNewData = nullptr;
    TiOPCItem* item = NewItem();
    item->Activate();
    EXPECT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(3, 42)));
    EXPECT_EQ(item->Data().IntegerValue(), 42);
}

TEST_F(OPCItem, ACallbackForAnItemThatIsGoneIsIgnored) {
    TiOPCItem* item = NewItem();
    item->Activate();
    const int32_t h = item->SignalHandle();
    fake.FailRemove(true);  // the library keeps calling back
    // With removal failing, Clear must neither throw nor report the signal as removed, so the
    // library still holds handle h.
    EXPECT_NO_THROW(manager.Clear());
    EXPECT_FALSE(fake.Removed(h));
    // A callback for that stale handle is accepted but reaches no handler, so newData stays 0.
    EXPECT_TRUE(fake.Feed(h, FakeOPC::Int(3, 5)));
    EXPECT_EQ(newData, 0);
}

TEST_F(OPCItem, ACallbackFromTheLibrarysOwnThreadRunsOnTheGuiThread) {
    TiOPCItem* item = NewItem();
    item->Activate();
    // FeedFromThread calls back from another thread. RunQueuedWork then runs the queued work here,
    // after which the value and one OnNewData call are seen.
    ASSERT_TRUE(fake.FeedFromThread(item->SignalHandle(), FakeOPC::Int(3, 77)));
    RunQueuedWork();
    EXPECT_EQ(newData, 1);
    EXPECT_EQ(item->Data().IntegerValue(), 77);
}

TEST_F(OPCItem, GetDataNowReadsWithoutScalingOrTellingAnyone) {
    TiOPCItem* item = NewItem();
    item->SetScalar(10);
    item->Activate();
    // The fake now holds 6 with timestamp 44000 and quality 0xD8, without calling back.
    fake.SetValue(item->SignalHandle(), FakeOPC::Int(3, 6), 44000, 0xD8);
    uint16_t quality = 0;
    // GetDataNow returns the raw 6, not 6 x 10 = 60. It fills the quality argument and updates
    // TimeStamp, and it does not call OnNewData.
    EXPECT_EQ(item->GetDataNow(quality).IntegerValue(), 6);
    EXPECT_EQ(quality, 0xD8);
    EXPECT_EQ(item->TimeStamp(), 44000);
    EXPECT_EQ(newData, 0);
}

TEST_F(OPCItem, WhileDesigningNothingSubscribes) {
    // While OnGetDesigning reports true, Activate leaves the handle at 0 and never calls SignalAdd
    // in the library.
    manager.OnGetDesigning = [](TObject*, bool& d) { d = true; };
    TiOPCItem* item = NewItem();
    item->Activate();
    EXPECT_EQ(item->SignalHandle(), 0);
    EXPECT_EQ(fake.CallCount("SignalAdd"), 0);
}

// No fixture is used here. The library is loaded from a path that does not exist, so every call
// below runs without it.
TEST(OPCItemWithoutLibrary, EveryOperationIsQuiet) {
    OPCLibraryLoadFrom("/nonexistent/libiOPC2.so");
    TiOPCItemManager manager;
    TiOPCItem* item = manager.GetItem(manager.Add());
    item->SetPropertyName("Position");
    item->SetServerName("Demo.Server");
    item->SetItemName("Tank.Level");
    EXPECT_NO_THROW(item->Activate());
    EXPECT_NO_THROW(item->Deactivate());
    EXPECT_NO_THROW(item->UpdateSuspend());
    EXPECT_NO_THROW(item->SetData(TVariant(5)));
    // Nothing was subscribed, so the item is neither active nor suspended.
    EXPECT_FALSE(item->Active());
    EXPECT_FALSE(item->UpdateSuspended());
    uint16_t q = 7;
    // Without the library, GetDataNow returns an empty value and leaves the quality argument
    // untouched, so 7 stays 7.
    EXPECT_TRUE(item->GetDataNow(q).IsEmpty());
    EXPECT_EQ(q, 7);
    // Unloading at the end resets the binding for the tests that follow.
    OPCLibraryUnload();
}

// ---- an instrument control's items ----

class OPCControl : public OPCItem {
  protected:
    // The control is created after the base fixture has loaded the library. It is destroyed in
    // TearDown before the base clears its items and unloads the library.
    void SetUp() override {
        OPCItem::SetUp();
        led = std::make_unique<TiLedRectangle>();
    }
    void TearDown() override {
        led.reset();
        OPCItem::TearDown();
    }
    std::unique_ptr<TiLedRectangle> led;
};

TEST_F(OPCControl, ANewValueSetsTheControlsPropertyAndItsChangeGoesBack) {
    // This uses the control's own item list rather than the fixture's manager, so fed values set
    // the control's "Active" property.
    TiOPCItem* item = led->OPCItems().GetItem(led->OPCAddItem());
    item->SetPropertyName("Active");
    item->SetServerName("Demo.Server");
    item->SetItemName("Pump.Running");
    item->Activate();
    // Type code 11 with -1 switches Active on, and 0 switches it off.
    ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(11, -1)));
    EXPECT_TRUE(led->Active());
    ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(11, 0)));
    EXPECT_FALSE(led->Active());
    // OPCOutputData sends the property's new value back: exactly one send goes out, as text of
    // type 8.
    EXPECT_TRUE(led->OPCOutputData("Active", "True"));
    ASSERT_EQ(fake.SentCount(), 1);
    EXPECT_EQ(fake.SentType(0), 8);
    EXPECT_EQ(fake.SentText(0), "True");
}

TEST_F(OPCControl, AutoErrorMirrorsTheQualityIntoTheErrorFlag) {
    TiOPCItem* item = led->OPCItems().GetItem(led->OPCAddItem());
    item->SetPropertyName("Active");
    item->SetServerName("Demo.Server");
    item->SetItemName("Pump.Running");
    // With AutoError set, the quality decides the control's error flag: 0x40 raises it and 0xC0
    // clears it.
    item->SetAutoError(true);
    item->Activate();
    ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(11, -1), 0, 0x40));
    EXPECT_TRUE(led->ErrorActive());
    ASSERT_TRUE(fake.Feed(item->SignalHandle(), FakeOPC::Int(11, -1), 0, 0xC0));
    EXPECT_FALSE(led->ErrorActive());
}

TEST_F(OPCControl, AutoConnectOnALoadedControlSubscribes) {
    TiOPCItem* item = led->OPCItems().GetItem(led->OPCAddItem());
    item->SetPropertyName("Active");
    item->SetServerName("Demo.Server");
    item->SetItemName("Pump.Running");
    // While AutoConnect is off the item has no handle; switching it on subscribes at once, without
    // a call to Activate.
    item->SetAutoConnect(false);
    EXPECT_EQ(item->SignalHandle(), 0);
    item->SetAutoConnect(true);
    EXPECT_NE(item->SignalHandle(), 0);
}

}  // namespace

#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"

namespace {

TEST(OPCItemDescription, AControlsItemsAndAManagersGroupsGoIntoItsDescriptionAndBack) {
    // Loading from a missing path keeps the library out, so reading the description creates the
    // items without subscribing them.
    RegisterInstrumentControls();
    OPCLibraryLoadFrom("/nonexistent/libiOPC2.so");
    TForm source;
    source.SetName("fmSource");
    auto* led = new TiLedRectangle(&source);
    led->SetName("ledPump");
    led->SetParent(&source);
    // ledQuiet has no items, and so must not write an OPCItems list.
    auto* quiet = new TiLedRectangle(&source);
    quiet->SetName("ledQuiet");
    quiet->SetParent(&source);
    TiOPCItem* item = led->OPCItems().GetItem(led->OPCAddItem());
    item->SetPropertyName("Active");
    item->SetServerName("Demo.Server");
    item->SetItemName("Pump.Running");
    item->SetUpdateRate(250);
    item->SetScalar(0.5);
    item->SetAutoError(true);
    auto* manager = new TiOPCManager(&source);
    manager->SetName("opcManager");
    manager->SetParent(&source);
    manager->GroupAdd("Pair", "Local", "Demo.Server", 100);
    // The description must hold one OPCItems list and one Groups list. The find/rfind comparison
    // below holds only when "OPCItems" appears just once.
    const std::string text = WriteDescription(source);
    EXPECT_NE(text.find("OPCItems = <"), std::string::npos);
    EXPECT_NE(text.find("Groups = <"), std::string::npos);
    // Only the control that has items writes the list.
    EXPECT_EQ(text.find("OPCItems"), text.rfind("OPCItems"));

    TForm copy;
    // Reading into a fresh form rebuilds both controls and the manager; each property written out
    // is then checked against what was set.
    ReadDescription(copy, text, "copy.form", nullptr);
    auto* led2 = copy.FindComponent<TiLedRectangle>("ledPump");
    ASSERT_NE(led2, nullptr);
    ASSERT_EQ(led2->OPCItemCount(), 1);
    TiOPCItem* read = led2->OPCItems().GetItem(0);
    EXPECT_EQ(read->PropertyName(), "Active");
    EXPECT_EQ(read->ServerName(), "Demo.Server");
    EXPECT_EQ(read->ItemName(), "Pump.Running");
    // ComputerName was never set and comes back as the default "Local".
    EXPECT_EQ(read->ComputerName(), "Local");
    EXPECT_EQ(read->UpdateRate(), 250);
    EXPECT_EQ(read->Scalar(), 0.5);
    EXPECT_TRUE(read->AutoError());
    // The item read back belongs to the new control's list.
    EXPECT_EQ(read->Owner(), &led2->OPCItems());
    EXPECT_EQ(copy.FindComponent<TiLedRectangle>("ledQuiet")->OPCItemCount(), 0);
    auto* manager2 = copy.FindComponent<TiOPCManager>("opcManager");
    ASSERT_NE(manager2, nullptr);
    // The group comes back with its name, server and rate.
    ASSERT_EQ(manager2->GroupCount(), 1);
    EXPECT_EQ(manager2->GetGroup(0)->Name(), "Pair");
    EXPECT_EQ(manager2->GetGroup(0)->OPCServerName(), "Demo.Server");
    EXPECT_EQ(manager2->GetGroup(0)->UpdateRate(), 100);
    OPCLibraryUnload();
}

}  // namespace
