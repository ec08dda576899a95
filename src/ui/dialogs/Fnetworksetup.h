#pragma once
// The network setup dialog: the unit's IP address as four octets, changed while no unit is
// connected; OK points the client socket at the new address and stores it in the main window.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;

class TfmNetworkSetup : public TForm {
  public:
    explicit TfmNetworkSetup(TComponent* owner = nullptr);
    ~TfmNetworkSetup() override;

    // The main window's stored address, "%d.%d.%d.%d" high byte first.
    static std::string GetIpAddressText();

    void FormShow(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void edIp1Enter(TObject* Sender);
    void edIp1Exit(TObject* Sender);
    void edIp1KeyPress(TObject* Sender, char& Key);
    void edIp1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void rbManualSettingClick(TObject* Sender);
    void rbAutoSettingClick(TObject* Sender);

    TEdit* edIp[4] = {};
    TLabel* lTitle = nullptr;
    TGroupBox* gbIpSetting = nullptr;
    TRadioButton* rbManualSetting = nullptr;
    TRadioButton* rbAutoSetting = nullptr;
    TButton* btnOK = nullptr;

  private:
    void LimitOctet(TEdit* edit);
};

extern TfmNetworkSetup* fmNetworkSetup;
