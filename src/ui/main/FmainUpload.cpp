// The parameter upload that follows every connection: the slot status, the current preset, the
// sixteen preset names and the 32 parameter blocks of the unit's current settings, then the
// window shows the unit. Also the acknowledgement's step table; the steps of the preset and
// unit-file transfers hook in there and in the stubs at the end.

#include <unistd.h>

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "link/Ldefine.h"
#include "platform/core/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

namespace {

constexpr int kPresetNames = 16;
constexpr int kLastBlock = 31;
constexpr int kBlockCount = 32;

}  // namespace

void TfmMain::StartParameterUpload(int force) {
    // Only a request that goes out has a reply to wait for.
    if (!FirstLink()) return;
    ReadingParameters = true;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdStartUpload), force);
}

void TfmMain::SendStep(const LCmd& cmd, int force) {
    AskedStep = AwaitedReply(cmd);
    SendCmd(cmd, force);
}

bool TfmMain::TakeStepAnswer(uint8_t code, int number) {
    if (AskedStep.Code != code || AskedStep.Number != number) return false;
    AskedStep = {};
    return true;
}

void TfmMain::OnUploadStartReply(uint8_t, const std::vector<uint8_t>& payload) {
    if (!TakeStepAnswer(kCmdStartUpload, -1)) return;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdCurrentPreset));
    if (UnitControl) UnitControl->SetSlotStatus(payload);
    PresetRowNames.fill("Default");
    if (fmProcess) {
        fmProcess->StatusBar->SetSimpleText(GetLanguageText("SID_UPLOAD_PARAMETER"));
        fmProcess->ProgressBar->SetPosition(0);
        fmProcess->ProgressBar->SetMax(kBlockCount);
    }
    tmProcessShow.SetEnabled(true);
}

void TfmMain::OnPresetNumberReply(uint8_t, uint8_t number) {
    if (!TakeStepAnswer(kCmdCurrentPreset, -1)) return;
    CurrentPreset = number;
    SendStep(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdReadPresetName, 0));
}

void TfmMain::OnPresetNameReply(uint8_t, const std::vector<uint8_t>& payload) {
    const int n = payload[0];
    // Only U01..U16 have rows; any other index is ignored whole.
    if (n >= kPresetNames || !TakeStepAnswer(kCmdReadPresetName, n)) return;
    const std::string name = LUnitControl::PresetRowName(payload);
    PresetRowNames[static_cast<size_t>(n)] = name;
    if (OnPresetRowName) OnPresetRowName(n + 1, name);
    const uint8_t address = static_cast<uint8_t>(DeviceAddress);
    if (n + 1 < kPresetNames)
        SendStep(CM_MCS_CMD(address, kCmdReadPresetName, static_cast<uint32_t>(n + 1)));
    else
        SendStep(CM_MCS_CMD(address, kCmdReadBlock, 0));
}

void TfmMain::OnParamBlockReply(uint8_t address, const std::vector<uint8_t>& payload) {
    if (!TakeStepAnswer(kReplyParamBlock, payload[0])) return;
    const std::string folder = ProgramFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // Only later file dialogs start there; nothing to undo.
    }
    const int block = UnitControl ? UnitControl->LoadParamBlock(payload) : payload[0];
    if (block < 0) return;
    if (block < kLastBlock) {
        SendStep(CM_MCS_CMD(address, kCmdReadBlock, static_cast<uint32_t>(block + 1)));
        if (fmProcess) fmProcess->ProgressBar->SetPosition(block);
        return;
    }
    ReadingParameters = false;
    if (fmProcess) fmProcess->ProgressBar->SetPosition(kBlockCount);
    // A quick unit can finish before the progress window's delayed showing; shown after the
    // end, nothing would ever close it.
    tmProcessShow.SetEnabled(false);
    if (UnitControl) {
        UnitControl->ClearPeqBypass();
        // A limiter the unit holds past its controls' top comes to that top, and a volume above
        // its limiter to the limiter, in the model and on the unit (one command each), so the
        // screen, the model, a save and the unit agree and a limiter steps from the value shown.
        UnitControl->BringVolumesAndLimitersIntoRange();
    }
    UpdateAllFromUnit();
    tmInLevelDet.SetEnabled(true);
    tmCheckSn.SetEnabled(true);
    if (rzbMenuLink) {
        rzbMenuLink->SetEnabled(true);
        rzbMenuLink->SetDown(false);
        rzbMenuLink->SetDown(true);
    }
    if (Connect) Connect->SetEnabled(true);
    tmPolling.SetEnabled(true);
    if (fmProcess) fmProcess->Finish();
}

void TfmMain::AwaitAck(int state) {
    TransferState = state;
    TransferTicket = NewestTicket();
}

void TfmMain::OnAckReply(uint8_t) {
    // The acknowledgement of an edit that was out, or queued, before the step's command takes
    // no step: the unit has not answered that command yet.
    if (TransferState != 0 && !ReplyAnswersFrom(TransferTicket)) return;
    const int state = TransferState;
    TransferState = 0;
    const uint8_t address = static_cast<uint8_t>(DeviceAddress);
    switch (state) {
        case 1:  // recall sent: read the recalled settings
            SetLinkTimeout(5000);
            SendStep(CM_MCS_CMD(address, kCmdReadBlock, 0));
            break;
        case 2:  // preset name sent: store it
            SetLinkTimeout(10000);
            LinkCheckLimit = 15;
            SendCmd(CM_MCS_CMD(address, kCmdStore, static_cast<uint32_t>(CurrentPreset)), 1);
            if (fmProcess) fmProcess->ProgressBar->SetPosition(1);
            AwaitAck(9);
            break;
        case 3:  // factory default done: read the unit again
            SetLinkTimeout(5000);
            LinkCheckLimit = 15;
            StartParameterUpload(1);
            break;
        case 9:  // store done
            tmPolling.SetEnabled(true);
            if (fmProcess) {
                fmProcess->ProgressBar->SetPosition(fmProcess->ProgressBar->Max());
                fmProcess->Finish();
            }
            tmInLevelDet.SetEnabled(true);
            tmCheckSn.SetEnabled(true);
            OnStoreAcknowledged();
            break;
        default:
            OnTransferAck(state);
            break;
    }
}
