// The HID controller over a fake device tree, with a plain message queue standing in for the
// main window: its thread is the test's, which pumps it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "link/FakeHidTree.h"
#include "link/Hid.h"
#include "link/HidDescriptors.h"
#include "link/JvHidControllerClass.h"
#include "link/SetupApi.h"

namespace {

// The vendor and product ids are left at the TFakeHidSpec defaults, which later tests expect to
// read back as 0x0168 and 0x0821; the three USB string files feed the vendor, product and serial
// texts.
TFakeHidSpec Rv350() {
    TFakeHidSpec s;
    s.Descriptor = kRv350Descriptor;
    s.UsbFiles = {{"manufacturer", "QEXO"}, {"product", "RV350"}, {"serial", "0001"}};
    return s;
}

// No USB string files are given, so lookups by vendor or product name never match this device.
TFakeHidSpec Other(uint16_t vid, uint16_t pid) {
    TFakeHidSpec s;
    s.Vendor = vid;
    s.Product = pid;
    s.Descriptor = kKeyboardDescriptor;
    s.Name = "Keyboard";
    return s;
}

class HidController : public ::testing::Test {
  protected:
    // The controller loads its HID entry points from the library named here; TearDown puts the
    // default name back so later tests are not affected.
    void SetUp() override { HidModuleName() = RV350_HID_LIBRARY; }
    void TearDown() override {
        // The controller is destroyed first, while the module name it was built with is still set.
        ctl.reset();
        HidModuleName() = kHidModuleName;
    }

    // With loading true, assigning the handlers runs no pass on the spot; the start-up pass then
    // arrives as a posted message at the first Dispatch, after every recorder below is in place.
    void Create(bool loading = false) {
        ctl = std::make_unique<TJvHidDeviceController>(&gui);
        ctl->SetLoading(loading);
        ctl->SetOnDeviceChange([this](TJvHidDeviceController*) { ++changes; });
        ctl->SetOnArrival(
            [this](TJvHidDevice* d) { arrivals.push_back(d->PnPInfo()->DevicePath()); });
        ctl->SetOnRemoval(
            [this](TJvHidDevice* d) { removals.push_back(d->PnPInfo()->DevicePath()); });
        ctl->SetLoading(false);
    }

    // Runs the "GUI thread" until the condition holds; false when it never does.
    template <class Pred>
    bool PumpUntil(Pred pred, int ms = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            gui.Dispatch();
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            // The second function given to gui notifies woken, which cuts the wait short; the 10
            // ms bound keeps polling if no notice comes.
            std::unique_lock<std::mutex> g(wakeLock);
            woken.wait_for(g, std::chrono::milliseconds(10));
        }
    }
    // Posts the message a device-tree change produces; the controller sees it only at the next
    // Dispatch on this thread.
    void Notify() { gui.Post(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0); }

    TFakeHidTree tree;
    std::mutex wakeLock;
    std::condition_variable woken;
    // Messages are forwarded only while a controller exists, so any left in the queue after
    // ctl.reset are dropped.
    TMessageQueue gui{[this](TMessage& m) {
                          if (ctl) ctl->HandleMessage(m);
                      },
                      [this] { woken.notify_all(); }};
    std::unique_ptr<TJvHidDeviceController> ctl;
    int changes = 0;
    // Device paths in the order the callbacks fire.
    std::vector<std::string> arrivals, removals;
};

}  // namespace

TEST_F(HidController, StartUpWithoutDevicesCountsAsOneChange) {
    Create(true);
    EXPECT_EQ(changes, 0);  // nothing before the loop runs
    gui.Dispatch();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ctl->Count(), 0);
    // Enumerate returns the number of devices offered, here none.
    EXPECT_EQ(ctl->Enumerate(), 0);
    TJvHidDevice* dev = nullptr;
    // A failed CheckOut leaves the caller's pointer null.
    EXPECT_FALSE(ctl->CheckOut(dev));
    EXPECT_EQ(dev, nullptr);
    Notify();
    // A change message with no difference in the tree does not fire the change handler again.
    gui.Dispatch();
    EXPECT_EQ(changes, 1);  // nothing changed since
}

