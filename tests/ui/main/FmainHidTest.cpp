// The main window's HID handlers over a fake device tree: claiming the unit, feeding its
// reports to the USB link, writing frames as output reports, and losing the unit; and the USB
// link end to end against the simulated unit behind a fake HID device.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "LinkTestSupport.h"
#include "SimUnit.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/FakeHidTree.h"
#include "link/HidDescriptors.h"
#include "link/Lcmd.h"
#include "link/Lusb.h"
#include "link/TestHidLibrary.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"
#include "ui/main/HidCtlComponent.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A descriptor like the unit's with other report sizes (no report IDs).
Bytes VendorDescriptor(uint8_t inBytes, uint8_t outBytes) {
    return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1,     0x01, 0x09, 0x02,
            0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,     0x08, 0x95, inBytes,
            0x81, 0x02, 0x09, 0x03, 0x95, outBytes, 0x91, 0x02, 0xC0};
}

TFakeHidSpec Unit(uint16_t vendor = 0x0168, Bytes descriptor = kRv350Descriptor) {
    TFakeHidSpec s;
    s.Vendor = vendor;
    s.Product = 0x0821;
    s.Descriptor = std::move(descriptor);
    return s;
}

TFakeHidSpec Keyboard() {
    TFakeHidSpec s;
    s.Vendor = 0x046D;
    s.Product = 0xC31C;
    s.Descriptor = kKeyboardDescriptor;
    return s;
}

// A USB link stand-in that records what the main window feeds it.
class TFeedRecorder : public LFeedLink {
  public:
    TFeedRecorder() : LFeedLink(nullptr) {}
    bool Open() override { return true; }
    void Close() override {}
    void SendBytes(const uint8_t*, size_t) override {}
    void SendVector(const Bytes&) override {}
    void OnRxByte(uint8_t) override {}
    void FeedBytes(const uint8_t* bytes, size_t count) override {
        fed.emplace_back(bytes, bytes + count);
    }
    std::vector<Bytes> fed;
};

