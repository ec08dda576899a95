// Store and recall, factory default, the upload and download of all presets and the preset
// files, end to end against the simulated unit over loopback TCP.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "TransferFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "model/Lfiles.h"
#include "model/Lranges.h"
#include "platform/core/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Settings unlike the factory's, every value inside the range its editor gives it: settings the
// editor can make.
ParameterImageBytes DistinctImage(int seed) {
    ParameterImageBytes img = DefaultUnitImage;
    // Every seventh byte from offset 8 up to 1559 gets i*13+seed, keeping only its low eight bits.
    // With seed 3, byte 8 becomes 107 and byte 15 becomes 198, so each seed gives a different
    // image and none matches the factory one.
    for (size_t i = 8; i < 1560; i += 7) img[i] = static_cast<uint8_t>(i * 13 + seed);
    // The pattern ignores ranges, so the clamp sets each ranged value of the preset part back
    // inside its range. That part starts at byte 1 and is kPresetImageSize long; byte 0 is outside
    // the span and keeps the default value.
    ClampPresetImage(std::span(img).subspan(1, kPresetImageSize));
    return img;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes. A file that cannot be opened yields no bytes, so the size
    // checks that follow catch it.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Records what the model would send, framed, in order.
class RecordingHost : public IUnitHost {
  public:
    // A fixed address and no suppression, so the model sends every command it would send to a
    // connected unit.
    uint8_t GetDeviceAddress() override { return 1; }
    bool IsSendSuppressed() override { return false; }
    // The two integer arguments are dropped. Each command is packed with kPackFrame, so the
    // recorded frames compare byte for byte with what the simulated unit receives.
    void SendCmd(const LCmd& cmd, int, int) override { frames.push_back(cmd.Pack(kPackFrame)); }
    std::vector<Bytes> frames;
};

std::vector<int> ReadSlotCodes(int slot) {
    // One stored slot's share of an upload is a selection followed by 32 block reads. The list is
    // the same for every slot; which slot was selected is checked through the selection frame's
    // payload.
    std::vector<int> codes = {kCmdSelectSlot};
    for (int b = 0; b < 32; ++b) codes.push_back(kCmdReadSlotBlock);
    (void)slot;
    return codes;
}

TEST_F(TransferTest, StoreU05ThenRecallU05) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    unit.ClearFrames();
    modal.clear();
    // The recall list's name before the store must differ from the stored name. Otherwise the
    // later name check could not tell the acknowledgement's effect apart from the old row.
    const std::string uploadedName = fmRecallPreset->RowName(5);
    ASSERT_NE(uploadedName, "Vocal  ");

    // Index 4 is the fifth user slot, U05: the store frame carries 5. The recall list shows it at
    // row 5 because its row 0 is the factory F01, while the store list shows it at row 4.
    m.StorePreset(4, "Vocal");
    EXPECT_EQ(m.TransferState, 2);
    EXPECT_FALSE(m.tmInLevelDet.Enabled());
    EXPECT_EQ(modal, (std::vector<std::string>{"fmProcess"}));
    // Two steps, the name frame and the store frame, so the bar's maximum is 2 and it ends at 2.
    EXPECT_EQ(fmProcess->ProgressBar->Max(), 2);
    EXPECT_EQ(fmProcess->StatusBar->SimpleText(), m.GetLanguageText("SID_STORE_PRESET"));
    EXPECT_EQ(m.lbPstNum ? m.lbPstNum->Caption() : "U05", "U05");
    // The lists learn the name only from the unit's acknowledgement.
    EXPECT_EQ(fmRecallPreset->RowName(5), uploadedName);
    EXPECT_EQ(fmStorePreset->RowName(4), uploadedName);

    ASSERT_TRUE(Pump([&] { return m.TransferState == 0 && !fmProcess->Visible(); }));
    const std::vector<Bytes> stored = TransferFrames(unit);
    ASSERT_EQ(Codes(stored), (std::vector<int>{0x26, kCmdStore}));
    const Bytes name = Payload(stored[0]);
    // The name payload is 14 bytes, the name padded with spaces to 7 characters plus the rest. All
    // 14 must equal bytes 1 to 14 of the model's image, so the frame is taken from the image
    // rather than built apart.
    ASSERT_EQ(name.size(), 14u);
    EXPECT_EQ(std::string(name.begin(), name.begin() + 7), "Vocal  ");
    EXPECT_TRUE(std::equal(name.begin(), name.end(), m.UnitControl->ParameterImage.begin() + 1));
    EXPECT_EQ(Payload(stored[1]), (Bytes{5}));
    EXPECT_EQ(fmProcess->ProgressBar->Position(), 2);
    EXPECT_EQ(m.NetLink.load()->Timeout(), 10000u);
    EXPECT_TRUE(m.tmInLevelDet.Enabled());
    EXPECT_TRUE(unit.SlotUsed(5));
    EXPECT_EQ(unit.CurrentPreset(), 5);
    EXPECT_EQ(fmRecallPreset->RowName(5), "Vocal  ");
    // Each list line is five spaces, the slot label, "=", two spaces and the 7-character padded
    // name.
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(5), "     U05=  Vocal  ");
    EXPECT_EQ(fmStorePreset->vledPresetName->Strings()->Strings(4), "     U05=  Vocal  ");
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(0), "     F01=  KTV1   ");

    // Recall: the model's local change goes, the unit's stored preset comes back.
    const uint8_t storedByte = unit.Slot(5)[100];
    // Bumping the byte makes the local image differ from the stored one (255 wraps to 0, still
    // different). Only a recall that reads the unit's blocks back can restore it.
    m.UnitControl->ParameterImage[100] = static_cast<uint8_t>(storedByte + 1);
    unit.ClearFrames();
    modal.clear();
    m.RecallPreset(5);
    EXPECT_EQ(m.TransferState, 1);
    EXPECT_EQ(modal, (std::vector<std::string>{"fmProcess"}));
    // One step per block read, 32 in all; each read's payload is its block index, 0 to 31, in
    // order.
    EXPECT_EQ(fmProcess->ProgressBar->Max(), 32);
    EXPECT_EQ(fmProcess->StatusBar->SimpleText(), m.GetLanguageText("SID_LOAD_PRESET"));
    ASSERT_TRUE(Pump([&] { return m.tmInLevelDet.Enabled() && !fmProcess->Visible(); }));
    const std::vector<Bytes> recalled = TransferFrames(unit);
    std::vector<int> expected = {kCmdRecall};
    for (int b = 0; b < 32; ++b) expected.push_back(kCmdReadBlock);
    ASSERT_EQ(Codes(recalled), expected);
    EXPECT_EQ(Payload(recalled[0]), (Bytes{5}));
    for (int b = 0; b < 32; ++b) EXPECT_EQ(Payload(recalled[1 + b]), (Bytes{uint8_t(b)}));
    EXPECT_EQ(m.UnitControl->ParameterImage[100], storedByte);
    EXPECT_EQ(m.CurrentPreset, 5);
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_EQ(m.NetLink.load()->Timeout(), 5000u);
}

