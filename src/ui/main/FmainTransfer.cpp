// The conversations with the unit that the acknowledgement state machine drives: store, recall
// and factory default, and the upload and download of every stored preset. Each step goes out
// only after the unit has answered the one before it.

#include <unistd.h>

#include <cstdio>

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "link/Ldefine.h"
#include "model/Lfiles.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

namespace {

constexpr int kLastBlock = 31;
constexpr int kBlockCount = 32;
constexpr int kPacketBytes = 50;
constexpr int kLastPacketBytes = 16;
constexpr int kLastPacket = 31;
constexpr int kRecordCount = 17;
constexpr int kNoSlot = 255;
constexpr uint8_t kStoredMarker = 0xFF;

void BackToProgramFolder() {
    const std::string folder = ProgramFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // Only where later file dialogs start depends on it.
    }
}

}  // namespace

void TfmMain::BindTransfers() {
    PresetRowNames.fill("Default");
    tmUpload.SetEnabled(false);
    tmUpload.SetInterval(300);
    tmUpload.SetOnTimer([this](void* s) { tmUploadTimer(s); });
    // The four file dialogs are components of the window description.
    auto find = [this](auto*& field, const char* name) {
        using Dialog = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
        field = FindComponent<Dialog>(name);
        if (!field) throw EComponentError(std::string("Fmain.form lacks the dialog ") + name);
    };
    find(sdSavePreset, "sdSavePreset");
    find(odOpenPreset, "odOpenPreset");
    find(sdSaveUnit, "sdSaveUnit");
    find(odOpenUnit, "odOpenUnit");
}

void TfmMain::PauseLiveStatus() {
    tmInLevelDet.SetEnabled(false);
    tmCheckSn.SetEnabled(false);
    ClearLevelMeters();
}

void TfmMain::ResumeLiveStatus() {
    tmInLevelDet.SetEnabled(true);
    tmCheckSn.SetEnabled(true);
}

void TfmMain::ShowProgress(const std::string& key, int max, bool modal) {
    if (!fmProcess) return;
    fmProcess->StatusBar->SetSimpleText(GetLanguageText(key));
    fmProcess->ProgressBar->SetPosition(0);
    fmProcess->ProgressBar->SetMax(max);
    if (!modal) {
        fmProcess->Show();
        return;
    }
    // A run of the window still open (hidden as it ended, under a window shown above it) goes
    // on, with the window shown again (TForm::ShowModal).
    if (ShowModalForm && !fmProcess->Visible()) ShowModalForm(fmProcess);
}

void TfmMain::ShowInformation(const std::string& key) { ShowInformationText(GetLanguageText(key)); }

void TfmMain::ShowInformation(const std::string& key, int count) {
    std::string text = GetLanguageText(key);
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    ShowInformationText(text);
}

void TfmMain::ShowInformationText(const std::string& text) {
    if (!fmInformation) {
        if (InfoBox) InfoBox(text);
        return;
    }
    // A message that comes while the box is up (from a reply of the unit, a timer or a link
    // event) is said in the box that is up, which comes to the front and goes on in its run
    // until the user answers it (TForm::ShowModal): one box, saying what is so now.
    fmInformation->lbMessage->SetCaption(text);
    if (ShowModalForm) ShowModalForm(fmInformation);
}

// ---- store, recall, factory default ----

// The state is set only as the first command of a conversation goes out: a state left behind
// by an attempt without a unit would make the next ordinary acknowledgement store or recall.
void TfmMain::StorePreset(int n, const std::string& name) {
    if (!IsConnected() || n < 0 || n >= static_cast<int>(kSlotStatusCount)) return;
    std::string seven = name.substr(0, kPresetNameSize);
    seven.resize(kPresetNameSize, ' ');
    PauseLiveStatus();
    CurrentPreset = n + 1;
    UnitControl->SetSlotUsed(n);
    UnitControl->SetPresetName(seven);
    char number[8];
    std::snprintf(number, sizeof number, "U%02d", n + 1);
    if (lbPstNum) lbPstNum->SetCaption(number);
    if (lbPstName) lbPstName->SetCaption(AnsiToUtf8(seven));
    PendingStoreName = seven;
    SetLinkTimeout(10000);
    SendCmd(
        CM_MCS_PRESETNAME(GetDeviceAddress(), std::span(UnitControl->ParameterImage).subspan(1)),
        1);
    AwaitAck(2);
    ShowProgress("SID_STORE_PRESET", 2, true);
}

