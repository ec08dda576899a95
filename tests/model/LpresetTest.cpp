/*
 * Checks how LUnitControl turns its parameter image into a preset and back. PackPreset is expected
 * to put a 16-byte header in front of image bytes 1..1565 and to flatten bypassed bands in that
 * copy only. UnpackPreset is expected to take image bytes 1..1559, write them into the image and
 * send a fixed sequence of 221 commands. ExpectedLoad works out that sequence from the preset
 * bytes alone, independently of the model. ExpectSent then matches a RecordingHost's sent list
 * against it entry by entry: frame, force flag and framing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestHost.h"
#include "model/Lunitcontrol.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One command a load must send: its code, its payload and its force flag, 1 for forced and 0 for
// not.
struct Expect {
    uint8_t Code;
    Bytes Payload;
    int Force;
};

// The commands a load must send for a preset image, worked out from the preset bytes alone:
// p(off) is the preset byte that lands on image byte `off`.
std::vector<Expect> ExpectedLoad(const Bytes& preset, const Bytes& imageBefore) {
    // Preset index 0 holds image byte 1, so p(1) is preset[0]. at() throws on a preset too short
    // for an offset, which stops the test instead of reading past the end.
    const auto p = [&](int off) { return preset.at(off - 1); };
    // A little-endian word from two preset bytes: 0x34 then 0x12 gives 0x1234.
    const auto w = [&](int off) { return static_cast<uint16_t>(p(off) | (p(off + 1) << 8)); };
    // Payloads carry a word as its two bytes, low byte first, just as the image stores it.
    const auto lohi = [&](int off) { return Bytes{p(off), p(off + 1)}; };
    std::vector<Expect> out;
    // The force flag defaults to 1. Only the opening and closing all-mute commands pass 0.
    const auto add = [&](uint8_t code, Bytes payload, int force = 1) {
        out.push_back({code, std::move(payload), force});
    };
    const auto cat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // One 0x33 band command per band: channel, band index, then the band's six record bytes at
    // base + 6*b. For channel 0, band 2 reads image bytes 20..25.
    const auto peqs = [&](uint8_t ch, int base, int n) {
        for (int b = 0; b < n; ++b) {
            Bytes pl{ch, static_cast<uint8_t>(b)};
            for (int i = 0; i < 6; ++i) pl.push_back(p(base + 6 * b + i));
            add(0x33, pl);
        }
    };
    // A cut filter sends the two bytes of its frequency word and the high byte of its third word,
    // skipping the gain word and the Q byte. A low cut slot of 00 00 3C 00 00 04 goes out as 3C 00
    // 04 after the channel.
    const auto cutFilter = [&](uint8_t code, uint8_t ch, int slot) {
        add(code, {ch, p(slot + 2), p(slot + 3), p(slot + 5)});
    };

    add(0x35, {13, 1}, 0);
    Bytes name;
    for (int i = 1; i <= 7; ++i) name.push_back(p(i));
    // The name command carries the seven new name bytes, then image bytes 8..14 as they stood
    // before the load, not the preset's.
    for (int i = 8; i <= 14; ++i) name.push_back(imageBefore.at(i));
    add(0x26, name);

    // The three input records are 232 bytes each, at 8, 240 and 472. The two mics have 20 bands,
    // music has 10.
    for (uint8_t c = 0; c < 3; ++c) {
        const int base = 8 + 232 * c;
        const bool mic = c < 2;
        const int n = mic ? 20 : 10;
        peqs(c, base, n);
        // The cut slot follows the bands plus one spare slot: 8 + 6*21 = 134 for mic A, 472 + 6*11
        // = 538 for music.
        cutFilter(0x32, c, base + 6 * (n + 1));
        add(0x43, {c, p(base + 204)});
        // 0x6F carries the crossover pairs at base+206..209 and base+210..213: the low byte of the
        // first word, the second word whole, then a trailing byte that differs between mic and
        // music.
        add(0x6F, cat({c, p(base + 206)}, cat(lohi(base + 208), {uint8_t(mic ? 2 : 4)})));
        add(0x6F, cat({c, p(base + 210)}, cat(lohi(base + 212), {uint8_t(mic ? 3 : 1)})));
        // Mics send their exciter with a channel byte; music sends 0x69 with one byte and no
        // channel.
        if (mic) {
            add(0x6B, {c, p(base + 214)});
        } else {
            add(0x69, {p(base + 214)});
        }
        add(0x34, cat({c}, lohi(base + 216)));
        add(0x37, {c, p(base + 218)});
        if (mic) {
            // Polarity goes out as 0 or 1 from the whole word, so a stored 5 is sent as 1.
            add(0x36, {c, uint8_t(w(base + 220) != 0)});
            add(0x63, {c, p(base + 222)});
        } else {
            // These four commands come from fixed image words and are sent only once, inside the
            // music iteration.
            add(0x3E, {p(696)});
            add(0x2B, {p(698)});
            add(0x68, {0, p(700)});
            add(0x68, {1, p(702)});
        }
    }
    add(0x45, {1});
    const int kOutBands[4] = {9, 6, 5, 6};
    for (uint8_t c = 3; c <= 6; ++c) {
        // Voice output records are 98 bytes each, at 704, 802, 900 and 998.
        const int base = 704 + 98 * (c - 3);
        peqs(c, base, kOutBands[c - 3]);
        // Only channel 5 has cut slots, a low cut at +36 and a high cut at +42, i.e. 936 and 942
        // in the voice layout.
        if (c == 5) {
            cutFilter(0x32, c, base + 36);
            cutFilter(0x31, c, base + 42);
        }
        for (uint8_t s = 0; s < 4; ++s) add(0x3F, {c, s, p(base + 72 + 2 * s)});
        Bytes comp{c};
        for (int i = 0; i < 8; ++i) comp.push_back(p(base + 80 + i));
        add(0x30, comp);
        add(0x36, {c, uint8_t(w(base + 90) != 0)});
        // Outputs 3 and 6 have two delays each, addressed by ids 9/10 and 11/12. Channels 4 and 5
        // use their own number as the delay id.
        if (c == 3 || c == 6) {
            add(0x38, cat({uint8_t(c == 3 ? 9 : 11)}, lohi(base + 92)));
            add(0x38, cat({uint8_t(c == 3 ? 10 : 12)}, lohi(base + 94)));
        } else {
            add(0x38, cat({c}, lohi(base + 92)));
        }
        if (c == 5) add(0x3D, {p(base + 96)});
    }
    peqs(7, 1096, 5);
    // These payloads take words from scattered offsets in a fixed order that is not image order,
    // so the test pins each offset.
    add(0x44, cat(lohi(1148), cat(lohi(1152), lohi(1160))));
    add(0x3B, cat(lohi(1144), cat(lohi(1146), cat(lohi(1150), cat(lohi(1154), lohi(1156))))));
    add(0x4A, {p(1158)});
    peqs(8, 1162, 5);
    // The reverb commands go in a fixed order unrelated to their offsets 1210..1220.
    add(0x60, {p(1210)});
    add(0x61, {p(1220)});
    add(0x3C, {p(1218)});
    add(0x66, {p(1214)});
    add(0x36, {8, uint8_t(w(1222) != 0)});
    add(0x65, {p(1212)});
    add(0x67, {p(1216)});
    add(0x62, {7, p(1224)});
    add(0x37, {7, p(1226)});
    add(0x45, {2});
    for (uint8_t c = 3; c <= 6; ++c) {
        // Dance records are 80 bytes each from 1228. They send only bands, cut filters and
        // balances: no compressor, polarity, delay or AGC.
        const int base = 1228 + 80 * (c - 3);
        peqs(c, base, kOutBands[c - 3]);
        if (c == 5) {
            cutFilter(0x32, c, base + 36);
            cutFilter(0x31, c, base + 42);
        }
        for (uint8_t s = 0; s < 4; ++s) add(0x3F, {c, s, p(base + 72 + 2 * s)});
    }
    // Each mute bit is sent as its masked value, so bit 3 goes out as 0x08, not 1. Only bit 8
    // (0x100) is turned into 0 or 1, since it cannot fit in a byte.
    const uint16_t mask = w(1548);
    add(0x35, {13, uint8_t(mask & 1)});
    add(0x35, {3, uint8_t(mask & 0x08)});
    add(0x35, {4, uint8_t(mask & 0x10)});
    add(0x35, {5, uint8_t(mask & 0x20)});
    add(0x35, {6, uint8_t(mask & 0x40)});
    add(0x35, {10, uint8_t(mask & 0x80)});
    add(0x35, {12, uint8_t((mask & 0x100) ? 1 : 0)});
    add(0x45, {p(1550)});
    add(0x46, {p(1552)});
    // Mic link goes out as 4 when word 1554 is nonzero and 3 otherwise.
    add(0x47, {uint8_t(w(1554) != 0 ? 4 : 3)});
    add(0x62, {0, p(1556)});
    add(0x37, {0, p(1558)});
    add(0x35, {13, 0}, 0);
    return out;
}

// A preset image whose every byte differs from its neighbours, so a byte taken from the wrong
// place shows.
Bytes PatternPreset(uint32_t seed) {
    // Consecutive linear congruential steps, keeping the top byte of each, fill all
    // kPresetImageSize bytes, so offsets that are read wrongly show up as mismatched bytes.
    Bytes b(kPresetImageSize);
    for (auto& x : b) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

// The whole image, including byte 0 and the tail past 1559, so tests can check those bytes stay
// put.
Bytes ImageOf(const LUnitControl& m) {
    return Bytes(m.ParameterImage.begin(), m.ParameterImage.end());
}

// The size is asserted first so that a short or long sequence stops before indexing. Each frame is
// then rebuilt for device address 1.
void ExpectSent(const std::vector<SentCmd>& sent, const std::vector<Expect>& expected) {
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(sent[i].Frame, ExpectedFrame(1, expected[i].Code, expected[i].Payload));
        EXPECT_EQ(sent[i].Force, expected[i].Force);
        EXPECT_EQ(sent[i].Framed, 1);
    }
}

}  // namespace

// 1581 bytes is the 16-byte header plus image bytes 1..1565. A zero byte must survive packing as
// it stands.
TEST(PackPreset, DefaultModelPacksToTheMagicAndImageBytes1To1565) {
    LUnitControl m;
    const Bytes packed = m.PackPreset();
    ASSERT_EQ(packed.size(), 1581u);
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 16), "*QEXORV350V011**");
    EXPECT_EQ(std::string(packed.begin() + 16, packed.begin() + 23), "KTV1   ");
    EXPECT_TRUE(std::equal(packed.begin() + 16, packed.end(), DefaultUnitImage.begin() + 1));
    EXPECT_NE(std::find(packed.begin(), packed.end(), 0), packed.end());
}

// A bypassed band is packed with gain 120 and type 0 while its frequency and Q byte stay. Mode 0
// selects the dance record: channel 6 band 0 lands at 1468.
TEST(PackPreset, BypassedBandsArePackedFlatWithTheirOwnTable) {
    struct Case {
        int HiMode;
        int Ch, Band;
        int ImageOffset;  // where the band sits in the image
    };
    const Case kCases[] = {
        {1, 0, 2, 8 + 12}, {1, 2, 11, 472 + 66}, {1, 3, 4, 704 + 24}, {2, 3, 4, 1228 + 24},
        {0, 6, 0, 1468},   {1, 7, 1, 1102},      {1, 8, 4, 1186},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ImageOffset);
        LUnitControl m;
        m.SetHiMode(c.HiMode);
        m.SetPeqBand(c.Ch, c.Band, {90, 0x123, 33, 2}, true);
        const Bytes packed = m.PackPreset();
        // Packed byte 16 is image byte 1, hence the -1.
        const size_t pos = 16 + c.ImageOffset - 1;
        EXPECT_EQ(Bytes(packed.begin() + pos, packed.begin() + pos + 6),
                  (Bytes{0x78, 0x00, 0x23, 0x01, 33, 0}));
        // The model keeps the real band.
        EXPECT_EQ(m.GetPeqBand(c.Ch, c.Band), (BandRecord{90, 0x123, 33, 2}));
        // Everything else is the image as it stands.
        Bytes image(m.ParameterImage.begin() + 1, m.ParameterImage.begin() + 1566);
        // Only the gain word (bytes off-1, off) and the type byte (off+4) differ from the live
        // image.
        image[c.ImageOffset - 1] = 0x78;
        image[c.ImageOffset] = 0x00;
        image[c.ImageOffset + 4] = 0;
        EXPECT_TRUE(std::equal(image.begin(), image.end(), packed.begin() + 16));

        // Loading it gives a flat band that is no longer bypassed.
        LUnitControl n;
        // The 16-byte header is dropped before loading.
        ASSERT_TRUE(n.UnpackPreset(Bytes(packed.begin() + 16, packed.end())));
        // The mode is set after the load only to pick which layout GetPeqBand reads.
        n.SetHiMode(c.HiMode);
        EXPECT_EQ(n.GetPeqBand(c.Ch, c.Band), (BandRecord{120, 0x123, 33, 0}));
        EXPECT_EQ(n.GetPeqBypass(c.Ch, c.Band), 0);
    }
}

// The band is bypassed while the voice layout is live (mode 1 at start). After the switch to
// dance, packing still flattens the voice record at 802+12, because bypass flags belong to the
// record they were set on.
TEST(PackPreset, VoiceRecordsUseBandBypassWhicheverLayoutIsLive) {
    LUnitControl m;
    m.SetPeqBand(4, 2, {100, 50, 5, 1}, true);  // voice layout live
    m.SetHiMode(2);
    const Bytes packed = m.PackPreset();
    // Voice Out2 band 2: record 802, plus 12 bytes for two bands, minus 1 for the header shift.
    const size_t pos = 16 + 802 + 12 - 1;
    EXPECT_EQ(packed[pos], 0x78);
    EXPECT_EQ(packed[pos + 5], 0);
    // The dance record of the same band is not touched.
    const size_t dance = 16 + 1308 + 12 - 1;
    EXPECT_EQ(packed[dance], 120);
    EXPECT_EQ(packed[dance + 4], 25);
}

// Packing used to clear the model's all-mute bit without telling the unit, so the window
// showed the unit unmuted while it stayed muted.
TEST(PackPreset, AllMuteIsClearInThePresetButKeptInTheModel) {
    RecordingHost host;
    LUnitControl m(&host);
    m.SetMute(13, true);
    m.SetMute(5, true);
    // The setters' own mute commands are dropped so that anything PackPreset sends would show.
    host.Sent.clear();
    const Bytes packed = m.PackPreset();
    // The mute word holds 0x21, bits 0 and 5. The preset gets 0x20: only the all-mute bit is
    // cleared, and only in the copy.
    EXPECT_EQ(packed[16 + 1548 - 1], 0x20);
    EXPECT_EQ(m.GetMute(13), 1);
    EXPECT_EQ(m.Word(1548), 0x21);
    EXPECT_TRUE(host.Sent.empty());
}

TEST(UnpackPreset, SendsThe221CommandsInOrderWithTheirForceFlags) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        RecordingHost host;
        LUnitControl m(&host);
        const Bytes preset = PatternPreset(seed);
        // The model's image before the load supplies name bytes 8..14 for the expected name
        // command.
        const std::vector<Expect> expected = ExpectedLoad(preset, ImageOf(m));
        ASSERT_EQ(expected.size(), 221u);
        ASSERT_TRUE(m.UnpackPreset(preset));
        ExpectSent(host.Sent, expected);
    }
}

// A load of the factory image sends 221 commands. All but the two all-mute ones are forced: 219.
TEST(UnpackPreset, DefaultPresetSendsItsCommandsAndEndsUnmuted) {
    RecordingHost host;
    LUnitControl m(&host);
    const Bytes packed = m.PackPreset();
    const Bytes preset(packed.begin() + 16, packed.end());
    ASSERT_TRUE(m.UnpackPreset(preset));
    ExpectSent(host.Sent,
               ExpectedLoad(preset, Bytes(DefaultUnitImage.begin(), DefaultUnitImage.end())));
    int forced = 0, peq = 0;
    for (const SentCmd& s : host.Sent) {
        forced += s.Force;
        peq += s.Code == 0x33;
    }
    EXPECT_EQ(forced, 219);
    // Band commands: mics 20+20 plus music 10, then 26 each for the voice and dance outputs, then
    // 5+5 for the two effects.
    EXPECT_EQ(peq, 50 + 26 + 26 + 10);
    EXPECT_EQ(host.Sent.front().Payload, (Bytes{13, 1}));
    EXPECT_EQ(host.Sent[1].Code, 0x26);
    // The second-last command is the mics' limiter, carrying factory word 1558, which is 100.
    EXPECT_EQ(host.Sent[host.Sent.size() - 2].Payload, (Bytes{0, 100}));
    EXPECT_EQ(host.Sent.back().Payload, (Bytes{13, 0}));
    EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
}

// With the host suppressed, the load still sends its 219 forced commands, and only the unforced
// opening and closing all-mute commands stay back.
TEST(UnpackPreset, SuppressedSendingHoldsBackOnlyTheTwoAllMuteCommands) {
    RecordingHost host;
    LUnitControl m(&host);
    const Bytes preset = PatternPreset(9);
    std::vector<Expect> expected = ExpectedLoad(preset, ImageOf(m));
    expected.erase(expected.begin());
    expected.pop_back();
    host.Suppressed = true;
    ASSERT_TRUE(m.UnpackPreset(preset));
    ExpectSent(host.Sent, expected);
}

// Non-default values go into byte 0, words 1560..1566 and the bypass tables, to show the load
// writes only bytes 1..1559 and clears every bypass flag.
TEST(UnpackPreset, LoadsBytes1To1559AndLeavesTheRest) {
    LUnitControl m;
    m.StoreWorkingStatus(2);
    m.SetWord(1562, 0xBEEF);
    m.SetWord(1564, 0x1234);
    m.StoreEqBypassMask(0x55);
    m.ParameterImage[0] = 0x99;
    m.SetPeqBand(0, 0, {1, 2, 3, 4}, true);
    m.SetHiMode(2);
    m.SetPeqBand(3, 0, {1, 2, 3, 4}, true);
    m.SetPeqBand(7, 0, {1, 2, 3, 4}, true);
    const Bytes before = ImageOf(m);
    const Bytes preset = PatternPreset(5);

    ASSERT_TRUE(m.UnpackPreset(preset));

    const Bytes after = ImageOf(m);
    for (int i = 1; i <= 1559; ++i) {
        if (i == 1548) continue;  // all mute ends off
        ASSERT_EQ(after[i], preset[i - 1]) << "image byte " << i;
    }
    // Bit 0 of the mute word is cleared, because the load ends with all-mute off.
    EXPECT_EQ(after[1548], preset[1547] & 0xFE);
    EXPECT_EQ(after[0], 0x99);
    // The working status, words 1562/1564 and the EQ-bypass word at 1566 all survive the load.
    for (int i = 1560; i < 1568; ++i) EXPECT_EQ(after[i], before[i]) << "image byte " << i;
    for (int ch = 0; ch < 9; ++ch)
        for (int b = 0; b < 34; ++b) EXPECT_EQ(m.GetPeqBypass(ch, b), 0);
    for (const auto& row : m.DanceBandBypass)
        for (uint8_t f : row) EXPECT_EQ(f, 0);
}

// OnSend reads the image at the moment the name command goes out. That shows the new name is
// already stored when the command is sent.
TEST(UnpackPreset, NameCommandCarriesTheNewNameAndTheImageBytesAfterIt) {
    RecordingHost host;
    LUnitControl m(&host);
    Bytes preset = PatternPreset(3);
    const std::string name = "Party 1";
    std::copy(name.begin(), name.end(), preset.begin());
    Bytes seenName;
    host.OnSend = [&](const LCmd& cmd) {
        if (cmd.GetCode() == 0x26)
            seenName = Bytes(m.ParameterImage.begin() + 1, m.ParameterImage.begin() + 8);
    };
    ASSERT_TRUE(m.UnpackPreset(preset));
    ASSERT_GE(host.Sent.size(), 2u);
    Bytes expected(name.begin(), name.end());
    expected.insert(expected.end(), DefaultUnitImage.begin() + 8, DefaultUnitImage.begin() + 15);
    EXPECT_EQ(host.Sent[1].Payload, expected);
    EXPECT_EQ(seenName, Bytes(name.begin(), name.end()));
    EXPECT_EQ(m.GetPresetName(), name);
}

// A short image used to load part of the preset and stop with the unit left muted.
TEST(UnpackPreset, ShortImageIsRefusedBeforeAnythingChanges) {
    // Every length under 1559 is refused. The image, the sent list and the bypass flag set
    // beforehand must all stay as they were.
    for (size_t n : {0u, 1u, 700u, 1558u}) {
        SCOPED_TRACE(n);
        RecordingHost host;
        LUnitControl m(&host);
        m.SetPeqBand(2, 1, {1, 2, 3, 4}, true);
        host.Sent.clear();
        const Bytes before = ImageOf(m);
        Bytes preset = PatternPreset(11);
        preset.resize(n);
        EXPECT_FALSE(m.UnpackPreset(preset));
        EXPECT_EQ(ImageOf(m), before);
        EXPECT_TRUE(host.Sent.empty());
        EXPECT_EQ(m.GetPeqBypass(2, 1), 1);
    }
}

// ExpectedLoad reads no preset byte past image byte 1558, so building it from the full preset
// gives the same list as from the cut one.
TEST(UnpackPreset, ExactlyTheLoadedBytesAreEnough) {
    RecordingHost host;
    LUnitControl m(&host);
    Bytes preset = PatternPreset(21);
    const std::vector<Expect> expected = ExpectedLoad(preset, ImageOf(m));
    preset.resize(1559);
    ASSERT_TRUE(m.UnpackPreset(preset));
    ExpectSent(host.Sent, expected);
}

// Bytes that no setter or load command covers must still round-trip through pack and load, while
// b's bytes past 1559 keep b's own values.
TEST(PresetImage, PackThenLoadReproducesTheImageIncludingReservedWords) {
    LUnitControl a;
    a.SetPresetName("Round  ");
    a.SetPeqBand(1, 13, {200, 201, 50, 2}, false);
    a.SetGain(2, 66);
    a.SetWord(InputRecordOffset(0) + 224, 0x1111);  // mic reserved words
    a.SetWord(InputRecordOffset(1) + 230, 0x2222);
    a.SetWord(VoiceRecordOffset(3) + 88, 0x3333);  // reserved level word
    a.SetWord(VoiceRecordOffset(4) + 94, 0x4444);  // spare second delay
    a.SetWord(VoiceRecordOffset(3) + 96, 0x5555);  // spare AGC
    a.SetWord(DanceRecordOffset(6) + 12, 0x6666);
    // Bit 0 is left clear here, so the all-mute clearing during the load does not change word 1548
    // and the byte-for-byte comparison holds.
    a.SetWord(1548, 0xFE00 | 0x08);  // meaningless high bits travel too
    a.SetHiMode(0);
    a.SetWord(1562, 0x7777);
    const Bytes packed = a.PackPreset();

    LUnitControl b;
    b.StoreWorkingStatus(1);
    b.SetWord(1562, 0x0102);
    b.SetWord(1564, 0x0304);
    ASSERT_TRUE(b.UnpackPreset(Bytes(packed.begin() + 16, packed.end())));
    for (int i = 1; i <= 1559; ++i) ASSERT_EQ(b.ParameterImage[i], a.ParameterImage[i]) << i;
    EXPECT_EQ(b.GetWorkingStatus(), 1);
    EXPECT_EQ(b.Word(1562), 0x0102);
    EXPECT_EQ(b.Word(1564), 0x0304);
    // The words 1560..1564 are packed all the same.
    EXPECT_EQ(packed[16 + 1562 - 1], 0x77);
}