class FmainHid : public ::testing::Test {
  protected:
    void TearDown() override { form.reset(); }
    void Create() {
        form = std::make_unique<TfmMain>(nullptr);
        form->TrafficLog = [this](const std::string& line) { log.push_back(line); };
    }
    // The message boxes the program showed, answered at once by the script.
    std::vector<TScriptedDialogs::TCall> Boxes() const {
        std::vector<TScriptedDialogs::TCall> out;
        for (const auto& c : dialogs.Calls)
            if (c.Kind == "message") out.push_back(c);
        return out;
    }
    // Runs the GUI thread (and the recording target) until pred holds.
    bool Pump(const std::function<bool()>& pred, int ms = 20000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            rec.Pump();
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Linger(int ms = 100) {
        Pump([] { return false; }, ms);
    }
    std::string ClaimedPath() {
        return form->ClaimedHid ? form->ClaimedHid->PnPInfo()->DevicePath() : "";
    }

    TTestHidLibrary library;  // before the window: its controller binds the library
    TManualTime time;         // before the window: its timers run on the manual service
    TFakeHidTree tree;
    TRecordingTarget rec;
    TScriptedDialogs dialogs;
    TDialogProviderScope dialogScope{&dialogs};
    std::unique_ptr<TfmMain> form;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(FmainHid, ClaimsTheUnitAtTheFirstListAndStartsConnecting) {
    tree.Add(0, Keyboard());
    tree.Add(1, Unit());
    Create();
    EXPECT_EQ(form->ClaimedHid, nullptr);  // nothing before the loop runs
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    EXPECT_EQ(ClaimedPath(), tree.NodePath(1));
    EXPECT_EQ(form->lbStatus->Caption(), "Detect HID");
    EXPECT_NE(form->HidDevice(), nullptr);
    EXPECT_TRUE(form->tmStartConnect.Enabled());
    EXPECT_EQ(form->tmStartConnect.Interval(), 2000u);
    EXPECT_EQ(form->HidCtl->NumCheckedOutDevices(), 1);
    EXPECT_EQ(form->HidCtl->NumCheckedInDevices(), 1);
}

// The window description creates the controller with the window and binds its five events to
// the window's handlers; the status label is a hidden label of the description.
TEST_F(FmainHid, DescriptionCreatesTheControllerBoundToTheHandlers) {
    tree.Add(0, Keyboard());
    Create();
    ASSERT_NE(form->HidCtl, nullptr);
    EXPECT_EQ(form->FindComponent<TJvHidDeviceControllerComponent>("HidCtl"), form->HidCtl);
    EXPECT_EQ(form->HidCtl->ClassName(), "TJvHidDeviceController");
    EXPECT_EQ(form->HidCtl->Owner(), form.get());
    ASSERT_NE(form->lbStatus, nullptr);
    EXPECT_EQ(form->FindComponent<TLabel>("lbStatus"), form->lbStatus);
    EXPECT_FALSE(form->lbStatus->Visible());

    // Device change and enumerate: a unit plugged in after the first list is claimed.
    ASSERT_TRUE(Pump([&] { return form->HidCtl->Count() == 1; }));
    EXPECT_EQ(form->ClaimedHid, nullptr);
    form->Show();
    tree.Add(1, Unit());
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    EXPECT_EQ(ClaimedPath(), tree.NodePath(1));
    EXPECT_EQ(form->lbStatus->Caption(), "Detect HID");
    EXPECT_FALSE(form->lbStatus->Visible());

    // Data, read error and unplug: the claimed device took the controller's handlers, which
    // are the window's.
    TJvHidDevice* dev = form->ClaimedHid;
    ASSERT_TRUE(dev->OnData());
    ASSERT_TRUE(dev->OnUnplug());
    ASSERT_TRUE(dev->OnDataError());
    TFeedRecorder usb;
    form->UsbLink = &usb;
    Bytes report(64, 0);
    const Bytes frame = {0x10, 0x02, 0x01, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
    std::copy(frame.begin(), frame.end(), report.begin());
    dev->OnData()(dev, 0, report.data(), static_cast<uint16_t>(report.size()));
    ASSERT_EQ(usb.fed.size(), 1u);
    EXPECT_EQ(usb.fed[0], frame);
    dev->OnDataError()(dev, EIO);
    ASSERT_TRUE(Pump([&] { return Boxes().size() == 1; }));
    EXPECT_EQ(Boxes()[0].Text, std::string("READ ERROR: ") + strerror(EIO));

    // Unplug: the unit going is the loss of the unit.
    tree.Remove(1);
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid == nullptr; }));
    EXPECT_EQ(form->lbStatus->Caption(), "OffLine");
    EXPECT_TRUE(form->tmLinkBroken.Enabled());
    EXPECT_EQ(form->HidCtl->Count(), 1);
    form->UsbLink = nullptr;
}

TEST_F(FmainHid, ClaimingTheUnitClosesADiscoveryStillShowing) {
    auto discovery = std::make_unique<TfmNetwork>(nullptr);
    fmNetwork = discovery.get();
    discovery->Show();
    tree.Add(0, Unit());
    Create();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    EXPECT_FALSE(discovery->Visible());
    form.reset();
    fmNetwork = nullptr;
}

TEST_F(FmainHid, StartUpWithoutTheUnitClaimsNothing) {
    tree.Add(0, Keyboard());
    Create();
    ASSERT_TRUE(Pump([&] { return form->HidCtl->Count() == 1; }));
    Linger();
    EXPECT_EQ(form->ClaimedHid, nullptr);
    EXPECT_EQ(form->HidDevice(), nullptr);
    EXPECT_EQ(form->lbStatus->Caption(), "lbStatus");  // the description's own, untouched
    EXPECT_FALSE(form->tmStartConnect.Enabled());
}

// Mended: only one device is claimed, the unit's vendor first; another vendor's device with the
// unit's product ID is taken only when the unit's own is absent.
TEST_F(FmainHid, ClaimsOneDevicePreferringTheUnitsVendor) {
    tree.Add(0, Unit(0x1234));
    tree.Add(1, Unit(0x0168));
    Create();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    Linger();
    EXPECT_EQ(ClaimedPath(), tree.NodePath(1));
    EXPECT_EQ(form->HidCtl->NumCheckedOutDevices(), 1);
    EXPECT_EQ(form->HidCtl->NumCheckedInDevices(), 1);
}

