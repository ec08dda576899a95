// The connection lifecycle end to end against the simulated unit: over TCP and over a
// pseudo-terminal, the identity check, the lock, the watchdog and the link events.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "HubFixture.h"
#include "SimTransports.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "link/Ldefine.h"
#include "link/Ltraffic.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The request codes the unit received, keep-alives left out.
std::vector<int> RequestCodes(const TSimUnit& unit) {
    std::vector<int> codes;
    for (const Bytes& f : unit.Frames())
        if (f.size() > 5 && f[5] != kCmdKeepAlive) codes.push_back(f[5]);
    return codes;
}

// The first requests, as many as the connection makes; the level poll may already follow.
std::vector<int> ConnectCodes(const TSimUnit& unit) {
    std::vector<int> codes = RequestCodes(unit);
    if (codes.size() > 53) codes.resize(53);
    return codes;
}

std::vector<int> ExpectedConnectOrder() {
    std::vector<int> codes = {0x10, 0x13, 0x2C, 0x22, 0x14};
    for (int i = 0; i < 16; ++i) codes.push_back(0x29);
    for (int i = 0; i < 32; ++i) codes.push_back(0x27);
    return codes;
}

ParameterImageBytes DistinctImage() {
    ParameterImageBytes img = DefaultUnitImage;
    for (size_t i = 8; i < 1560; i += 7) img[i] = static_cast<uint8_t>(i * 13);
    return img;
}

// The first few offsets (after the header byte) where the model's image departs from the unit's.
std::string FirstDifferences(const ParameterImageBytes& unit, const ParameterImageBytes& model) {
    std::string out;
    int shown = 0;
    for (size_t i = 1; i < 1566 && shown < 8; ++i)
        if (unit[i] != model[i]) {
            out += std::to_string(i) + ": " + std::to_string(unit[i]) + " vs " +
                   std::to_string(model[i]) + "; ";
            ++shown;
        }
    return out;
}

class FmainConnect : public ::testing::Test {
  protected:
    void StartTcp() {
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        hub = HubForUnitAt(server.Port());
    }
    // A TCP link to a plain listener of the test's own, so the test plays the unit byte by byte.
    void OpenTcpLinkTo(QTcpServer& listener, QTcpSocket*& peer) {
        ASSERT_TRUE(listener.listen(QHostAddress("127.0.0.1"), 0));
        hub = HubForUnitAt(listener.serverPort());
        TfmMain& m = *hub->main;
        m.DeviceAddress = 1;
        m.LastScanAddress = 1;
        m.StartTcpLink();
        m.OpenNetLink();
        ASSERT_TRUE(THubWindows::Pump([&] { return listener.hasPendingConnections(); }));
        peer = listener.nextPendingConnection();
    }
    void StartPty() {
        ASSERT_TRUE(pty.Start());
        hub = std::make_unique<THubWindows>();
        hub->main->IpAddress = 0;  // no stored address: the serial ports are the candidates
        hub->ports = {{"COM3", pty.SlavePath(), 3}};
    }
    bool Uploaded() {
        return THubWindows::Pump([&] { return hub->main->tmInLevelDet.Enabled(); });
    }
    void TearDown() override { hub.reset(); }

    TQtTime time;
    TSimUnit unit;
    TSimTcpServer server{unit};
    TSimPty pty{unit};
    std::unique_ptr<THubWindows> hub;
};

