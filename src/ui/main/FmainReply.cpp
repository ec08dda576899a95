// The main window's reply decoder: every complete reply frame a link delivers ends here and is
// routed by its code to the connection steps, the transfers or the live status display (level
// meters, compressor LEDs, input signal indicators).

#include <cmath>
#include <cstdio>
#include <cstring>

#include "link/Ldefine.h"
#include "link/Ltraffic.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TypInfo.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

namespace {

constexpr uint8_t kReplyAddress = 1;
// Level k's three bytes start at 9 + 3k, so the ten levels (k 0 to 9) fill bytes 9 to 38, just
// ahead of the compressor mask at 39 and the input flags at 40.
constexpr size_t kLevelOffset = 9;
constexpr size_t kCompMaskOffset = 39;
constexpr size_t kInputFlagsOffset = 40;
constexpr int kLockFlagOffset = 5;
// The PresetLoadWait value at which a levels reply both counts as awaited by a transfer and ends
// the wait.
constexpr int kPresetLoadWaitDone = 12;
// Input buttons get this font colour when their flag bit is set, the other one when it is clear;
// ClearLevelMeters puts this one back.
constexpr TColor kInputSignalColour = 0x000000;
constexpr TColor kInputSilentColour = 0x00FFFF;

// The seven meters: their name suffix and the one or two level values they show.
struct TMeter {
    const char* Suffix;
    bool Input;
    int First;
    int Second;  // -1: the first value alone
};
// Meter C and outputs 1 and 4 average two level values; input meters drive only their backup bar,
// outputs drive both bars.
constexpr TMeter kMeters[] = {
    {"A", true, 0, -1},  {"B", true, 1, -1},  {"C", true, 2, 3},  {"1", false, 4, 5},
    {"2", false, 6, -1}, {"3", false, 7, -1}, {"4", false, 8, 9},
};

// Sets an ordinal property through the control's property table: the level bars and LEDs are
// controls of other families, reached by name and by what they publish.
bool SetOrdProperty(TComponent* component, const char* name, int64_t value) {
    // Callers ignore the result, so a missing control, an unpublished property or one without an
    // ordinal setter is skipped silently.
    if (!component) return false;
    const TClassInfo& info = component->ClassInfo();
    const TPropInfo* prop = info.Find(name);
    if (!prop || !prop->SetOrd) return false;
    prop->SetOrd(InstanceOf(info, component), value);
    return true;
}

// Writes the reply code in hex and the payload size; nothing is logged when no traffic log is
// attached.
void LogShortReply(TfmMain& form, uint8_t code, size_t size) {
    char line[64];
    std::snprintf(line, sizeof line, "SHORT R %02X  %u", code, static_cast<unsigned>(size));
    if (form.TrafficLog) form.TrafficLog(line);
}

}  // namespace

// ---- routing ----

const std::vector<TfmMain::TReplyRoute>& TfmMain::ReplyRoutes() {
    // Each route names the payload bytes it reads; a shorter reply is dropped before the step
    // runs. Transfer steps hook in here with their reply code.
    static const std::vector<TReplyRoute> routes = {
        {kReplyAck, 0, &TfmMain::RouteAck},
        {kCmdScan, 0, &TfmMain::RouteScan},
        {kCmdIdentity, 0, &TfmMain::RouteIdentity},
        {kCmdCurrentPreset, 1, &TfmMain::RoutePresetNumber},
        {CM_MCS_READ_EEPROM::kCode, kUnitInfoSize, &TfmMain::RouteUnitInfo},
        {kCmdStartUpload, kSlotStatusCount, &TfmMain::OnUploadStartReply},
        {kReplyParamBlock, 1, &TfmMain::OnParamBlockReply},
        {CM_MCS_DOWNLOAD::kCode, 1, &TfmMain::OnDownloadAckReply},
        {kCmdReadSlotBlock, 1, &TfmMain::OnSlotBlockReply},
        {kCmdReadPresetName, 1 + kPresetNameSize, &TfmMain::OnPresetNameReply},
        {kCmdStatus, kLockFlagOffset + 1, &TfmMain::RouteStatus},
        {0x2D, 2, &TfmMain::RoutePassVerdict},
        {kCmdLevels, kInputFlagsOffset + 1, &TfmMain::RouteLevels},
        {kNoticeCompLeds, 1, &TfmMain::RouteCompLed},
        {kNoticeInputFlags, 1, &TfmMain::RouteInputFlags},
    };
    // Built once on the first call; DecodeReply hands a reply to the first route whose code
    // matches and drops codes with no route.
    return routes;
}

