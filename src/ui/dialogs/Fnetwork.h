#pragma once
// The discovery dialog: lists the candidate connections (the claimed USB device, else the
// stored network address, then every serial port) and has the main window try them one at a
// time, each within a fixed time, until a unit answers its identity request.

#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

class TLabel;
class TComboBox;
class TProgressBar;
class TRzBmpButton;

class TfmNetwork : public TForm {
  private:
    // The description is read before the members that refer to its components.
    bool LoadNetworkDescription();
    TTimerComponent& DescriptionTimer(const char* name);
    bool descriptionLoaded_ = LoadNetworkDescription();

  public:
    explicit TfmNetwork(TComponent* owner = nullptr);
    ~TfmNetwork() override;

    // The main window's calls.
    void StartScan();
    // 1: a unit answered the identity request; 0: the try failed.
    void FinishTry(int result);
    void ReportLinkBroken();
    // The broken-link state now (both buttons enabled, the broken-link text, no counter)
    // rather than when tmLinkBroken fires: the main window shows it before it shows the dialog
    // after a lost link, so that the dialog's first paint already says so.
    void ShowLinkBroken();

    // Handlers of the description.
    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnExitClick(TObject* Sender);
    void tmConnectTimer(void* Sender);
    void tmLinkBrokenTimer(void* Sender);
    void tmWatchDogTimer(void* Sender);
    void tmRunUsbConnectTimer(void* Sender);
    void tmRunNetConnectTimer(void* Sender);
    void tmRunComConnectTimer(void* Sender);

    // The port number of a port name: the number written in its 4th and 5th characters
    // (COM3 3, COM12 12, COM123 12); -1 when those do not start with a digit.
    static int PortNumber(const std::string& name);
    // Names in the order they are tried: ascending port number, equal numbers in list order.
    static std::vector<std::string> SortPortNames(const std::vector<std::string>& names);

    int ScanResult = 0;
    int TryIndex = 0;
    int LeadCount = 0;

    TProgressBar* pbScan = nullptr;
    TLabel* lblScan = nullptr;
    TLabel* lblDeviceID = nullptr;
    TComboBox* cbCOM = nullptr;
    TRzBmpButton* btnOK = nullptr;
    TRzBmpButton* btnExit = nullptr;

    TTimerComponent& tmRunUsbConnect = DescriptionTimer("tmRunUsbConnect");
    TTimerComponent& tmRunNetConnect = DescriptionTimer("tmRunNetConnect");
    TTimerComponent& tmRunComConnect = DescriptionTimer("tmRunComConnect");
    TTimerComponent& tmWatchDog = DescriptionTimer("tmWatchDog");
    TTimerComponent& tmConnect = DescriptionTimer("tmConnect");
    TTimerComponent& tmLinkBroken = DescriptionTimer("tmLinkBroken");

  private:
    // Stops every timer of a scan: its tries, its end and a broken link still to be shown.
    void StopScanTimers();
    // Ends the scan, the try in flight too: its timers stop and the link it left open ends
    // (a unit it linked a moment ago logged out).
    void EndScan();
    void BuildPortList();
    int CandidateCount() const;
    void ShowCounter();
    void StartWatchDog(uint32_t ms);
    void NoDevice();
};

extern TfmNetwork* fmNetwork;
