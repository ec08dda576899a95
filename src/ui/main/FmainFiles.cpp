// The File menu's preset and unit files: saving the live settings as a preset file, opening one
// into the model and the unit, and reading a unit file to download it into the unit.

#include <unistd.h>

#include "controls/gdiplus/AdvProgressBar.h"
#include "link/Ldefine.h"
#include "model/Lfiles.h"
#include "platform/core/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

namespace {

constexpr int kPresetLoadWaitDone = 12;

void BackToProgramFolder() {
    const std::string folder = ProgramFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // Only where later file dialogs start depends on it.
    }
}

}  // namespace

void TfmMain::SavePresetClick(TObject*) { SavePresetFile(); }

void TfmMain::OpenPresetClick(TObject*) { OpenPresetFile(); }

void TfmMain::SavePresetFile() {
    const std::vector<uint8_t> packed = UnitControl->PackPreset();
    sdSavePreset->SetFileName("");
    // The chosen path is used as the file system gives it: converting it to the code page
    // would name another file.
    if (sdSavePreset->Execute() && !WritePresetFile(sdSavePreset->FileName(), packed))
        ShowInformation(std::string(kErrorFileKey));
    BackToProgramFolder();
}

void TfmMain::OpenPresetFile() {
    if (!odOpenPreset->Execute()) return;
    const PresetFileContents file = ReadPresetFile(odOpenPreset->FileName());
    if (!file.Error.empty()) {
        ShowInformation(file.Error);
        return;
    }
    // Said before the load, so that the box never stands in the way of the progress window that
    // the unit's answer closes.
    if (file.Clamped > 0) ShowInformation(std::string(DamagedFileKey(file.Clamped)), file.Clamped);
    UnitControl->LoadPresetBody(file.Body);
    {
        LSuppressSend quiet(SendSuppression);
        UpdateAllFromUnit();
    }
    // The meters' next level request queues behind the preset's commands: its reply closes the
    // window once the unit has taken them all. A request that was out or queued before them
    // is answered first, while the unit is still taking the preset, so it does not count.
    PresetLoadTicket = NewestTicket() + 1;
    PresetLoadWait = kPresetLoadWaitDone;
    if (IsConnected() && fmProcess && ShowModalForm && !fmProcess->Visible())
        ShowModalForm(fmProcess);
}

void TfmMain::DownloadUnitFile() {
    if (!IsConnected()) {
        ShowInformation("SID_INFO_CON_FIRST");
        return;
    }
    if (!odOpenUnit->Execute()) return;
    const UnitFileContents file = ReadUnitFile(odOpenUnit->FileName());
    if (!file.Error.empty()) {
        ShowInformation(file.Error);
        return;
    }
    // One word for the whole file, before anything goes out; the download then sends the
    // mended records.
    if (file.Clamped > 0) {
        ShowInformation(std::string(DamagedFileKey(file.Clamped)), file.Clamped);
        // The link may have gone while the box was up.
        if (!IsConnected()) return;
    }
    UnitFileHeader = file.Header;
    UnitFileRecords = file.Records;
    DownloadRecord = 1;
    Downloading = true;
    PauseLiveStatus();
    SetLinkTimeout(10000);
    LinkCheckLimit = 15;
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdFactoryDefault), 1);
    AwaitAck(10);
    SetEnabled(false);
    ShowProgress("SID_DOWNLOAD_PRESET", 16, false);
}