// Mended: the unplugging of whichever device was claimed is the loss of the unit.
TEST_F(FmainHid, UnplugOfAnotherVendorsClaimedDeviceIsTheLossOfTheUnit) {
    tree.Add(0, Unit(0x1234));
    Create();
    form->Show();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    EXPECT_EQ(form->lbStatus->Caption(), "Detect HID");
    TFeedRecorder usb;
    form->UsbLink = &usb;
    tree.Remove(0);
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid == nullptr; }));
    EXPECT_EQ(form->HidDevice(), nullptr);
    EXPECT_EQ(form->lbStatus->Caption(), "OffLine");
    EXPECT_TRUE(form->tmLinkBroken.Enabled());
    EXPECT_EQ(form->tmLinkBroken.Interval(), 300u);
    EXPECT_EQ(form->HidCtl->Count(), 0);  // checked in and gone
    form->UsbLink = nullptr;
}

TEST_F(FmainHid, AnUnclaimedDeviceGoingChangesNothing) {
    tree.Add(0, Unit());
    tree.Add(1, Keyboard());
    Create();
    form->Show();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    tree.Remove(1);
    ASSERT_TRUE(Pump([&] { return form->HidCtl->Count() == 1; }));
    EXPECT_EQ(ClaimedPath(), tree.NodePath(0));
    EXPECT_EQ(form->lbStatus->Caption(), "Detect HID");
    EXPECT_FALSE(form->tmLinkBroken.Enabled());
}