TEST_F(TransferTest, TransfersTriedOfflineLeaveNoStateForTheNextConnection) {
    StartWindows();
    TfmMain& m = *main;
    const std::string name = m.UnitControl->GetPresetName();
    // Offline, each of the three flows returns without changing the transfer state, opening a
    // window or touching the model's name and slot status.
    m.StorePreset(4, "Offline");
    EXPECT_EQ(m.TransferState, 0);
    m.RecallPreset(3);
    EXPECT_EQ(m.TransferState, 0);
    m.StartFactoryDefault();
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_TRUE(modal.empty());
    EXPECT_EQ(m.UnitControl->GetPresetName(), name);
    EXPECT_EQ(m.UnitControl->IsSlotUsed(4), 0);

    // Even a state some earlier path left behind is gone once a unit is connected.
    m.TransferState = 2;
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m.TransferState, 0);
    unit.ClearFrames();
    // One ordinary gain frame and its reply follow. A surviving store state would show afterwards
    // as a kCmdStore frame or a used slot 5.
    m.UnitControl->SetGain(kChMicA, 200);
    ASSERT_TRUE(Pump([&] { return unit.FramesWithCode(0x34).size() == 1; }));
    // The predicate never holds, so this just runs the event loop for 300 ms to let any late frame
    // go out.
    Pump([] { return false; }, 300);
    EXPECT_TRUE(unit.FramesWithCode(kCmdStore).empty());
    EXPECT_FALSE(unit.SlotUsed(5));
    EXPECT_EQ(Codes(TransferFrames(unit)), (std::vector<int>{0x34}));
}

TEST_F(TransferTest, FactoryDefaultThenTheUploadReadsTheFactorySettings) {
    // The unit starts with settings unlike the factory's, so reading the defaults back after the
    // reset is a visible change; byte 22 confirms the upload on connect took the distinct image.
    unit.SetImage(DistinctImage(3));
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    ASSERT_NE(m.UnitControl->ParameterImage[22], DefaultUnitImage[22]);
    unit.ClearFrames();
    m.StartFactoryDefault();
    // State 3 during a factory default, with the link's failure limit raised to 15 and the level
    // polling stopped until the upload that follows ends.
    EXPECT_EQ(m.TransferState, 3);
    EXPECT_EQ(m.LinkCheckLimit, 15);
    EXPECT_FALSE(m.tmInLevelDet.Enabled());
    ASSERT_TRUE(Pump([&] { return m.tmInLevelDet.Enabled() && !fmProcess->Visible(); }));
    // The reset, then the full upload: start, current preset, 16 preset names and the 32 blocks of
    // the working image.
    std::vector<int> expected = {kCmdFactoryDefault, kCmdStartUpload, kCmdCurrentPreset};
    for (int i = 0; i < 16; ++i) expected.push_back(kCmdReadPresetName);
    for (int i = 0; i < 32; ++i) expected.push_back(kCmdReadBlock);
    EXPECT_EQ(Codes(TransferFrames(unit)), expected);
    EXPECT_TRUE(std::equal(DefaultUnitImage.begin() + 1, DefaultUnitImage.begin() + 1566,
                           m.UnitControl->ParameterImage.begin() + 1));
    EXPECT_EQ(m.CurrentPreset, 0);
    // The upload can end before the progress window's delayed showing; it stays away.
    Pump([] { return false; }, 250);
    EXPECT_FALSE(fmProcess->Visible());
    EXPECT_FALSE(m.tmProcessShow.Enabled());
}

