// The main window's connection lifecycle: opening a link of the kind the discovery dialog asks
// for, the unit-address scan and the identity check, the watchdog, closing on request or on a
// lost link, and the TCP client socket's events.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "controls/framed/RzBmpBtn.h"
#include "link/Lcomm.h"
#include "link/Ldefine.h"
#include "link/Lnet.h"
#include "link/Ltraffic.h"
#include "link/Lusb.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fhiddata.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fnetworksetup.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

namespace {

constexpr int kNetPort = 9761;
constexpr uint8_t kLogOutAllAddress = 255;
constexpr uint8_t kLogOutAddress = 1;
constexpr const char* kIdentityUnit = "QEXORV350";
constexpr const char* kIdentityVersion = "QEXORV350 V011";
constexpr size_t kMinFedRead = 6;  // a read this long always holds frame bytes
constexpr size_t kMaxSocketRead = 100;
constexpr TColor kFixedAddressColour = 0xC0C0C0;  // silver: the address cannot be typed

// A dotted IPv4 text as 32 bits, first octet high; false when it is not one.
bool ParseIpv4(const std::string& text, uint32_t& ip) {
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return false;
    if (a > 255 || b > 255 || c > 255 || d > 255) return false;
    ip = (a << 24) | (b << 16) | (c << 8) | d;
    return true;
}

std::string Ipv4Text(uint32_t ip) {
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF,
                  ip & 0xFF);
    return text;
}

// The unit's address and port: the program's default unless RV350_UNIT_ADDRESS names another
// ("host" or "host:port").
void UnitEndpoint(std::string& host, int& port) {
    host = std::string(kDefaultDeviceAddress);
    port = kNetPort;
    const char* env = std::getenv("RV350_UNIT_ADDRESS");
    if (!env || !*env) return;
    std::string text = env;
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        const int p = std::atoi(text.c_str() + colon + 1);
        if (p > 0 && p < 65536) port = p;
        text.resize(colon);
    }
    host = text;
}

// The first characters of text, or all of it when it is shorter.
std::string Head(const std::string& text, size_t n) { return text.substr(0, n); }

}  // namespace

void TfmMain::BindLinkHub() {
    // Intervals and enabled states come from the window description; the handlers are bound
    // here.
    struct TBind {
        TTimer& Timer;
        void (TfmMain::*Handler)(void*);
    };
    const TBind binds[] = {
        {tmStartConnect, &TfmMain::tmStartConnectTimer},
        {tmLinkBroken, &TfmMain::tmLinkBrokenTimer},
        {tmCheckLink, &TfmMain::tmCheckLinkTimer},
        {tmDisconnect, &TfmMain::tmDisconnectTimer},
        {tmComScan, &TfmMain::tmComScanTimer},
        {tmLockPrompt, &TfmMain::tmLockPromptTimer},
        {tmProcessShow, &TfmMain::tmProcessShowTimer},
        {tmCheckSn, &TfmMain::tmCheckSnTimer},
        {tmInLevelDet, &TfmMain::tmInLevelDetTimer},
        {tmPolling, &TfmMain::tmPollingTimer},
    };
    for (const TBind& b : binds) {
        auto handler = b.Handler;
        b.Timer.SetOnTimer([this, handler](void* sender) { (this->*handler)(sender); });
    }

    ClientSocket.OnConnecting = [this](void* s, TCustomWinSocket* k) {
        ClientSocketConnecting(s, k);
    };
    ClientSocket.OnConnect = [this](void* s, TCustomWinSocket* k) { ClientSocketConnect(s, k); };
    ClientSocket.OnError = [this](void* s, TCustomWinSocket* k, TErrorEvent e, int& code) {
        ClientSocketError(s, k, e, code);
    };
    ClientSocket.OnRead = [this](void* s, TCustomWinSocket* k) { ClientSocketRead(s, k); };
    ClientSocket.OnDisconnect = [this](void* s, TCustomWinSocket* k) {
        ClientSocketDisconnect(s, k);
    };
    ClientSocketWrite = [this](const std::vector<uint8_t>& frame) {
        return ClientSocket.Socket()->SendBuf(frame.data(), static_cast<int>(frame.size())) > 0;
    };
    TrafficLog = [this](const std::string& line) { AddTrafficLine(line); };
    ShowModalForm = [](TForm* form) { form->ShowModal(); };
    SerialPorts = [] { return SerialPortList(); };

    std::string host;
    int port = 0;
    UnitEndpoint(host, port);
    ClientSocket.SetAddress(host);
    ClientSocket.SetPort(port);
    // A host the environment gives by name leaves the stored address at the default.
    uint32_t ip = 0;
    if (ParseIpv4(std::string(kDefaultDeviceAddress), ip)) IpAddress = ip;
    if (ParseIpv4(host, ip)) IpAddress = ip;
}