TEST_F(FmainConnect, OverTcpScansIdentifiesAsksStatusAndUploadsTheParameters) {
    unit.SetImage(DistinctImage());
    StartTcp();
    TfmMain& m = *hub->main;
    m.rzbMenuLinkClick(nullptr);
    EXPECT_EQ(hub->modal.at(0), "fmNetwork");
    ASSERT_TRUE(Uploaded());

    EXPECT_EQ(ConnectCodes(unit), ExpectedConnectOrder())
        << ::testing::PrintToString(RequestCodes(unit));
    const ParameterImageBytes sim = unit.Image();
    EXPECT_EQ(FirstDifferences(sim, m.UnitControl->ParameterImage), "");
    EXPECT_TRUE(m.Connected);
    EXPECT_TRUE(m.Linked);
    EXPECT_EQ(m.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1    Connected Port => IP : 127.0.0.1");
    EXPECT_EQ(m.rzbMenuLink->Caption(), m.GetLanguageText("SID_LINK"));
    EXPECT_TRUE(m.rzbMenuLink->Down());
    EXPECT_TRUE(m.rzbMenuLink->Enabled());
    EXPECT_EQ(m.Connect->Caption(), m.GetLanguageText("SID_DISCONNECT"));
    // The dialog closed itself once the unit answered; the progress window came and went.
    EXPECT_TRUE(THubWindows::Pump([&] { return !fmNetwork->Visible(); }));
    EXPECT_EQ(fmNetwork->ScanResult, 1);
    EXPECT_FALSE(fmProcess->Visible());
    EXPECT_EQ(fmProcess->ProgressBar->Position(), 32);
}

TEST_F(FmainConnect, OverAPseudoTerminalTheCaptionNamesThePort) {
    unit.SetImage(DistinctImage());
    StartPty();
    TfmMain& m = *hub->main;
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Uploaded());
    EXPECT_EQ(ConnectCodes(unit), ExpectedConnectOrder())
        << ::testing::PrintToString(RequestCodes(unit));
    const ParameterImageBytes sim = unit.Image();
    EXPECT_EQ(FirstDifferences(sim, m.UnitControl->ParameterImage), "");
    EXPECT_EQ(m.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1    Connected Port => COM3");
    EXPECT_NE(m.ComLink.load(), nullptr);
}

TEST_F(FmainConnect, APortNumberAbove98OpensFromItsListEntry) {
    // Mended: the number used to be cut out of the name, so COM123 could not be opened.
    StartPty();
    hub->ports = {{"COM123", pty.SlavePath(), 123}};
    hub->main->rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Uploaded());
    EXPECT_EQ(hub->main->ComPortName, "COM123");
}

// Scan is clicked the moment the unit has answered, before the dialog has closed: the unit is
// logged out and let go, and the window unlinked, before the new scan opens a link of its own;
// that scan then finds the unit again.
TEST_F(FmainConnect, ScanClickedJustAfterTheUnitAnsweredLogsItOutFirst) {
    StartPty();
    TfmMain& m = *hub->main;
    m.ClientSocket.SetPort(1);  // nothing listens there
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(THubWindows::Pump([&] { return m.Linked; }));
    unit.ClearFrames();
    fmNetwork->btnOKClick(nullptr);
    EXPECT_FALSE(m.Linked);
    EXPECT_FALSE(m.Connected);
    EXPECT_EQ(m.ComLink.load(), nullptr);
    EXPECT_EQ(m.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1");
    EXPECT_EQ(m.rzbMenuLink->Caption(), m.GetLanguageText("SID_UNLINK"));
    EXPECT_FALSE(m.rzbMenuLink->Down());
    EXPECT_EQ(m.Connect->Caption(), m.GetLanguageText("SID_CONNECT"));
    EXPECT_EQ(fmNetwork->ScanResult, 0);
    ASSERT_TRUE(THubWindows::Pump([&] { return m.Linked && m.tmInLevelDet.Enabled(); }));
    // A frame the old link had out a moment before may come first; the log-out comes before
    // the new scan's first frame.
    const std::vector<int> codes = RequestCodes(unit);
    const auto logOut = std::find(codes.begin(), codes.end(), kCmdLogOut);
    EXPECT_LT(logOut - codes.begin(),
              std::find(codes.begin(), codes.end(), kCmdScan) - codes.begin())
        << ::testing::PrintToString(codes);
    ASSERT_EQ(unit.FramesWithCode(kCmdLogOut).size(), 1u);
    EXPECT_EQ(unit.FramesWithCode(kCmdLogOut)[0][3], 1);
    EXPECT_EQ(m.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1    Connected Port => COM3");
}

TEST_F(FmainConnect, AnUnusablePortEntryFailsItsTryQuietly) {
    StartPty();
    hub->main->SetComPortName("COM");  // no such entry in the list
    hub->main->OpenComLink();
    EXPECT_EQ(hub->main->ComLink.load(), nullptr);
    EXPECT_TRUE(hub->modal.empty());
    EXPECT_EQ(fmNetwork->ScanResult, 0);
    EXPECT_TRUE(fmNetwork->tmLinkBroken.Enabled());
}

struct IdentityCase {
    const char* identity;
    const char* key;
};

TEST_F(FmainConnect, IdentityFailuresShowTheirTextAndLogOutToAddress255) {
    const IdentityCase cases[] = {
        {"QEXORV999 V011", "SID_INFO_ERROR_UNIT"},
        {"QEXORV350 V012", "SID_INFO_ERROR_VERSION"},
        {"QEXORV350", "SID_INFO_ERROR_VERSION"},
        {"QEXORV3", "SID_INFO_ERROR_UNIT"},
        {"", "SID_INFO_ERROR_UNIT"},
    };
    StartTcp();
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.identity);
        unit.SetIdentity(c.identity);
        unit.ClearFrames();
        hub->modal.clear();
        TfmMain& m = *hub->main;
        m.rzbMenuLinkClick(nullptr);
        ASSERT_TRUE(THubWindows::Pump([&] { return !unit.FramesWithCode(kCmdLogOut).empty(); }));
        EXPECT_EQ(unit.FramesWithCode(kCmdLogOut).front()[3], 255);
        EXPECT_EQ(fmInformation->lbMessage->Caption(), m.GetLanguageText(c.key));
        ASSERT_EQ(hub->modal.size(), 2u);
        EXPECT_EQ(hub->modal[1], "fmInformation");
        EXPECT_FALSE(m.Connected);
        EXPECT_FALSE(m.Linked);
        EXPECT_TRUE(m.tmDisconnect.Enabled());
        EXPECT_TRUE(unit.FramesWithCode(kCmdStatus).empty());
        // 300 ms later the link goes, and with it the identified unit is logged out at its
        // own address too; both log-outs reach it before the next try starts.
        ASSERT_TRUE(THubWindows::Pump([&] { return !m.NetLink.load(); }));
        ASSERT_TRUE(THubWindows::Pump([&] { return unit.FramesWithCode(kCmdLogOut).size() >= 2; }));
        const auto logOuts = unit.FramesWithCode(kCmdLogOut);
        ASSERT_EQ(logOuts.size(), 2u);
        EXPECT_EQ(logOuts[1][3], 1);
        fmInformation->Hide();
        fmNetwork->Hide();
    }
}