// The frame arrives as a pointer in WParam; a null pointer decodes nothing, and the message result
// is 0 either way.
void TfmMain::OnUnitReply(TMessage& message) {
    const auto* frame = reinterpret_cast<const std::vector<uint8_t>*>(message.WParam);
    if (frame) DecodeReply(*frame);
    message.Result = 0;
}

void TfmMain::DecodeReply(const std::vector<uint8_t>& frame) {
    const LCmd reply(frame, true);
    const std::vector<uint8_t> payload = reply.GetPayload();
    // The parsed address is the direction byte: anything but a reply ends a discovery try.
    if (reply.GetAddress() != kDirectionReply) {
        tmComScan.SetEnabled(true);
        return;
    }
    // Any reply-direction frame clears the link check count, even one whose code has no route.
    LinkCheckCount = 0;
    // The address byte is read from its fixed frame position, or 0 when the frame is too short to
    // hold it.
    const uint8_t address = frame.size() > kFrameAddressPos ? frame[kFrameAddressPos] : 0;
    for (const TReplyRoute& route : ReplyRoutes()) {
        if (route.Code != reply.GetCode()) continue;
        // The steps index the payload without checks and rely on this length test; a short reply
        // is only logged, and it ends a transfer only when a transfer is waiting for that code.
        if (payload.size() < route.MinPayload) {
            LogShortReply(*this, route.Code, payload.size());
            if (ReplyAwaitedByTransfer(route.Code)) EndTransferOnBadReply();
            return;
        }
        (this->*route.Step)(address, payload);
        return;
    }
}

// Decides per code whether an active transfer is waiting for it, so a short reply aborts only that
// transfer and is ignored otherwise.
bool TfmMain::ReplyAwaitedByTransfer(uint8_t code) const {
    switch (code) {
        case kCmdStartUpload:
        case kCmdCurrentPreset:
        case kCmdReadPresetName:
        case kReplyParamBlock:
            return ReadingParameters;
        case CM_MCS_READ_EEPROM::kCode:
        case kCmdReadSlotBlock:
            // Slot 0 and slots from kSlotImageCount on never count as an awaited upload.
            return UploadSlot >= 1 && UploadSlot <= static_cast<int>(kSlotImageCount) - 1;
        case CM_MCS_DOWNLOAD::kCode:
            return Downloading;
        case kCmdLevels:
            return PresetLoadWait == kPresetLoadWaitDone && ReplyAnswersFrom(PresetLoadTicket);
        default:
            return false;
    }
}

void TfmMain::RouteAck(uint8_t address, const std::vector<uint8_t>&) {
    LinkCheckLimit = 5;
    OnAckReply(address);
}

void TfmMain::RouteScan(uint8_t, const std::vector<uint8_t>& payload) {
    // A scan reply the pending step does not take is dropped before the scan sees it.
    if (!TakeStepAnswer(kCmdScan, -1)) return;
    // The decoder hands the scan the reply's own address, which a reply always gives as 1.
    OnScanReply(kReplyAddress, payload);
}

void TfmMain::RouteIdentity(uint8_t, const std::vector<uint8_t>& payload) {
    if (!TakeStepAnswer(kCmdIdentity, -1)) return;
    if (fmNetwork) fmNetwork->FinishTry(1);
    OnIdentityReply(kReplyAddress, payload);
}

void TfmMain::RoutePresetNumber(uint8_t address, const std::vector<uint8_t>& payload) {
    // Safe to read: the route demands one payload byte.
    OnPresetNumberReply(address, payload[0]);
}

