#include "ui/main/Fmain.h"

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzRegister.h"
#include "controls/instrument/iRegister.h"
#include "link/Ldefine.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/WidgetsRegister.h"

TfmMain* fmMain = nullptr;

TfmMain::~TfmMain() {
    // The links call back into the window until their workers have ended.
    ReleaseLink(ComLink, comOwned_);
    ReleaseLink(UsbLink, usbOwned_);
    ReleaseLink(NetLink, netOwned_);
    DestroyHid();
    if (fmMain == this) fmMain = nullptr;
}

bool TfmMain::LoadMainDescription() {
    RegisterFramedControls();
    RegisterWidgets();
    RegisterInstrumentControls();
    RegisterSocketComponents();
    RegisterHidComponents();
    RegisterHandler("rzbMenuLinkClick", &TfmMain::rzbMenuLinkClick);
    RegisterHandler("NetworkSetupClick", &TfmMain::NetworkSetupClick);
    RegisterHandler("UploadClick", &TfmMain::UploadClick);
    RegisterHandler("DownloadClick", &TfmMain::DownloadClick);
    RegisterHandler("HidCtlEnumerate", &TfmMain::HidCtlEnumerate);
    RegisterHandler("HidCtlDeviceChange", &TfmMain::HidCtlDeviceChange);
    RegisterHandler("HidCtlDeviceData", &TfmMain::HidCtlDeviceData);
    RegisterHandler("HidCtlDeviceDataError", &TfmMain::HidCtlDeviceDataError);
    RegisterHandler("HidCtlDeviceUnplug", &TfmMain::HidCtlDeviceUnplug);
    LoadDescription(":/forms/Fmain.form");
    return true;
}

TTimerComponent& TfmMain::DescriptionTimer(const char* name) {
    auto* timer = FindComponent<TTimerComponent>(name);
    if (!timer) throw EComponentError(std::string("Fmain.form lacks the timer ") + name);
    return *timer;
}

TClientSocketComponent& TfmMain::DescriptionSocket() {
    auto* socket = FindComponent<TClientSocketComponent>("ClientSocket");
    if (!socket) throw EComponentError("Fmain.form lacks the ClientSocket");
    return *socket;
}

TJvHidDeviceControllerComponent* TfmMain::DescriptionHidCtl() {
    auto* hid = FindComponent<TJvHidDeviceControllerComponent>("HidCtl");
    if (!hid) throw EComponentError("Fmain.form lacks the HidCtl");
    return hid;
}

TfmMain::TfmMain(TApplication* owner) : TForm(owner) {
    SetName("fmMain");
    SetCaption(std::string(kProgramTitle) + " " + std::string(kVersionText));
    SetPosition(poScreenCenter);
    rzbMenuLink = FindComponent<TRzBmpButton>("rzbMenuLink");
    Connect = FindComponent<TMenuItem>("Connect");
    NetworkSetup = FindComponent<TMenuItem>("NetworkSetup");
    lbPstNum = FindComponent<TLabel>("lbPstNum");
    lbPstName = FindComponent<TLabel>("lbPstName");
    lbStatus = FindComponent<TLabel>("lbStatus");
    UnitControl = std::make_unique<LUnitControl>(this);
    SetUpHidTimers();
    BindLinkHub();
    BindTransfers();
    constructed_ = true;
}

void TfmMain::FormCreate() {
    SetWidth(kMainWindowWidth);
    SetHeight(kMainWindowHeight);
    LinkCheckLimit = 5;
    DeviceAddress = 0;
    tmStartConnect.SetEnabled(true);
    if (NetworkSetup) NetworkSetup->SetVisible(true);
}