TEST_F(HidController, ListsDevicesWithTheirAttributesAndClaimsByProduct) {
    tree.Add(0, Other(0x046D, 0xC31C));
    tree.Add(1, Rv350());
    Create(true);
    gui.Dispatch();
    ASSERT_EQ(ctl->Count(), 2);
    // Arrivals are reported in the tree's node order.
    EXPECT_EQ(arrivals, (std::vector<std::string>{tree.NodePath(0), tree.NodePath(1)}));
    EXPECT_EQ(ctl->Device(1)->Attributes().VendorID, 0x0168);
    EXPECT_EQ(ctl->Device(1)->Attributes().ProductID, 0x0821);
    // Access is known from listing, yet the handle was closed again afterwards.
    EXPECT_TRUE(ctl->Device(1)->HasReadWriteAccess());
    // A listed device holds no handle.
    EXPECT_EQ(ctl->Device(1)->HidFileHandle(), -1);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 2);

    std::vector<int> offered;
    TJvHidDevice* claimed = nullptr;
    // The handler gets each listed device with its index; returning true goes on to the next one.
    ctl->SetOnEnumerate([&](TJvHidDevice* d, int idx) {
        offered.push_back(idx);
        TJvHidDevice* dev = d;
        if (d->Attributes().ProductID == 0x0821 && ctl->CheckOutByIndex(dev, idx)) claimed = dev;
        return true;
    });
    // Two devices were offered, and only the one matching 0x0821 was claimed through
    // CheckOutByIndex.
    EXPECT_EQ(ctl->Enumerate(), 2);
    EXPECT_EQ(offered, (std::vector<int>{0, 1}));
    ASSERT_EQ(claimed, ctl->Device(1));
    EXPECT_TRUE(claimed->IsCheckedOut());
    EXPECT_EQ(ctl->NumCheckedInDevices(), 1);
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 1);
    // 65 is one report-id byte plus the 64 data bytes, the layout the write test below uses.
    EXPECT_EQ(claimed->GetCaps().InputReportByteLength, 65);
    EXPECT_EQ(claimed->GetCaps().OutputReportByteLength, 65);
    // Offered again, a claimed device is not claimed twice.
    TJvHidDevice* again = nullptr;
    EXPECT_FALSE(ctl->CheckOutByIndex(again, 1));
    EXPECT_EQ(again, nullptr);

    // CheckIn both returns the device to the checked-in count and nulls the caller's pointer.
    ctl->CheckIn(claimed);
    EXPECT_EQ(claimed, nullptr);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 2);
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 0);
}

TEST_F(HidController, ClaimOperationsTestWhatTheyName) {
    tree.Add(0, Other(0x046D, 0xC31C));
    tree.Add(1, Rv350());
    Create();
    gui.Dispatch();
    // Preset to a non-null value to show a failed claim writes nullptr rather than leaving the
    // pointer as it was.
    TJvHidDevice* d = reinterpret_cast<TJvHidDevice*>(1);
    EXPECT_FALSE(ctl->CheckOutByIndex(d, -1));
    EXPECT_EQ(d, nullptr);
    // Count() is one past the last index, so it is out of range just like -1.
    EXPECT_FALSE(ctl->CheckOutByIndex(d, ctl->Count()));
    EXPECT_EQ(ctl->CountByID(0x0168, 0x0821), 1);
    // -1 as the product id matches any product of that vendor.
    EXPECT_EQ(ctl->CountByID(0x0168, -1), 1);
    EXPECT_EQ(ctl->CountByID(0x0169, -1), 0);
    EXPECT_EQ(ctl->CountByVendorName(u"QEXO"), 1);
    // An empty name matches nothing, not even the keyboard that has no product string.
    EXPECT_EQ(ctl->CountByProductName(u""), 0);
    EXPECT_EQ(ctl->CountByClass("HIDClass"), 2);
    EXPECT_EQ(
        ctl->CountByCallback([](TJvHidDevice* x) { return x->Attributes().VendorID == 0x046D; }),
        1);

    ASSERT_TRUE(ctl->CheckOutByID(d, 0x0168, -1));
    EXPECT_EQ(d, ctl->Device(1));
    ctl->CheckIn(d);
    ASSERT_TRUE(ctl->CheckOutByProductName(d, u"RV350"));
    EXPECT_EQ(d, ctl->Device(1));
    ctl->CheckIn(d);
    ASSERT_TRUE(ctl->CheckOutByCallback(
        d, [](TJvHidDevice* x) { return x->Attributes().ProductID == 0xC31C; }));
    EXPECT_EQ(d, ctl->Device(0));
    EXPECT_EQ(ctl->Device(1)->HidFileHandle(), -1);  // the one not taken was closed again
    TJvHidDevice* next = nullptr;
    // Device 0 is already claimed, so the first unclaimed one is device 1.
    ASSERT_TRUE(ctl->CheckOut(next));  // the first unclaimed one
    EXPECT_EQ(next, ctl->Device(1));
    EXPECT_FALSE(ctl->Device(1)->CheckOut());  // already claimed
    ctl->CheckIn(next);
    // The device is left claimed; TearDown destroys the controller with it.
    EXPECT_TRUE(ctl->Device(1)->CheckOut());
}