TEST_F(FmainConnect, AnEngagedLockLeadsToThePromptInsteadOfTheUpload) {
    unit.SetLock(true, "1234");
    StartTcp();
    TfmMain& m = *hub->main;
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(THubWindows::Pump([&] { return m.TransferState == 8; }));
    EXPECT_TRUE(m.tmLockPrompt.Enabled());
    EXPECT_EQ(m.tmLockPrompt.Interval(), 100u);
    ASSERT_TRUE(THubWindows::Pump([&] { return hub->lockPrompts == 1; }));
    EXPECT_TRUE(unit.FramesWithCode(kCmdStartUpload).empty());
}

TEST_F(FmainConnect, TheWatchdogClosesASilentSerialLinkOnItsSixthTick) {
    StartPty();
    TfmMain& m = *hub->main;
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Uploaded());
    fmNetwork->Hide();
    hub->modal.clear();
    m.tmCheckLink.SetEnabled(false);  // its ticks are driven by hand below
    TSimFaults silent;
    for (int c = 0; c < 256; ++c) silent.SilentCodes.insert(static_cast<uint8_t>(c));
    unit.SetFaults(silent);
    m.tmInLevelDet.SetEnabled(false);
    m.LinkCheckCount = 0;
    for (int tick = 1; tick <= 5; ++tick) {
        m.tmCheckLinkTimer(nullptr);
        EXPECT_TRUE(m.Connected) << tick;
    }
    m.tmCheckLinkTimer(nullptr);
    EXPECT_FALSE(m.Connected);
    EXPECT_FALSE(m.Linked);
    EXPECT_EQ(m.ComLink.load(), nullptr);
    ASSERT_EQ(hub->modal.size(), 1u);
    EXPECT_EQ(hub->modal[0], "fmNetwork");
    EXPECT_EQ(m.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1");
    EXPECT_FALSE(m.tmInLevelDet.Enabled());
}

TEST_F(FmainConnect, ATcpLinkIsWatchedOnlyByItsLinkEvents) {
    StartTcp();
    TfmMain& m = *hub->main;
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Uploaded());
    fmNetwork->Hide();
    hub->modal.clear();
    for (int tick = 0; tick < 20; ++tick) m.tmCheckLinkTimer(nullptr);
    EXPECT_TRUE(m.Connected);
    EXPECT_NE(m.NetLink.load(), nullptr);
    // A link event while connected closes the link and shows discovery again.
    m.MessageTarget().Post(WM_LINK_EVENT, leNoReply, 1);
    ASSERT_TRUE(THubWindows::Pump([&] { return !m.Connected; }));
    EXPECT_EQ(m.NetLink.load(), nullptr);
    ASSERT_EQ(hub->modal.size(), 1u);
    EXPECT_EQ(hub->modal[0], "fmNetwork");
}

