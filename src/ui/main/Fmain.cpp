// The main window's shell: loading its description, resolving the controls the code uses,
// creation (the response calculators, the model, the volume page) and the close handshake.

#include "ui/main/Fmain.h"

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/RzRegister.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "controls/instrument/iRegister.h"
#include "link/Ldefine.h"
#include "platform/core/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/IdUDPClient.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/CurveViewsRegister.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/WidgetsRegister.h"

TfmMain* fmMain = nullptr;

const char* const TfmMain::kPlotViews[kPlotCount] = {
    "fftDrawInA",  "fftDrawInB",  "fftDrawInC",  "fftDrawOut1", "fftDrawOut2", "fftDrawOut3",
    "fftDrawOut4", "fftDrawOut5", "fftDrawOut6", "fftGainInA",  "fftGainInC",  "fftGainOut5"};

TfmMain::~TfmMain() {
    // The links call back into the window until their workers have ended.
    ReleaseLink(ComLink, comOwned_);
    ReleaseLink(UsbLink, usbOwned_);
    ReleaseLink(NetLink, netOwned_);
    DestroyHid();
    if (fmMain == this) fmMain = nullptr;
}

void TfmMain::RegisterShellHandlers() {
    // Window events: the form's own routines.
    Handlers().Add<TNotifyEvent>("FormCreate", [this](TObject*) { FormCreate(); });
    RegisterHandler("FormShow", &TfmMain::FormShow);
    RegisterHandler("FormResize", &TfmMain::FormResize);
    RegisterHandler("FormClose", &TfmMain::FormClose);
    // The link's timers keep their handlers' original form (they are also run directly).
    struct TTimerHandler {
        const char* Name;
        void (TfmMain::*Handler)(void*);
    };
    static const TTimerHandler kTimers[] = {
        {"tmCheckLinkTimer", &TfmMain::tmCheckLinkTimer},
        {"tmStartConnectTimer", &TfmMain::tmStartConnectTimer},
        {"tmInLevelDetTimer", &TfmMain::tmInLevelDetTimer},
        {"tmUploadTimer", &TfmMain::tmUploadTimer},
        {"tmDisconnectTimer", &TfmMain::tmDisconnectTimer},
        {"tmLinkBrokenTimer", &TfmMain::tmLinkBrokenTimer},
        {"tmProcessShowTimer", &TfmMain::tmProcessShowTimer},
        {"tmPtsTimer", &TfmMain::tmLockPromptTimer},
        {"tmComScanTimer", &TfmMain::tmComScanTimer},
        {"tmPollingTimer", &TfmMain::tmPollingTimer},
        {"tmCheckSnTimer", &TfmMain::tmCheckSnTimer},
    };
    for (const TTimerHandler& t : kTimers) {
        auto handler = t.Handler;
        Handlers().Add<TNotifyEvent>(t.Name, [this, handler](TObject* s) { (this->*handler)(s); });
    }
    RegisterHandler("tmLinkOutDataTimer", &TfmMain::tmLinkOutDataTimer);
    RegisterHandler("rzbMenuLinkClick", &TfmMain::rzbMenuLinkClick);
    RegisterHandler("NetworkSetupClick", &TfmMain::NetworkSetupClick);
    RegisterHandler("OpenClick", &TfmMain::OpenPresetClick);
    RegisterHandler("SaveClick", &TfmMain::SavePresetClick);
    RegisterHandler("UploadClick", &TfmMain::UploadClick);
    RegisterHandler("DownloadClick", &TfmMain::DownloadClick);
    RegisterHandler("ClientSocketConnecting", &TfmMain::ClientSocketConnecting);
    RegisterHandler("ClientSocketConnect", &TfmMain::ClientSocketConnect);
    RegisterHandler("ClientSocketRead", &TfmMain::ClientSocketRead);
    RegisterHandler("ClientSocketError", &TfmMain::ClientSocketError);
    RegisterHandler("HidCtlEnumerate", &TfmMain::HidCtlEnumerate);
    RegisterHandler("HidCtlDeviceChange", &TfmMain::HidCtlDeviceChange);
    RegisterHandler("HidCtlDeviceData", &TfmMain::HidCtlDeviceData);
    RegisterHandler("HidCtlDeviceDataError", &TfmMain::HidCtlDeviceDataError);
    RegisterHandler("HidCtlDeviceUnplug", &TfmMain::HidCtlDeviceUnplug);
}