TEST_F(HidController, ArrivalRemovalAndDuplicatePasses) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    ASSERT_EQ(ctl->Count(), 1);
    TJvHidDevice* first = ctl->Device(0);
    // Counters are reset so the expectations below count only later passes.
    changes = 0;
    arrivals.clear();

    tree.Add(1, Other(0x046D, 0xC31C));
    Notify();
    gui.Dispatch();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(arrivals, (std::vector<std::string>{tree.NodePath(1)}));  // not the duplicate
    ASSERT_EQ(ctl->Count(), 2);
    // The same object survives across passes, so pointers held by callers stay valid.
    EXPECT_EQ(ctl->Device(0), first);  // the listed object is kept

    tree.Remove(0);
    Notify();
    gui.Dispatch();
    EXPECT_EQ(changes, 2);
    // An unclaimed device that leaves the tree is reported by its path and dropped from the list.
    EXPECT_EQ(removals, (std::vector<std::string>{tree.NodePath(0)}));
    ASSERT_EQ(ctl->Count(), 1);
    EXPECT_EQ(ctl->Device(0)->PnPInfo()->DevicePath(), tree.NodePath(1));

    // The same device plugged in again is a new object.
    tree.Add(0, Rv350());
    Notify();
    gui.Dispatch();
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(ctl->Count(), 2);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 2);
    // The re-added device is unclaimed and plugged in, so nothing stays in the unplugged count.
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 0);
}

TEST_F(HidController, ClaimedDeviceDeliversReportsAndWritesOutputReports) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    std::vector<std::vector<uint8_t>> got;
    std::vector<uint8_t> ids;
    ctl->SetOnDeviceData([&](TJvHidDevice*, uint8_t id, const uint8_t* data, uint16_t size) {
        ids.push_back(id);
        got.emplace_back(data, data + size);
    });
    TJvHidDevice* dev = nullptr;
    ASSERT_TRUE(ctl->CheckOutByIndex(dev, 0));
    // A claimed device is expected to give a non-negative result here.
    EXPECT_GE(dev->HidOverlappedRead(), 0);

    std::vector<uint8_t> report(64, 0);
    const uint8_t frame[] = {0x10, 0x01, 0x55, 0x00, 0x01, 0x12, 0x34, 0x00, 0x00};
    std::copy(std::begin(frame), std::end(frame), report.begin());
    // The 64-byte report is delivered with its report id split off: id 0 and the 64 data bytes.
    tree.SendReport(0, report);
    // The reader thread hands the report to the GUI queue, so the test must pump it to see the
    // callback.
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(got[0], report);

    // Byte 0 is report id 0 and the frame starts at byte 1, filling the 65-byte output report
    // length.
    std::vector<uint8_t> out(65, 0);
    std::copy(std::begin(frame), std::end(frame), out.begin() + 1);
    uint32_t written = 0;
    ASSERT_TRUE(dev->WriteFile(out.data(), 65, written));
    EXPECT_EQ(written, 65u);
    // The fake records exactly the 65 bytes written, the report-id byte included.
    EXPECT_EQ(tree.ReadWritten(0, 65), out);
    ctl->CheckIn(dev);
}

TEST_F(HidController, CheckInReleasesAReadThreadWaitingInItsHandOver) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    int delivered = 0;
    ctl->SetOnDeviceData([&](TJvHidDevice*, uint8_t, const uint8_t*, uint16_t) { ++delivered; });
    TJvHidDevice* dev = nullptr;
    ASSERT_TRUE(ctl->CheckOutByIndex(dev, 0));
    tree.SendReport(0, std::vector<uint8_t>(64, 0x11));
    // Nobody dispatches during the sleep, so the reader's hand-over of the report stays pending.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the thread now waits on us
    ctl->CheckIn(dev);  // must not wait for a hand-over nobody serves
    gui.Dispatch();
    EXPECT_EQ(delivered, 0);  // the abandoned hand-over is not delivered later
    EXPECT_EQ(ctl->NumCheckedInDevices(), 1);
}