bool TfmMain::AnyLink() const { return ComLink.load() || UsbLink.load() || NetLink.load(); }

void TfmMain::ReleaseLink(std::atomic<LLink*>& slot, std::unique_ptr<LLink>& owned) {
    // Close first: it releases a worker waiting in a hand-over and joins it, so nothing runs
    // in the object when it goes. It also writes what the link still owed the unit; a TCP
    // link's writes are then on their way to the socket and are put on it now, before anyone
    // closes the socket and while their log lines still belong to an open link.
    if (owned) owned->Close();
    if (&slot == &NetLink) FlushNetWrites();
    slot.store(nullptr);
    owned.reset();
}

void TfmMain::ReleaseNetLink() {
    ReleaseLink(NetLink, netOwned_);
    // The connection belonged to the try: the next one starts on a socket of its own. Its end
    // is the program's own doing, not the unit's.
    closingSocket_ = true;
    ClientSocket.SetActive(false);
    closingSocket_ = false;
}

// ---- opening ----

void TfmMain::OpenComLink() {
    Connected = false;
    LinkCheckCount = 0;
    EndOpenLink();
    auto link = std::make_unique<LCommProc>(&MessageTarget());
    LCommProc* com = link.get();
    com->OnTrafficLog = [this](const std::string& line) { HandOverTrafficLine(ComLink, line); };
    comOwned_ = std::move(link);
    ComLink.store(com);
    // The port list entry names the device; a name the list does not hold fails the try the
    // way a port that cannot be opened does.
    std::string path;
    for (const TSerialPortEntry& e : SerialPorts ? SerialPorts() : SerialPortList())
        if (e.Name == ComPortName) path = e.Path;
    if (path.empty() || !com->OpenPath(path, kComBaud, 8, NoParity, 1)) {
        ReleaseLink(ComLink, comOwned_);
        if (fmNetwork) fmNetwork->ReportLinkBroken();
        return;
    }
    UnitsFound = 0;
    com->SetTimeout(100);
    com->SetMaxResends(0);
    Scanning = true;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdScan));
}

void TfmMain::OpenUsbLink() {
    Connected = false;
    LinkCheckCount = 0;
    EndOpenLink();
    auto link = std::make_unique<LUsbProc>(
        &MessageTarget(), [this](const uint8_t* b, size_t n) { return HidWrite(b, n); });
    LUsbProc* usb = link.get();
    usbOwned_ = std::move(link);
    UsbLink.store(usb);
    if (!usb->Open()) {
        ReleaseLink(UsbLink, usbOwned_);
        if (fmNetwork) fmNetwork->FinishTry(0);
        return;
    }
    UnitsFound = 0;
    usb->SetTimeout(100);
    usb->SetMaxResends(3);
    Scanning = true;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdScan));
}

void TfmMain::OpenNetLink() {
    Connected = false;
    // A TCP link still open takes its connection with it: this try then makes its own.
    const bool connectionGoes = netOwned_ != nullptr;
    EndOpenLink();
    if (connectionGoes) StartTcpLink();
    auto link = std::make_unique<LNetProc>(
        &MessageTarget(), [this](const uint8_t* b, size_t n) { return NetWrite(b, n); },
        static_cast<uint8_t>(DeviceAddress));
    LNetProc* net = link.get();
    netOwned_ = std::move(link);
    NetLink.store(net);
    ++netLinkNumber_;
    // A frame the old link left half-read is not the new link's: its first short read must be
    // judged on its own.
    netRx_.Clear();
    netRxPartial_ = false;
    if (!net->Open()) {
        ReleaseLink(NetLink, netOwned_);
        if (fmNetwork) fmNetwork->FinishTry(0);
        return;
    }
    UnitsFound = 0;
    net->SetTimeout(4000);
    net->SetMaxResends(0);
    Scanning = true;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdScan));
}

// ---- scan and identity ----