// Mended: a report feeds min(report size, frame length + 8) bytes, never beyond the staging
// buffer: a long frame length cannot overflow it and a short report feeds no stale bytes.
TEST_F(FmainHid, ReportFeedsOnlyTheFrameItCarries) {
    Create();
    TFeedRecorder usb;
    form->UsbLink = &usb;
    struct Case {
        const char* Name;
        size_t Size;
        uint8_t Length;
        size_t Fed;
    } const kCases[] = {
        {"frame inside the report", 64, 1, 9},
        {"whole report", 64, 56, 64},
        {"length byte beyond the report", 64, 200, 64},
        {"report shorter than its frame", 12, 10, 12},
        {"long report, staging buffer full", 128, 255, 64},
        {"no length byte", 4, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        usb.fed.clear();
        // The staging buffer first holds stale bytes that must not leak into a short report.
        Bytes stale(64, 0xEE);
        stale[4] = 56;
        form->HidCtlDeviceData(nullptr, 0, stale.data(), 64);
        usb.fed.clear();
        Bytes data(c.Size);
        for (size_t i = 0; i < c.Size; ++i) data[i] = static_cast<uint8_t>(i + 1);
        if (c.Size > 4) data[4] = c.Length;
        form->HidCtlDeviceData(nullptr, 0, data.data(), static_cast<uint16_t>(c.Size));
        if (c.Fed == 0) {
            EXPECT_TRUE(usb.fed.empty());
            continue;
        }
        ASSERT_EQ(usb.fed.size(), 1u);
        EXPECT_EQ(usb.fed[0], Bytes(data.begin(), data.begin() + c.Fed));
    }
    // Without a USB link nothing is fed and nothing logged.
    log.clear();
    form->UsbLink = nullptr;
    Bytes frame(64, 0);
    frame[4] = 1;
    form->HidCtlDeviceData(nullptr, 0, frame.data(), 64);
    EXPECT_TRUE(log.empty());
}

TEST_F(FmainHid, ReceivedReportReachesTheLinkAndTheLog) {
    tree.Add(0, Unit());
    Create();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    TFeedRecorder usb;
    form->UsbLink = &usb;
    Bytes report(64, 0);
    const Bytes frame = {0x10, 0x02, 0x01, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
    std::copy(frame.begin(), frame.end(), report.begin());
    report[20] = 0x77;  // after the frame: not fed
    tree.SendReport(0, report);
    ASSERT_TRUE(Pump([&] { return !usb.fed.empty(); }));
    EXPECT_EQ(usb.fed[0], frame);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "R 00  10 02 01 01 01 12 10 03 13 ");
    form->UsbLink = nullptr;
}

// Mended: the output report takes its length from the device; a report that cannot hold the
// report ID and the frame is not written at all.
TEST_F(FmainHid, HidWriteSizesTheReportFromTheDevice) {
    struct Case {
        const char* Name;
        uint8_t OutBytes;  // report data bytes; the report is one more
        bool Written;
    } const kCases[] = {
        {"the unit's 64 bytes", 64, true},
        {"longer than the old fixed buffer", 128, true},
        {"too short for the frame", 8, false},
    };
    const Bytes frame = {0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        tree.Add(n, Unit(0x0168, VendorDescriptor(64, c.OutBytes)));
        Create();
        ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
        TFeedRecorder usb;
        form->UsbLink = &usb;
        form->HidWrite(frame.data(), frame.size());
        if (c.Written) {
            Bytes expect(c.OutBytes + 1u, 0);
            std::copy(frame.begin(), frame.end(), expect.begin() + 1);
            EXPECT_EQ(tree.ReadWritten(n, expect.size()), expect);
        } else {
            EXPECT_TRUE(tree.ReadWritten(n, 1, 200).empty());
        }
        form->UsbLink = nullptr;
        form.reset();
        tree.Remove(n);
        ++n;
    }
}

// Mended: a node that keeps failing is reported at every read; one information box tells of
// the whole run, until the device reads a report again.
TEST_F(FmainHid, AFailingNodeShowsOneReadErrorBoxUntilItReadsAgain) {
    TFakeHidSpec unit = Unit();
    unit.Pipe = true;
    tree.Add(0, unit);
    Create();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    const std::string text = std::string("READ ERROR: ") + strerror(EIO);

    tree.HangUp(0);
    ASSERT_TRUE(Pump([&] { return Boxes().size() == 1; }));
    EXPECT_EQ(Boxes()[0].Text, text);
    EXPECT_EQ(Boxes()[0].Caption, "Information");
    EXPECT_EQ(Boxes()[0].Flags, MB_OK | MB_ICONINFORMATION);
    // The box was answered; the node fails on.
    ASSERT_TRUE(Pump([&] { return form->HidReadErrors() >= 4; }));
    EXPECT_EQ(Boxes().size(), 1u);

    // The device answers again and its report is read: the next failure is news.
    tree.AnswerAgain(0);
    tree.SendReport(0, Bytes(64, 0));
    ASSERT_TRUE(Pump([&] { return form->HidReadErrors() == 0; }));
    EXPECT_EQ(Boxes().size(), 1u);
    tree.HangUp(0);
    ASSERT_TRUE(Pump([&] { return Boxes().size() == 2; }));
    EXPECT_EQ(Boxes()[1].Text, text);
    ASSERT_TRUE(Pump([&] { return form->HidReadErrors() >= 3; }));
    EXPECT_EQ(Boxes().size(), 2u);
}

namespace {

// The simulated unit behind a fake HID device: each output report's frame goes to the unit,
// each frame it answers comes back as one 64-byte input report.
class TSimHidBridge {
  public:
    TSimHidBridge(TSimUnit& unit, int master) : unit_(unit), master_(master) {
        thread_ = std::thread([this] { Run(); });
    }
    ~TSimHidBridge() {
        stop_ = true;
        thread_.join();
    }

  private:
    void Run() {
        Bytes report;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            uint8_t buf[65];
            ssize_t r = read(master_, buf, sizeof buf - report.size());
            if (r <= 0) continue;
            report.insert(report.end(), buf, buf + r);
            if (report.size() < 65) continue;
            // Report ID 0, then the frame; its length byte says how much counts.
            size_t len = std::min<size_t>(report[5] + kFrameOverhead, 64);
            for (const auto& w : unit_.Receive(std::span<const uint8_t>(report.data() + 1, len)))
                Send(w.Bytes);
            report.clear();
        }
    }
    void Send(const Bytes& bytes) {
        for (size_t i = 0; i + 5 <= bytes.size();) {
            size_t len = std::min<size_t>(bytes[i + 4] + kFrameOverhead, bytes.size() - i);
            Bytes in(64, 0);
            std::copy(bytes.begin() + i, bytes.begin() + i + std::min<size_t>(len, 64), in.begin());
            (void)!write(master_, in.data(), in.size());
            i += len;
        }
    }
    TSimUnit& unit_;
    int master_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST_F(FmainHid, UsbLinkTalksToTheSimulatedUnitAndClosesAfterTheUnitIsUnplugged) {
    tree.Add(0, Unit());
    TSimUnit unit;
    TSimHidBridge bridge(unit, tree.Master(0));
    Create();
    form->Show();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));

    LUsbProc link(rec.Target(),
                  [this](const uint8_t* b, size_t n) { return form->HidWrite(b, n); });
    ASSERT_TRUE(link.Open());
    form->UsbLink = &link;
    // The connection's handler closes the link when the unit is lost.
    bool closed = false;
    form->tmLinkBroken.SetOnTimer([&](void*) {
        form->tmLinkBroken.SetEnabled(false);
        form->UsbLink = nullptr;
        link.Close();
        closed = true;
    });

    form->SendCmd(CM_MCS_CMD(1, kCmdScan), 1);
    ASSERT_TRUE(Pump([&] { return rec.Replies().size() == 1; }));
    EXPECT_EQ(rec.Replies()[0][5], kCmdScan);
    form->SendCmd(CM_MCS_CMD(1, kCmdIdentity), 1);
    ASSERT_TRUE(Pump([&] { return rec.Replies().size() == 2; }));
    EXPECT_EQ(rec.Replies()[1][5], kCmdIdentity);
    ASSERT_EQ(unit.FrameCount(), 2u);

    tree.Remove(0);
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid == nullptr; }));
    EXPECT_EQ(form->lbStatus->Caption(), "OffLine");
    EXPECT_TRUE(time.Timers().IsRunning(&form->tmLinkBroken));
    // In the 300 ms before the link closes, its writes reach nothing.
    form->SendCmd(CM_MCS_CMD(1, kCmdKeepAlive), 1);
    Linger(200);
    EXPECT_EQ(unit.FrameCount(), 2u);
    time.Timers().Advance(299);
    EXPECT_FALSE(closed);
    time.Timers().Advance(1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(form->UsbLink.load(), nullptr);
}