TEST_F(TransferTest, UploadAllWritesTheUnitFileAndDownloadingItRestoresAnEmptyUnit) {
    // Presets 2 and 7 are stored; the model's slot status is indexed from 0, so they appear as
    // slots 1 and 6.
    unit.StoreSlot(2, DistinctImage(1));
    unit.StoreSlot(7, DistinctImage(2));
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    // Give the unit an information header worth reading back.
    Bytes info(kUnitInfoSize);
    // Distinct bytes 0xA0, 0xA1 and so on, so the header can be found in the file. The wait on
    // byte 18 (0xA0 + 18 = 0xB2) is for the last of the 19 bytes.
    for (size_t i = 0; i < info.size(); ++i) info[i] = static_cast<uint8_t>(0xA0 + i);
    m.SendCmd(CM_MCS_WRITE_EEPROM(1, 0, kUnitInfoSize, info), 1);
    ASSERT_TRUE(Pump([&] { return unit.UnitInfo()[18] == 0xB2; }));
    EXPECT_EQ(m.UnitControl->IsSlotUsed(1), 1);
    EXPECT_EQ(m.UnitControl->IsSlotUsed(6), 1);

    const std::string path = PathOf("all.unt");
    AnswerFile(path);
    unit.ClearFrames();
    modal.clear();
    m.UploadPresets();
    EXPECT_EQ(modal, (std::vector<std::string>{"fmProcess"}));
    // One step per stored preset: two here.
    EXPECT_EQ(fmProcess->ProgressBar->Max(), 2);
    EXPECT_EQ(fmProcess->StatusBar->SimpleText(), m.GetLanguageText("SID_UPLOAD_PRESET"));
    ASSERT_TRUE(Pump([&] { return std::filesystem::exists(path); }));
    ASSERT_TRUE(Pump([&] { return m.tmInLevelDet.Enabled(); }));

    const std::vector<Bytes> frames = TransferFrames(unit);
    // The header read comes first, then each stored preset's selection and block reads. Preset 7's
    // selection lands at frame 34, that is 1 + 33 after preset 2's selection and its 32 reads.
    std::vector<int> expected = {CM_MCS_READ_EEPROM::kCode};
    for (int slot : {2, 7}) {
        const std::vector<int> part = ReadSlotCodes(slot);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    ASSERT_EQ(Codes(frames), expected);
    // The header read asks for kUnitInfoSize bytes starting at address 0.
    EXPECT_EQ(Payload(frames[0]), (Bytes{0, 0, kUnitInfoSize}));
    EXPECT_EQ(Payload(frames[1]), (Bytes{2}));
    EXPECT_EQ(Payload(frames[34]), (Bytes{7}));
    for (int b = 0; b < 32; ++b) EXPECT_EQ(Payload(frames[2 + b]), (Bytes{uint8_t(b)}));
    EXPECT_FALSE(fmProcess->Visible());
    ASSERT_FALSE(dialogs.Calls.empty());
    EXPECT_EQ(dialogs.Calls.back().Kind, "save");
    EXPECT_EQ(dialogs.Calls.back().File.Filter, "*.unt|*.unt");

    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), kUnitFileSize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), std::string(kPresetMagic));
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 35), info);
    // The file layout is 16 bytes of magic, the 19 header bytes at 16 to 34, then 17 records of
    // 1574 bytes from offset 35. Preset 7's record, for example, starts at 35 + 6 * 1574 = 9479.
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const size_t at = 35 + static_cast<size_t>(k) * 1574;
        const int preset = k + 1;
        // A stored record holds its preset number, the slot's 1566 bytes (starting with the 0xFF
        // marker), then 5 zero bytes. An empty record is 1572 'd' bytes. Every record ends in CR
        // LF at 1572 and 1573.
        if (preset == 2 || preset == 7) {
            EXPECT_EQ(file[at], preset);
            EXPECT_EQ(file[at + 1], 0xFF);
            const auto slot = unit.Slot(preset);
            EXPECT_TRUE(std::equal(slot.begin(), slot.end(), file.begin() + at + 1));
            EXPECT_EQ(Bytes(file.begin() + at + 1567, file.begin() + at + 1572), Bytes(5, 0));
        } else {
            EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 1572), Bytes(1572, 'd'));
        }
        EXPECT_EQ(file[at + 1572], 0x0D);
        EXPECT_EQ(file[at + 1573], 0x0A);
    }

    // Into an empty unit.
    m.CloseLink();
    TSimUnit empty;
    TSimTcpServer emptyServer{empty};
    ASSERT_TRUE(emptyServer.Start("127.0.0.1", 0));
    m.ClientSocket.SetPort(emptyServer.Port());
    ASSERT_TRUE(Connect());
    empty.ClearFrames();
    modal.clear();
    AnswerFile(path);
    m.DownloadUnitFile();
    // State 10 during a download; the main window is disabled and the progress window is shown
    // without a modal loop. The bar counts 16 records, and the failure limit is 15 as in a factory
    // default.
    EXPECT_EQ(m.TransferState, 10);
    EXPECT_FALSE(m.Enabled());
    EXPECT_TRUE(fmProcess->Visible());
    EXPECT_TRUE(modal.empty());  // shown without modality
    EXPECT_EQ(fmProcess->ProgressBar->Max(), 16);
    EXPECT_EQ(m.LinkCheckLimit, 15);
    ASSERT_TRUE(Pump([&] { return empty.ResetCount() == 1; }));

    const std::vector<Bytes> down = TransferFrames(empty);
    // A download is a factory default, a header write, 32 packets per stored record and a reset;
    // two records give 64 packets.
    expected = {kCmdFactoryDefault, CM_MCS_WRITE_EEPROM::kCode};
    for (int i = 0; i < 64; ++i) expected.push_back(CM_MCS_DOWNLOAD::kCode);
    expected.push_back(CM_MCS_MCU_RESET::kCode);
    ASSERT_EQ(Codes(down), expected);
    for (int i = 0; i < 64; ++i) {
        const Bytes p = Payload(down[2 + i]);
        ASSERT_GE(p.size(), 2u);
        // Packet byte 0 is the packet's index in its record and byte 1 the slot it goes to,
        // indexed from 0 (preset 2 is 1, preset 7 is 6). 31 packets of 50 data bytes plus a last
        // one of 16 make the 1566 slot bytes, so payloads are 52 bytes and 18 for the last.
        EXPECT_EQ(p[0], i % 32);
        EXPECT_EQ(p[1], i < 32 ? 1 : 6);
        EXPECT_EQ(p.size(), i % 32 == 31 ? 18u : 52u);
    }
    // Frame 33 is the first record's last packet (2 + 31); its final byte is the slot's byte 1565.
    EXPECT_EQ(Payload(down[33]).back(), unit.Slot(2)[1565]);
    EXPECT_EQ(empty.Slot(2), unit.Slot(2));
    EXPECT_EQ(empty.Slot(7), unit.Slot(7));
    EXPECT_FALSE(empty.SlotUsed(1));
    EXPECT_EQ(empty.UnitInfo(), unit.UnitInfo());
    EXPECT_TRUE(m.Enabled());
    EXPECT_FALSE(fmProcess->Visible());
    EXPECT_EQ(fmProcess->StatusBar->SimpleText(), "");
    // After the reset the disconnect timer runs and the link is dropped, so the window is given
    // back unconnected.
    EXPECT_TRUE(m.tmDisconnect.Enabled());
    ASSERT_TRUE(Pump([&] { return m.NetLink.load() == nullptr; }));
    EXPECT_FALSE(m.Connected);
}