void TfmMain::OnScanReply(uint8_t address, const std::vector<uint8_t>&) {
    // A further unit in the same scan starts over from a fresh model; the object stays, since
    // the windows hold it.
    if (UnitsFound > 0 && UnitControl) UnitControl->ResetToDefaults();
    SetLinkTimeout(100);
    DeviceAddress = address;
    if (UnitControl && UnitsFound >= 0 &&
        static_cast<size_t>(UnitsFound) < UnitControl->UnitAddresses.size())
        UnitControl->UnitAddresses[static_cast<size_t>(UnitsFound)] = address;
    ++UnitsFound;
    if (address < LastScanAddress) {
        SendStep(CM_MCS_CMD(static_cast<uint8_t>(address + 1), kCmdScan));
        return;
    }
    Scanning = false;
    Connected = true;
    TransferState = 0;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdIdentity));
    SetKeepAlivePaused(false);
    SetLinkResends(2);
    SetLinkTimeout(5000);
}

void TfmMain::OnIdentityReply(uint8_t, const std::vector<uint8_t>& payload) {
    const std::string text(payload.begin(), payload.end());
    const char* failure = nullptr;
    if (Head(text, 9) != kIdentityUnit)
        failure = "SID_INFO_ERROR_UNIT";
    else if (Head(text, 14) != kIdentityVersion)
        failure = "SID_INFO_ERROR_VERSION";
    if (failure) {
        SendCmd(CM_MCS_CMD(kLogOutAllAddress, kCmdLogOut), 1);
        SetKeepAlivePaused(true);
        // Hidden, its run ends too: a run left open out of sight would keep every window
        // behind it shut and could not be run again.
        if (fmNetwork) {
            if (fmNetwork->Modal()) fmNetwork->SetModalResult(mrCancel);
            fmNetwork->Hide();
        }
        Connected = false;
        if (fmInformation) fmInformation->lbMessage->SetCaption(GetLanguageText(failure));
        tmDisconnect.SetEnabled(true);
        // The message box opens after this handler has returned: the log-out queued above goes
        // out at once and the disconnect runs while the box is still open. A box already up
        // (a message from before the link was lost) says this text instead and goes on.
        RunOnGuiThread([this] {
            if (fmInformation && ShowModalForm) ShowModalForm(fmInformation);
        });
        return;
    }
    if (rzbMenuLink) {
        rzbMenuLink->SetCaption(GetLanguageText("SID_LINK"));
        rzbMenuLink->SetDown(true);
    }
    if (Connect) Connect->SetCaption(GetLanguageText("SID_DISCONNECT"));
    ConnectedCaption();
    SetLinkTimeout(UsbLink.load() && !ComLink.load() ? 5000 : 1000);
    Linked = true;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdStatus));
}

void TfmMain::ConnectedCaption() {
    std::string caption =
        std::string(kProgramTitle) + " " + std::string(kVersionText) + "    Connected Port => ";
    if (ComLink.load())
        caption += ComPortName;
    else if (UsbLink.load())
        caption += "USB";
    else
        caption += "IP : " + Ipv4Text(IpAddress);
    SetCaption(caption);
}

// ---- closing ----

bool TfmMain::LogOutUnit() {
    // A unit the window holds linked is logged out even when a later try's failure has reset
    // the scan's result since.
    const bool answered = Linked || (fmNetwork && fmNetwork->ScanResult != 0);
    if (answered) SendCmd(CM_MCS_CMD(kLogOutAddress, kCmdLogOut), 1);
    return answered;
}

void TfmMain::CloseLink() {
    const bool answered = LogOutUnit();
    if (comOwned_) {
        ReleaseLink(ComLink, comOwned_);
    } else if (usbOwned_) {
        ReleaseLink(UsbLink, usbOwned_);
    } else if (netOwned_) {
        ReleaseNetLink();
    }
    // Whatever the scan said, the window no longer has a unit: a state left "connected" here
    // would outlive its link and strand a progress window nothing closes. The live status stops
    // and the window takes input again for the same reason.
    Connected = false;
    Linked = false;
    Scanning = false;
    TransferState = 0;
    AbandonTransfers();
    const std::string folder = ProgramFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // The working folder only matters to later file dialogs; staying put is harmless.
    }
    SetEnabled(true);
    tmInLevelDet.SetEnabled(false);
    tmCheckSn.SetEnabled(false);
    ClearLevelMeters();
    // A try that found no unit never changed the captions or the button.
    if (answered) ShowUnlinked();
}

void TfmMain::ShowUnlinked() {
    if (Connect) {
        Connect->SetCaption(GetLanguageText("SID_CONNECT"));
        Connect->SetEnabled(true);
    }
    if (rzbMenuLink) {
        rzbMenuLink->SetCaption(GetLanguageText("SID_UNLINK"));
        rzbMenuLink->SetEnabled(true);
        rzbMenuLink->SetDown(false);
    }
    SetCaption(std::string(kProgramTitle) + " " + std::string(kVersionText));
}