// The same loss through the window's own routines: the link opened by OpenUsbLink on the device
// the controller claimed, the connection run up to the parameter upload, then the unit pulled;
// the window's link-broken timer closes that link 300 ms later.
TEST_F(FmainHid, UnpluggingTheUnitClosesTheWindowsUsbLinkThroughItsLinkBrokenTimer) {
    tree.Add(0, Unit());
    TSimUnit unit;
    TSimHidBridge bridge(unit, tree.Master(0));
    Create();
    fmMain = form.get();
    auto network = std::make_unique<TfmNetwork>(nullptr);
    fmNetwork = network.get();
    std::vector<std::string> modal;
    form->ShowModalForm = [&](TForm* f) {
        modal.push_back(f->Name());
        f->Show();
    };
    form->Show();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));

    // What the connect button and the discovery dialog's USB try do.
    form->DeviceAddress = 1;
    form->LastScanAddress = 1;
    form->OpenUsbLink();
    ASSERT_NE(form->UsbLink.load(), nullptr);
    ASSERT_TRUE(Pump([&] { return form->Linked && form->tmInLevelDet.Enabled(); }));
    EXPECT_TRUE(form->Connected);
    EXPECT_EQ(unit.FramesWithCode(kCmdScan).size(), 1u);
    EXPECT_EQ(unit.FramesWithCode(kCmdIdentity).size(), 1u);
    EXPECT_EQ(unit.FramesWithCode(kCmdReadBlock).size(), 32u);

    tree.Remove(0);
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid == nullptr; }));
    // A frame written just before the loss may still be on its way; count from here.
    Linger(100);
    const size_t received = unit.FrameCount();
    EXPECT_EQ(form->lbStatus->Caption(), "OffLine");
    EXPECT_EQ(form->HidDevice(), nullptr);
    EXPECT_TRUE(time.Timers().IsRunning(&form->tmLinkBroken));
    time.Timers().Advance(299);
    EXPECT_NE(form->UsbLink.load(), nullptr);
    EXPECT_TRUE(form->Linked);
    EXPECT_TRUE(modal.empty());
    time.Timers().Advance(1);
    EXPECT_EQ(form->UsbLink.load(), nullptr);
    EXPECT_FALSE(form->Connected);
    EXPECT_FALSE(form->Linked);
    EXPECT_FALSE(form->tmInLevelDet.Enabled());
    EXPECT_FALSE(time.Timers().IsRunning(&form->tmLinkBroken));
    EXPECT_EQ(form->lbStatus->Caption(), "OffLine");
    // The discovery dialog is shown again at once.
    EXPECT_EQ(modal, (std::vector<std::string>{"fmNetwork"}));
    EXPECT_EQ(network->pbScan->Position(), 0);
    // Nothing written after the loss reached the unit, the log-out of the close included.
    Linger(100);
    EXPECT_EQ(unit.FrameCount(), received);

    network.reset();
    fmMain = nullptr;
}