// A unit file whose records are built by the model: record `preset` holds `image`.
Bytes UnitFileWith(int preset, const ParameterImageBytes& image, uint8_t firstByte) {
    LUnitControl model;
    // Status is indexed from 0 by preset - 1. The record is given firstByte in place of its own
    // number, then the 0xFF marker and image bytes 1 to 1565.
    model.SlotStatus[static_cast<size_t>(preset - 1)] = 1;
    UnitFileRecord& r = model.SlotImages[static_cast<size_t>(preset)];
    r[0] = firstByte;
    r[1] = 0xFF;
    std::copy(image.begin() + 1, image.begin() + 1566, r.begin() + 2);
    return model.BuildUnitFile();
}

TEST_F(TransferTest, EveryDownloadPacketGoesToTheSlotOfItsRecordNumber) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    // The record's own first byte was edited to name preset 9.
    const Bytes file = UnitFileWith(2, DistinctImage(5), 9);
    const std::string path = PathOf("edited.unt");
    ASSERT_TRUE(WriteAllBytes(path, file));
    AnswerFile(path);
    unit.ClearFrames();
    m.DownloadUnitFile();
    ASSERT_TRUE(Pump([&] { return unit.ResetCount() == 1; }));
    const std::vector<Bytes> packets = unit.FramesWithCode(CM_MCS_DOWNLOAD::kCode);
    ASSERT_EQ(packets.size(), 32u);
    // Every packet names slot index 1, preset 2, from the record's position; the edited first byte
    // does not redirect it to 9.
    for (const Bytes& f : packets) EXPECT_EQ(Payload(f)[1], 1);
    EXPECT_TRUE(unit.SlotUsed(2));
    EXPECT_FALSE(unit.SlotUsed(9));
    const auto slot = unit.Slot(2);
    // Record 1 begins at 35 + 1574; skipping its number byte leaves the marker and image, which
    // the slot must hold exactly.
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), file.begin() + 35 + 1574 + 1));
}

