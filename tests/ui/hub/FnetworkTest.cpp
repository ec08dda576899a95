// The discovery dialog: the port list order, the candidates and their timing, the end of a scan
// and demo mode. Time is driven by hand; no try here reaches a unit.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "LinkTestSupport.h"
#include "SimUnit.h"
#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

class Fnetwork : public ::testing::Test {
  protected:
    void SetUp() override {
        hub.main->IpAddress = 0;
        hub.main->Language = "English";
    }
    std::string Scan() { return fmNetwork->lblScan->Caption(); }
    std::string Counter() { return fmNetwork->lblDeviceID->Caption(); }

    TManualTime time;
    THubWindows hub;
};

TEST(FnetworkPorts, PortNumbersComeFromTheFourthAndFifthCharacters) {
    EXPECT_EQ(TfmNetwork::PortNumber("COM3"), 3);
    EXPECT_EQ(TfmNetwork::PortNumber("COM12"), 12);
    EXPECT_EQ(TfmNetwork::PortNumber("COM123"), 12);
    EXPECT_EQ(TfmNetwork::PortNumber("COM"), -1);
    EXPECT_EQ(TfmNetwork::PortNumber("COMX"), -1);
    const std::vector<std::string> sorted =
        TfmNetwork::SortPortNames({"COM3", "COM1", "COM10", "COM5", "COM05", "COM"});
    EXPECT_EQ(sorted, (std::vector<std::string>{"COM1", "COM3", "COM5", "COM05", "COM10"}));
}

TEST_F(Fnetwork, SerialPortsAreTriedInPortOrderTenSecondsEachThenNoDevice) {
    hub.ports = {{"COM3", "/nonexistent/rv350-a", 3},
                 {"COM1", "/nonexistent/rv350-b", 1},
                 {"COM10", "/nonexistent/rv350-c", 10}};
    hub.main->rzbMenuLinkClick(nullptr);
    EXPECT_EQ(hub.modal, std::vector<std::string>{"fmNetwork"});
    EXPECT_FALSE(fmNetwork->btnOK->Enabled());
    EXPECT_FALSE(fmNetwork->btnExit->Enabled());
    struct Try {
        const char* port;
        const char* counter;
    };
    const Try tries[] = {{"COM1", "1/3"}, {"COM3", "2/3"}, {"COM10", "3/3"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(tries[i].port);
        EXPECT_EQ(hub.main->ComPortName, tries[i].port);
        EXPECT_EQ(Counter(), tries[i].counter);
        EXPECT_EQ(Scan(), std::string("Scaning") + tries[i].port + " ......");
        EXPECT_EQ(fmNetwork->pbScan->Position(), static_cast<int>(i + 1));
        EXPECT_EQ(fmNetwork->pbScan->Max(), 3);
        EXPECT_EQ(fmNetwork->tmWatchDog.Interval(), 10000u);
        // The port cannot be opened: the broken-link state shows, the try runs its time out.
        time.Timers().Advance(200);
        EXPECT_EQ(Scan(), "Link Broken");
        EXPECT_TRUE(fmNetwork->btnOK->Enabled());
        time.Timers().Advance(9800);
        EXPECT_EQ(Counter(), "") << "still the same try until its ten seconds are over";
        time.Timers().Advance(100);
    }
    EXPECT_EQ(Scan(), "No Device found.");
    EXPECT_EQ(Counter(), "");
    EXPECT_EQ(fmNetwork->pbScan->Position(), 3);
    EXPECT_TRUE(fmNetwork->btnOK->Enabled());
    EXPECT_TRUE(fmNetwork->btnExit->Enabled());
    EXPECT_TRUE(fmNetwork->Visible());
}

TEST_F(Fnetwork, NoCandidateSaysNoDeviceAtOnceAndEnablesTheButtonsLater) {
    hub.main->rzbMenuLinkClick(nullptr);
    EXPECT_EQ(Scan(), "No Device found.");
    EXPECT_EQ(Counter(), "");
    EXPECT_FALSE(fmNetwork->btnOK->Enabled());
    time.Timers().Advance(100);
    EXPECT_TRUE(fmNetwork->btnOK->Enabled());
    EXPECT_TRUE(fmNetwork->btnExit->Enabled());
    EXPECT_EQ(hub.main->ComLink.load(), nullptr);
    EXPECT_EQ(hub.main->NetLink.load(), nullptr);
}

// Demo mode while a try's time still runs (a port that could not be opened) ends the scan: the
// next port is never tried behind the closed dialog.
TEST_F(Fnetwork, DemoModeEndsTheScan) {
    hub.ports = {{"COM1", "/nonexistent/rv350-i", 1}, {"COM2", "/nonexistent/rv350-j", 2}};
    hub.main->rzbMenuLinkClick(nullptr);
    time.Timers().Advance(200);
    ASSERT_EQ(Scan(), "Link Broken");
    ASSERT_TRUE(fmNetwork->tmWatchDog.Enabled());
    fmNetwork->btnExit->Click();
    EXPECT_FALSE(fmNetwork->Visible());
    time.Timers().Advance(30000);
    EXPECT_EQ(hub.main->ComPortName, "COM1");
    EXPECT_EQ(Scan(), "Link Broken");
    EXPECT_EQ(hub.main->ComLink.load(), nullptr);
}

TEST_F(Fnetwork, DemoModeClosesTheDialogAndEnablesTheConnectControls) {
    hub.main->rzbMenuLinkClick(nullptr);
    EXPECT_FALSE(hub.main->rzbMenuLink->Enabled());
    EXPECT_FALSE(hub.main->Connect->Enabled());
    time.Timers().Advance(100);
    fmNetwork->btnExit->Click();
    EXPECT_FALSE(fmNetwork->Visible());
    EXPECT_TRUE(hub.main->rzbMenuLink->Enabled());
    EXPECT_TRUE(hub.main->Connect->Enabled());
    EXPECT_FALSE(hub.main->Connected);
}

TEST_F(Fnetwork, AStoredAddressIsTriedFirstOverTcpForSixSeconds) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1:1", 1);  // nothing listens there
    hub.main->ClientSocket.SetPort(1);
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    hub.main->IpAddress = 0x7F000001;
    hub.ports = {{"COM2", "/nonexistent/rv350-d", 2}};
    hub.main->rzbMenuLinkClick(nullptr);
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(Scan(), "Scan Ethernet");
    EXPECT_TRUE(hub.main->ClientSocket.Active());
    EXPECT_EQ(fmNetwork->tmWatchDog.Interval(), 6000u);
    time.Timers().Advance(100);
    EXPECT_NE(hub.main->NetLink.load(), nullptr);
    time.Timers().Advance(5999);
    EXPECT_EQ(Counter(), "1/2");
    time.Timers().Advance(1);
    EXPECT_EQ(hub.main->NetLink.load(), nullptr);
    EXPECT_EQ(Counter(), "2/2");
    EXPECT_EQ(hub.main->ComPortName, "COM2");
    EXPECT_EQ(fmNetwork->tmWatchDog.Interval(), 10000u);
}

