// The reply decoder: routing, the live status display, and replies too short for their route.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "HubFixture.h"
#include "LinkTestSupport.h"
#include "SimUnit.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "link/Ldefine.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TypInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The three bytes of a level value as the unit sends them.
struct Level3 {
    uint8_t b0, b1, b2;
};
constexpr Level3 kSilent = {0xFF, 0xFF, 0xFF};
constexpr Level3 kOne = {0x80, 0x3F, 0x00};    // 1.0
constexpr Level3 kFour = {0x80, 0x40, 0x00};   // 4.0
constexpr Level3 kTenth = {0xCC, 0x3D, 0xCC};  // 0.1, its lowest byte cut

// Builds the 41-byte level reply: bytes 0 to 8 stay zero, the ten three-byte levels fill offsets 9
// to 38 in b0, b1, b2 order, byte 39 is the compressor mask and byte 40 the input flags. For
// example, levels[2] lands at offsets 15, 16 and 17.
Bytes LevelPayload(const std::array<Level3, 10>& levels, uint8_t comp = 0, uint8_t flags = 0) {
    Bytes p(41, 0);
    for (size_t k = 0; k < 10; ++k) {
        p[9 + 3 * k] = levels[k].b0;
        p[10 + 3 * k] = levels[k].b1;
        p[11 + 3 * k] = levels[k].b2;
    }
    p[39] = comp;
    p[40] = flags;
    return p;
}