TEST_F(FmainConnect, AConnectionTheUnitClosesWhileScanningEndsTheTryAtOnce) {
    QTcpServer listener;
    QTcpSocket* peer = nullptr;
    OpenTcpLinkTo(listener, peer);
    if (HasFatalFailure()) return;
    TfmMain& m = *hub->main;
    ASSERT_TRUE(m.Scanning);
    fmNetwork->tmConnect.SetEnabled(false);
    peer->close();
    // Long before the scan's own wait of 20 s: the try has failed and the link is gone.
    ASSERT_TRUE(THubWindows::Pump([&] { return m.NetLink.load() == nullptr; }, 2000));
    EXPECT_TRUE(fmNetwork->tmConnect.Enabled());
    EXPECT_EQ(fmNetwork->ScanResult, 0);
    EXPECT_FALSE(m.Connected);
    EXPECT_TRUE(hub->modal.empty());
}

TEST_F(FmainConnect, AConnectionTheUnitClosesDuringADisconnectLeavesTheCloseToIt) {
    StartTcp();
    TfmMain& m = *hub->main;
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Uploaded());
    fmNetwork->Hide();
    hub->modal.clear();
    // The end of a connection that is not the open link's is not this link's concern.
    m.MessageTarget().Post(WM_LINK_EVENT, leConnectionClosed, 0);
    THubWindows::Pump([] { return false; }, 50);
    EXPECT_TRUE(m.Linked);
    EXPECT_NE(m.NetLink.load(), nullptr);
    // The connect button disconnects; the unit closes its end before that disconnect runs.
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(m.tmDisconnect.Enabled());
    ASSERT_TRUE(server.EndConnection());
    ASSERT_TRUE(THubWindows::Pump([&] { return m.NetLink.load() == nullptr; }, 3000));
    THubWindows::Pump([] { return false; }, 50);
    // The disconnect ended the link as it always does: no discovery dialog.
    EXPECT_TRUE(hub->modal.empty());
    EXPECT_FALSE(m.Linked);
    EXPECT_EQ(m.rzbMenuLink->Caption(), m.GetLanguageText("SID_UNLINK"));
}

TEST_F(FmainConnect, CloseLinkAfterAFailedTryStillLeavesTheWindowUnlinked) {
    // Mended: with scan result 0 the close used to return before clearing the state, leaving
    // the window "connected" with no link.
    StartTcp();
    TfmMain& m = *hub->main;
    m.Connected = true;
    m.Linked = true;
    m.Scanning = true;
    m.TransferState = 2;
    fmNetwork->ScanResult = 0;
    m.ComPortName = "COM1";
    m.OpenNetLink();
    m.CloseLink();
    EXPECT_FALSE(m.Connected);
    EXPECT_FALSE(m.Linked);
    EXPECT_FALSE(m.Scanning);
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_EQ(m.NetLink.load(), nullptr);
}