// The claimed HID device as the USB link writes to it.
class TRecordingHid : public IHidOutput {
  public:
    size_t OutputReportLength() override { return 65; }
    bool WriteReport(std::span<const uint8_t> report) override {
        reports.emplace_back(report.begin(), report.end());
        return true;
    }
    std::vector<std::vector<uint8_t>> reports;
};

TEST_F(Fnetwork, AClaimedUsbDeviceGoesFirstAndTcpIsNotTriedInTheSameScan) {
    TRecordingHid hid;
    hub.main->SetHidDevice(&hid);
    hub.main->IpAddress = 0x7F000001;
    hub.ports = {{"COM1", "/nonexistent/rv350-g", 1}, {"COM2", "/nonexistent/rv350-h", 2}};
    hub.main->rzbMenuLinkClick(nullptr);
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(Scan(), "Scan USB");
    EXPECT_FALSE(hub.main->ClientSocket.Active());
    EXPECT_EQ(fmNetwork->tmWatchDog.Interval(), 6000u);
    time.Timers().Advance(100);
    ASSERT_NE(hub.main->UsbLink.load(), nullptr);
    // The address scan went out as one output report: id 0, then the frame.
    ASSERT_TRUE(THubWindows::Pump([&] { return !hid.reports.empty(); }, 2000));
    EXPECT_EQ(hid.reports[0].size(), 65u);
    EXPECT_EQ(hid.reports[0][0], 0);
    EXPECT_EQ(hid.reports[0][6], kCmdScan);
    time.Timers().Advance(6000);
    EXPECT_EQ(hub.main->UsbLink.load(), nullptr);
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_EQ(hub.main->ComPortName, "COM1");
    time.Timers().Advance(10100);
    EXPECT_EQ(Counter(), "3/3");
    EXPECT_EQ(hub.main->ComPortName, "COM2");
    EXPECT_EQ(hub.main->NetLink.load(), nullptr);
    EXPECT_FALSE(hub.main->ClientSocket.Active());
    hub.main->SetHidDevice(nullptr);
}

// The kinds of link a try opens before the serial ports.
enum class TLeadTry { Usb, Tcp };

class FnetworkDemo : public Fnetwork, public ::testing::WithParamInterface<TLeadTry> {};