void TfmMain::OnStoreAcknowledged() {
    if (CurrentPreset < 1 || CurrentPreset > static_cast<int>(PresetRowNames.size())) return;
    if (PendingStoreName.empty()) return;
    PresetRowNames[static_cast<size_t>(CurrentPreset - 1)] = PendingStoreName;
    if (OnPresetRowName) OnPresetRowName(CurrentPreset, PendingStoreName);
    PendingStoreName.clear();
}

void TfmMain::RecallPreset(int n) {
    if (!IsConnected() || n < 0 || n > static_cast<int>(kSlotStatusCount)) return;
    PauseLiveStatus();
    SetLinkTimeout(10000);
    CurrentPreset = n;
    ReadingParameters = true;
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdRecall, static_cast<uint32_t>(n)), 1);
    AwaitAck(1);
    ShowProgress("SID_LOAD_PRESET", kBlockCount, true);
}

void TfmMain::StartFactoryDefault() {
    if (!IsConnected()) return;
    PauseLiveStatus();
    LinkCheckLimit = 15;
    SetLinkTimeout(10000);
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdFactoryDefault), 1);
    AwaitAck(3);
}

// ---- upload of all presets ----

void TfmMain::UploadClick(TObject*) { UploadPresets(); }

void TfmMain::UploadPresets() {
    if (!IsConnected()) {
        ShowInformation("SID_INFO_CON_FIRST");
        return;
    }
    UploadSlot = kNoSlot;
    int count = 0;
    for (int k = 0; k < static_cast<int>(kSlotStatusCount); ++k) {
        if (!UnitControl->IsSlotUsed(k)) continue;
        ++count;
        if (UploadSlot == kNoSlot) UploadSlot = k + 1;
    }
    if (count == 0) {
        ShowInformation("SID_INFO_NO_SAVE_EXIST");
        return;
    }
    PauseLiveStatus();
    SendStep(CM_MCS_READ_EEPROM(GetDeviceAddress(), 0, kUnitInfoSize));
    ShowProgress("SID_UPLOAD_PRESET", count, true);
}

void TfmMain::RequestPresetData(int slot) {
    // An information reply outside an upload has no preset to select.
    if (slot < 1 || slot > kRecordCount) return;
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdSelectSlot, static_cast<uint32_t>(slot)), 1);
    AwaitAck(4);
}

void TfmMain::OnSlotBlockReply(uint8_t address, const std::vector<uint8_t>& payload) {
    // A block reply outside an upload has no preset to file.
    if (UploadSlot < 1 || UploadSlot > kRecordCount) return;
    if (!TakeStepAnswer(kCmdReadSlotBlock, payload[0])) return;
    const int block = UnitControl->LoadSlotBlock(UploadSlot, payload);
    if (block < 0) return;
    if (block < kLastBlock) {
        SendStep(CM_MCS_CMD(address, kCmdReadSlotBlock, static_cast<uint32_t>(block + 1)));
        return;
    }
    // Preset 17 has no entry in the slot status, so it is never read, and the unit file
    // writer fills its record as empty alike.
    ++UploadSlot;
    while (UploadSlot <= kRecordCount && !UnitControl->IsSlotUsed(UploadSlot - 1)) ++UploadSlot;
    if (UploadSlot > kRecordCount) {
        tmPolling.SetEnabled(true);
        if (fmProcess) fmProcess->Finish();
        tmUpload.SetEnabled(true);
        return;
    }
    if (fmProcess) fmProcess->ProgressBar->SetPosition(fmProcess->ProgressBar->Position() + 1);
    SendCmd(CM_MCS_CMD(address, kCmdSelectSlot, static_cast<uint32_t>(UploadSlot)), 1);
    AwaitAck(4);
}

void TfmMain::tmUploadTimer(void*) {
    if (!tmUpload.Enabled()) return;
    ResumeLiveStatus();
    tmUpload.SetEnabled(false);
    if (sdSaveUnit && sdSaveUnit->Execute()) {
        if (!UnitControl->SaveUnitFile(sdSaveUnit->FileName()))
            ShowInformation(std::string(kErrorFileKey));
    }
    BackToProgramFolder();
}

// ---- download of a unit file ----

void TfmMain::DownloadClick(TObject*) { DownloadUnitFile(); }