void TfmMain::RouteUnitInfo(uint8_t, const std::vector<uint8_t>& payload) {
    if (!TakeStepAnswer(CM_MCS_READ_EEPROM::kCode, -1)) return;
    // Without a model the unit info is dropped, yet the preset data request for the upload slot
    // still goes out.
    if (UnitControl) UnitControl->SetUnitInfo(payload);
    RequestPresetData(UploadSlot);
}

void TfmMain::RouteStatus(uint8_t, const std::vector<uint8_t>& payload) {
    if (!TakeStepAnswer(kCmdStatus, -1)) return;
    if (payload[kLockFlagOffset] != 0) {
        // The unit's operation lock is engaged: the password prompt comes first. No
        // acknowledgement of a frame sent before this reply may take the state away.
        TransferState = 8;
        TransferTicket = NewestTicket() + 1;
        tmLockPrompt.SetEnabled(true);
        return;
    }
    // With the lock off the parameter upload begins at once, from 0.
    StartParameterUpload(0);
}

void TfmMain::RoutePassVerdict(uint8_t, const std::vector<uint8_t>& payload) {
    // The result byte reaches the password handler only when the first byte is 0 and a handler is
    // set.
    if (payload[0] == 0 && OnPassResult) OnPassResult(payload[1]);
}

void TfmMain::RouteLevels(uint8_t, const std::vector<uint8_t>& payload) {
    OnLevelReply(payload);
    // The meters are updated first; the awaited levels reply then restarts polling, clears the
    // wait and closes the progress dialog.
    if (PresetLoadWait == kPresetLoadWaitDone && ReplyAnswersFrom(PresetLoadTicket)) {
        tmPolling.SetEnabled(true);
        PresetLoadWait = 0;
        if (fmProcess) fmProcess->Finish();
    }
}

void TfmMain::RouteCompLed(uint8_t, const std::vector<uint8_t>& payload) {
    OnCompLedReply(payload[0]);
}

void TfmMain::RouteInputFlags(uint8_t, const std::vector<uint8_t>& payload) {
    OnInputFlagsReply(payload[0]);
}

// ---- live status ----

