// The OPC group manager and the explorer window, with the stand-in library and without it.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "FakeOPC.h"
#include "TestWidget.h"
#include "controls/instrument/iOPCExplorer.h"
#include "controls/instrument/iOPCItem.h"
#include "controls/instrument/iOPCManager.h"
#include "platform/ui/TreeView.h"

namespace {

class OPCManager : public ::testing::Test {
  protected:
    void SetUp() override { fake.Load(); }
    void TearDown() override { fake.Unload(); }
    FakeOPC fake;
};

TEST_F(OPCManager, GroupsGetTheLibrarysHandleAndAreFoundByNameIgnoringCase) {
    TiOPCManager m;
    // GroupAdd returns the new group's index.
    EXPECT_EQ(m.GroupAdd("ABC", "Local", "Demo.Server", 250), 0);
    EXPECT_EQ(m.GroupAdd("Second", "Local", "Demo.Server", 1000), 1);
    EXPECT_EQ(m.GroupCount(), 2);
    // Lookup by name ignores case and returns -1 for an unknown name.
    EXPECT_EQ(m.GetGroupIndex("abc"), 0);
    EXPECT_EQ(m.GetGroupIndex("second"), 1);
    EXPECT_EQ(m.GetGroupIndex("third"), -1);
    // The group's handle is the one the fake recorded under "ABC"; the rate and the Suspend and
    // Resume calls are passed through to it.
    const int32_t h = m.GetGroup(0)->DLLGroupHandle();
    EXPECT_EQ(fake.FindGroup("ABC"), h);
    EXPECT_EQ(fake.GroupRate(h), 250);
    m.GetGroup(0)->SetUpdateRate(100);
    EXPECT_EQ(fake.GroupRate(h), 100);
    m.GetGroup(0)->Suspend();
    EXPECT_TRUE(fake.GroupSuspended(h));
    m.GetGroup(0)->Resume();
    EXPECT_FALSE(fake.GroupSuspended(h));
    // Deleting also removes the group from the library, and the remaining group moves to index 0.
    m.GroupDelete(0);
    EXPECT_EQ(fake.FindGroup("ABC"), 0);
    EXPECT_EQ(m.GroupCount(), 1);
    // An index outside 0..count-1 throws EListError for both delete and get.
    EXPECT_THROW(m.GroupDelete(3), EListError);
    EXPECT_THROW(m.GetGroup(-1), EListError);
}

TEST_F(OPCManager, TellsItsOwnerBeforeAndAfterEachBatchOfItsGroup) {
    TiOPCManager m;
    std::vector<std::string> events;
    // The sender of the before event must be the manager itself.
    m.OnBeforeGroupUpdate = [&](TObject* s, const std::string& g) {
        EXPECT_EQ(s, &m);
        events.push_back("before " + g);
    };
    m.OnAfterGroupUpdate = [&](TObject*, const std::string& g) { events.push_back("after " + g); };
    m.GroupAdd("Pair", "Local", "Demo.Server", 500);
    TiOPCItemManager items;
    items.OnNewData = [&](TObject*) { events.push_back("value"); };
    // The items join group "Pair" by name alone, with no server set.
    for (const char* name : {"X", "Y"}) {
        TiOPCItem* item = items.GetItem(items.Add());
        item->SetPropertyName("Data");
        item->SetGroupName("Pair");
        item->SetItemName(name);
        item->Activate();
    }
    EXPECT_EQ(fake.SignalGroup(items.GetItem(0)->SignalHandle()), "Pair");
    // One group update delivers both values between a single before event and a single after
    // event.
    EXPECT_TRUE(fake.GroupUpdate(m.GetGroup(0)->DLLGroupHandle()));
    EXPECT_EQ(events, (std::vector<std::string>{"before Pair", "value", "value", "after Pair"}));
}

TEST_F(OPCManager, KeepsItsSizeAndStaysHidden) {
    TiOPCManager m;
    // Whatever size is asked for, the manager keeps 28 x 28 at the given position and stays
    // hidden.
    m.SetBounds(10, 20, 100, 50);
    EXPECT_EQ(m.Left(), 10);
    EXPECT_EQ(m.Top(), 20);
    EXPECT_EQ(m.Width(), 28);
    EXPECT_EQ(m.Height(), 28);
    EXPECT_FALSE(m.Visible());
}

TEST_F(OPCManager, OnlyTheFirstManagerIsTheFirstInstance) {
    auto a = std::make_unique<TiOPCManager>();
    auto b = std::make_unique<TiOPCManager>();
    EXPECT_TRUE(a->FirstInstance());
    EXPECT_FALSE(b->FirstInstance());
    // Destroying b does not call ManagerDestroyed in the library; destroying a calls it once.
    b.reset();
    EXPECT_EQ(fake.CallCount("ManagerDestroyed"), 0);
    a.reset();
    EXPECT_EQ(fake.CallCount("ManagerDestroyed"), 1);
}

TEST_F(OPCManager, ALibraryWithoutTheRateEntryRaisesItsNameOnARateChange) {
    // The fixture's library is swapped for one without GroupSetUpdateRate. Groups can still be
    // added, and only the rate change raises that function's name.
    fake.Unload();
    fake.Load(FAKE_OPC_LIBRARY_NORATE);
    TiOPCManager m;
    m.GroupAdd("G", "Local", "Demo.Server", 500);
    EXPECT_EQ(Message([&] { m.GetGroup(0)->SetUpdateRate(250); }),
              "Function \"GroupSetUpdateRate\" not found in \"iOPC2.dll\".");
}

TEST(OPCManagerWithoutLibrary, GroupsExistWithoutAHandleAndLibraryCallsSaySo) {
    // Without the library a group is still kept, with handle 0. Calls that need the library raise
    // "OPC DLL Not Found.", while deleting stays quiet.
    OPCLibraryLoadFrom("/nonexistent/libiOPC2.so");
    TiOPCManager m;
    EXPECT_FALSE(m.FirstInstance());
    EXPECT_EQ(m.GroupAdd("G", "Local", "Demo.Server", 500), 0);
    EXPECT_EQ(m.GetGroup(0)->DLLGroupHandle(), 0);
    EXPECT_EQ(Message([&] { m.GetGroup(0)->Resume(); }), "OPC DLL Not Found.");
    EXPECT_EQ(Message([&] { m.GetGroup(0)->SetUpdateRate(20); }), "OPC DLL Not Found.");
    EXPECT_EQ(Message([&] { m.CloseAllServerConnections(); }), "OPC DLL Not Found.");
    EXPECT_NO_THROW(m.GroupDelete(0));
    OPCLibraryUnload();
}

TEST_F(OPCManager, TheExplorerListsTheOpenServerConnections) {
    // The connections are added out of alphabetical order, and the explorer lists them sorted.
    fake.AddConnection("Demo.Server.2");
    fake.AddConnection("Acme.Tank.1");
    TiOPCManager m;
    m.ExplorerShow();
    TiOPCExplorerForm* f = OPCExplorerForm();
    ASSERT_NE(f, nullptr);
    // Waits until the window is on screen before checking it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f->Window()));
    EXPECT_EQ(f->Caption(), "OPC Explorer");
    EXPECT_EQ(f->ClientWidth(), 256);
    EXPECT_EQ(f->FormStyle(), fsStayOnTop);
    TTreeView* tree = f->TreeView;
    ASSERT_EQ(tree->RootCount(), 2);
    // Sorted by text: "Groups" before "Servers Connections".
    EXPECT_EQ(tree->Root(0)->Text(), "Groups");
    EXPECT_EQ(tree->Root(0)->Count(), 0);
    EXPECT_EQ(tree->Root(1)->Text(), "Servers Connections");
    ASSERT_EQ(tree->Root(1)->Count(), 2);
    EXPECT_EQ(tree->Root(1)->Item(0)->Text(), "Acme.Tank.1");
    EXPECT_EQ(tree->Root(1)->Item(1)->Text(), "Demo.Server.2");
    // Server entries use image 2.
    EXPECT_EQ(tree->Root(1)->Item(1)->ImageIndex(), 2);
    // A second show refreshes the one window.
    fake.AddConnection("Third.Server");
    // Showing again reuses the same form and refills its tree, now with the third server.
    m.ExplorerShow();
    EXPECT_EQ(OPCExplorerForm(), f);
    EXPECT_EQ(tree->Root(1)->Count(), 3);
    // It cannot be made smaller than 250 x 300.
    EXPECT_EQ(f->MinimumWidth(), 250);
    EXPECT_EQ(f->MinimumHeight(), 300);
    // A request for 100 x 120 is raised to the 250 x 300 minimum, while 400 x 500 is kept.
    f->SetBounds(f->Left(), f->Top(), 100, 120);
    EXPECT_EQ(f->Width(), 250);
    EXPECT_EQ(f->Height(), 300);
    f->SetBounds(f->Left(), f->Top(), 400, 500);
    EXPECT_EQ(f->Width(), 400);
    // When RV350_SHOT_DIR is set, the window is saved there as a picture.
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        f->Window()->grab().save(QString(dir) + "/opc_explorer.png");
    // Deleting the form clears what OPCExplorerForm returns.
    delete f;
    EXPECT_EQ(OPCExplorerForm(), nullptr);
}

}  // namespace
