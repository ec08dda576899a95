/*
 * Dialog for the unit's IP address: four edits of one octet each, plus a choice between manual and
 * automatic setting. FormShow fills the edits from the main window's stored 32-bit address, high
 * byte first, and sets the language captions. Leaving an edit or pressing Enter in it caps the
 * octet at 255. OK points the client socket at the typed address and stores the packed form, but
 * only in manual mode while the main window reports no connection; in either mode it then stores
 * the automatic flag and closes.
 */
#include "ui/dialogs/Fnetworksetup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"

// Cleared by the destructor only while it still points at that dialog.
TfmNetworkSetup* fmNetworkSetup = nullptr;

namespace {

// Background of the octet edits while automatic setting is chosen; choosing manual setting gives
// them clWindow again.
constexpr TColor kDisabledEditColour = 0xC0C0C0;

// The octet an edit holds; false (with the framework's conversion text) when it holds none.
bool ReadOctet(const TEdit* edit, int& value, std::string& error) {
    // No range check here: "300" reads as 300 and returns true, and the callers decide what to do
    // with it.
    const std::string text = edit->Text();
    size_t used = 0;
    try {
        value = std::stoi(text, &used);
    } catch (...) {
        used = 0;
    }
    // A text with characters left after the number fails: "12a" stops after 2 of 3 characters.
    // Empty text and text that std::stoi throws on fail the same way.
    if (text.empty() || used != text.size()) {
        error = "'" + text + "' is not a valid integer value";
        return false;
    }
    return true;
}

std::string DottedText(const int octets[4]) {
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", octets[0] & 0xFF, octets[1] & 0xFF,
                  octets[2] & 0xFF, octets[3] & 0xFF);
    return text;
}

}  // namespace

TfmNetworkSetup::TfmNetworkSetup(TComponent* owner) : TForm(owner) {
    RegisterHandler("FormShow", &TfmNetworkSetup::FormShow);
    RegisterHandler("btnOKClick", &TfmNetworkSetup::btnOKClick);
    RegisterHandler("edIp1Enter", &TfmNetworkSetup::edIp1Enter);
    RegisterHandler("edIp1Exit", &TfmNetworkSetup::edIp1Exit);
    RegisterHandler("edIp1KeyPress", &TfmNetworkSetup::edIp1KeyPress);
    RegisterHandler("edIp1MouseDown", &TfmNetworkSetup::edIp1MouseDown);
    RegisterHandler("rbManualSettingClick", &TfmNetworkSetup::rbManualSettingClick);
    RegisterHandler("rbAutoSettingClick", &TfmNetworkSetup::rbAutoSettingClick);
    LoadDescription(":/forms/Fnetworksetup.form");
    for (int i = 0; i < 4; ++i) edIp[i] = FindComponent<TEdit>("edIp" + std::to_string(i + 1));
    lTitle = FindComponent<TLabel>("lTitle");
    gbIpSetting = FindComponent<TGroupBox>("gbIpSetting");
    rbManualSetting = FindComponent<TRadioButton>("rbManualSetting");
    rbAutoSetting = FindComponent<TRadioButton>("rbAutoSetting");
    btnOK = FindComponent<TButton>("btnOK");
}

std::string TfmNetworkSetup::GetIpAddressText() {
    const uint32_t a = fmMain ? fmMain->GetIpAddress() : 0;
    // The shifts are not masked; DottedText drops the upper bits. For example, 0xC0A8010A gives
    // 192.168.1.10.
    const int octets[4] = {int(a >> 24), int(a >> 16), int(a >> 8), int(a)};
    return DottedText(octets);
}