TEST_F(FmainConnect, CloseLinkAfterAFailedTryStopsTheLiveStatusButKeepsTheCaptions) {
    // Only the captions and the button depend on whether the try found a unit; the meters,
    // their poll and the window's input do not.
    hub = std::make_unique<THubWindows>();
    TfmMain& m = *hub->main;
    // The volume page's first output meter, through its published position.
    TComponent* bar = m.FindComponent("pbLevelOut1");
    ASSERT_NE(bar, nullptr);
    const TPropInfo* position = bar->ClassInfo().Find("Position");
    ASSERT_NE(position, nullptr);
    void* barData = InstanceOf(bar->ClassInfo(), bar);
    position->SetOrd(barData, 7);
    m.tmInLevelDet.SetEnabled(true);
    m.tmCheckSn.SetEnabled(true);
    m.SetEnabled(false);
    m.Connect->SetCaption("menu");
    m.rzbMenuLink->SetCaption("button");
    m.rzbMenuLink->SetEnabled(false);
    m.SetCaption("window");
    fmNetwork->ScanResult = 0;
    m.CloseLink();
    EXPECT_FALSE(m.tmInLevelDet.Enabled());
    EXPECT_FALSE(m.tmCheckSn.Enabled());
    EXPECT_TRUE(m.Enabled());
    EXPECT_EQ(position->GetOrd(barData), 0);
    EXPECT_EQ(m.Connect->Caption(), "menu");
    EXPECT_EQ(m.rzbMenuLink->Caption(), "button");
    EXPECT_FALSE(m.rzbMenuLink->Enabled());
    EXPECT_EQ(m.Caption(), "window");

    // With a unit found, the captions and the button go back to the unlinked state as well.
    m.Language = "English";
    m.tmInLevelDet.SetEnabled(true);
    m.SetEnabled(false);
    fmNetwork->ScanResult = 1;
    m.CloseLink();
    EXPECT_FALSE(m.tmInLevelDet.Enabled());
    EXPECT_TRUE(m.Enabled());
    EXPECT_EQ(m.Connect->Caption(), "Connect");
    EXPECT_EQ(m.rzbMenuLink->Caption(), "UnLink");
    EXPECT_TRUE(m.rzbMenuLink->Enabled());
    EXPECT_EQ(m.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1");
}

TEST_F(FmainConnect, AReplySplitIntoShortTcpReadsIsFedWhole) {
    // Mended: reads of five bytes or fewer were dropped and the last frame written again, so a
    // reply that TCP split into short pieces never arrived.
    QTcpServer listener;
    QTcpSocket* peer = nullptr;
    OpenTcpLinkTo(listener, peer);
    if (HasFatalFailure()) return;
    TfmMain& m = *hub->main;
    QByteArray got;
    ASSERT_TRUE(THubWindows::Pump([&] {
        got += peer->readAll();
        return got.size() >= 9;
    }));
    EXPECT_EQ(static_cast<uint8_t>(got[5]), kCmdScan);
    const Bytes reply = SimReplyFrame(kCmdScan, {});
    peer->write(reinterpret_cast<const char*>(reply.data()), 4);
    peer->flush();
    THubWindows::Pump([] { return false; }, 100);
    peer->write(reinterpret_cast<const char*>(reply.data()) + 4,
                static_cast<int>(reply.size()) - 4);
    peer->flush();
    ASSERT_TRUE(THubWindows::Pump([&] { return m.Connected; }));
    got.clear();
    ASSERT_TRUE(THubWindows::Pump([&] {
        got += peer->readAll();
        return got.size() >= 9;
    }));
    // The next frame is the identity request, not the scan written again.
    EXPECT_EQ(static_cast<uint8_t>(got[5]), kCmdIdentity);
    EXPECT_EQ(got.size(), 9);
    // A short read outside any frame still means the unit missed the last frame: it is
    // written again.
    const char noise[] = {0x55, 0x55, 0x55};
    peer->write(noise, 3);
    peer->flush();
    got.clear();
    ASSERT_TRUE(THubWindows::Pump(
        [&] {
            got += peer->readAll();
            return got.size() >= 9;
        },
        2000));  // well before the link would resend on its own
    EXPECT_EQ(static_cast<uint8_t>(got[5]), kCmdIdentity);
    EXPECT_TRUE(m.Connected);
    hub.reset();
}

TEST_F(FmainConnect, ANewTcpLinkForgetsAFrameTheOldLinkLeftHalfRead) {
    // The partial-frame view belongs to the link: kept across a new link, the first short read
    // of that link would be fed as the tail of a frame that is gone, and the missed frame never
    // written again.
    QTcpServer listener;
    QTcpSocket* peer = nullptr;
    OpenTcpLinkTo(listener, peer);
    if (HasFatalFailure()) return;
    TfmMain& m = *hub->main;
    QByteArray got;
    auto readFrame = [&] {
        got.clear();
        return THubWindows::Pump(
            [&] {
                got += peer->readAll();
                return got.size() >= 9;
            },
            2000);  // well before the link would give up on its own
    };
    ASSERT_TRUE(readFrame());
    auto hasLine = [&](const std::string& line) {
        return std::find(hub->log.begin(), hub->log.end(), line) != hub->log.end();
    };
    // The start of a reply, then the link is replaced.
    const Bytes reply = SimReplyFrame(kCmdScan, {});
    peer->write(reinterpret_cast<const char*>(reply.data()), 4);
    peer->flush();
    ASSERT_TRUE(THubWindows::Pump([&] { return hasLine("NET R 10 02 01 01 "); }));
    m.OpenNetLink();
    // The old link's connection went with it; the new link talks on one of its own.
    ASSERT_TRUE(THubWindows::Pump([&] { return listener.hasPendingConnections(); }));
    peer = listener.nextPendingConnection();
    ASSERT_TRUE(readFrame());
    EXPECT_EQ(static_cast<uint8_t>(got[5]), kCmdScan);
    hub->log.clear();
    const char noise[] = {0x55, 0x55, 0x55};
    peer->write(noise, 3);
    peer->flush();
    ASSERT_TRUE(readFrame());
    EXPECT_EQ(static_cast<uint8_t>(got[5]), kCmdScan);
    EXPECT_EQ(got.size(), 9);
    // Both the read and the resend are in the raw traffic.
    EXPECT_TRUE(hasLine("NET R 55 55 55 "));
    EXPECT_TRUE(hasLine(NetResendLine(m.LastTcpFrame())));
    EXPECT_EQ(NetResendLine(m.LastTcpFrame()).rfind("NET RW 10 02 00 01 01 10 ", 0), 0u);
    hub.reset();
}

}  // namespace