// Each test gets its own manual clock and hub windows. time is declared before hub, so it is built
// first and outlives it.
class FmainReply : public ::testing::Test {
  protected:
    // The meters, LEDs and input buttons of the window description.
    void SetUp() override {
        // bars holds meters A, B and C at indices 0 to 2 and then Out1 to Out4 at 3 to 6, so
        // bars[2] is meter C. backups and leds hold only the four outputs, indexed from Out1.
        for (const char* s : {"A", "B", "C"})
            bars.push_back(Described("pbLevelBackupIn" + std::string(s)));
        for (int i = 1; i <= 4; ++i) {
            bars.push_back(Described("pbLevelOut" + std::to_string(i)));
            backups.push_back(Described("pbLevelBackupOut" + std::to_string(i)));
            leds.push_back(Described("ilrCompLedOut" + std::to_string(i)));
        }
        // The tests index inputs in this order: 0 rzbIn1, 1 rzbIn2, 2 rzbBackupIn1, 3
        // rzbBackupIn2, 4 rzbIn3, 5 rzbIn4.
        for (const char* n :
             {"rzbIn1", "rzbIn2", "rzbBackupIn1", "rzbBackupIn2", "rzbIn3", "rzbIn4"})
            inputs.push_back(static_cast<TControl*>(Described(n)));
    }
    // A missing name is a non-fatal failure: the test goes on and gets the lookup's result back as
    // is.
    TControl* Described(const std::string& name) {
        auto* c = hub.main->FindComponent<TControl>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A published ordinal property, read as the description loader writes it.
    static int64_t Ord(TComponent* c, const char* prop) {
        // Reads the property through the class's published type information rather than a typed
        // accessor. A class without the property gives -1.
        const TPropInfo* p = c->ClassInfo().Find(prop);
        return p ? p->GetOrd(InstanceOf(c->ClassInfo(), c)) : -1;
    }
    static int64_t Position(TComponent* c) { return Ord(c, "Position"); }
    static bool Active(TComponent* c) { return Ord(c, "Active") != 0; }
    // Frames the payload as a simulated unit reply and hands it straight to DecodeReply, without
    // going through the window-message dispatch.
    void Reply(uint8_t code, const Bytes& payload) {
        hub.main->DecodeReply(SimReplyFrame(code, payload));
    }
    // Labels are named "Label" plus a suffix: A, B and C for the three inputs, 1 to 4 for the
    // outputs.
    std::string Caption(const char* suffix) {
        return hub.main->FindComponent<TLabel>(std::string("Label") + suffix)->Caption();
    }

    TManualTime time;
    THubWindows hub;
    std::vector<TControl*> bars, backups;
    std::vector<TControl*> leds;
    std::vector<TControl*> inputs;
};

TEST_F(FmainReply, LevelBytesGiveTheDecibelCaptionsAndSegmentCounts) {
    struct Case {
        Level3 level;
        const char* caption;
        int segments;
    };
    // The expected captions follow twenty times the base-ten logarithm of the level. 4.0 gives
    // 12.04 and 1.0 gives 0, while the silent value reads as the -140 floor.
    const Case cases[] = {
        {kSilent, "-140", 0},
        {kOne, "0", 9},
        {kFour, "12.04", 10},
        {kTenth, "-20", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::array<Level3, 10> levels;
        // All ten levels are the same, so every label and every bar, main or backup, must show the
        // same value.
        levels.fill(c.level);
        Reply(kCmdLevels, LevelPayload(levels));
        for (const char* s : {"A", "B", "C", "1", "2", "3", "4"})
            EXPECT_EQ(Caption(s), c.caption) << s;
        for (TControl* b : bars) EXPECT_EQ(Position(b), c.segments) << b->Name();
        for (TControl* b : backups) EXPECT_EQ(Position(b), c.segments) << b->Name();
    }
}

TEST_F(FmainReply, TheMusicMeterShowsTheMeanOfItsTwoChannelsBeforeTheLogarithm) {
    std::array<Level3, 10> levels;
    levels.fill(kSilent);
    levels[2] = kOne;  // music left 1.0, right silent: mean 0.5
    Reply(kCmdLevels, LevelPayload(levels));
    EXPECT_EQ(Caption("C"), "-6.02");
    // 0.5 gives 20·log10(0.5) = -6.02 dB, which shows as 8 segments on meter C, one below 1.0's 9.
    EXPECT_EQ(Position(bars[2]), 8);
    // Meter A's levels stayed silent, so it still shows the floor.
    EXPECT_EQ(Caption("A"), "-140");
}

TEST_F(FmainReply, TheCompressorMaskLightsOnlyOutputsThatCompress) {
    LUnitControl& model = *hub.main->UnitControl;
    // Channels 3 to 6 are Out1 to Out4, so leds[ch - 3] belongs to channel ch.
    for (int ch = 3; ch <= 6; ++ch) {
        CompParams p = model.GetCompParams(ch);
        p.Ratio = ch == 3 ? 0 : 5;  // Out1 at "1.0": never lit
        model.SetCompParams(ch, p);
    }
    std::array<Level3, 10> levels;
    levels.fill(kSilent);
    // Mask 0x0B sets bits 0, 1 and 3. Out1 has bit 0 but a ratio of 0, so it stays dark. Out2 and
    // Out4 light, and Out3 stays dark because bit 2 is clear.
    Reply(kCmdLevels, LevelPayload(levels, 0x0B));
    EXPECT_FALSE(Active(leds[0]));
    EXPECT_TRUE(Active(leds[1]));
    EXPECT_FALSE(Active(leds[2]));
    EXPECT_TRUE(Active(leds[3]));
    // The one-byte 0x41 reply carries the mask alone. 0x04 lights only Out3 and turns Out2 off.
    Reply(0x41, {0x04});
    EXPECT_FALSE(Active(leds[1]));
    EXPECT_TRUE(Active(leds[2]));
}

TEST_F(FmainReply, InputFlagsColourTheInputButtons) {
    std::array<Level3, 10> levels;
    levels.fill(kSilent);
    // Flags 0x02 marks a signal on input 1: rzbIn1 and rzbBackupIn1 turn 0x000000, while input 2's
    // pair shows 0x00FFFF for no signal.
    Reply(kCmdLevels, LevelPayload(levels, 0, 0x02));
    EXPECT_EQ(inputs[0]->Font()->Color(), 0x000000);  // rzbIn1: signal
    EXPECT_EQ(inputs[2]->Font()->Color(), 0x000000);  // rzbBackupIn1
    EXPECT_EQ(inputs[1]->Font()->Color(), 0x00FFFF);  // rzbIn2: none
    EXPECT_EQ(inputs[3]->Font()->Color(), 0x00FFFF);
    // The flags reply leaves the backup buttons alone.
    Reply(0x42, {0x04});
    // Flags 0x04 moves the signal to input 2, so rzbIn1 and rzbIn2 swap colours. The backup pair
    // keeps the colours of the level reply.
    EXPECT_EQ(inputs[0]->Font()->Color(), 0x00FFFF);
    EXPECT_EQ(inputs[1]->Font()->Color(), 0x000000);
    EXPECT_EQ(inputs[2]->Font()->Color(), 0x000000);
    EXPECT_EQ(inputs[3]->Font()->Color(), 0x00FFFF);
}

TEST_F(FmainReply, ClearLevelMetersEmptiesBarsAndLedsAndBlackensTheInputs) {
    std::array<Level3, 10> levels;
    levels.fill(kOne);
    // Channel 4 (Out2) gets a nonzero first parameter, so at least its LED is lit under mask 0x0F
    // before the clear.
    hub.main->UnitControl->SetCompParams(4, CompParams{5, 0, 0, 0});
    Reply(kCmdLevels, LevelPayload(levels, 0x0F, 0));
    hub.main->ClearLevelMeters();
    for (TControl* b : bars) EXPECT_EQ(Position(b), 0);
    for (TControl* b : backups) EXPECT_EQ(Position(b), 0);
    for (TControl* l : leds) EXPECT_FALSE(Active(l));
    // Flags 0 had set these buttons to 0x00FFFF, so their black colour must come from the clear.
    for (const char* n : {"rzbIn1", "rzbIn2", "rzbIn3", "rzbIn4"})
        EXPECT_EQ(Described(n)->Font()->Color(), 0x000000) << n;
    EXPECT_EQ(inputs[2]->Font()->Color(), 0x00FFFF);  // the backup button keeps its colour
    EXPECT_EQ(Caption("1"), "0");                     // and the labels their text
}

TEST_F(FmainReply, ShortRepliesAreIgnoredAndLogged) {
    // Mended: a reply shorter than what its route reads used to raise a range error, every
    // 300 ms for the level poll.
    TfmMain& m = *hub.main;
    std::array<Level3, 10> levels;
    levels.fill(kOne);
    Bytes shortLevels = LevelPayload(levels);
    // Cutting the 41-byte payload to 40 drops only the input-flags byte, one short of what the
    // route reads.
    shortLevels.resize(40);
    struct Case {
        uint8_t code;
        Bytes payload;
    };
    const Case cases[] = {
        {kCmdLevels, shortLevels},
        {kCmdStatus, {0, 0, 0, 0, 0}},
        {0x2D, {0}},
        {kCmdCurrentPreset, {}},
        {kCmdReadPresetName, {}},
        {0x41, {}},
        {0x42, {}},
        {0x24, {}},
        {kCmdReadSlotBlock, {}},
    };
    // Counts pass results, to show that no short reply reaches that handler.
    int passResults = 0;
    m.OnPassResult = [&](uint8_t) { ++passResults; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        hub.log.clear();
        // Set nonzero before each reply. Dropping 3 to 0 shows the frame counted as an answer even
        // though its payload was dropped.
        m.LinkCheckCount = 3;
        Reply(c.code, c.payload);
        ASSERT_EQ(hub.log.size(), 1u);
        // rfind with start 0 is a prefix test: the single log line must begin "SHORT R ".
        EXPECT_EQ(hub.log[0].rfind("SHORT R ", 0), 0u);
        EXPECT_EQ(m.LinkCheckCount, 0);  // the reply itself was accepted
    }
    // The label still holds its design-time text, so no short level reply wrote a caption.
    EXPECT_EQ(Caption("A"), "LabelA");
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_FALSE(m.tmLockPrompt.Enabled());
    EXPECT_EQ(passResults, 0);
}

TEST_F(FmainReply, AReplyWithTheWrongDirectionEndsTheTryAndNothingElse) {
    TfmMain& m = *hub.main;
    m.LinkCheckCount = 4;
    const Bytes q = {0x51};
    // The third argument builds the frame with a different direction byte. The reply only restarts
    // the scan timer: LinkCheckCount keeps its 4 and no connect is queued.
    m.DecodeReply(SimReplyFrame(kCmdIdentity, q, 0x00));
    EXPECT_TRUE(m.tmComScan.Enabled());
    EXPECT_EQ(m.LinkCheckCount, 4);
    EXPECT_FALSE(fmNetwork->tmConnect.Enabled());
}

// The routes of the transfers that read a fixed-size payload: the unit information, the slot
// status and a preset name.
struct SizedRoute {
    uint8_t code;
    size_t size;
};
// Each entry gives a route code and the exact payload length it needs. Any shorter length must be
// dropped and logged.
constexpr SizedRoute kSizedRoutes[] = {
    {CM_MCS_READ_EEPROM::kCode, kUnitInfoSize},
    {kCmdStartUpload, kSlotStatusCount},
    {kCmdReadPresetName, 1 + kPresetNameSize},
};

// Formats the code as two hex digits, then two spaces and the decimal length: code 0x24 with 3
// bytes gives "SHORT R 24  3".
std::string ShortLine(uint8_t code, size_t size) {
    char line[32];
    std::snprintf(line, sizeof line, "SHORT R %02X  %u", code, static_cast<unsigned>(size));
    return line;
}

TEST_F(FmainReply, ShortInformationSlotStatusAndNameRepliesAreIgnoredWhenNothingWaits) {
    // Mended: these replies were padded out and used; a short one is dropped and logged.
    TfmMain& m = *hub.main;
    for (const SizedRoute& r : kSizedRoutes) {
        // Every length from 0 up to one below the full size is tried.
        for (size_t n = 0; n < r.size; ++n) {
            SCOPED_TRACE(::testing::Message() << std::hex << int(r.code) << std::dec << " " << n);
            // Snapshots taken before each reply, so any write by the short reply shows as a
            // difference.
            const auto info = m.UnitControl->UnitInfo;
            const auto status = m.UnitControl->SlotStatus;
            const auto names = m.PresetRowNames;
            hub.log.clear();
            hub.modal.clear();
            Reply(r.code, Bytes(n, 0xFF));
            EXPECT_EQ(hub.log, (std::vector<std::string>{ShortLine(r.code, n)}));
            EXPECT_TRUE(hub.modal.empty());
            EXPECT_EQ(m.UnitControl->UnitInfo, info);
            EXPECT_EQ(m.UnitControl->SlotStatus, status);
            EXPECT_EQ(m.PresetRowNames, names);
            EXPECT_FALSE(m.tmProcessShow.Enabled());
            EXPECT_EQ(m.TransferState, 0);
        }
    }
    // Whole replies are used, each once, when they answer the step's request; a name of
    // another number answers nothing.
    hub.log.clear();
    // SendStep records the awaited request. The first full reply fills UnitInfo, and an identical
    // second one (0x33) is ignored because the step is already answered.
    m.SendStep(CM_MCS_READ_EEPROM(1, 0, kUnitInfoSize));
    Reply(CM_MCS_READ_EEPROM::kCode, Bytes(kUnitInfoSize, 0x5A));
    EXPECT_EQ(m.UnitControl->UnitInfo[kUnitInfoSize - 1], 0x5A);
    Reply(CM_MCS_READ_EEPROM::kCode, Bytes(kUnitInfoSize, 0x33));
    EXPECT_EQ(m.UnitControl->UnitInfo[kUnitInfoSize - 1], 0x5A);
    m.SendStep(CM_MCS_CMD(1, kCmdReadPresetName, 2));
    const std::string third = m.PresetRowNames[3];
    // The first payload byte is the preset number. Number 3 does not match the requested 2, so row
    // 3 keeps its old name.
    Reply(kCmdReadPresetName, {3, 'O', 't', 'h', 'e', 'r', ' ', ' '});
    EXPECT_EQ(m.PresetRowNames[3], third);
    Reply(kCmdReadPresetName, {2, 'M', 'y', ' ', 'S', 'o', 'n', 'g'});
    EXPECT_EQ(m.PresetRowNames[2], "My Song");
    Bytes used(kSlotStatusCount, 0);
    // A 0xFF status byte marks slot 4 as used, and a complete status reply starts the
    // progress-show timer.
    used[4] = 0xFF;
    m.SendStep(CM_MCS_CMD(1, kCmdStartUpload));
    Reply(kCmdStartUpload, used);
    EXPECT_EQ(m.UnitControl->IsSlotUsed(4), 1);
    EXPECT_TRUE(m.tmProcessShow.Enabled());
    EXPECT_TRUE(hub.log.empty());
}

TEST_F(FmainReply, AShortReplyThatATransferWaitsForEndsItInsteadOfHanging) {
    // Nothing would ever close the progress window otherwise: a TCP link has no watchdog.
    TfmMain& m = *hub.main;
    m.Language = "English";
    struct Case {
        const char* name;
        uint8_t code;
        size_t size;
        std::function<void()> start;
    };
    // Each start lambda puts the window in the state where a transfer waits on that route, and
    // every length below the route's size must end the transfer.
    const Case cases[] = {
        {"upload of all presets: information", CM_MCS_READ_EEPROM::kCode, kUnitInfoSize,
         [&] { m.UploadSlot = 2; }},
        {"upload of all presets: block", kCmdReadSlotBlock, 1, [&] { m.UploadSlot = 5; }},
        {"parameter upload: slot status", kCmdStartUpload, kSlotStatusCount,
         [&] { m.ReadingParameters = true; }},
        {"parameter upload: current preset", kCmdCurrentPreset, 1,
         [&] { m.ReadingParameters = true; }},
        {"parameter upload: name", kCmdReadPresetName, 1 + kPresetNameSize,
         [&] { m.ReadingParameters = true; }},
        {"parameter upload: block", 0x24, 1, [&] { m.ReadingParameters = true; }},
        {"download: packet", CM_MCS_DOWNLOAD::kCode, 1,
         [&] {
             m.Downloading = true;
             m.DownloadRecord = 3;
             m.SetEnabled(false);
         }},
        {"preset file: levels", kCmdLevels, 41, [&] { m.PresetLoadWait = 12; }},
    };
    for (const Case& c : cases) {
        for (size_t n = 0; n < c.size; ++n) {
            SCOPED_TRACE(::testing::Message() << c.name << " " << n);
            // A busy state: linked, a transfer step underway, and the level poll and connect
            // controls disabled. The short reply must undo all of it.
            m.Linked = true;
            m.TransferState = 4;
            m.tmInLevelDet.SetEnabled(false);
            m.rzbMenuLink->SetEnabled(false);
            m.Connect->SetEnabled(false);
            c.start();
            // The progress window is shown first, so its closing can be checked.
            fmProcess->Show();
            hub.modal.clear();
            hub.log.clear();
            Reply(c.code, Bytes(n, 1));
            EXPECT_EQ(hub.log, (std::vector<std::string>{ShortLine(c.code, n)}));
            EXPECT_FALSE(fmProcess->Visible());
            EXPECT_EQ(m.TransferState, 0);
            EXPECT_EQ(m.UploadSlot, 0);
            EXPECT_FALSE(m.ReadingParameters);
            EXPECT_FALSE(m.Downloading);
            EXPECT_EQ(m.PresetLoadWait, 0);
            EXPECT_TRUE(m.Enabled());
            EXPECT_TRUE(m.rzbMenuLink->Enabled());
            EXPECT_TRUE(m.Connect->Enabled());
            EXPECT_TRUE(m.tmInLevelDet.Enabled());  // the live status runs again
            // The one modal shown is the information dialog, with the error text in English as set
            // above.
            ASSERT_EQ(hub.modal, (std::vector<std::string>{"fmInformation"}));
            EXPECT_EQ(fmInformation->lbMessage->Caption(), "Command Error !!");
            fmInformation->Hide();
        }
    }
}

TEST_F(FmainReply, OnlyTheReplyMessageReachesTheDecoder) {
    // The other rate's reply message goes to the inherited dispatch, which ignores it.
    TfmMain& m = *hub.main;
    // Six bytes whose last byte is 1: the locked status also used in
    // TheStatusReplyWithTheLockSetArmsThePrompt.
    const Bytes locked = {0, 0, 0, 0, 0, 1};
    const Bytes status = SimReplyFrame(kCmdStatus, locked);
    m.SendStep(CM_MCS_CMD(1, kCmdStatus));
    m.LinkCheckCount = 3;
    // The alternate reply message leaves every value as it was. Only WM_LINK_REPLY decodes the
    // frame: it clears the count, sets state 8 and arms the prompt.
    m.Perform(WM_LINK_REPLY_ALT, reinterpret_cast<WPARAM>(&status), 0);
    EXPECT_EQ(m.LinkCheckCount, 3);
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_FALSE(m.tmLockPrompt.Enabled());
    m.Perform(WM_LINK_REPLY, reinterpret_cast<WPARAM>(&status), 0);
    EXPECT_EQ(m.LinkCheckCount, 0);
    EXPECT_EQ(m.TransferState, 8);
    EXPECT_TRUE(m.tmLockPrompt.Enabled());
}

TEST_F(FmainReply, AnAcknowledgementResetsTheLimitBeforeItsStep) {
    TfmMain& m = *hub.main;
    m.LinkCheckLimit = 15;
    m.TransferState = 0;
    // With TransferState 0 the acknowledgement sets the limit to 5. With state 3 it sets 15 and
    // returns the state to 0.
    Reply(kReplyAck, {});
    EXPECT_EQ(m.LinkCheckLimit, 5);
    m.TransferState = 3;  // a factory reset's acknowledgement raises it again
    Reply(kReplyAck, {});
    EXPECT_EQ(m.LinkCheckLimit, 15);
    EXPECT_EQ(m.TransferState, 0);
}

TEST_F(FmainReply, TheStatusReplyWithTheLockSetArmsThePrompt) {
    TfmMain& m = *hub.main;
    // Only the answer to the status request the identity step sent takes a step.
    Reply(kCmdStatus, {0, 0, 0, 0, 0, 1});
    EXPECT_EQ(m.TransferState, 0);
    m.SendStep(CM_MCS_CMD(1, kCmdStatus));
    Reply(kCmdStatus, {0, 0, 0, 0, 0, 1});
    EXPECT_EQ(m.TransferState, 8);
    EXPECT_TRUE(m.tmLockPrompt.Enabled());
    // The lock prompt fires after 100 ms: nothing at 99 ms, one prompt at 100 ms.
    time.Timers().Advance(99);
    EXPECT_EQ(hub.lockPrompts, 0);
    time.Timers().Advance(1);
    EXPECT_EQ(hub.lockPrompts, 1);
}

TEST_F(FmainReply, RepeatedScanRepliesStayInsideTheAddressTableAndKeepTheModel) {
    // Mended: the address table was written past its end, and each further unit replaced the
    // model that the windows still held.
    TfmMain& m = *hub.main;
    LUnitControl* model = m.UnitControl.get();
    // Flipping one image byte shows whether a scan reset the model's image.
    model->ParameterImage[100] ^= 0xFF;
    m.LastScanAddress = 1;
    m.UnitsFound = 0;
    // Each scan reply answers a scan request of its own.
    const auto scan = [&] {
        m.SendStep(CM_MCS_CMD(1, kCmdScan));
        Reply(kCmdScan, {});
    };
    // The first found unit is recorded at address 1 and leaves the image alone. The second resets
    // the image to its default in the same model object.
    scan();
    EXPECT_EQ(m.UnitsFound, 1);
    EXPECT_EQ(model->UnitAddresses[0], 1);
    EXPECT_NE(model->ParameterImage[100], DefaultUnitImage[100]);
    scan();
    EXPECT_EQ(m.UnitControl.get(), model);
    EXPECT_EQ(model->ParameterImage, DefaultUnitImage);
    // With the address table full, a further scan still counts the unit and connects, while the
    // table stays within kUnitAddressCount entries.
    m.UnitsFound = static_cast<int>(kUnitAddressCount);
    scan();
    EXPECT_EQ(m.UnitsFound, static_cast<int>(kUnitAddressCount) + 1);
    EXPECT_TRUE(m.Connected);
}

TEST_F(FmainReply, TheLevelPollAndThePollingTimerSendTheirRequests) {
    TfmMain& m = *hub.main;
    EXPECT_FALSE(m.tmInLevelDet.Enabled());
    EXPECT_EQ(m.tmInLevelDet.Interval(), 300u);
    EXPECT_EQ(m.tmPolling.Interval(), 1u);
    // A level reply while a preset load waits ends the wait, closes the progress window and starts
    // the 1 ms polling timer, which turns itself off after one tick.
    m.PresetLoadWait = 12;
    fmProcess->Show();
    std::array<Level3, 10> levels;
    levels.fill(kSilent);
    Reply(kCmdLevels, LevelPayload(levels));
    EXPECT_EQ(m.PresetLoadWait, 0);
    EXPECT_TRUE(m.tmPolling.Enabled());
    EXPECT_FALSE(fmProcess->Visible());
    time.Timers().Advance(1);
    EXPECT_FALSE(m.tmPolling.Enabled());
}

TEST_F(FmainReply, TheUploadReadsNamesThenBlocksAndAQuickEndCancelsTheProgressShowing) {
    TfmMain& m = *hub.main;
    // The unit's status asked for the upload.
    m.SendStep(CM_MCS_CMD(1, kCmdStartUpload));
    // Sixteen status bytes with no slot in use give a progress bar of 32 steps.
    Reply(kCmdStartUpload, Bytes(16, 0));
    EXPECT_TRUE(m.tmProcessShow.Enabled());
    EXPECT_EQ(fmProcess->ProgressBar->Max(), 32);
    Reply(kCmdCurrentPreset, {0});
    for (uint8_t n = 0; n < 16; ++n)
        Reply(kCmdReadPresetName, {n, 'N', 'a', 'm', 'e', ' ', ' ', ' '});
    EXPECT_EQ(m.PresetRowNames[15], "Name   ");
    Bytes block(51, 0x5A);
    for (uint8_t b = 0; b < 32; ++b) {
        // Each block's first byte is its number and the rest is 0x5A. Image bytes 1 and 1565 are
        // expected to come from these blocks.
        block[0] = b;
        Reply(0x24, block);
    }
    // Shown after the end, the progress window would never be closed.
    EXPECT_FALSE(m.tmProcessShow.Enabled());
    time.Timers().Advance(200);
    EXPECT_TRUE(hub.modal.empty());
    EXPECT_TRUE(m.tmInLevelDet.Enabled());
    EXPECT_EQ(m.UnitControl->ParameterImage[1], 0x5A);
    EXPECT_EQ(m.UnitControl->ParameterImage[1565], 0x5A);
}

}  // namespace