double TfmMain::LevelValue(const std::vector<uint8_t>& payload, int k) {
    const size_t at = kLevelOffset + 3 * static_cast<size_t>(k);
    // A triple that does not fit wholly in the payload reads as 0; the route's 41-byte minimum
    // keeps all ten in range.
    if (at + 2 >= payload.size()) return 0;
    const uint8_t b0 = payload[at], b1 = payload[at + 1], b2 = payload[at + 2];
    // Three 0xFF bytes mean no reading and give 0.
    if (b0 == 0xFF && b1 == 0xFF && b2 == 0xFF) return 0;
    // The unit sends the top three bytes of a float, the middle one first.
    const uint32_t bits = (uint32_t{b1} << 24) | (uint32_t{b0} << 16) | (uint32_t{b2} << 8);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int TfmMain::LevelSegments(double levelDb) {
    // Returns the index of the first threshold that, lowered by 12, reaches the level, or the
    // count when none does; with thresholds -40, -20, 0 a level of -25 dB gives 2, since -52 and
    // -32 fall short and -12 reaches it.
    for (size_t i = 0; i < LevelMeterThresholds.size(); ++i)
        if (LevelMeterThresholds[i] - 12 >= levelDb) return static_cast<int>(i);
    return static_cast<int>(LevelMeterThresholds.size());
}

std::string TfmMain::LevelCaption(double levelDb) {
    // Truncates toward zero at hundredths: -12.3456 becomes -12.34, and %.15g drops trailing
    // zeros.
    const double shown = std::trunc(levelDb * 100) * 0.01;
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", shown);
    return text;
}

void TfmMain::OnLevelReply(const std::vector<uint8_t>& payload) {
    for (const TMeter& m : kMeters) {
        double level = LevelValue(payload, m.First);
        // Two-value meters show the mean of both raw levels, taken before the conversion to dB.
        if (m.Second >= 0) level = (level + LevelValue(payload, m.Second)) * 0.5;
        // A zero level becomes 1e-7, which is -140 dB, so log10 never sees 0.
        if (level == 0) level = 1e-7;
        const double db = 20 * std::log10(level);
        const int segments = LevelSegments(db);
        const std::string s = m.Suffix;
        if (m.Input) {
            SetOrdProperty(FindComponent("pbLevelBackupIn" + s), "Position", segments);
        } else {
            SetOrdProperty(FindComponent("pbLevelOut" + s), "Position", segments);
            SetOrdProperty(FindComponent("pbLevelBackupOut" + s), "Position", segments);
        }
        if (auto* label = FindComponent<TLabel>("Label" + s)) label->SetCaption(LevelCaption(db));
    }
    // The compressor mask and input flags travel in the same reply as the levels.
    if (payload.size() > kCompMaskOffset) SetCompLeds(payload[kCompMaskOffset]);
    if (payload.size() > kInputFlagsOffset) {
        const uint8_t flags = payload[kInputFlagsOffset];
        // Bit 1 marks input 1 and bit 2 input 2; both the main and backup buttons follow.
        SetInputColour("rzbIn1", flags & 2);
        SetInputColour("rzbBackupIn1", flags & 2);
        SetInputColour("rzbIn2", flags & 4);
        SetInputColour("rzbBackupIn2", flags & 4);
    }
}

void TfmMain::SetCompLeds(uint8_t mask) {
    for (int i = 0; i < 4; ++i) {
        // An output set to no compression (ratio word 0, "1.0") never lights its LED.
        const bool ratio = UnitControl && UnitControl->GetCompParams(i + 3).Ratio != 0;
        const bool active = (mask & (1u << i)) && ratio;
        SetOrdProperty(FindComponent("ilrCompLedOut" + std::to_string(i + 1)), "Active", active);
        // The compressor dialog's LED mirrors the output whose channel the dialog currently shows.
        if (CompDialogChannel && CompDialogLed && CompDialogChannel() == i + 3)
            SetOrdProperty(CompDialogLed(), "Active", active);
    }
}

void TfmMain::SetInputColour(const char* name, bool signal) {
    if (auto* c = FindComponent<TControl>(name))
        c->Font()->SetColor(signal ? kInputSignalColour : kInputSilentColour);
}

void TfmMain::OnCompLedReply(uint8_t mask) { SetCompLeds(mask); }

// Unlike a levels reply, this notice recolours only the main input buttons, not the backup ones.
void TfmMain::OnInputFlagsReply(uint8_t flags) {
    SetInputColour("rzbIn1", flags & 2);
    SetInputColour("rzbIn2", flags & 4);
}

// Zeroes every bar and compressor LED and gives inputs 1 to 4 the signal colour; the dB labels
// keep their last text.
void TfmMain::ClearLevelMeters() {
    for (const TMeter& m : kMeters) {
        const std::string s = m.Suffix;
        if (m.Input) {
            SetOrdProperty(FindComponent("pbLevelBackupIn" + s), "Position", 0);
        } else {
            SetOrdProperty(FindComponent("pbLevelOut" + s), "Position", 0);
            SetOrdProperty(FindComponent("pbLevelBackupOut" + s), "Position", 0);
        }
    }
    for (int i = 1; i <= 4; ++i)
        SetOrdProperty(FindComponent("ilrCompLedOut" + std::to_string(i)), "Active", 0);
    for (const char* name : {"rzbIn1", "rzbIn2", "rzbIn3", "rzbIn4"})
        if (auto* c = FindComponent<TControl>(name)) c->Font()->SetColor(kInputSignalColour);
}

void TfmMain::tmInLevelDetTimer(void*) {
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdLevels), 0);
}

void TfmMain::tmPollingTimer(void*) {
    // Runs once per enabling: the timer turns itself off, and a levels reply that ends a
    // preset-load wait turns it back on.
    tmPolling.SetEnabled(false);
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdPoll), 1);
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(DeviceAddress), kCmdKeepAlive), 0);
}