TEST_F(HidController, UnplugOfAClaimedDeviceIsReportedOnceAndCheckInDestroysIt) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    int unplugs = 0;
    TJvHidDevice* claimed = nullptr;
    ctl->SetOnDeviceUnplug([&](TJvHidDevice* d) {
        ++unplugs;
        EXPECT_EQ(d, claimed);
        EXPECT_FALSE(d->IsPluggedIn());
        // Checking in from inside the unplug callback destroys the device during the pass.
        ctl->CheckIn(claimed);
    });
    ctl->SetOnDeviceData([](TJvHidDevice*, uint8_t, const uint8_t*, uint16_t) {});
    ASSERT_TRUE(ctl->CheckOutByIndex(claimed, 0));
    tree.Remove(0);
    Notify();
    gui.Dispatch();
    EXPECT_EQ(unplugs, 1);
    EXPECT_EQ(claimed, nullptr);
    EXPECT_EQ(ctl->Count(), 0);
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 0);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 0);
    // A second pass after the device is gone reports nothing more.
    Notify();
    gui.Dispatch();
    EXPECT_EQ(unplugs, 1);
}

TEST_F(HidController, ClaimedDeviceLeftUnpluggedCountsAsGoneAtEveryPass) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    int unplugs = 0;
    ctl->SetOnDeviceUnplug([&](TJvHidDevice*) { ++unplugs; });
    TJvHidDevice* dev = nullptr;
    ASSERT_TRUE(ctl->CheckOutByIndex(dev, 0));
    tree.Remove(0);
    Notify();
    gui.Dispatch();
    // A claimed device that was unplugged stays listed, counted as unplugged rather than checked
    // out.
    EXPECT_EQ(ctl->Count(), 1);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 1);
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 0);
    changes = 0;
    removals.clear();
    Notify();
    gui.Dispatch();
    // Every later pass counts it as a change and a removal again, while the unplug handler fires
    // only once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(removals.size(), 1u);
    EXPECT_EQ(unplugs, 1);  // reported once
    ctl->CheckIn(dev);      // outside a pass: destroyed at once
    EXPECT_EQ(ctl->Count(), 0);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 0);
}

TEST_F(HidController, HotPlugIsNoticedWithoutANotificationFromOutside) {
    // The poll interval is class-wide, so it is set back at the end for the other tests.
    TJvHidDeviceController::SetWatchPollInterval(20);
    Create();
    EXPECT_FALSE(ctl->WatchesUevents());  // moved roots: the tree is watched by re-listing
    // The start-up pass and each later change arrive through the watcher alone, with no Notify.
    ASSERT_TRUE(PumpUntil([&] { return changes == 1; }));
    tree.Add(3, Rv350());
    ASSERT_TRUE(PumpUntil([&] { return ctl->Count() == 1; }));
    tree.Remove(3);
    ASSERT_TRUE(PumpUntil([&] { return ctl->Count() == 0; }));
    TJvHidDeviceController::SetWatchPollInterval(1000);
}

TEST_F(HidController, DeviceChangeHandlerAssignedAtRunTimeRunsAPass) {
    tree.Add(0, Rv350());
    Create(true);  // assigned while loading: no pass
    EXPECT_EQ(ctl->Count(), 0);
    ctl->SetOnDeviceChange([this](TJvHidDeviceController*) { ++changes; });
    // Assigning the handler outside loading runs the pass synchronously.
    EXPECT_EQ(ctl->Count(), 1);
}

TEST_F(HidController, SettingsKeepTheirBounds) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    TJvHidDevice* dev = ctl->Device(0);
    struct {
        int32_t Set, Expect;
    } const kSleep[] = {{9, 100}, {10001, 100}, {10, 10}, {10000, 10000}};
    for (const auto& c : kSleep) {
        // Reset before each case, so a rejected value shows as 100 rather than as the last
        // accepted one.
        dev->SetThreadSleepTime(100);
        dev->SetThreadSleepTime(c.Set);
        EXPECT_EQ(dev->ThreadSleepTime(), c.Expect) << c.Set;
    }
    dev->SetThreadSleepTime(100);
    // The controller's setting is passed on to each listed device as well.
    ctl->SetDevThreadSleepTime(250);
    EXPECT_EQ(dev->ThreadSleepTime(), 250);
    EXPECT_EQ(ctl->DevThreadSleepTime(), 250);
    // The version is fixed; SetVersion leaves it unchanged.
    ctl->SetVersion("2.0");
    EXPECT_EQ(ctl->Version(), "1.0.34");
    // Devices and read threads can only be made by the controller; a direct construction throws.
    EXPECT_THROW(TJvHidDevice(), EControllerError);
    EXPECT_THROW(TJvHidDeviceReadThread(), EControllerError);
}