bool TfmMain::LoadMainDescription() {
    RegisterFramedControls();
    RegisterGdiplusControls();
    RegisterWidgets();
    RegisterCurveViews();
    RegisterInstrumentControls();
    RegisterSocketComponents();
    RegisterHidComponents();
    RegisterUdpComponents();
    RegisterShellHandlers();
    RegisterEditorHandlers();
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

TControl* TfmMain::NeedControl(const std::string& name) { return Need<TControl>(name); }

void TfmMain::ResolveShellControls() {
    static const char* const kPageNames[9] = {"Gain", "InA",  "InB",  "InC", "Out1",
                                              "Out2", "Out3", "Out4", "Out5"};
    for (int i = 0; i < 9; ++i) {
        Pages[i].Fft = Need<TRzGroupBox>(std::string("rzgFft") + kPageNames[i]);
        Pages[i].Param = Need<TRzGroupBox>(std::string("rzgParam") + kPageNames[i]);
    }
    rzgMain = Need<TRzGroupBox>("rzgMain");
    rzgFunction = Need<TRzGroupBox>("rzgFunction");
    rzgPreset = Need<TRzGroupBox>("rzgPreset");
    sHeadBase = Need<TShape>("sHeadBase");
    imLeftUpBase = Need<TImage>("imLeftUpBase");
    imLeftDownBase = Need<TImage>("imLeftDownBase");
    imRightUpBase = Need<TImage>("imRightUpBase");
    imRightDownBase = Need<TImage>("imRightDownBase");
    lbWorkingStatus = Need<TLabel>("lbWorkingStatus");
    ChineseSimplified = Need<TMenuItem>("ChineseSimplified");
    ChineseTraditional = Need<TMenuItem>("ChineseTraditional");
    English = Need<TMenuItem>("English");
    rzbMenuLink = Need<TRzBmpButton>("rzbMenuLink");
    Connect = Need<TMenuItem>("Connect");
    NetworkSetup = Need<TMenuItem>("NetworkSetup");
    lbPstNum = Need<TLabel>("lbPstNum");
    lbPstName = Need<TLabel>("lbPstName");
    lbStatus = Need<TLabel>("lbStatus");
    sdSavePreset = Need<TSaveDialog>("sdSavePreset");
    odOpenPreset = Need<TOpenDialog>("odOpenPreset");
    sdSaveUnit = Need<TSaveDialog>("sdSaveUnit");
    odOpenUnit = Need<TOpenDialog>("odOpenUnit");
    for (const char* view : kPlotViews) {
        if (!dynamic_cast<IPlotView*>(NeedControl(view)))
            throw EComponentError(std::string("Fmain.form: ") + view + " is no curve view");
    }
}

TfmMain::TfmMain(TApplication* owner) : TForm(owner) {
    SetName("fmMain");
    SetCaption(std::string(kProgramTitle) + " " + std::string(kVersionText));
    // Here, not while loading: the members it fills are built after the description is read.
    ResolveShellControls();
    UnitControl = std::make_unique<LUnitControl>(this);
    SetUpHidTimers();
    BindLinkHub();
    BindTransfers();
    constructed_ = true;
}

void TfmMain::CreatePlots() {
    for (int i = 0; i < kPlotCount; ++i)
        Plots[i] = std::make_unique<Plot>(dynamic_cast<IPlotView*>(NeedControl(kPlotViews[i])));
}

void TfmMain::FormCreate() {
    SetCaption(std::string(kProgramTitle) + " " + std::string(kVersionText));
    SetHint(std::string(kProgramTitle));
    LinkCheckLimit = 5;
    DeviceAddress = 0;
    PickedBand = -1;
    LastDraggedBand = -1;
    CurrentPage = 8;
    Pages[0].Fft->SetVisible(true);
    Pages[0].Param->SetVisible(true);
    // The preset bar's design place first: the sizing below lays it out for the client area.
    rzgPreset->SetTop(558);
    SetWidth(kMainWindowWidth);
    SetHeight(kMainWindowHeight);
    CreatePlots();
    UnitControl = std::make_unique<LUnitControl>(this);
    Language = "ChineseGB";
    ChineseSimplified->SetChecked(true);
    ChineseTraditional->SetChecked(false);
    English->SetChecked(false);
    LanguageIniPath = ProgramFolder() + "Language.ini";
    {
        LSuppressSend quiet(SendSuppression);
        UpdateAllFromUnit();
    }
    Pages[0].Fft->BringToFront();
    Pages[0].Param->BringToFront();
    GainViewShowsReverb = false;
    MicViewMode = 2;
    RefreshGainViews();
    tmStartConnect.SetEnabled(true);
    NetworkSetup->SetVisible(true);
}

void TfmMain::RefreshGainViews() {
    if (!Plots[9]) return;
    const Plot& mic = *Plots[GainViewShowsMicB ? 1 : 0];
    const Plot& effect = *Plots[GainViewShowsReverb ? 8 : 7];
    // The graphs' other sections stay flat, so their totals equal the copied curves.
    Plots[10]->Section(0)->WritableResponse() = Plots[2]->Section(kSectionTotal)->GetResponse();
    Plots[9]->Section(0)->WritableResponse() = mic.Section(kSectionTotal)->GetResponse();
    Plots[11]->Section(0)->WritableResponse() = effect.Section(kSectionTotal)->GetResponse();
    Plots[9]->DrawSumCurve(0);
    Plots[10]->DrawSumCurve(0);
    Plots[11]->DrawSectionCurve(0, 0xF0CAA6);
    for (int i = 9; i < kPlotCount; ++i) {
        if (auto* view = dynamic_cast<LMyFFTDraw*>(Plots[i]->View())) view->UpdateCurvePage();
    }
}

// The texts are put on again each time the window is shown.
void TfmMain::FormShow(TObject*) { ApplyLanguage(); }

void TfmMain::FormClose(TObject*, TCloseAction& action) {
    // The dialog is shown only while the user has not confirmed; once confirmed, its OK closes
    // the window again and this time it goes.
    if (!exitConfirmed_ && ShowExitDialog) {
        ShowExitDialog();
        action = caNone;
        return;
    }
    action = caHide;
    // Leaving the program lets go of the unit as a disconnect does: the unit that answered is
    // logged out, and the close below writes that before the link goes.
    LogOutUnit();
    ReleaseLink(ComLink, comOwned_);
    ReleaseLink(UsbLink, usbOwned_);
    // With the connection: the program ends next, and the socket's close is what puts the last
    // bytes on the network.
    if (netOwned_) ReleaseNetLink();
}