void TfmMain::EndOpenLink() {
    // Without a link there is nothing to end, and nothing of the window's state to reset.
    if (AnyLink()) CloseLink();
}

void TfmMain::ShowDiscoveryAgain() {
    if (!fmNetwork) return;
    fmNetwork->pbScan->SetPosition(0);
    fmNetwork->ReportLinkBroken();
    // The dialog still holds the last scan's texts ("connected to ..." and its counter): it
    // says the link broke before it shows, not a moment after.
    fmNetwork->ShowLinkBroken();
    ShowDiscovery();
}

void TfmMain::ShowDiscovery() {
    // The dialog's run may still be open: ending, since a unit answered a moment ago and the
    // loops above it have not yet returned to it. It then goes on in that run, in front, as any
    // window asked to run while its run is open does (TForm::ShowModal): one dialog for the user.
    if (ShowModalForm) ShowModalForm(fmNetwork);
}

void TfmMain::OnLinkState(TMessage& message) {
    const int code = static_cast<int>(message.WParam);
    message.Result = 0;
    if (code == leConnectionClosed) {
        // Only the connection of the TCP link open now counts. A disconnect already under way
        // (the connect button, a wrong unit, the unit's restart after a download) ends the link
        // itself, in its own order and without the discovery dialog.
        const bool ownLink = netOwned_ && static_cast<uint32_t>(message.LParam) == netLinkNumber_;
        if (!ownLink || tmDisconnect.Enabled()) return;
    }
    // Ending a try's link unlinks the window; whether a unit was found is the state before.
    const bool connected = Connected;
    if ((code == leNoReply || code == leConnectionClosed) && Scanning) {
        EndOpenLink();
        if (fmNetwork) fmNetwork->FinishTry(0);
    }
    if (connected) {
        CloseLink();
        ShowDiscoveryAgain();
    }
}

// ---- timers ----

void TfmMain::tmStartConnectTimer(void*) {
    tmStartConnect.SetEnabled(false);
    if (Connected) return;
    rzbMenuLinkClick(rzbMenuLink);
}

void TfmMain::rzbMenuLinkClick(TObject*) {
    if (rzbMenuLink) {
        rzbMenuLink->SetEnabled(false);
        rzbMenuLink->SetDown(false);
    }
    if (Connect) Connect->SetEnabled(false);
    if (Linked) {
        tmDisconnect.SetEnabled(true);
        return;
    }
    DeviceAddress = 1;
    LastScanAddress = 1;
    if (!fmNetwork) return;
    fmNetwork->StartScan();
    ShowDiscovery();
}

void TfmMain::tmCheckLinkTimer(void*) {
    // A TCP link is watched only by its link events.
    if (!ComLink.load() && !UsbLink.load()) return;
    ++LinkCheckCount;
    if (LinkCheckCount <= LinkCheckLimit || !Connected) return;
    CloseLink();
    ShowDiscoveryAgain();
}

void TfmMain::tmDisconnectTimer(void*) {
    tmDisconnect.SetEnabled(false);
    const bool link = AnyLink();
    CloseLink();
    // The click that armed this switched the link button and Connect off: with or without a
    // link left to close, they come back, or nothing would ever switch them on again.
    ShowUnlinked();
    if (link && fmNetwork) fmNetwork->ReportLinkBroken();
}

void TfmMain::tmLinkBrokenTimer(void*) {
    tmLinkBroken.SetEnabled(false);
    if (!AnyLink()) return;
    CloseLink();
    ShowDiscoveryAgain();
}

void TfmMain::tmComScanTimer(void*) {
    tmComScan.SetEnabled(false);
    if (!fmNetwork || !fmNetwork->Visible() || !AnyLink()) return;
    EndOpenLink();
    fmNetwork->FinishTry(0);
}

void TfmMain::tmLockPromptTimer(void*) {
    tmLockPrompt.SetEnabled(false);
    if (TransferState == 8 && ShowLockPrompt) ShowLockPrompt();
}

void TfmMain::tmProcessShowTimer(void*) {
    tmProcessShow.SetEnabled(false);
    // The window's last run may still be open, hidden as it ended, under the loops of the
    // windows shown above it (the discovery dialog a lost link brought over a transfer, through
    // which the unit came back): the window then shows again in that run (TForm::ShowModal).
    if (fmProcess && ShowModalForm && !fmProcess->Visible()) ShowModalForm(fmProcess);
}