TEST_F(TransferTest, ADownloadOfOnlyEmptyRecordsWritesTheHeaderAndResets) {
    StartWindows();
    ASSERT_TRUE(Connect());
    LUnitControl model;
    const std::string path = PathOf("empty.unt");
    // A model with no stored presets writes a file of empty records only.
    ASSERT_TRUE(WriteAllBytes(path, model.BuildUnitFile()));
    AnswerFile(path);
    unit.ClearFrames();
    main->Show();
    // Another window holds the focus when the download starts, so focus moving back to the main
    // window is the download's doing.
    fmInformation->Show();
    fmInformation->SetFocus();
    ASSERT_TRUE(Pump([&] { return fmInformation->Active(); }, 2000));
    main->DownloadUnitFile();
    ASSERT_TRUE(Pump([&] { return unit.ResetCount() == 1; }));
    EXPECT_EQ(Codes(TransferFrames(unit)),
              (std::vector<int>{kCmdFactoryDefault, CM_MCS_WRITE_EEPROM::kCode,
                                CM_MCS_MCU_RESET::kCode}));
    // The finished download gives the main window the focus.
    EXPECT_TRUE(main->Enabled());
    EXPECT_TRUE(Pump([&] { return main->Active(); }, 2000));
    EXPECT_FALSE(fmInformation->Active());
}

