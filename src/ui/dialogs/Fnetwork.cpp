#include "ui/dialogs/Fnetwork.h"

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzRegister.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

TfmNetwork* fmNetwork = nullptr;

TfmNetwork::~TfmNetwork() {
    if (fmNetwork == this) fmNetwork = nullptr;
}

namespace {

constexpr uint32_t kQuickTryMs = 6000;    // USB or TCP
constexpr uint32_t kSerialTryMs = 10000;  // each serial port

}  // namespace

bool TfmNetwork::LoadNetworkDescription() {
    RegisterFramedControls();
    RegisterHandler("FormShow", &TfmNetwork::FormShow);
    RegisterHandler("btnOKClick", &TfmNetwork::btnOKClick);
    RegisterHandler("btnExitClick", &TfmNetwork::btnExitClick);
    LoadDescription(":/forms/Fnetwork.form");
    return true;
}

TTimerComponent& TfmNetwork::DescriptionTimer(const char* name) {
    auto* timer = FindComponent<TTimerComponent>(name);
    if (!timer) throw EComponentError(std::string("Fnetwork.form lacks the timer ") + name);
    return *timer;
}

TfmNetwork::TfmNetwork(TComponent* owner) : TForm(owner) {
    pbScan = FindComponent<TProgressBar>("pbScan");
    lblScan = FindComponent<TLabel>("lblScan");
    lblDeviceID = FindComponent<TLabel>("lblDeviceID");
    cbCOM = FindComponent<TComboBox>("cbCOM");
    btnOK = FindComponent<TRzBmpButton>("btnOK");
    btnExit = FindComponent<TRzBmpButton>("btnExit");
    struct TBind {
        TTimer& Timer;
        void (TfmNetwork::*Handler)(void*);
    };
    const TBind binds[] = {
        {tmRunUsbConnect, &TfmNetwork::tmRunUsbConnectTimer},
        {tmRunNetConnect, &TfmNetwork::tmRunNetConnectTimer},
        {tmRunComConnect, &TfmNetwork::tmRunComConnectTimer},
        {tmWatchDog, &TfmNetwork::tmWatchDogTimer},
        {tmConnect, &TfmNetwork::tmConnectTimer},
        {tmLinkBroken, &TfmNetwork::tmLinkBrokenTimer},
    };
    for (const TBind& b : binds) {
        auto handler = b.Handler;
        b.Timer.SetOnTimer([this, handler](void* s) { (this->*handler)(s); });
    }
}

int TfmNetwork::PortNumber(const std::string& name) {
    if (name.size() < 4 || name[3] < '0' || name[3] > '9') return -1;
    int n = name[3] - '0';
    if (name.size() > 4 && name[4] >= '0' && name[4] <= '9') n = n * 10 + (name[4] - '0');
    return n;
}

std::vector<std::string> TfmNetwork::SortPortNames(const std::vector<std::string>& names) {
    // Each new name walks towards the front past every name with a larger number, so equal
    // numbers keep their order. A name without a number cannot be placed and is left out.
    std::vector<std::string> list;
    for (const std::string& name : names) {
        const int n = PortNumber(name);
        if (n < 0) continue;
        list.push_back(name);
        for (size_t i = list.size() - 1; i > 0 && n < PortNumber(list[i - 1]); --i)
            std::swap(list[i], list[i - 1]);
    }
    return list;
}

void TfmNetwork::BuildPortList() {
    cbCOM->Items()->Clear();
    std::vector<std::string> names;
    if (fmMain && fmMain->SerialPorts)
        for (const TSerialPortEntry& e : fmMain->SerialPorts()) names.push_back(e.Name);
    for (const std::string& name : SortPortNames(names)) cbCOM->Items()->Add(name);
    if (cbCOM->Items()->Count() > 0) cbCOM->SetItemIndex(0);
}

int TfmNetwork::CandidateCount() const { return LeadCount + cbCOM->Items()->Count(); }

void TfmNetwork::ShowCounter() {
    lblDeviceID->SetCaption(std::to_string(TryIndex) + "/" + std::to_string(CandidateCount()));
    pbScan->SetMax(CandidateCount());
    pbScan->SetPosition(TryIndex);
}

void TfmNetwork::StartWatchDog(uint32_t ms) {
    tmWatchDog.SetEnabled(false);
    tmWatchDog.SetInterval(ms);
    tmWatchDog.SetEnabled(true);
}

void TfmNetwork::NoDevice() {
    pbScan->SetPosition(pbScan->Max());
    lblScan->SetCaption(fmMain ? fmMain->GetLanguageText("SID_NO_DEVICE") : "");
    lblDeviceID->SetCaption("");
}

void TfmNetwork::StopScanTimers() {
    for (TTimer* t : {&tmRunUsbConnect, &tmRunNetConnect, &tmRunComConnect, &tmWatchDog, &tmConnect,
                      &tmLinkBroken})
        t->SetEnabled(false);
}

void TfmNetwork::EndScan() {
    StopScanTimers();
    if (fmMain) fmMain->EndOpenLink();
    // No unit answers for the scan that ended; a later close must not log one out.
    ScanResult = 0;
}