void TfmMain::tmCheckSnTimer(void*) {}

void TfmMain::NetworkSetupClick(TObject*) {
    TfmNetworkSetup* dialog = fmNetworkSetup;
    if (!dialog) return;
    const bool online = rzbMenuLink && rzbMenuLink->Caption() == GetLanguageText("SID_ONLINE");
    if (!online) {
        dialog->gbIpSetting->SetEnabled(true);
        dialog->rbManualSetting->SetEnabled(true);
        dialog->rbAutoSetting->SetEnabled(true);
    }
    // The address is typed only in manual mode and while no unit is online.
    const bool fixed = online || dialog->rbAutoSetting->Checked();
    for (TEdit* edit : dialog->edIp) {
        edit->SetEnabled(!fixed);
        edit->SetColor(fixed ? kFixedAddressColour : clWindow);
    }
    if (ShowModalForm) ShowModalForm(dialog);
}

// ---- TCP client ----

void TfmMain::StartTcpLink() {
    if (AutoIp == 0)
        ClientSocket.SetActive(true);
    else
        IpAddress = 0;
}

void TfmMain::ClientSocketConnecting(void*, TCustomWinSocket*) {
    if (fmNetwork) fmNetwork->lblScan->SetCaption(GetLanguageText("SID_SCAN_NET"));
}

void TfmMain::ClientSocketConnect(void*, TCustomWinSocket* Socket) {
    if (fmNetwork)
        fmNetwork->lblScan->SetCaption(GetLanguageText("SID_CONNECT_IP") +
                                       (Socket ? Socket->RemoteAddress() : std::string()));
}

void TfmMain::ClientSocketError(void*, TCustomWinSocket*, TErrorEvent, int& ErrorCode) {
    // Silenced: an error that ends the connection also ends it as a disconnect, and that is
    // where the link hears of it.
    ErrorCode = 0;
}

void TfmMain::ClientSocketDisconnect(void*, TCustomWinSocket*) {
    // The unit closed or reset the connection (or an error ended it): the link has nothing left
    // to talk through, so it ends now as on any link event, rather than after its time-outs.
    // The program's own close comes here too, from inside ReleaseNetLink, and is not the unit's
    // doing. The event is posted, never handled in here: its handler opens the discovery
    // dialog's loop, and the socket is still inside its own event.
    if (closingSocket_ || !netOwned_) return;
    netOwned_->OnEvent(leConnectionClosed, netLinkNumber_);
}

void TfmMain::ClientSocketRead(void*, TCustomWinSocket* Socket) {
    if (!Socket) return;
    uint8_t buf[kMaxSocketRead];
    const int got = Socket->ReceiveBuf(buf, static_cast<int>(sizeof buf));
    if (got <= 0) return;
    const size_t n = static_cast<size_t>(got);
    const std::span<const uint8_t> bytes(buf, n);
    auto* net = dynamic_cast<LFeedLink*>(NetLink.load());
    // Every read is logged (as far as its length byte says the frame goes), fed or not.
    if (TrafficLog && net) TrafficLog(NetReadLine(bytes));
    // The GUI thread's own view of the frames in the stream: a short read that starts, ends or
    // continues a frame carries reply bytes and is fed; only a short read outside any frame
    // means the unit missed the last frame, which is then written again.
    const bool wasInFrame = netRxPartial_;
    bool completed = false, last = false;
    for (uint8_t b : bytes) {
        last = netRx_.Push(b);
        completed = completed || last;
    }
    netRxPartial_ = netRx_.Size() > 0 && !last;
    const bool frameBytes = n >= kMinFedRead || wasInFrame || netRxPartial_ || completed;
    if (net && frameBytes) {
        net->FeedBytes(buf, n);
        return;
    }
    // With no link the kept frame belongs to a try that is over, and each answer to it would
    // bring the next resend. Only the link's frame out and unanswered goes again, counted, so
    // the link knows the second answer it brings for what it is.
    if (!net) return;
    const std::vector<uint8_t> frame = net->TakeResend();
    if (frame.empty()) return;
    // Behind what the link handed over before: the unit answers in the order it hears.
    FlushNetWrites();
    Socket->SendBuf(frame.data(), static_cast<int>(frame.size()));
    if (TrafficLog) TrafficLog(NetResendLine(frame));
}

// ---- raw traffic ----

void TfmMain::AddTrafficLine(const std::string& line) {
    if (fmHidData) fmHidData->AddLine(line);
}