TEST_F(TransferTest, FileFlowsRefuseWithTheirTextAndSendNothing) {
    StartWindows();
    TfmMain& m = *main;
    // Offline: the upload and download ask for a connection first.
    m.UploadPresets();
    EXPECT_EQ(fmInformation->lbMessage->Caption(), m.GetLanguageText("SID_INFO_CON_FIRST"));
    fmInformation->Hide();
    m.DownloadUnitFile();
    EXPECT_EQ(fmInformation->lbMessage->Caption(), m.GetLanguageText("SID_INFO_CON_FIRST"));
    fmInformation->Hide();
    EXPECT_TRUE(dialogs.Calls.empty());  // no file dialog offline

    ASSERT_TRUE(Connect());
    // Nothing stored: nothing to upload.
    unit.ClearFrames();
    m.UploadPresets();
    EXPECT_EQ(fmInformation->lbMessage->Caption(), m.GetLanguageText("SID_INFO_NO_SAVE_EXIST"));
    fmInformation->Hide();

    struct Case {
        const char* name;
        Bytes bytes;
        bool unitFile;
        const char* key;
    };
    // A unit file one byte under the minimum with a valid magic; below it, a full-size unit file
    // of 'd' with no magic.
    Bytes shortUnit(kUnitFileMinSize - 1, 'd');
    std::copy(kPresetMagic.begin(), kPresetMagic.end(), shortUnit.begin());
    Bytes noMagic(kUnitFileSize, 'd');
    // Preset files one byte short and one byte long, both with a valid magic, then one of the
    // right size without it. Each must be refused on its own check.
    Bytes shortPreset(kPresetFileSize - 1, 0);
    std::copy(kPresetMagic.begin(), kPresetMagic.end(), shortPreset.begin());
    Bytes longPreset(kPresetFileSize + 1, 0);
    std::copy(kPresetMagic.begin(), kPresetMagic.end(), longPreset.begin());
    Bytes presetNoMagic(kPresetFileSize, 0);
    const Case cases[] = {
        {"unit file too short", shortUnit, true, "SID_INFO_ERROR_DOWNLAOD"},
        {"unit file without magic", noMagic, true, "SID_INFO_ERROR_DOWNLAOD"},
        {"preset file of 1582 bytes", shortPreset, false, "SID_INFO_ERROR_FILE"},
        {"preset file of 1584 bytes", longPreset, false, "SID_INFO_ERROR_FILE"},
        {"preset file without magic", presetNoMagic, false, "SID_INFO_ERROR_FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.unitFile ? "bad.unt" : "bad.prs");
        ASSERT_TRUE(WriteAllBytes(path, c.bytes));
        AnswerFile(path);
        modal.clear();
        // The image is copied before each attempt; a refused file must leave the model exactly as
        // it was.
        const auto image = m.UnitControl->ParameterImage;
        if (c.unitFile)
            m.DownloadUnitFile();
        else
            m.OpenPresetFile();
        EXPECT_EQ(modal, (std::vector<std::string>{"fmInformation"}));
        EXPECT_EQ(fmInformation->lbMessage->Caption(), m.GetLanguageText(c.key));
        fmInformation->Hide();
        EXPECT_EQ(m.UnitControl->ParameterImage, image);
        EXPECT_EQ(m.TransferState, 0);
        EXPECT_TRUE(m.Enabled());
    }
    // Time for any frame a refusal might have queued; none may appear.
    Pump([] { return false; }, 200);
    EXPECT_TRUE(TransferFrames(unit).empty());
}

// A unit file whose one stored record holds values outside the editor's ranges: the window says
// once, before anything goes out, how many were set back into range, and the unit receives the
// mended record; the record's number and marker, the empty records and the header go as they are.
TEST_F(TransferTest, DownloadingAUnitFileWithADamagedRecordSendsItWithinTheRanges) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    LUnitControl model;
    // Preset 4 is marked stored, its record numbered 4 with the marker, holding the factory image.
    // The untouched copy is kept to compare the unranged bytes against later.
    model.SlotStatus[3] = 1;
    UnitFileRecord& r = model.SlotImages[4];
    r.fill(0);
    r[0] = 4;
    r[1] = 0xFF;
    std::copy(DefaultUnitImage.begin() + 1, DefaultUnitImage.begin() + 1566, r.begin() + 2);
    const UnitFileRecord sound = r;
    // Every ranged value of the record one past its end.
    for (const ValueRange& v : PresetValueRanges()) {
        // A range's offset counts from image byte 1, and the record puts its number and marker
        // before the image. Offset 1 is therefore record byte 2. Two-byte values are
        // little-endian, so the high byte is written too.
        const size_t at = 2 + static_cast<size_t>(v.Offset - 1);
        r[at] = static_cast<uint8_t>(v.Max + 1);
        if (v.Width == 2) r[at + 1] = static_cast<uint8_t>((v.Max + 1) >> 8);
    }
    const std::string path = PathOf("damaged.unt");
    ASSERT_TRUE(model.SaveUnitFile(path));

    AnswerFile(path);
    unit.ClearFrames();
    modal.clear();
    m.DownloadUnitFile();
    EXPECT_EQ(modal, (std::vector<std::string>{"fmInformation"}));
    std::string text = m.GetLanguageText("SID_INFO_DAMAGED_FILE");
    ASSERT_NE(text.find("%1"), std::string::npos);
    // One value was pushed out of each range, so the message's %1 must be the number of ranges.
    text.replace(text.find("%1"), 2, std::to_string(PresetValueRanges().size()));
    EXPECT_EQ(fmInformation->lbMessage->Caption(), text);
    fmInformation->Hide();
    ASSERT_TRUE(Pump([&] { return unit.ResetCount() == 1; }));

    const std::vector<Bytes> down = TransferFrames(unit);
    std::vector<int> expected = {kCmdFactoryDefault, CM_MCS_WRITE_EEPROM::kCode};
    for (int i = 0; i < 32; ++i) expected.push_back(CM_MCS_DOWNLOAD::kCode);
    expected.push_back(CM_MCS_MCU_RESET::kCode);
    ASSERT_EQ(Codes(down), expected);
    // The unit holds the record at the ends of its ranges: every value at its top.
    const auto slot = unit.Slot(4);
    Bytes held(slot.begin() + 1, slot.end());
    // The clamp returns 0 for the unit's copy: nothing in it remained to be set back.
    EXPECT_EQ(ClampPresetImage(held), 0);
    for (const ValueRange& v : PresetValueRanges()) {
        const size_t at = static_cast<size_t>(v.Offset - 1);
        // Two-byte values are read low byte first, matching how they were written.
        const int value = v.Width == 1 ? held[at] : held[at] | held[at + 1] << 8;
        ASSERT_EQ(value, v.Max) << v.Offset;
    }
    // Everything without a range is the file's own.
    std::vector<bool> ranged(kPresetImageSize, false);
    // Marks each byte covered by a range; every other image byte must equal the untouched record,
    // offset by its 2-byte prefix.
    for (const ValueRange& v : PresetValueRanges())
        for (int i = 0; i < v.Width; ++i) ranged[v.Offset - 1 + i] = true;
    for (size_t i = 0; i < kPresetImageSize; ++i)
        if (!ranged[i]) ASSERT_EQ(held[i], sound[2 + i]) << i;
    // The unit's slot keeps the record's 0xFF marker.
    EXPECT_EQ(slot[0], 0xFF);
}