void TfmNetwork::StartScan() {
    // Nothing of an earlier scan may act in this one: a try still timed, or a broken link still
    // to be shown, would end or relabel the try that starts here, and the link of a try still
    // open would link the unit on its late reply, or move this scan on when it fails, next to
    // the link this scan opens.
    EndScan();
    LeadCount = 0;
    btnOK->SetEnabled(false);
    btnExit->SetEnabled(false);
    BuildPortList();
    const bool usb = fmMain && fmMain->HidDevice();
    const bool net = fmMain && fmMain->GetIpAddress() != 0;
    if (usb || net) LeadCount = 1;
    auto text = [](const char* key) { return fmMain ? fmMain->GetLanguageText(key) : ""; };
    if (usb) {
        TryIndex = 1;
        ShowCounter();
        lblScan->SetCaption(text("SID_SCAN_USB"));
        StartWatchDog(kQuickTryMs);
        tmRunUsbConnect.SetEnabled(true);
    } else if (net) {
        TryIndex = 1;
        ShowCounter();
        lblScan->SetCaption(text("SID_SCAN_NET"));
        StartWatchDog(kQuickTryMs);
        fmMain->ClientSocket.SetActive(true);
        tmRunNetConnect.SetEnabled(true);
    } else if (cbCOM->Items()->Count() > 0) {
        TryIndex = 1;
        ShowCounter();
        const std::string port = cbCOM->Items()->Strings(0);
        lblScan->SetCaption(text("SID_SCAN") + port + " ......");
        fmMain->SetComPortName(port);
        StartWatchDog(kSerialTryMs);
        tmRunComConnect.SetEnabled(true);
    } else {
        NoDevice();
        tmConnect.SetEnabled(true);
    }
}

void TfmNetwork::tmRunUsbConnectTimer(void*) {
    tmRunUsbConnect.SetEnabled(false);
    if (fmMain) fmMain->OpenUsbLink();
}

void TfmNetwork::tmRunNetConnectTimer(void*) {
    tmRunNetConnect.SetEnabled(false);
    if (fmMain) fmMain->OpenNetLink();
}

void TfmNetwork::tmRunComConnectTimer(void*) {
    tmRunComConnect.SetEnabled(false);
    if (fmMain) fmMain->OpenComLink();
}

void TfmNetwork::tmWatchDogTimer(void*) {
    tmWatchDog.SetEnabled(false);
    tmConnect.SetEnabled(true);
}

void TfmNetwork::tmConnectTimer(void*) {
    tmConnect.SetEnabled(false);
    if (ScanResult == 1) {
        Close();
        return;
    }
    if (fmMain) fmMain->CloseLink();
    if (TryIndex >= CandidateCount()) {
        btnOK->SetEnabled(true);
        btnExit->SetEnabled(true);
        NoDevice();
        return;
    }
    ++TryIndex;
    ShowCounter();
    const int at = TryIndex - LeadCount - 1;
    const std::string port = at >= 0 ? cbCOM->Items()->Strings(at) : std::string();
    lblScan->SetCaption((fmMain ? fmMain->GetLanguageText("SID_SCAN") : "") + port + " ......");
    if (fmMain) fmMain->SetComPortName(port);
    StartWatchDog(kSerialTryMs);
    tmRunComConnect.SetEnabled(true);
}

void TfmNetwork::FinishTry(int result) {
    // The try is over: its time no longer runs. Left running, it would end, long after, whatever
    // the dialog is showing then (a lost link's broken state, say) as if this try had timed out.
    tmWatchDog.SetEnabled(false);
    ScanResult = result;
    tmConnect.SetEnabled(true);
}

void TfmNetwork::ReportLinkBroken() {
    ScanResult = 0;
    // The end of a try still to come belonged to the link that has now broken: with ScanResult 0
    // it would put "No Device found." or the next candidate over the broken link. A try whose
    // time still runs (a serial port that could not be opened) goes on when that time is over.
    tmConnect.SetEnabled(false);
    tmLinkBroken.SetEnabled(true);
    if (fmProcess) fmProcess->Finish();
}

void TfmNetwork::tmLinkBrokenTimer(void*) { ShowLinkBroken(); }

void TfmNetwork::ShowLinkBroken() {
    tmLinkBroken.SetEnabled(false);
    btnOK->SetEnabled(true);
    btnExit->SetEnabled(true);
    lblScan->SetCaption(fmMain ? fmMain->GetLanguageText("SID_LINK_BROKEN") : "");
    lblDeviceID->SetCaption("");
}

void TfmNetwork::btnOKClick(TObject*) {
    if (fmMain) fmMain->StartTcpLink();
    StartScan();
}

void TfmNetwork::btnExitClick(TObject*) {
    // Demo mode ends the scan, the try in flight too: a try whose time still runs would otherwise
    // open the next candidate behind the user's back, and the link of a try still open would
    // link the unit on its reply, or move the scan on when it fails. Either way the user would
    // edit a unit they chose to go without.
    EndScan();
    if (fmMain) {
        if (fmMain->rzbMenuLink) fmMain->rzbMenuLink->SetEnabled(true);
        if (fmMain->Connect) fmMain->Connect->SetEnabled(true);
    }
    Close();
}

void TfmNetwork::FormShow(TObject*) {
    if (!fmMain) return;
    SetCaption(fmMain->GetLanguageText("SID_CONNECT"));
    btnOK->SetCaption(fmMain->GetLanguageText("SID_START_SCAN"));
    btnExit->SetCaption(fmMain->GetLanguageText("SID_DEMO"));
}