void TfmNetworkSetup::FormShow(TObject*) {
    if (!fmMain) return;
    const uint32_t a = fmMain->GetIpAddress();
    // i = 0 takes bits 24..31, so the first edit shows the high byte.
    for (int i = 0; i < 4; ++i) edIp[i]->SetText(std::to_string((a >> (24 - 8 * i)) & 0xFF));
    SetCaption(fmMain->GetLanguageText("SID_SET_NETWORK"));
    rbManualSetting->SetCaption(fmMain->GetLanguageText("SID_MANU_NETWORK"));
    rbAutoSetting->SetCaption(fmMain->GetLanguageText("SID_AUTO_NETWORK"));
    lTitle->SetCaption(fmMain->GetLanguageText("SID_IP_ADDRESS"));
    btnOK->SetCaption(fmMain->GetLanguageText("SID_SET"));
}

void TfmNetworkSetup::LimitOctet(TEdit* edit) {
    int value = 0;
    std::string error;
    if (!ReadOctet(edit, value, error)) return;
    // Only 256 and above are changed. A text that does not read as a number stays as typed, for OK
    // to report.
    if (value < 256) return;
    edit->SetText("255");
    edit->SelectAll();
}

void TfmNetworkSetup::edIp1Enter(TObject* Sender) {
    // Senders that are not edits are ignored.
    if (auto* e = dynamic_cast<TEdit*>(static_cast<TComponent*>(Sender))) e->SelectAll();
}

void TfmNetworkSetup::edIp1MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    // A click selects the whole octet, as entering the edit does.
    edIp1Enter(Sender);
}

void TfmNetworkSetup::edIp1Exit(TObject* Sender) {
    if (auto* e = dynamic_cast<TEdit*>(static_cast<TComponent*>(Sender))) LimitOctet(e);
}

void TfmNetworkSetup::edIp1KeyPress(TObject* Sender, char& Key) {
    // Enter (13) runs the same cap as leaving the edit.
    if (Key == 13) edIp1Exit(Sender);
}

void TfmNetworkSetup::rbManualSettingClick(TObject*) {
    for (TEdit* e : edIp) {
        e->SetEnabled(true);
        e->SetColor(clWindow);
    }
}

void TfmNetworkSetup::rbAutoSettingClick(TObject*) {
    for (TEdit* e : edIp) {
        e->SetEnabled(false);
        e->SetColor(kDisabledEditColour);
    }
}

void TfmNetworkSetup::btnOKClick(TObject*) {
    if (!fmMain) return;
    // The address only changes in manual mode while no unit is connected; otherwise only the
    // automatic flag below is stored.
    if (rbManualSetting->Checked() && !fmMain->IsConnected()) {
        int octets[4] = {};
        // Read from the last octet back. The first unreadable edit found from the right is the one
        // reported, and edits to its right may already show their clamped value.
        for (int i = 3; i >= 0; --i) {
            std::string error;
            if (!ReadOctet(edIp[i], octets[i], error)) {
                // The framework's conversion error; nothing changes and the dialog stays.
                DialogProvider().ExceptionBox(Caption(), error);
                return;
            }
            // Reached without the edit's exit check, an octet out of range would wrap into
            // another address: it stops at the end of the range, as the check would leave it.
            const int kept = std::clamp(octets[i], 0, 255);
            if (kept != octets[i]) edIp[i]->SetText(std::to_string(kept));
            octets[i] = kept;
        }
        // The socket is deactivated, re-addressed and activated again, so that its next connection
        // uses the new address.
        fmMain->ClientSocket.SetActive(false);
        fmMain->ClientSocket.SetAddress(DottedText(octets));
        fmMain->ClientSocket.SetActive(true);
        uint32_t packed = 0;
        // High byte first: 192, 168, 1, 10 pack to 0xC0A8010A, the form GetIpAddress returns.
        for (int o : octets) packed = (packed << 8) | static_cast<uint32_t>(o & 0xFF);
        fmMain->SetIpAddress(packed);
    }
    // Stored in both modes, and also while a unit is connected.
    fmMain->SetAutoIp(rbAutoSetting->Checked() ? 1 : 0);
    Close();
}

TfmNetworkSetup::~TfmNetworkSetup() {
    if (fmNetworkSetup == this) fmNetworkSetup = nullptr;
}