TEST_F(HidController, DeviceTextsAreFetchedOnceOrAskedAgain) {
    TFakeHidSpec s = Rv350();
    // Only a product string, so the vendor text starts out empty.
    s.UsbFiles = {{"product", "RV350"}};
    tree.Add(0, s);
    TFakeHidSpec echo = Rv350();
    echo.UsbFiles = {{"manufacturer", "QEXO"}, {"serial", "\xD0\x89"}};  // U+0409: the list itself
    tree.Add(1, echo);
    Create();
    gui.Dispatch();
    TJvHidDevice* dev = nullptr;
    ASSERT_TRUE(ctl->CheckOutByIndex(dev, 0));
    EXPECT_EQ(dev->VendorName(), u"");
    tree.SetUsbFile(0, "manufacturer", "QEXO");  // a device without the string is asked again
    EXPECT_EQ(dev->VendorName(), u"QEXO");
    EXPECT_EQ(dev->ProductName(), u"RV350");
    // Language ids are turned into names through HidLanguageName.
    EXPECT_EQ(dev->LanguageStrings(), (std::vector<std::string>{"English (United States)"}));
    // String index 0 yields an empty text.
    EXPECT_EQ(dev->GetDeviceStringUnicode(0), u"");
    EXPECT_EQ(dev->HidFileHandle(), -1);  // each text closes the handle again
    HIDP_LINK_COLLECTION_NODE top = dev->GetLinkCollectionNode(0);
    EXPECT_EQ(top.LinkUsagePage, 0xFF00);
    // An index past the last link collection yields a zeroed node.
    HIDP_LINK_COLLECTION_NODE beyond = dev->GetLinkCollectionNode(1);
    EXPECT_EQ(beyond.LinkUsage, 0);
    EXPECT_EQ(beyond.LinkUsagePage, 0);
    EXPECT_TRUE(dev->PhysicalDescriptor().empty());
    EXPECT_EQ(dev->PnPInfo()->HardwareID(), (std::vector<std::string>{"HID\\VID_0168&PID_0821"}));
    EXPECT_EQ(dev->PnPInfo()->ClassDescr(), "HIDClass");
    // The friendly name joins the manufacturer and product texts with a space.
    EXPECT_EQ(dev->PnPInfo()->FriendlyName(), "QEXO RV350");

    TJvHidDevice* second = nullptr;
    ASSERT_TRUE(ctl->CheckOutByIndex(second, 1));
    EXPECT_EQ(second->SerialNumber(), u"");  // answered with its language list: no serial
    ctl->CheckIn(second);
    ctl->CheckIn(dev);
}

TEST_F(HidController, ParseOperationsNeedAnAccessibleDevice) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    TJvHidDevice* dev = ctl->Device(0);
    HIDP_VALUE_CAPS caps[2] = {};
    uint16_t n = 2;
    // Parse calls need a claimed device; unclaimed, they return HIDP_STATUS_NULL and do not use
    // the buffer.
    EXPECT_EQ(dev->GetValueCaps(caps, n), HIDP_STATUS_NULL);  // not claimed
    ASSERT_TRUE(dev->CheckOut());
    // The report type chosen here is the one MaxDataListLength and GetValueCaps work on.
    dev->SetReportTypeParam(HidP_Output);
    EXPECT_EQ(dev->MaxDataListLength(), 1u);
    ASSERT_EQ(dev->GetValueCaps(caps, n), HIDP_STATUS_SUCCESS);
    // n goes in as the capacity of caps and comes back as the number filled, here 1.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(caps[0].ReportCount, 64);
    std::vector<char> report(65, 0);
    ASSERT_EQ(dev->InitializeReportForID(HidP_Output, 0, report.data(), 65), HIDP_STATUS_SUCCESS);
    // Usage page and usage pick the value whose array SetUsageValueArray writes.
    dev->SetUsagePageParam(0xFF00);
    dev->SetUsageParam(3);
    std::vector<char> frame(64, 0x5A);
    ASSERT_EQ(dev->SetUsageValueArray(frame.data(), 64, report.data(), 65), HIDP_STATUS_SUCCESS);
    // The 64 bytes fill the report up to its last byte, after the report-id byte.
    EXPECT_EQ(report[64], 0x5A);
    tree.Remove(0);
    Notify();
    gui.Dispatch();
    EXPECT_FALSE(dev->IsPluggedIn());
    n = 2;
    // Once unplugged, parse calls fail again even though the device is still claimed.
    EXPECT_EQ(dev->GetValueCaps(caps, n), HIDP_STATUS_NULL);
    ctl->CheckIn(dev);
}