TEST_F(TransferTest, OpeningAPresetFileSendsItsCommandsInOrderAndWaitsForTheLevels) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    // A preset file saved from other settings.
    LUnitControl other;
    other.ParameterImage = DistinctImage(7);
    const std::string path = PathOf("voice.prs");
    ASSERT_TRUE(other.SavePresetFile(path));

    // What the model sends for it, from the same starting image.
    RecordingHost host;
    // The model, given the same starting image as the window and loading the same file, records
    // the frames the window should send.
    LUnitControl expectedModel(&host);
    expectedModel.ParameterImage = m.UnitControl->ParameterImage;
    ASSERT_EQ(expectedModel.LoadPresetFile(path), "");

    AnswerFile(path);
    unit.ClearFrames();
    modal.clear();
    m.OpenPresetFile();
    // The load waits on 12, cleared to 0 once the levels are back; the progress window stays until
    // then.
    EXPECT_EQ(m.PresetLoadWait, 12);
    EXPECT_EQ(modal, (std::vector<std::string>{"fmProcess"}));
    ASSERT_TRUE(Pump([&] { return m.PresetLoadWait == 0 && !fmProcess->Visible(); }));
    // The link's queue may fold a frame into an identical one still waiting (the file's
    // all-mute follows the model's own), so repeats count once on both sides.
    auto once = [](std::vector<Bytes> v) {
        // std::unique drops only adjacent repeats, which is what a fold in the link's queue
        // produces.
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    const std::vector<Bytes> frames = TransferFrames(unit);
    EXPECT_GE(host.frames.size(), 220u);
    EXPECT_EQ(once(frames), once(host.frames));
    // Bytes 1 to 1547 of the window's image must equal the saved settings.
    EXPECT_TRUE(std::equal(other.ParameterImage.begin() + 1, other.ParameterImage.begin() + 1548,
                           m.UnitControl->ParameterImage.begin() + 1));
    ASSERT_FALSE(dialogs.Calls.empty());
    EXPECT_EQ(dialogs.Calls.back().Kind, "open");
    EXPECT_EQ(dialogs.Calls.back().File.Filter, "*.prs|*.prs");
}

TEST_F(TransferTest, SavingAPresetFileWritesTheMagicThePresetAndCrLf) {
    StartWindows();
    TfmMain& m = *main;
    m.UnitControl->ParameterImage = DistinctImage(9);
    // The path has no extension; the save adds ".prs", and the file is read back under that name.
    const std::string path = PathOf("saved");
    AnswerFile(path);
    m.SavePresetFile();
    const Bytes file = ReadFile(path + ".prs");
    ASSERT_EQ(file.size(), kPresetFileSize);
    // The file is the model's packed preset followed by CR LF, kPresetFileSize bytes in all.
    EXPECT_EQ(Bytes(file.begin(), file.end() - 2), m.UnitControl->PackPreset());
    EXPECT_EQ(file[kPresetFileSize - 2], 0x0D);
    EXPECT_EQ(file[kPresetFileSize - 1], 0x0A);
    // Opened again, it is accepted (offline: no progress window).
    AnswerFile(path + ".prs");
    modal.clear();
    m.OpenPresetFile();
    EXPECT_TRUE(modal.empty());
    // Offline the load shows no window but still sets its wait of 12.
    EXPECT_EQ(m.PresetLoadWait, 12);
}

TEST_F(TransferTest, ANameReplyWithIndex16IsIgnoredWhole) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    const auto names = m.PresetRowNames;
    unit.ClearFrames();
    // A name reply whose index byte is 16, followed by a name.
    const Bytes payload = {16, 'S', 'i', 'x', 't', 'e', 'e', 'n'};
    m.DecodeReply(SimReplyFrame(kCmdReadPresetName, payload));
    Pump([] { return false; }, 300);
    EXPECT_TRUE(TransferFrames(unit).empty());
    // Neither the stored names nor any list row change, and nothing is sent in answer.
    EXPECT_EQ(m.PresetRowNames, names);
    for (int r = 0; r < 17; ++r) EXPECT_NE(fmRecallPreset->RowName(r), "Sixteen");
}

TEST_F(TransferTest, EachAcknowledgementStepRunsOnceAndStrayRepliesContinueNothing) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    // Held off so that the replies injected here are the only ones that count.
    m.tmInLevelDet.SetEnabled(false);
    Pump([] { return false; }, 100);
    unit.ClearFrames();
    const Bytes none;
    // State 1 is the recall step. The first ack runs it, sending the block reads and setting the
    // state to 0 with the limit at 5, so the second ack finds no step to run.
    m.TransferState = 1;
    m.DecodeReply(SimReplyFrame(kReplyAck, none));
    m.DecodeReply(SimReplyFrame(kReplyAck, none));
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_EQ(m.LinkCheckLimit, 5);
    ASSERT_TRUE(Pump([&] { return !unit.FramesWithCode(kCmdReadBlock).empty(); }));
    // A packet or slot-block reply outside a download or upload sends nothing.
    m.DecodeReply(SimReplyFrame(CM_MCS_DOWNLOAD::kCode, Bytes{3}));
    // Stray replies with no flow running: a download packet ack, a full 19-byte header reply and
    // two slot-block replies. None may send anything.
    m.DecodeReply(SimReplyFrame(CM_MCS_READ_EEPROM::kCode, Bytes(19, 0)));
    m.DecodeReply(SimReplyFrame(kCmdReadSlotBlock, Bytes{3, 1, 2}));
    m.DecodeReply(SimReplyFrame(kCmdReadSlotBlock, Bytes{40, 1, 2}));
    ASSERT_TRUE(Pump([&] { return m.tmInLevelDet.Enabled(); }));
    Pump([] { return false; }, 200);
    std::vector<int> codes = Codes(TransferFrames(unit));
    // The one block request of the recall step and the reads that follow it.
    ASSERT_FALSE(codes.empty());
    // Exactly the 32 reads of the one recall step; the duplicate ack and the stray replies added
    // none.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kCmdReadBlock), 32);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CM_MCS_DOWNLOAD::kCode), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kCmdSelectSlot), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kCmdReadSlotBlock), 0);
}

