/*
 * Checks the simulated unit TSimUnit through its byte interface: each request is packed as a frame
 * and fed to Receive, and the writes it returns are checked for frame shape, reply code and
 * payload. Other tests read the unit's state (image, slots, lock, counters) to confirm that
 * requests change it and that reports reflect it. The fault test builds TSimFaults from text specs
 * and shows how each spec bends, delays, splits, holds or drops replies, including late replies
 * timed on a manual clock installed only for that block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SimUnit.h"
#include "link/Lcmd.h"
#include "platform/core/Clock.h"

namespace {

// Packs a request as a complete frame, the byte form that TSimUnit::Receive parses.
std::vector<uint8_t> Frame(const LCmd& cmd) { return cmd.Pack(kPackFrame); }

// Sends one request and returns the single reply frame it must produce.
std::vector<uint8_t> Ask(TSimUnit& unit, const LCmd& cmd) {
    auto writes = unit.Receive(Frame(cmd));
    EXPECT_EQ(writes.size(), 1u) << "code " << int(cmd.GetCode());
    // On a count mismatch the expectation has already failed; returning an empty reply lets the
    // test go on, and Payload of it is empty too.
    if (writes.size() != 1) return {};
    return writes[0].Bytes;
}

std::vector<uint8_t> Payload(const std::vector<uint8_t>& reply) {
    // Six header bytes and three trailer bytes make nine, so anything shorter has no payload; the
    // payload is everything between them.
    if (reply.size() < 9) return {};
    return std::vector<uint8_t>(reply.begin() + 6, reply.end() - 3);
}

void ExpectWellFormedReply(const std::vector<uint8_t>& r, uint8_t code) {
    ASSERT_GE(r.size(), 9u);
    EXPECT_EQ(r[0], 0x10);
    EXPECT_EQ(r[1], 0x02);
    EXPECT_EQ(r[2], 0x01);
    EXPECT_EQ(r[3], 0x01);
    // The length byte is the payload size plus one: the 14-byte identity payload gives a 23-byte
    // reply whose length byte is 15.
    EXPECT_EQ(r[4] + 8u, r.size());
    EXPECT_EQ(r[5], code);
    EXPECT_EQ(r[r.size() - 3], 0x10);
    EXPECT_EQ(r[r.size() - 2], 0x03);
    uint8_t x = 0;
    // The checksum is the XOR of every byte before it, the start bytes included.
    for (size_t i = 0; i + 1 < r.size(); ++i) x ^= r[i];
    EXPECT_EQ(r.back(), x);
}

}  // namespace

// All cases go to one unit in order, so state carries from one request to the next; setters are
// answered with code 0x01 and no payload, and a 0x27 request is answered with code 0x24.
TEST(SimUnit, EveryRequestGetsExactlyOneWellFormedReply) {
    struct Case {
        std::vector<uint8_t> request;
        uint8_t replyCode;
        int payloadSize;  // -1: not checked
    };
    uint8_t info[19] = {};
    uint8_t packet[50] = {};
    const Case cases[] = {
        {Frame(CM_MCS_CMD(1, 0x10)), 0x10, 0},
        {Frame(CM_MCS_CMD(1, 0x13)), 0x13, 14},
        {Frame(CM_MCS_CMD(1, 0x2C)), 0x2C, 6},
        {Frame(CM_MCS_CMD(1, 0x22)), 0x22, 16},
        {Frame(CM_MCS_CMD(1, 0x14)), 0x14, 1},
        {Frame(CM_MCS_CMD(1, 0x29, 3)), 0x29, 8},
        {Frame(CM_MCS_CMD(1, 0x27, 0)), 0x24, 51},
        {Frame(CM_MCS_CMD(1, 0x27, 31)), 0x24, 17},
        {Frame(CM_MCS_CMD(1, 0x20, 0)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x21, 2)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x23)), 0x01, 0},
        {Frame(CM_MCS_READ_EEPROM(1, 0, 19)), 0x19, 19},
        {Frame(CM_MCS_WRITE_EEPROM(1, 0, 19, info)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x24, 2)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x28, 5)), 0x28, 51},
        {Frame(CM_MCS_DOWNLOAD(1, 1, 7, 50, packet)), 0x25, 1},
        {Frame(CM_MCS_MCU_RESET(1)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x40)), 0x40, 41},
        {Frame(CM_MCS_PASS_SUBMIT(1, 0, "0000")), 0x2D, 2},
        {Frame(CM_MCS_SET_LOCK(1, "1234")), 0x01, 0},
        {Frame(CM_MCS_PEQ(1, 0, 3, PeqBandRecord{130, 170, 40, 0})), 0x01, 0},
        {Frame(CM_MCS_GAIN(1, 2, 55)), 0x01, 0},
        {Frame(CM_MCS_MUTE(1, 3, 1)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x45, 2)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x47, 0)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x4B, 2, 1)), 0x01, 0},
        {Frame(CM_MCS_CMD(1, 0x12)), 0x12, 0},
        {Frame(CM_MCS_CMD(1, 0x0F)), 0x0F, 0},
        {Frame(CM_MCS_CMD(1, 0x11)), 0x11, 0},
    };
    TSimUnit unit;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request code " << int(c.request[5]));
        auto writes = unit.Receive(c.request);
        ASSERT_EQ(writes.size(), 1u);
        ExpectWellFormedReply(writes[0].Bytes, c.replyCode);
        if (c.payloadSize >= 0) {
            EXPECT_EQ(Payload(writes[0].Bytes).size(), size_t(c.payloadSize));
        }
    }
    // Every request is recorded, so the count equals the number of cases, and the recorded bytes
    // are the request exactly as sent.
    EXPECT_EQ(unit.FrameCount(), std::size(cases));
    EXPECT_EQ(unit.Frames()[3], cases[3].request);
}

TEST(SimUnit, IdentityStatusAndCurrentPreset) {
    TSimUnit unit;
    auto id = Payload(Ask(unit, CM_MCS_CMD(1, 0x13)));
    EXPECT_EQ(std::string(id.begin(), id.end()), "QEXORV350 V011");
    // Byte 5 of the 0x2C payload follows the lock: 0 on a fresh unit, 1 once SetLock engages it.
    EXPECT_EQ(Payload(Ask(unit, CM_MCS_CMD(1, 0x2C)))[5], 0);
    unit.SetLock(true, "4321");
    EXPECT_EQ(Payload(Ask(unit, CM_MCS_CMD(1, 0x2C)))[5], 1);
    // A 0x20 request for preset 0 makes 0 the current preset, which the 0x14 reply then reports as
    // its single byte.
    Ask(unit, CM_MCS_CMD(1, 0x20, 0));
    EXPECT_EQ(Payload(Ask(unit, CM_MCS_CMD(1, 0x14))), std::vector<uint8_t>{0});
}

TEST(SimUnit, ParameterBlocksRebuildTheCurrentSettings) {
    TSimUnit unit;
    std::vector<uint8_t> slot;
    // Thirty-two blocks, 0 to 31; each payload starts with its block index, and the bytes after it
    // are appended to rebuild the slot.
    for (int b = 0; b <= 31; ++b) {
        auto p = Payload(Ask(unit, CM_MCS_CMD(1, 0x27, b)));
        ASSERT_EQ(p[0], b);
        slot.insert(slot.end(), p.begin() + 1, p.end());
    }
    ASSERT_EQ(slot.size(), kSlotImageSize);
    // The rebuilt image matches the default from its second byte on; its first byte reads 0xFF.
    EXPECT_EQ(slot[0], 0xFF);
    EXPECT_TRUE(std::equal(slot.begin() + 1, slot.end(), DefaultUnitImage.begin() + 1));
}

TEST(SimUnit, StoredPresetShowsInSlotStatusNamesAndStoredBlocks) {
    TSimUnit unit;
    // The name field is 14 bytes; the 7 characters of the text fill the front and zeros fill the
    // rest.
    std::vector<uint8_t> name(14, 0);
    std::string text = "Party  ";
    std::copy(text.begin(), text.end(), name.begin());
    Ask(unit, CM_MCS_PRESETNAME(1, name));
    Ask(unit, CM_MCS_CMD(1, 0x21, 5));
    EXPECT_TRUE(unit.SlotUsed(5));
    auto status = Payload(Ask(unit, CM_MCS_CMD(1, 0x22)));
    // A store into preset 5 shows at status index 4, and the name for it is asked for with 4: the
    // reports count from zero where the store request counts from one.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(status[k], k == 4 ? 0xFF : 0x00) << k;
    auto n = Payload(Ask(unit, CM_MCS_CMD(1, 0x29, 4)));
    // The name reply is the index byte followed by 7 characters, so only the front of the 14-byte
    // name comes back.
    EXPECT_EQ(std::string(n.begin() + 1, n.end()), "Party  ");
    Ask(unit, CM_MCS_CMD(1, 0x24, 5));
    // After 0x24 for preset 5, block 0 of the stored data carries index 0, then 0xFF, then the
    // name.
    auto first = Payload(Ask(unit, CM_MCS_CMD(1, 0x28, 0)));
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 0xFF);
    EXPECT_EQ(std::string(first.begin() + 2, first.begin() + 9), "Party  ");
}

TEST(SimUnit, RecallLoadsAStoredPresetAndFactoryDefaultRestores) {
    TSimUnit unit;
    ParameterImageBytes other = DefaultUnitImage;
    // One changed byte is enough to tell the stored preset from the default once it is recalled.
    other[700] = 42;
    unit.StoreSlot(3, other);
    Ask(unit, CM_MCS_CMD(1, 0x20, 3));
    EXPECT_EQ(unit.Image()[700], 42);
    EXPECT_EQ(unit.CurrentPreset(), 3);
    // Code 0x23 is answered like a setter and puts back the factory image, which is the default
    // until SetFactoryImage changes it.
    Ask(unit, CM_MCS_CMD(1, 0x23));
    EXPECT_EQ(unit.Image(), DefaultUnitImage);
    // A unit whose factory settings differ restores those, by a factory default or a recall
    // of the factory preset.
    other[700] = 43;
    unit.SetFactoryImage(other);
    Ask(unit, CM_MCS_CMD(1, 0x23));
    EXPECT_EQ(unit.Image(), other);
    unit.SetImage(DefaultUnitImage);
    // A recall of preset 0 loads the factory image as well, so the default image set just before
    // is replaced.
    Ask(unit, CM_MCS_CMD(1, 0x20, 0));
    EXPECT_EQ(unit.Image(), other);
}

TEST(SimUnit, DownloadPacketsFillASlotAndAreAcknowledgedByIndex) {
    TSimUnit unit;
    std::vector<uint8_t> slot(kSlotImageSize);
    // Byte i holds i*13 truncated to 8 bits, so a misplaced packet shows as wrong values; byte 0
    // is set to 0xFF, as stored slots start.
    for (size_t i = 0; i < slot.size(); ++i) slot[i] = static_cast<uint8_t>(i * 13);
    slot[0] = 0xFF;
    for (int p = 0; p <= 31; ++p) {
        // Thirty-one packets of 50 bytes and a last one of 16 cover 31*50+16 = 1566 bytes, each
        // taken at offset p*50.
        size_t n = p < 31 ? 50 : 16;
        auto reply = Ask(unit, CM_MCS_DOWNLOAD(1, 1, p, n, std::span(slot).subspan(p * 50, n)));
        ExpectWellFormedReply(reply, 0x25);
        EXPECT_EQ(Payload(reply), std::vector<uint8_t>{static_cast<uint8_t>(p)});
    }
    // The download addressed with 1 ends up in Slot(2).
    EXPECT_TRUE(unit.SlotUsed(2));
    auto stored = unit.Slot(2);
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), stored.begin()));
    Ask(unit, CM_MCS_MCU_RESET(1));
    // An MCU reset request is counted and answered like a setter.
    EXPECT_EQ(unit.ResetCount(), 1);
}

TEST(SimUnit, InformationBytesAreWrittenAndReadBack) {
    TSimUnit unit;
    std::vector<uint8_t> info(19);
    for (int i = 0; i < 19; ++i) info[i] = static_cast<uint8_t>(100 + i);
    Ask(unit, CM_MCS_WRITE_EEPROM(1, 0, 19, info));
    EXPECT_EQ(Payload(Ask(unit, CM_MCS_READ_EEPROM(1, 0, 19))), info);
    // Beyond the 19 bytes the unit reads zeros rather than anything else.
    auto tail = Payload(Ask(unit, CM_MCS_READ_EEPROM(1, 17, 4)));
    // Offsets 17 and 18 hold 100+17 and 100+18; offsets 19 and 20 lie past the 19 written bytes.
    EXPECT_EQ(tail, (std::vector<uint8_t>{117, 118, 0, 0}));
}

TEST(SimUnit, SettersChangeTheImage) {
    TSimUnit unit;
    Ask(unit, CM_MCS_PEQ(1, 0, 3, PeqBandRecord{130, 0x0123, 40, 2}));
    auto img = unit.Image();
    // Each band takes 6 bytes, so band 3 starts 18 bytes into the record of input 0.
    int at = InputRecordOffset(0) + 3 * 6;
    EXPECT_EQ(std::vector<uint8_t>(img.begin() + at, img.begin() + at + 6),
              (std::vector<uint8_t>{130, 0, 0x23, 0x01, 40, 2}));
    Ask(unit, CM_MCS_GAIN(1, 2, 0x0155));
    Ask(unit, CM_MCS_MUTE(1, 10, 1));
    Ask(unit, CM_MCS_CMD(1, 0x45, 2));
    Ask(unit, CM_MCS_CMD(1, 0x47, 0));
    Ask(unit, CM_MCS_LIMIT(1, 0, 44));
    Ask(unit, CM_MCS_LIMIT(1, 2, 23));
    Ask(unit, CM_MCS_LIMIT(1, 7, 55));
    Ask(unit, CM_MCS_VOL_PERCENT(1, 0, 61));
    Ask(unit, CM_MCS_VOL_PERCENT(1, 7, 73));
    img = unit.Image();
    // Reading the limits and volumes back through LUnitControl's getters shows that the setters
    // write where those getters read.
    LUnitControl held;
    held.ParameterImage = img;
    EXPECT_EQ(held.GetLimit(0), 44);
    EXPECT_EQ(held.GetLimit(2), 23);
    EXPECT_EQ(held.GetLimit(7), 55);
    EXPECT_EQ(held.GetVolPercent(0), 61);
    EXPECT_EQ(held.GetVolPercent(7), 73);
    // The gain 0x0155 is stored low byte first.
    EXPECT_EQ(img[InputRecordOffset(2) + kInGain], 0x55);
    EXPECT_EQ(img[InputRecordOffset(2) + kInGain + 1], 0x01);
    EXPECT_EQ(img[kWordMuteMask], 0x80);  // mute id 10 is bit 7
    EXPECT_EQ(img[kWordHiMode], 2);
    EXPECT_EQ(img[kWordMicLink], 0);
    // With the dance layout live, an output band lands in the dance record.
    Ask(unit, CM_MCS_PEQ(1, 3, 0, PeqBandRecord{100, 11, 25, 0}));
    EXPECT_EQ(unit.Image()[DanceRecordOffset(3)], 100);
    // The voice record for the same output keeps its default byte.
    EXPECT_EQ(unit.Image()[VoiceRecordOffset(3)], DefaultUnitImage[VoiceRecordOffset(3)]);
}

TEST(SimUnit, PasswordVerdictAndLock) {
    TSimUnit unit;
    Ask(unit, CM_MCS_SET_LOCK(1, "4321"));
    EXPECT_TRUE(unit.Locked());
    // The verdict is the second payload byte: 0 for a wrong password, which leaves the lock on,
    // and 1 for the right one, which releases it.
    EXPECT_EQ(Payload(Ask(unit, CM_MCS_PASS_SUBMIT(1, 0, "1111"))), (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(unit.Locked());
    EXPECT_EQ(Payload(Ask(unit, CM_MCS_PASS_SUBMIT(1, 0, "4321"))), (std::vector<uint8_t>{0, 1}));
    EXPECT_FALSE(unit.Locked());
}

TEST(SimUnit, LevelsAreScriptable) {
    TSimUnit unit;
    std::array<uint8_t, kSimLevelBytes> levels{};
    levels.fill(0xFF);
    // Every level byte differs from its default, and one differs from the rest, so the reply must
    // copy the scripted array rather than fill it.
    levels[39] = 0x05;
    unit.SetLevels(levels);
    auto p = Payload(Ask(unit, CM_MCS_CMD(1, 0x40)));
    EXPECT_TRUE(std::equal(p.begin(), p.end(), levels.begin()));
}

TEST(SimUnit, RequestsAreAssembledAcrossPiecesAndAfterGarbage) {
    TSimUnit unit;
    auto req = Frame(CM_MCS_CMD(1, 0x13));
    // The stray 0x10 has the value of the frame's start byte, so the assembler has to drop it and
    // find the real start that follows.
    std::vector<uint8_t> bytes = {0x55, 0x10, 0x99};
    bytes.insert(bytes.end(), req.begin(), req.end());
    // The first six bytes hold only three bytes of the frame, so nothing is answered until the
    // rest arrives.
    EXPECT_TRUE(unit.Receive(std::span(bytes).first(6)).empty());
    auto writes = unit.Receive(std::span(bytes).subspan(6));
    ASSERT_EQ(writes.size(), 1u);
    // Only the frame is recorded; the garbage before it is not.
    EXPECT_EQ(unit.Frames(), (std::vector<std::vector<uint8_t>>{req}));
}

TEST(SimUnit, FaultsBendTheReplies) {
    auto scan = Frame(CM_MCS_CMD(1, 0x10));
    auto plain = SimReplyFrame(0x10, {});
    {
        TSimUnit unit;
        TSimFaults f;
        // Silenced codes get no write at all, while any other code is still answered.
        ASSERT_TRUE(f.Apply("silent=0x10,0x13"));
        unit.SetFaults(f);
        EXPECT_TRUE(unit.Receive(scan).empty());
        EXPECT_EQ(unit.FrameCount(), 1u);  // recorded all the same
        EXPECT_EQ(unit.Receive(Frame(CM_MCS_CMD(1, 0x12))).size(), 1u);
    }
    {
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("direction"));
        ASSERT_TRUE(f.Apply("delay=40"));
        unit.SetFaults(f);
        auto w = unit.Receive(scan);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].DelayMs, 40);
        // The direction fault clears the third byte, and the checksum is recomputed so the frame
        // still checks.
        EXPECT_EQ(w[0].Bytes[2], 0x00);
        uint8_t x = 0;
        for (size_t i = 0; i + 1 < w[0].Bytes.size(); ++i) x ^= w[0].Bytes[i];
        EXPECT_EQ(w[0].Bytes.back(), x);
    }
    {
        // A delay for some requests only: the others are answered at once.
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("delay=400:0x40,0x12"));
        EXPECT_EQ(f.DelayCodes, (std::set<uint8_t>{0x40, 0x12}));
        unit.SetFaults(f);
        struct Case {
            uint8_t Code;
            int DelayMs;
        };
        for (const Case& c : {Case{0x40, 400}, Case{0x12, 400}, Case{0x10, 0}, Case{0x3E, 0}}) {
            auto w = unit.Receive(Frame(CM_MCS_CMD(1, c.Code)));
            ASSERT_EQ(w.size(), 1u) << int(c.Code);
            EXPECT_EQ(w[0].DelayMs, c.DelayMs) << int(c.Code);
        }
        ASSERT_TRUE(f.Apply("delay=30"));
        // A delay given without codes clears the code set left by the earlier spec.
        EXPECT_TRUE(f.DelayCodes.empty());
    }
    {
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("garbage=55AA"));
        ASSERT_TRUE(f.Apply("zero"));
        unit.SetFaults(f);
        auto w = unit.Receive(scan);
        ASSERT_EQ(w.size(), 1u);
        // The zero fault puts an 8-byte frame in front of the reply: start bytes, length 0, no
        // code byte, end bytes and a checksum; garbage comes before even that, and the checksum
        // skips the garbage.
        std::vector<uint8_t> expected = {0x55, 0xAA, 0x10, 0x02, 0x01, 0x01, 0x00, 0x10, 0x03};
        uint8_t x = 0;
        for (size_t i = 2; i < expected.size(); ++i) x ^= expected[i];
        expected.push_back(x);
        expected.insert(expected.end(), plain.begin(), plain.end());
        EXPECT_EQ(w[0].Bytes, expected);
    }
    {
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("split"));
        unit.SetFaults(f);
        auto w = unit.Receive(scan);
        ASSERT_EQ(w.size(), 2u);
        std::vector<uint8_t> joined = w[0].Bytes;
        joined.insert(joined.end(), w[1].Bytes.begin(), w[1].Bytes.end());
        EXPECT_EQ(joined, plain);
        EXPECT_FALSE(w[0].Bytes.empty());
        EXPECT_FALSE(w[1].Bytes.empty());
        // A split reply comes as two non-empty writes, the second 20 ms after the first unless the
        // spec gives its own delay.
        EXPECT_EQ(w[1].DelayMs, 20);
        ASSERT_TRUE(f.Apply("split=400"));
        unit.SetFaults(f);
        auto apart = unit.Receive(scan);
        ASSERT_EQ(apart.size(), 2u);
        EXPECT_EQ(apart[1].DelayMs, 400);
    }
    {
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("join"));
        unit.SetFaults(f);
        EXPECT_TRUE(unit.Receive(scan).empty());
        EXPECT_TRUE(unit.HasHeld());
        // The held reply goes out in front of the next one, in the same write; FlushHeld releases
        // a reply that is still held.
        auto w = unit.Receive(Frame(CM_MCS_CMD(1, 0x12)));
        ASSERT_EQ(w.size(), 1u);
        auto ka = SimReplyFrame(0x12, {});
        std::vector<uint8_t> both = plain;
        both.insert(both.end(), ka.begin(), ka.end());
        EXPECT_EQ(w[0].Bytes, both);
        EXPECT_TRUE(unit.Receive(scan).empty());
        auto flushed = unit.FlushHeld();
        ASSERT_EQ(flushed.size(), 1u);
        EXPECT_EQ(flushed[0].Bytes, plain);
    }
    {
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("short=3"));
        unit.SetFaults(f);
        auto w = unit.Receive(Frame(CM_MCS_CMD(1, 0x13)));
        ASSERT_EQ(w.size(), 1u);
        ExpectWellFormedReply(w[0].Bytes, 0x13);
        // The payload is cut to its first 3 bytes, while the length byte and checksum are rebuilt
        // so the frame stays well formed.
        EXPECT_EQ(Payload(w[0].Bytes), (std::vector<uint8_t>{'Q', 'E', 'X'}));
    }
    {
        // The unit ends its connection on the second frame of the codes named: that frame is
        // recorded, unanswered, and nothing after it is read until a transport takes the end.
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("reset=2:0x13,0x2C"));
        EXPECT_EQ(f.EndAtFrame, 2);
        EXPECT_TRUE(f.EndReset);
        EXPECT_EQ(f.EndCodes, (std::set<uint8_t>{0x13, 0x2C}));
        unit.SetFaults(f);
        auto identity = Frame(CM_MCS_CMD(1, 0x13));
        EXPECT_EQ(unit.Receive(scan).size(), 1u);  // not a code named
        EXPECT_EQ(unit.Receive(identity).size(), 1u);
        EXPECT_EQ(unit.TakeEnd(), TSimEnd::None);
        std::vector<uint8_t> both = identity;
        both.insert(both.end(), scan.begin(), scan.end());
        // The second named frame ends the connection: it is recorded and unanswered, and the scan
        // behind it in the same buffer is not read, so the count is scan, identity, identity.
        EXPECT_TRUE(unit.Receive(both).empty());
        EXPECT_TRUE(unit.Receive(scan).empty());
        EXPECT_EQ(unit.FrameCount(), 3u);
        // TakeEnd reports the end once, then None.
        EXPECT_EQ(unit.TakeEnd(), TSimEnd::Reset);
        // Spent: the unit answers every frame again.
        EXPECT_EQ(unit.Receive(identity).size(), 1u);
        EXPECT_EQ(unit.TakeEnd(), TSimEnd::None);
        ASSERT_TRUE(f.Apply("close=1"));
        EXPECT_FALSE(f.EndReset);
        EXPECT_TRUE(f.EndCodes.empty());
        unit.SetFaults(f);
        // With no codes given, the first frame of any code ends the connection, now by closing.
        EXPECT_TRUE(unit.Receive(scan).empty());
        EXPECT_EQ(unit.TakeEnd(), TSimEnd::Close);
    }
    {
        // The second frame of the codes named is lost on the line; every reply goes out twice.
        TSimUnit unit;
        TSimFaults f;
        ASSERT_TRUE(f.Apply("lose=2:0x10"));
        ASSERT_TRUE(f.Apply("twice"));
        EXPECT_EQ(f.LostAtFrame, 2);
        EXPECT_EQ(f.LostCodes, (std::set<uint8_t>{0x10}));
        unit.SetFaults(f);
        const auto keepAlive = Frame(CM_MCS_CMD(1, 0x12));
        auto twice = [](const std::vector<uint8_t>& reply) {
            std::vector<uint8_t> both = reply;
            both.insert(both.end(), reply.begin(), reply.end());
            return both;
        };
        struct Step {
            std::vector<uint8_t> Request;
            std::vector<uint8_t> Written;  // empty: nothing written
            bool Lost;
        };
        const Step steps[] = {{scan, twice(plain), false},
                              {keepAlive, twice(SimReplyFrame(0x12, {})), false},
                              {scan, {}, true},
                              {scan, twice(plain), false}};
        for (size_t i = 0; i < std::size(steps); ++i) {
            auto w = unit.Receive(steps[i].Request);
            ASSERT_EQ(w.size(), steps[i].Written.empty() ? 0u : 1u) << i;
            if (!w.empty()) EXPECT_EQ(w[0].Bytes, steps[i].Written) << i;
            EXPECT_EQ(unit.LastFrameLost(), steps[i].Lost) << i;
        }
        EXPECT_EQ(unit.Lost(), 1);
        EXPECT_EQ(unit.FrameCount(), 3u);
    }
    {
        // Late answers, on the program's clock: one at a time, each waits for the one before;
        // each on its own timer, they go as their times come, whatever the order they were
        // asked in; the slow frame's time stands in for what the others get.
        struct TClockScope {
            TManualClock Clock;
            // The manual clock is installed for this block only and removed when it ends, whether
            // or not an assertion returns early.
            TClockScope() { SetClock(&Clock); }
            ~TClockScope() { SetClock(nullptr); }
        } scope;
        TManualClock& clock = scope.Clock;
        const auto levels = Frame(CM_MCS_CMD(1, kCmdLevels));
        struct Request {
            int AtMs;
            uint8_t Code;
            int DueMs;  // -1: answered at once
        };
        struct Case {
            std::vector<const char*> Faults;
            std::vector<Request> Requests;
        } const kCases[] = {
            {{"late=100"}, {{0, kCmdLevels, 100}, {10, kCmdLevels, 200}, {300, kCmdLevels, 400}}},
            {{"apart=100"}, {{0, kCmdLevels, 100}, {10, kCmdLevels, 110}, {300, kCmdLevels, 400}}},
            {{"apart=100:0x40"},
             {{0, kCmdLevels, 100}, {10, kCmdKeepAlive, -1}, {20, kCmdLevels, 120}}},
            {{"apart=100", "slow=2:500"},
             {{0, kCmdLevels, 100}, {10, kCmdLevels, 510}, {20, kCmdLevels, 120}}},
            {{"late=100", "slow=2:500:0x12"},
             {{0, kCmdKeepAlive, 100}, {10, kCmdLevels, 200}, {20, kCmdKeepAlive, 700}}},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.Faults.back());
            clock.SetMs(0);
            TSimUnit unit;
            TSimFaults f;
            for (const char* text : c.Faults) ASSERT_TRUE(f.Apply(text));
            unit.SetFaults(f);
            std::vector<int> due;
            for (const Request& r : c.Requests) {
                clock.SetMs(r.AtMs);
                auto w = unit.Receive(Frame(CM_MCS_CMD(1, r.Code)));
                EXPECT_EQ(w.size(), r.DueMs < 0 ? 1u : 0u) << r.AtMs;
                if (r.DueMs >= 0) due.push_back(r.DueMs);
            }
            std::sort(due.begin(), due.end());
            // The due times in order: each must be the next one reported, must not be released a
            // millisecond early, and must be released alone on time.
            for (int at : due) {
                EXPECT_EQ(unit.NextLateMs(), at);
                clock.SetMs(at - 1);
                EXPECT_TRUE(unit.TakeDueLate().empty());
                clock.SetMs(at);
                EXPECT_EQ(unit.TakeDueLate().size(), 1u) << at;
            }
            EXPECT_EQ(unit.NextLateMs(), -1);
        }
        // Between the shortest and the longest: the same times in every run.
        TSimFaults f;
        ASSERT_TRUE(f.Apply("apart=1050-1300:0x40,0x19"));
        EXPECT_EQ(f.LateMinMs, 1050);
        EXPECT_EQ(f.LateMaxMs, 1300);
        EXPECT_TRUE(f.LateParallel);
        EXPECT_EQ(f.LateCodes, (std::set<uint8_t>{0x40, 0x19}));
        std::vector<int64_t> runs[2];
        for (auto& times : runs) {
            clock.SetMs(0);
            TSimUnit unit;
            unit.SetFaults(f);
            for (int i = 0; i < 20; ++i) {
                // Each request is sent at the moment the previous answer is taken, so the gaps
                // between due times are the delays chosen.
                unit.Receive(levels);
                times.push_back(unit.NextLateMs());
                clock.SetMs(unit.NextLateMs());
                unit.TakeDueLate();
            }
        }
        EXPECT_EQ(runs[0], runs[1]);
        for (size_t i = 0; i < runs[0].size(); ++i) {
            const int64_t late = runs[0][i] - (i == 0 ? 0 : runs[0][i - 1]);
            EXPECT_GE(late, 1050);
            EXPECT_LE(late, 1300);
        }
        // Twenty delays all at the 1050 ms minimum would total 21000; the last due time must
        // exceed that by more than 200, so the delays are not all the shortest.
        EXPECT_GT(*std::max_element(runs[0].begin(), runs[0].end()) - 20 * 1050, 20 * 10);
        // Forgotten as a connection ends.
        TSimUnit unit;
        unit.SetFaults(f);
        unit.Receive(levels);
        unit.ForgetLate();
        EXPECT_EQ(unit.NextLateMs(), -1);
        // Specs rejected: a zero delay, a range whose maximum is below its minimum, and slow
        // without a time.
        for (const char* bad : {"late=0", "apart=300-200", "slow=3"})
            EXPECT_FALSE(TSimFaults().Apply(bad)) << bad;
    }
    TSimFaults f;
    // A fault name the parser does not know is rejected.
    EXPECT_FALSE(f.Apply("explode"));
}