// Mended: a device listed after the handler was set takes it too, as it takes the data and
// unplug handlers; a device's own handler is left to it.
TEST_F(HidController, DataErrorHandlerReachesTheDevicesListedBeforeAndAfterIt) {
    tree.Add(0, Rv350());
    Create();
    gui.Dispatch();
    std::vector<std::pair<TJvHidDevice*, uint32_t>> errors;
    ctl->SetOnDeviceDataError([&](TJvHidDevice* d, uint32_t e) { errors.emplace_back(d, e); });
    // The controller's handler reaches a device that was listed before it was set.
    EXPECT_TRUE(static_cast<bool>(ctl->Device(0)->OnDataError()));
    tree.Add(1, Rv350());
    tree.Add(2, Rv350());
    Notify();
    gui.Dispatch();
    ASSERT_EQ(ctl->Count(), 3);
    // It also reaches devices listed after it was set.
    EXPECT_TRUE(static_cast<bool>(ctl->Device(1)->OnDataError()));
    int own = 0;
    ctl->Device(2)->SetOnDataError([&](TJvHidDevice*, uint32_t) { ++own; });
    // Reassigning the controller's handler leaves a device's own handler in place, so only own
    // counts.
    ctl->SetOnDeviceDataError([&](TJvHidDevice* d, uint32_t e) { errors.emplace_back(d, e); });
    ctl->Device(2)->OnDataError()(nullptr, 0);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(errors.empty());

    ctl->SetOnDeviceData([](TJvHidDevice*, uint8_t, const uint8_t*, uint16_t) {});
    TJvHidDevice* dev = nullptr;
    ASSERT_TRUE(ctl->CheckOutByIndex(dev, 1));
    tree.HangUp(1);  // the node's reads now fail
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].first, dev);
    // The read failure is reported with its errno value.
    EXPECT_EQ(errors[0].second, static_cast<uint32_t>(EIO));
    ctl->CheckIn(dev);  // ends the failing reader
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 0);
}

TEST(HidStatus, TextsOfTheHidFacility) {
    struct {
        uint32_t Status;
        const char* Text;
    } const kCases[] = {
        {0x00110000, ""},
        {0x00000000, ""},
        {0xC0120004, ""},
        {0x80110001, "HID Error: device not plugged in"},
        {0xC0110004, "HID Error: usage not found"},
        {0xC0110020, "HID Error: not implemented"},
        {0xC0110099, "HID Error: unknown HID error c0110099"},
        {0x40110005, "HID Error: unknown HID error 40110005"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(HidErrorString(static_cast<NTSTATUS>(c.Status)), c.Text) << std::hex << c.Status;
    // HidCheck returns a success status unchanged and throws EHidClientError with the status text
    // otherwise.
    EXPECT_EQ(HidCheck(HIDP_STATUS_SUCCESS), HIDP_STATUS_SUCCESS);
    try {
        HidCheck(HIDP_STATUS_USAGE_NOT_FOUND);
        FAIL() << "no exception";
    } catch (const EHidClientError& e) {
        EXPECT_STREQ(e.what(), "HID Error: usage not found");
    }
    // HidError passes its value through unchanged.
    EXPECT_EQ(HidError(0x12345678), 0x12345678);
}

TEST(HidLanguage, NamedOrUnknownWithItsId) {
    EXPECT_EQ(HidLanguageName(0x0409), "English (United States)");
    EXPECT_EQ(HidLanguageName(0x0804), "Chinese (PRC)");
    // Unknown ids, zero among them, give four lowercase hex digits after a dollar sign.
    EXPECT_EQ(HidLanguageName(0x0C7F), "unknown Locale ID $0c7f");
    EXPECT_EQ(HidLanguageName(0x0000), "unknown Locale ID $0000");
}