// An upload the unit stops answering part way over USB ends as over the other links: the link is
// given up after a bounded wait, the progress window goes before the discovery dialog comes
// back with its broken-link message, and the main window takes input again. The progress
// window is shown with a loop of its own, as the program shows it; time runs on the manual
// clock, moved on from inside that loop.
TEST_F(FmainHid, AnUploadTheUnitStopsAnsweringEndsWithTheDiscoveryDialogAndAUsableWindow) {
    tree.Add(0, Unit());
    TSimUnit unit;
    unit.StoreSlot(3, DefaultUnitImage);
    TSimHidBridge bridge(unit, tree.Master(0));
    Create();
    fmMain = form.get();
    auto network = std::make_unique<TfmNetwork>(nullptr);
    fmNetwork = network.get();
    auto process = std::make_unique<TfmProcess>(nullptr);
    fmProcess = process.get();
    std::vector<bool> progressAboveDiscovery;
    form->ShowModalForm = [&](TForm* f) {
        if (f == fmProcess) {
            f->ShowModal();
            return;
        }
        progressAboveDiscovery.push_back(fmProcess->Visible());
        f->Show();
    };
    form->Show();
    ASSERT_TRUE(Pump([&] { return form->ClaimedHid != nullptr; }));
    form->DeviceAddress = 1;
    form->LastScanAddress = 1;
    form->OpenUsbLink();
    ASSERT_TRUE(Pump([&] { return form->Linked && form->tmInLevelDet.Enabled(); }));
    ASSERT_TRUE(Pump([&] { return unit.FramesWithCode(kCmdReadBlock).size() == 32u; }));
    Linger(100);

    TSimFaults faults;
    for (int code = 0; code < 256; ++code)
        if (code != CM_MCS_READ_EEPROM::kCode)
            faults.SilentCodes.insert(static_cast<uint8_t>(code));
    unit.SetFaults(faults);
    bool progressSeen = false, closedEarly = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        time.Timers().Advance(100);
        if (fmProcess->Visible()) progressSeen = true;
        if (progressSeen && !fmProcess->Visible() && form->Connected) closedEarly = true;
    });
    QTimer::singleShot(0, [&] {
        driver.start(1);
        form->UploadPresets();
    });
    ASSERT_TRUE(
        Pump([&] { return progressSeen && !form->Connected && !fmProcess->Visible(); }, 60000));
    driver.stop();

    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(progressAboveDiscovery, std::vector<bool>{false});
    EXPECT_EQ(form->UsbLink.load(), nullptr);
    EXPECT_TRUE(form->Enabled());
    EXPECT_FALSE(fmProcess->Modal());
    time.Timers().Advance(300);
    ASSERT_TRUE(Pump([&] { return network->btnOK->Enabled(); }));
    EXPECT_EQ(network->lblScan->Caption(), form->GetLanguageText("SID_LINK_BROKEN"));

    network.reset();
    process.reset();
    fmMain = nullptr;
}