TEST_F(TransferTest, ALinkLostDuringADownloadGivesTheWindowBack) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    const std::string path = PathOf("one.unt");
    ASSERT_TRUE(WriteAllBytes(path, UnitFileWith(4, DistinctImage(4), 4)));
    TSimFaults faults;
    // The unit never answers a download packet, so the download stops at its first packet with the
    // main window still disabled.
    faults.SilentCodes = {CM_MCS_DOWNLOAD::kCode};
    unit.SetFaults(faults);
    AnswerFile(path);
    m.DownloadUnitFile();
    ASSERT_TRUE(Pump([&] { return unit.FramesWithCode(CM_MCS_DOWNLOAD::kCode).size() == 1; }));
    EXPECT_FALSE(m.Enabled());
    // Closing the link must enable the window, hide the progress window and end the download.
    m.CloseLink();
    EXPECT_TRUE(m.Enabled());
    EXPECT_FALSE(fmProcess->Visible());
    EXPECT_FALSE(m.Downloading);
    // A late packet reply continues nothing.
    m.DecodeReply(SimReplyFrame(CM_MCS_DOWNLOAD::kCode, Bytes{0}));
    EXPECT_EQ(unit.FramesWithCode(CM_MCS_DOWNLOAD::kCode).size(), 1u);
}

TEST_F(TransferTest, AnUploadWhoseInformationReplyComesShortEndsAndTheNextOneRuns) {
    // The progress window waits for the information reply; a short one used to be padded out,
    // now it is refused, and the upload must not sit in its window for ever.
    unit.StoreSlot(3, DistinctImage(3));
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    m.Language = "English";
    TSimFaults faults;
    // The header reply arrives one byte short.
    faults.ShortPayload = static_cast<int>(kUnitInfoSize) - 1;
    unit.SetFaults(faults);
    unit.ClearFrames();
    modal.clear();
    m.UploadPresets();
    EXPECT_EQ(modal, (std::vector<std::string>{"fmProcess"}));
    // The refusal hides the progress window and shows an error. With English set, the error text
    // is the literal checked below.
    ASSERT_TRUE(Pump([&] { return !fmProcess->Visible() && modal.size() == 2; }));
    EXPECT_EQ(modal[1], "fmInformation");
    EXPECT_EQ(fmInformation->lbMessage->Caption(), "Command Error !!");
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_EQ(m.UploadSlot, 0);
    EXPECT_TRUE(m.tmInLevelDet.Enabled());
    EXPECT_TRUE(m.Connected);
    fmInformation->Hide();
    Pump([] { return false; }, 200);
    // Nothing of the upload went on after the refused reply.
    EXPECT_EQ(Codes(TransferFrames(unit)), (std::vector<int>{CM_MCS_READ_EEPROM::kCode}));

    // With whole replies again, the next upload reads the stored preset and writes the file.
    unit.SetFaults(TSimFaults{});
    const std::string path = PathOf("after.unt");
    AnswerFile(path);
    modal.clear();
    // The next upload, with whole replies, runs to its file again.
    m.UploadPresets();
    ASSERT_TRUE(Pump([&] { return std::filesystem::exists(path); }));
    EXPECT_EQ(modal, (std::vector<std::string>{"fmProcess"}));
}

TEST_F(TransferTest, AShortSlotStatusAfterAFactoryDefaultEndsTheUploadAndGivesTheButtonBack) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    m.Language = "English";
    TSimFaults faults;
    // The slot status reply after the factory default comes one byte short.
    faults.ShortPayload = static_cast<int>(kSlotStatusCount) - 1;
    unit.SetFaults(faults);
    unit.ClearFrames();
    modal.clear();
    // The link button is disabled beforehand, so its being enabled afterwards shows the failed
    // flow gave it back.
    m.rzbMenuLink->SetEnabled(false);
    m.StartFactoryDefault();
    ASSERT_TRUE(Pump([&] { return !modal.empty(); }));
    EXPECT_EQ(modal, (std::vector<std::string>{"fmInformation"}));
    EXPECT_EQ(fmInformation->lbMessage->Caption(), "Command Error !!");
    EXPECT_FALSE(m.ReadingParameters);
    EXPECT_FALSE(m.tmProcessShow.Enabled());
    EXPECT_TRUE(m.rzbMenuLink->Enabled());
    EXPECT_TRUE(m.tmInLevelDet.Enabled());
    Pump([] { return false; }, 200);
    EXPECT_FALSE(fmProcess->Visible());
    // Only the reset and the upload start went out; the refused status stopped the upload before
    // any name or block read.
    EXPECT_EQ(Codes(TransferFrames(unit)), (std::vector<int>{kCmdFactoryDefault, kCmdStartUpload}));
}

}  // namespace