// Demo while a USB or TCP try is open and its scan unanswered (its handler run directly: the
// button is enabled during a try only after a serial port failed to open) closes that try's
// link as it does a serial try's: the answer that comes afterwards reaches no link, and no other
// candidate follows.
TEST_P(FnetworkDemo, DemoClosesTheLinkOfTheTryInFlight) {
    const bool usb = GetParam() == TLeadTry::Usb;
    hub.ports = {{"COM1", "/nonexistent/rv350-k", 1}};
    TRecordingHid hid;
    QTcpServer listener;
    QTcpSocket* peer = nullptr;
    if (usb) {
        hub.main->SetHidDevice(&hid);
    } else {
        ASSERT_TRUE(listener.listen(QHostAddress("127.0.0.1"), 0));
        hub.main->ClientSocket.SetPort(listener.serverPort());
        hub.main->IpAddress = 0x7F000001;
    }
    hub.main->rzbMenuLinkClick(nullptr);
    time.Timers().Advance(100);
    ASSERT_TRUE(hub.main->Scanning);
    // The scan has reached the unit's end.
    ASSERT_TRUE(THubWindows::Pump([&] {
        if (usb) return !hid.reports.empty();
        if (!peer && listener.hasPendingConnections()) peer = listener.nextPendingConnection();
        return peer && peer->bytesAvailable() > 0;
    }));
    fmNetwork->btnExit->Click();
    EXPECT_FALSE(fmNetwork->Visible());
    EXPECT_FALSE(hub.main->Scanning);
    EXPECT_EQ(hub.main->UsbLink.load(), nullptr);
    EXPECT_EQ(hub.main->NetLink.load(), nullptr);
    if (usb) {
        // The unit's answer, as the claimed device reports it.
        const std::vector<uint8_t> answer = SimReplyFrame(kCmdScan, {});
        std::vector<uint8_t> report(64, 0);
        std::copy(answer.begin(), answer.end(), report.begin());
        hub.log.clear();
        hub.main->HidCtlDeviceData(nullptr, 0, report.data(), 64);
        EXPECT_TRUE(hub.log.empty()) << "the answer reached a link: " << hub.log.front();
    } else {
        // The connection has gone with its link: the unit has nothing to answer through.
        EXPECT_FALSE(hub.main->ClientSocket.Active());
        EXPECT_TRUE(THubWindows::Pump(
            [&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
    }
    time.Timers().Advance(30000);
    EXPECT_FALSE(hub.main->Connected);
    EXPECT_FALSE(hub.main->Linked);
    EXPECT_EQ(hub.main->ComPortName, "") << "a serial port was tried";
    EXPECT_EQ(hub.main->ComLink.load(), nullptr);
    EXPECT_EQ(hub.main->UsbLink.load(), nullptr);
    EXPECT_EQ(hub.main->NetLink.load(), nullptr);
    EXPECT_EQ(fmNetwork->ScanResult, 0);
    EXPECT_TRUE(hub.main->rzbMenuLink->Enabled());
    EXPECT_TRUE(hub.main->Connect->Enabled());
    if (usb) {
        EXPECT_EQ(hid.reports.size(), 1u);
        hub.main->SetHidDevice(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FnetworkDemo, ::testing::Values(TLeadTry::Usb, TLeadTry::Tcp),
                         [](const ::testing::TestParamInfo<TLeadTry>& info) {
                             return std::string(info.param == TLeadTry::Usb ? "Usb" : "Tcp");
                         });

TEST_F(Fnetwork, AnAnswerClosesTheDialogAndTheLaterWatchdogTriesNothing) {
    hub.ports = {{"COM1", "/nonexistent/rv350-e", 1}, {"COM2", "/nonexistent/rv350-f", 2}};
    hub.main->rzbMenuLinkClick(nullptr);
    time.Timers().Advance(100);
    fmNetwork->FinishTry(1);
    EXPECT_FALSE(fmNetwork->tmWatchDog.Enabled()) << "the finished try's time still runs";
    time.Timers().Advance(100);
    EXPECT_FALSE(fmNetwork->Visible());
    time.Timers().Advance(20000);
    EXPECT_EQ(hub.main->ComPortName, "COM1");
    EXPECT_EQ(fmNetwork->ScanResult, 1);
}

TEST_F(Fnetwork, FormShowTakesItsTextsFromTheLanguage) {
    EXPECT_EQ(fmNetwork->ClientWidth(), 359);
    EXPECT_EQ(fmNetwork->ClientHeight(), 150);
    fmNetwork->Show();
    EXPECT_EQ(fmNetwork->Caption(), "Connect");
    EXPECT_EQ(fmNetwork->btnOK->Caption(), "Scaning");
    EXPECT_EQ(fmNetwork->btnExit->Caption(), "Demo");
    EXPECT_EQ(fmNetwork->FormStyle(), fsStayOnTop);
    fmNetwork->Hide();
    hub.main->Language = "ChineseGB";
    fmNetwork->Show();
    EXPECT_EQ(fmNetwork->btnExit->Caption(), "演示模式");
}

}  // namespace

namespace {

TEST_F(Fnetwork, AScanStartsWithNoTimerLeftFromTheScanBeforeIt) {
    // An earlier scan left a try's end and a broken link still to be shown; the user's Scan
    // comes first. Neither may act in the new scan: it starts its own try and nothing else.
    hub.ports = {{"COM1", "/nonexistent/rv350-a", 1}};
    fmNetwork->ReportLinkBroken();
    fmNetwork->FinishTry(0);
    fmNetwork->tmRunUsbConnect.SetEnabled(true);
    fmNetwork->tmRunNetConnect.SetEnabled(true);
    fmNetwork->StartScan();
    EXPECT_FALSE(fmNetwork->tmConnect.Enabled());
    EXPECT_FALSE(fmNetwork->tmLinkBroken.Enabled());
    EXPECT_FALSE(fmNetwork->tmRunUsbConnect.Enabled());
    EXPECT_FALSE(fmNetwork->tmRunNetConnect.Enabled());
    EXPECT_TRUE(fmNetwork->tmRunComConnect.Enabled());
    EXPECT_TRUE(fmNetwork->tmWatchDog.Enabled());
    EXPECT_EQ(fmNetwork->tmWatchDog.Interval(), 10000u);
    EXPECT_EQ(Scan(), "ScaningCOM1 ......");
    EXPECT_EQ(Counter(), "1/1");
}

}  // namespace

namespace {

// The link is lost soon after the scan that found the unit: before the dialog's end has closed
// it, or a second later, the dialog closed. The dialog says the link broke from the moment it
// shows (not the last scan's "connected" text and counter), and 8 s later, long after that
// scan's try would have timed out, still says so, with both buttons enabled and no try left to
// run: only the user's Scan or Demo changes it.
struct TLostAfterScan {
    const char* Name;
    int64_t AfterMs;  // from the unit's answer to the loss of the link
    bool Shown;       // the dialog had closed and is shown again
};
const TLostAfterScan kLostAfterScan[] = {
    {"BeforeTheDialogCloses", 50, false},
    {"ASecondLater", 1000, true},
};

TEST_F(Fnetwork, ALinkLostSoonAfterAScanSaysSoUntilTheUserActs) {
    hub.main->ClientSocket.SetPort(1);  // nothing listens there; the unit's replies are played
    hub.main->IpAddress = 0x7F000001;
    std::vector<std::string> shownWith;
    hub.main->ShowModalForm = [&](TForm* f) {
        // A window that is up goes on as it is, as a modal run asked for again does.
        if (f->Visible()) return;
        shownWith.push_back(Scan() + "|" + Counter());
        hub.modal.push_back(f->Name());
        f->Show();
    };
    for (const TLostAfterScan& row : kLostAfterScan) {
        SCOPED_TRACE(row.Name);
        fmNetwork->Hide();
        shownWith.clear();
        hub.main->rzbMenuLinkClick(nullptr);
        time.Timers().Advance(1000);
        ASSERT_NE(hub.main->NetLink.load(), nullptr);
        ASSERT_EQ(Counter(), "1/1");
        // The unit answers the scan and the identity request, as their replies have it.
        hub.main->Connected = true;
        fmNetwork->FinishTry(1);
        time.Timers().Advance(row.AfterMs);
        EXPECT_EQ(fmNetwork->Visible(), !row.Shown);
        shownWith.clear();
        TMessage lost{WM_LINK_EVENT, leNoReply, 0, 0};
        hub.main->OnLinkState(lost);
        ASSERT_TRUE(fmNetwork->Visible());
        EXPECT_EQ(shownWith, row.Shown ? std::vector<std::string>{"Link Broken|"}
                                       : std::vector<std::string>{});
        EXPECT_EQ(Scan(), "Link Broken");
        EXPECT_EQ(hub.main->NetLink.load(), nullptr);
        time.Timers().Advance(8000);
        EXPECT_EQ(Scan(), "Link Broken");
        EXPECT_EQ(Counter(), "");
        EXPECT_EQ(fmNetwork->pbScan->Position(), 0);
        EXPECT_TRUE(fmNetwork->btnOK->Enabled());
        EXPECT_TRUE(fmNetwork->btnExit->Enabled());
        EXPECT_TRUE(fmNetwork->Visible());
        EXPECT_FALSE(fmNetwork->tmWatchDog.Enabled());
        EXPECT_FALSE(fmNetwork->tmConnect.Enabled());
        EXPECT_EQ(hub.main->NetLink.load(), nullptr);
    }
}

}  // namespace