void TfmMain::OnTransferAck(int state) {
    switch (state) {
        case 4:  // a stored preset is selected: read its first block
            SetLinkTimeout(5000);
            SendStep(CM_MCS_CMD(GetDeviceAddress(), kCmdReadSlotBlock, 0));
            break;
        case 10:  // the download is announced: the header first
            SendCmd(CM_MCS_WRITE_EEPROM(GetDeviceAddress(), 0, kUnitInfoSize, UnitFileHeader), 1);
            AwaitAck(5);
            break;
        case 5:
            DownloadNextPreset(DownloadRecord);
            break;
        default:
            break;
    }
}

void TfmMain::DownloadNextPreset(int record) {
    DownloadRecord = record;
    while (DownloadRecord >= 1 && DownloadRecord <= kRecordCount) {
        if (UnitFileRecords[static_cast<size_t>(DownloadRecord - 1)][1] == kStoredMarker) {
            LinkCheckLimit = 15;
            SendDownloadPacket(0);
            return;
        }
        ++DownloadRecord;
        if (fmProcess) fmProcess->ProgressBar->SetPosition(DownloadRecord);
    }
    FinishDownload();
}

void TfmMain::SendDownloadPacket(int packet) {
    const UnitFileRecord& record = UnitFileRecords[static_cast<size_t>(DownloadRecord - 1)];
    const int count = packet < kLastPacket ? kPacketBytes : kLastPacketBytes;
    const size_t first = 1 + static_cast<size_t>(kPacketBytes * packet);
    std::copy_n(record.begin() + first, count, PacketBuffer.begin());
    // The record number decides the slot for every packet alike; the record's own first byte
    // may have been edited and would split one preset across two slots.
    const uint32_t preset = static_cast<uint32_t>(DownloadRecord - 1);
    SendStep(CM_MCS_DOWNLOAD(GetDeviceAddress(), preset, static_cast<uint32_t>(packet),
                             static_cast<uint32_t>(count), PacketBuffer));
}

void TfmMain::OnDownloadAckReply(uint8_t, const std::vector<uint8_t>& payload) {
    // A packet reply outside a download has nothing to continue.
    if (!Downloading || DownloadRecord < 1 || DownloadRecord > kRecordCount) return;
    const int packet = payload[0];
    if (!TakeStepAnswer(CM_MCS_DOWNLOAD::kCode, packet)) return;
    if (packet < kLastPacket) {
        SendDownloadPacket(packet + 1);
        return;
    }
    ++DownloadRecord;
    if (fmProcess) fmProcess->ProgressBar->SetPosition(DownloadRecord);
    if (DownloadRecord <= kRecordCount)
        DownloadNextPreset(DownloadRecord);
    else
        FinishDownload();
}

void TfmMain::AbandonTransfers() {
    UploadSlot = 0;
    AskedStep = {};
    PendingStoreName.clear();
    ReadingParameters = false;
    PresetLoadWait = 0;
    // The progress window waits for a unit that will not answer any more; only this can close
    // it (it has no close button), and a showing still pending would bring it back.
    tmProcessShow.SetEnabled(false);
    if (Downloading) DownloadRecord = kRecordCount + 1;
    Downloading = false;
    if (fmProcess && fmProcess->Visible()) {
        fmProcess->Finish();
        fmProcess->StatusBar->SetSimpleText("");
    }
    SetEnabled(true);
}

void TfmMain::EndTransferOnBadReply() {
    TransferState = 0;
    AbandonTransfers();
    // The link stays: the window goes back to what it shows once a conversation is over.
    if (rzbMenuLink) rzbMenuLink->SetEnabled(true);
    if (Connect) Connect->SetEnabled(true);
    if (Linked) {
        ResumeLiveStatus();
        tmPolling.SetEnabled(true);
    }
    ShowInformation("SID_INFO_ERROR_CMD");
}

void TfmMain::FinishDownload() {
    Downloading = false;
    if (fmProcess) {
        fmProcess->Hide();
        fmProcess->StatusBar->SetSimpleText("");
    }
    SetEnabled(true);
    // The progress window had the user's attention; the keys go back to the main window.
    if (CanFocus()) SetFocus();
    SendCmd(CM_MCS_MCU_RESET(GetDeviceAddress()), 1);
    // The unit restarts: the link goes 300 ms later without the discovery dialog.
    tmDisconnect.SetEnabled(true);
}
