#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FileSizeLimit.h"
#include "ModelTestHost.h"
#include "model/Leffects.h"
#include "model/Lfiles.h"
#include "model/Lranges.h"
#include "platform/core/Files.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("rv350-model-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

Bytes ReadFile(const std::string& p) { return ReadAllBytes(p).value_or(Bytes{}); }

void WriteFile(const std::string& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

Bytes Pattern(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto& x : b) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

Bytes Slice(const Bytes& b, size_t from, size_t n) {
    return Bytes(b.begin() + from, b.begin() + from + n);
}

size_t FilesIn(const fs::path& dir) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// A model whose unit holds only U03.
LUnitControl ModelWithU03() {
    LUnitControl m;
    const Bytes info = Pattern(19, 5);
    std::copy(info.begin(), info.end(), m.UnitInfo.begin());
    m.SlotStatus[2] = 1;
    UnitFileRecord& r = m.SlotImages[3];
    // Any bytes, with the values the editor gives a range kept inside it: as an upload of a
    // preset the editor stored brings them.
    Bytes body = Pattern(1565, 8);
    ClampPresetImage(body);
    r.fill(0);
    r[0] = 3;
    r[1] = 0xFF;
    std::copy(body.begin(), body.end(), r.begin() + 2);
    return m;
}

uint16_t ValueAt(std::span<const uint8_t> preset, const ValueRange& r) {
    const size_t at = static_cast<size_t>(r.Offset - 1);
    return r.Width == 1 ? preset[at] : static_cast<uint16_t>(preset[at] | preset[at + 1] << 8);
}

void PutValue(Bytes& preset, const ValueRange& r, uint16_t v) {
    const size_t at = static_cast<size_t>(r.Offset - 1);
    preset[at] = static_cast<uint8_t>(v);
    if (r.Width == 2) preset[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The ranged values a preset file's load takes: those inside its first 1559 bytes.
std::vector<ValueRange> LoadedRanges() {
    std::vector<ValueRange> out;
    for (const ValueRange& r : PresetValueRanges())
        if (static_cast<size_t>(r.Offset - 1 + r.Width) <= kPresetLoadSize) out.push_back(r);
    return out;
}

// Every ranged value of a packed preset set by f; the file around it with magic and CR LF.
Bytes PresetFileWith(const std::function<uint16_t(const ValueRange&)>& f) {
    Bytes packed = LUnitControl().PackPreset();
    Bytes preset(packed.begin() + 16, packed.end());
    for (const ValueRange& r : PresetValueRanges()) PutValue(preset, r, f(r));
    std::copy(preset.begin(), preset.end(), packed.begin() + 16);
    return BuildPresetFile(packed);
}

// The two words whose ranges are not the full scale of their kind: a subwoofer band's frequency
// (both layouts) and an output's compressor threshold.
bool IsSubwooferBandFreq(const ValueRange& r) {
    for (int base : {VoiceRecordOffset(kChOut3), DanceRecordOffset(kChOut3)})
        for (int b = 0; b < 5; ++b)
            if (r.Offset == base + b * kBandRecordSize + 2) return true;
    return false;
}

bool IsCompThreshold(const ValueRange& r) {
    for (int ch = kChOut1; ch <= kChOut4; ++ch)
        if (r.Offset == VoiceRecordOffset(ch) + kOutCompThreshold) return true;
    return false;
}

// The factory settings with every subwoofer band at one frequency step and every compressor
// threshold at one value.
Bytes FactoryFileWith(uint16_t subBandFreq, uint16_t threshold) {
    const Bytes factory = LUnitControl().PackPreset();
    return PresetFileWith([&](const ValueRange& r) {
        if (IsSubwooferBandFreq(r)) return subBandFreq;
        if (IsCompThreshold(r)) return threshold;
        return ValueAt(std::span(factory).subspan(16), r);
    });
}

// The factory settings with the microphones', the music's and the effect's volume and limiter
// (in that order, each volume before its limiter).
Bytes FactoryFileWithVolumes(std::array<uint16_t, 6> v) {
    const int offsets[6] = {kWordMicVolPercent,
                            kWordMicLimit,
                            InputRecordOffset(kChMusic) + kInGain,
                            InputRecordOffset(kChMusic) + kInLimit,
                            kWordEffectVolPercent,
                            kWordEffectLimit};
    const Bytes factory = LUnitControl().PackPreset();
    return PresetFileWith([&](const ValueRange& r) {
        for (int i = 0; i < 6; ++i)
            if (r.Offset == offsets[i]) return v[i];
        return ValueAt(std::span(factory).subspan(16), r);
    });
}

}  // namespace

TEST(FileNames, OnlyTheLastComponentsExtensionIsReplacedOrAdded) {
    struct Case {
        const char* Path;
        const char* Ext;
        const char* Expected;
    };
    const Case kCases[] = {
        {"/home/u/my.sets/live.prs", ".prs", "/home/u/my.sets/live.prs"},
        {"/home/u/my.sets/live", ".prs", "/home/u/my.sets/live.prs"},
        {"/home/u/my.sets/live.txt", ".prs", "/home/u/my.sets/live.prs"},
        {"/home/u/my.sets/show.v2.prs", ".prs", "/home/u/my.sets/show.v2.prs"},
        {"a.b/c", ".unt", "a.b/c.unt"},
        {"live", ".prs", "live.prs"},
        {"live.unt", ".unt", "live.unt"},
        {"/x/.hidden", ".prs", "/x/.hidden.prs"},
        {"./live", ".prs", "./live.prs"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FileNameWithExtension(c.Path, c.Ext), c.Expected) << c.Path;
}

TEST(PresetFile, DefaultPresetFileIs1583BytesWithTheImageAtItsOffsets) {
    TempDir dir;
    LUnitControl m;
    ASSERT_TRUE(m.SavePresetFile(dir / "default"));
    const Bytes f = ReadFile(dir / "default.prs");
    ASSERT_EQ(f.size(), 1583u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 16), "*QEXORV350V011**");
    EXPECT_EQ(std::string(f.begin() + 16, f.begin() + 23), "KTV1   ");
    // Preset byte k is image byte k + 1, at file offset 16 + k.
    EXPECT_EQ(Slice(f, 16 + 7, 6), (Bytes{0x78, 0x00, 0x12, 0x00, 0x28, 0x00}));    // mic A band 0
    EXPECT_EQ(Slice(f, 16 + 703, 6), (Bytes{0x78, 0x00, 0x0B, 0x00, 0x19, 0x00}));  // Out1 band 0
    EXPECT_EQ(Slice(f, 16 + 1143, 4), (Bytes{0x08, 0x00, 0xC8, 0x00}));             // echo words
    EXPECT_EQ(Slice(f, 16 + 1547, 12),
              (Bytes{0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x64, 0x00}));
    EXPECT_EQ(Slice(f, 1581, 2), (Bytes{0x0D, 0x0A}));
    EXPECT_TRUE(std::equal(f.begin() + 16, f.begin() + 1581, DefaultUnitImage.begin() + 1));
    EXPECT_EQ(FilesIn(dir.path), 1u);
}

TEST(PresetFile, SavedFileOpensAgainAndLoadsIntoTheModel) {
    TempDir dir;
    LUnitControl a;
    a.SetPresetName("Club");
    a.SetGain(0, 11);
    a.SetHiMode(2);
    ASSERT_TRUE(a.SavePresetFile(dir / "club.prs"));

    RecordingHost host;
    LUnitControl b(&host);
    EXPECT_EQ(b.LoadPresetFile(dir / "club.prs"), "");
    for (int i = 1; i <= 1559; ++i) ASSERT_EQ(b.ParameterImage[i], a.ParameterImage[i]) << i;
    // All mute on first, then the load's own 221 commands ending with all mute off.
    ASSERT_EQ(host.Sent.size(), 222u);
    EXPECT_EQ(host.Sent[0].Payload, (Bytes{13, 1}));
    EXPECT_EQ(host.Sent[1].Payload, (Bytes{13, 1}));
    EXPECT_EQ(host.Sent.back().Payload, (Bytes{13, 0}));
    EXPECT_EQ(b.GetMute(13), 0);
}

TEST(PresetFile, WrongLengthWrongMagicOrUnreadableIsRefusedAndNothingChanges) {
    TempDir dir;
    const Bytes good = BuildPresetFile(LUnitControl().PackPreset());
    ASSERT_EQ(good.size(), 1583u);
    Bytes shorter(good.begin(), good.end() - 1);
    Bytes longer = good;
    longer.push_back(0);
    Bytes badMagic = good;
    badMagic[15] = '*' + 1;
    Bytes lowerMagic = good;
    lowerMagic[1] = 'q';
    struct Case {
        const char* Name;
        Bytes Content;
    };
    const Case kCases[] = {{"short.prs", shorter},  {"long.prs", longer},
                           {"magic.prs", badMagic}, {"lower.prs", lowerMagic},
                           {"empty.prs", {}},       {"huge.prs", Bytes(100000, 0x2A)}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        WriteFile(dir / c.Name, c.Content);
        EXPECT_EQ(ReadPresetFile(dir / c.Name).Error, "SID_INFO_ERROR_FILE");
        RecordingHost host;
        LUnitControl m(&host);
        EXPECT_EQ(m.LoadPresetFile(dir / c.Name), "SID_INFO_ERROR_FILE");
        EXPECT_EQ(m.ParameterImage, DefaultUnitImage);
        EXPECT_TRUE(host.Sent.empty());
    }
    EXPECT_EQ(ReadPresetFile(dir / "missing.prs").Error, "SID_INFO_ERROR_FILE");
    EXPECT_EQ(ReadPresetFile(dir.path.string()).Error, "SID_INFO_ERROR_FILE");
    WriteFile(dir / "good.prs", good);
    const PresetFileContents ok = ReadPresetFile(dir / "good.prs");
    EXPECT_EQ(ok.Error, "");
    EXPECT_EQ(ok.Body, Bytes(good.begin() + 16, good.end()));
}

// A FIFO or a device picked as a file used to block the window for good on the open: only
// regular files are read, anything else is refused with the file error at once.
TEST(PresetFile, AFifoOrADeviceIsRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir / "pipe.prs";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadPresetFile(path).Error, "SID_INFO_ERROR_FILE");
        EXPECT_EQ(ReadUnitFile(path).Error, std::string(kErrorDownloadKey));
        RecordingHost host;
        LUnitControl m(&host);
        EXPECT_EQ(m.LoadPresetFile(path), "SID_INFO_ERROR_FILE");
        EXPECT_TRUE(host.Sent.empty());
    }
}

// The name rule used to cut the path at its first dot, writing "/.../my.prs" for a file chosen
// in the folder "my.sets".
TEST(PresetFile, SaveIntoAFolderWithADotKeepsTheFolder) {
    TempDir dir;
    fs::create_directories(dir.path / "my.sets");
    LUnitControl m;
    ASSERT_TRUE(m.SavePresetFile((dir.path / "my.sets" / "live").string()));
    EXPECT_EQ(FileLength((dir.path / "my.sets" / "live.prs").string()), 1583);
    EXPECT_FALSE(fs::exists(dir.path / "my.prs"));
    EXPECT_EQ(FilesIn(dir.path / "my.sets"), 1u);
}

TEST(PresetFile, SaveIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    TempDir dir;
    const Bytes old{'o', 'l', 'd'};
    WriteFile(dir / "live.prs", old);
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(LUnitControl().SavePresetFile(dir / "live.prs"));
    EXPECT_EQ(ReadFile(dir / "live.prs"), old);
}

TEST(PresetFile, SaveThatFailsHalfWayLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const Bytes old = Pattern(1583, 1);
    WriteFile(dir / "live.prs", old);
    bool saved;
    {
        FileSizeLimit limit(1000);
        saved = LUnitControl().SavePresetFile(dir / "live.prs");
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(dir / "live.prs"), old);
    EXPECT_EQ(FilesIn(dir.path), 1u);
}

TEST(UnitFile, OneStoredSlotIsWrittenAtItsOffsets) {
    TempDir dir;
    const LUnitControl m = ModelWithU03();
    ASSERT_TRUE(m.SaveUnitFile(dir / "unit"));
    const Bytes f = ReadFile(dir / "unit.unt");
    ASSERT_EQ(f.size(), 26793u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 16), "*QEXORV350V011**");
    EXPECT_EQ(Slice(f, 16, 19), Bytes(m.UnitInfo.begin(), m.UnitInfo.end()));
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const size_t at = 35 + k * 1574;
        if (k == 2) {
            EXPECT_EQ(f[at], 3);
            EXPECT_EQ(f[at + 1], 0xFF);
            EXPECT_EQ(Slice(f, at, 1572), Bytes(m.SlotImages[3].begin(), m.SlotImages[3].end()));
        } else {
            EXPECT_EQ(Slice(f, at, 1572), Bytes(1572, 'd'));
        }
        EXPECT_EQ(Slice(f, at + 1572, 2), (Bytes{0x0D, 0x0A}));
    }
}

// The writer used to consult a 17th slot status entry, which is the first byte of the unit
// information: preset 17 was then written from whatever its record held.
TEST(UnitFile, Record17IsAlwaysEmpty) {
    LUnitControl m = ModelWithU03();
    m.SlotStatus.fill(1);
    m.UnitInfo[0] = 1;
    m.SlotImages[17].fill(0x5A);
    m.SlotImages[17][1] = 0xFF;
    const Bytes f = m.BuildUnitFile();
    ASSERT_EQ(f.size(), 26793u);
    EXPECT_EQ(Slice(f, 35 + 16 * 1574, 1572), Bytes(1572, 'd'));
    EXPECT_EQ(Slice(f, 35 + 15 * 1574, 1572),
              Bytes(m.SlotImages[16].begin(), m.SlotImages[16].end()));
}

TEST(UnitFile, ReadGivesBackHeaderAndRecords) {
    TempDir dir;
    const LUnitControl m = ModelWithU03();
    ASSERT_TRUE(m.SaveUnitFile(dir / "unit.unt"));
    const UnitFileContents u = ReadUnitFile(dir / "unit.unt");
    ASSERT_EQ(u.Error, "");
    EXPECT_EQ(u.Header, m.UnitInfo);
    UnitFileRecord empty;
    empty.fill('d');
    for (int k = 0; k < 17; ++k) EXPECT_EQ(u.Records[k], k == 2 ? m.SlotImages[3] : empty) << k;
}

TEST(UnitFile, ShortestAcceptedFileLeavesTheMissingTailZero) {
    TempDir dir;
    const Bytes full = ModelWithU03().BuildUnitFile();
    WriteFile(dir / "full.unt", full);
    WriteFile(dir / "short.unt", Bytes(full.begin(), full.begin() + 25187));
    ASSERT_EQ(ReadUnitFile(dir / "full.unt").Error, "");
    const UnitFileContents u = ReadUnitFile(dir / "short.unt");
    ASSERT_EQ(u.Error, "");
    // Record 16 starts at 23645: the file supplies 1542 of its bytes.
    for (size_t i = 0; i < 1572; ++i) EXPECT_EQ(u.Records[15][i], i < 1542 ? 'd' : 0) << i;
    EXPECT_EQ(u.Records[16], UnitFileRecord{});
    EXPECT_EQ(u.Records[2][1], 0xFF);
}

TEST(UnitFile, TooShortOrWrongMagicIsRefusedLongerIsAccepted) {
    TempDir dir;
    const Bytes full = ModelWithU03().BuildUnitFile();
    Bytes badMagic = full;
    badMagic[0] = 'X';
    Bytes longer = full;
    longer.resize(full.size() + 5000, 0xEE);
    WriteFile(dir / "short.unt", Bytes(full.begin(), full.begin() + 25186));
    WriteFile(dir / "magic.unt", badMagic);
    WriteFile(dir / "long.unt", longer);
    EXPECT_EQ(ReadUnitFile(dir / "short.unt").Error, "SID_INFO_ERROR_DOWNLAOD");
    EXPECT_EQ(ReadUnitFile(dir / "magic.unt").Error, "SID_INFO_ERROR_DOWNLAOD");
    EXPECT_EQ(ReadUnitFile(dir / "missing.unt").Error, "SID_INFO_ERROR_DOWNLAOD");
    EXPECT_EQ(ReadUnitFile(dir.path.string()).Error, "SID_INFO_ERROR_DOWNLAOD");
    const UnitFileContents u = ReadUnitFile(dir / "long.unt");
    EXPECT_EQ(u.Error, "");
    EXPECT_EQ(u.Records[2][0], 3);
    EXPECT_EQ(u.Records[16][0], 'd');
}

TEST(UnitFile, SaveIntoADottedFolderAndFailedSaveKeepTheOldFile) {
    TempDir dir;
    fs::create_directories(dir.path / "backup.2026");
    const std::string target = (dir.path / "backup.2026" / "club").string();
    const LUnitControl m = ModelWithU03();
    ASSERT_TRUE(m.SaveUnitFile(target));
    EXPECT_EQ(FileLength(target + ".unt"), 26793);
    EXPECT_FALSE(fs::exists(dir.path / "backup.unt"));

    const Bytes before = ReadFile(target + ".unt");
    LUnitControl other;
    bool saved;
    {
        FileSizeLimit limit(4096);
        saved = other.SaveUnitFile(target + ".unt");
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(target + ".unt"), before);
    EXPECT_EQ(FilesIn(dir.path / "backup.2026"), 1u);
}

// The table of ranges agrees with what the program holds itself: the factory image and every
// effect template lie inside it, so a preset of them is never taken for a damaged one.
TEST(PresetRanges, TheFactoryImageAndTheEffectTemplatesLieWithinThem) {
    EXPECT_GT(PresetValueRanges().size(), 500u);
    Bytes image(DefaultUnitImage.begin() + 1, DefaultUnitImage.begin() + 1566);
    EXPECT_EQ(ClampPresetImage(image), 0);
    for (int n = 0; n < kEffectPresetCount; ++n) {
        SCOPED_TRACE(n);
        Bytes withTemplate = image;
        std::copy(EffectPresetTable[n].begin(), EffectPresetTable[n].end(),
                  withTemplate.begin() + kOffEffectBlock - 1);
        EXPECT_EQ(ClampPresetImage(withTemplate), 0);
    }
    // A few rows read from the editors: the music limiter, the subwoofer's high-cut frequency,
    // a mic's exciter low frequency, Out4's right delay, the AGC, the subwoofer's band
    // frequencies in both layouts beside the center's, and a compressor threshold up to the
    // factory image's own.
    struct Row {
        int Offset;
        int Width;
        uint16_t Min, Max;
    };
    const Row kRows[] = {{InputRecordOffset(2) + kInLimit, 2, 0, 100},
                         {VoiceRecordOffset(5) + 7 * 6 + 2, 2, 0, 140},
                         {InputRecordOffset(1) + kInXoverLowFreq, 2, 55, 96},
                         {VoiceRecordOffset(6) + kOutDelay2, 2, 0, 4800},
                         {kWordAgc, 2, 0, 120},
                         {VoiceRecordOffset(5) + 2, 2, 0, 118},
                         {DanceRecordOffset(5) + 4 * 6 + 2, 2, 0, 118},
                         {VoiceRecordOffset(4) + 4 * 6 + 2, 2, 0, 300},
                         {VoiceRecordOffset(6) + kOutCompThreshold, 2, 0, 220},
                         {InputRecordOffset(0) + 19 * 6 + 5, 1, 0, 4},
                         {InputRecordOffset(0) + 21 * 6 + 5, 1, 0, 10}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Offset);
        const ValueRange* r = PresetValueRangeAt(row.Offset);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Width, row.Width);
        EXPECT_EQ(r->Min, row.Min);
        EXPECT_EQ(r->Max, row.Max);
    }
    // Carried words no control edits stay out: the spare slot, the reserved level word, the
    // mute mask.
    for (int offset :
         {InputRecordOffset(0) + 20 * 6, VoiceRecordOffset(3) + kOutLevel, kWordMuteMask})
        EXPECT_EQ(PresetValueRangeAt(offset), nullptr) << offset;
}

// A file of the right length and magic whose values lie outside what the editor allows (a
// damaged disk, a file cut and padded, another device's file) is taken with every such value
// at the nearest end of its range, counted; the rest of its bytes as they are. A file the
// program writes is taken as it is.
TEST(PresetFile, ValuesOutsideTheirRangesAreSetToTheNearestEndAndCounted) {
    TempDir dir;
    const std::vector<ValueRange> loaded = LoadedRanges();
    int belowStart = 0;
    for (const ValueRange& r : loaded) belowStart += r.Min > 0;
    ASSERT_GT(belowStart, 0);
    Bytes random = Pattern(1583, 66);
    std::copy(kPresetMagic.begin(), kPresetMagic.end(), random.begin());
    LUnitControl edited;
    edited.SetPresetName("Club");
    edited.SetLimit(2, 100);
    edited.SetDelay(12, 4800);
    edited.SetHiMode(2);
    const Bytes atTheEnds = PresetFileWith([](const ValueRange& r) { return r.Max; });
    const Bytes atTheStarts = PresetFileWith([](const ValueRange& r) { return r.Min; });
    struct Case {
        const char* Name;
        Bytes File;
        int Clamped;   // -1: some
        Bytes Mended;  // the file as taken; empty: as it is
    };
    const Case kCases[] = {
        {"factory.prs", BuildPresetFile(LUnitControl().PackPreset()), 0, {}},
        {"edited.prs", BuildPresetFile(edited.PackPreset()), 0, {}},
        {"ends.prs", atTheEnds, 0, {}},
        {"starts.prs", atTheStarts, 0, {}},
        {"past.prs", PresetFileWith([](const ValueRange& r) { return uint16_t(r.Max + 1); }),
         static_cast<int>(loaded.size()), atTheEnds},
        {"below.prs",
         PresetFileWith([](const ValueRange& r) { return uint16_t(r.Min ? r.Min - 1 : r.Min); }),
         belowStart, atTheStarts},
        {"random.prs", random, -1, {}},
        // Ten subwoofer bands above 300.8 Hz and four thresholds above the factory's 220.
        {"subwoofer119.prs", FactoryFileWith(119, 221), 14, FactoryFileWith(118, 220)},
        {"subwoofer300.prs", FactoryFileWith(300, 65535), 14, FactoryFileWith(118, 220)},
        {"subwooferends.prs", FactoryFileWith(118, 220), 0, {}},
        // Each volume above its limiter comes down to it, and counts; at its limiter it stays.
        {"volumes.prs", FactoryFileWithVolumes({61, 44, 37, 23, 73, 55}), 3,
         FactoryFileWithVolumes({44, 44, 23, 23, 55, 55})},
        {"atlimiters.prs", FactoryFileWithVolumes({44, 44, 23, 23, 55, 55}), 0, {}},
        // A limiter past its range comes to 100 first, and a volume comes down only to that; a
        // volume past its range and above its limiter is one value set back.
        {"limiterpast.prs", FactoryFileWithVolumes({101, 142, 100, 101, 0, 200}), 4,
         FactoryFileWithVolumes({100, 100, 100, 100, 0, 100})},
        {"volumepast.prs", FactoryFileWithVolumes({101, 44, 200, 23, 65535, 55}), 3,
         FactoryFileWithVolumes({44, 44, 23, 23, 55, 55})},
        // As a read from the unit mends them: a limiter past its top comes to 100, a volume
        // past it too under that limiter, and one above its limiter down to the limiter.
        {"limiter150.prs", FactoryFileWithVolumes({80, 150, 120, 150, 120, 60}), 4,
         FactoryFileWithVolumes({80, 100, 100, 100, 60, 60})},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        WriteFile(dir / c.Name, c.File);
        const PresetFileContents file = ReadPresetFile(dir / c.Name);
        ASSERT_EQ(file.Error, "");
        if (c.Clamped >= 0) EXPECT_EQ(file.Clamped, c.Clamped);
        if (c.Clamped < 0) EXPECT_GT(file.Clamped, 100);
        for (const ValueRange& r : loaded) {
            const uint16_t v = ValueAt(file.Body, r);
            ASSERT_TRUE(v >= r.Min && v <= r.Max) << r.Offset << ": " << v;
        }
        // Bytes without a range, and those the load never takes, are the file's own.
        std::vector<bool> ranged(kPresetFileBody, false);
        for (const ValueRange& r : loaded)
            for (int i = 0; i < r.Width; ++i) ranged[r.Offset - 1 + i] = true;
        for (size_t i = 0; i < kPresetFileBody; ++i)
            if (!ranged[i]) ASSERT_EQ(file.Body[i], c.File[16 + i]) << i;
        if (c.Clamped == 0) EXPECT_EQ(file.Body, Bytes(c.File.begin() + 16, c.File.end()));
        if (!c.Mended.empty())
            EXPECT_TRUE(std::equal(file.Body.begin(), file.Body.begin() + kPresetLoadSize,
                                   c.Mended.begin() + 16));

        // What the model holds and what it sends come from the mended values.
        RecordingHost host;
        LUnitControl m(&host);
        ASSERT_EQ(m.LoadPresetFile(dir / c.Name), "");
        Bytes held(m.ParameterImage.begin() + 1, m.ParameterImage.begin() + 1 + kPresetLoadSize);
        EXPECT_EQ(held, Bytes(file.Body.begin(), file.Body.begin() + kPresetLoadSize));
        if (!c.Mended.empty()) {
            RecordingHost mendedHost;
            LUnitControl mended(&mendedHost);
            WriteFile(dir / "mended.prs", c.Mended);
            ASSERT_EQ(mended.LoadPresetFile(dir / "mended.prs"), "");
            ASSERT_EQ(host.Sent.size(), mendedHost.Sent.size());
            for (size_t i = 0; i < host.Sent.size(); ++i)
                ASSERT_EQ(host.Sent[i].Frame, mendedHost.Sent[i].Frame) << i;
        }
    }
}

// A download sends each stored record's preset image as it is: a damaged one is mended first,
// the empty records and the marker and number bytes stay as the file has them.
TEST(UnitFile, AStoredRecordWithValuesOutsideTheirRangesIsMended) {
    TempDir dir;
    LUnitControl m = ModelWithU03();
    ASSERT_TRUE(m.SaveUnitFile(dir / "good.unt"));
    const UnitFileContents good = ReadUnitFile(dir / "good.unt");
    ASSERT_EQ(good.Error, "");
    EXPECT_EQ(good.Clamped, 0);
    EXPECT_EQ(good.Records[2], m.SlotImages[3]);

    Bytes damaged = ReadFile(dir / "good.unt");
    const size_t record3 = 35 + 2 * 1574;
    const ValueRange* limit = PresetValueRangeAt(InputRecordOffset(2) + kInLimit);
    const ValueRange* status = PresetValueRangeAt(kWordWorkingStatus);
    ASSERT_TRUE(limit && status);
    damaged[record3 + 2 + limit->Offset - 1] = 142;
    damaged[record3 + 2 + status->Offset - 1] = 7;  // sent by a download, unlike by a preset file
    // A subwoofer band at 300 (0x012C) and a threshold at 65535.
    const int subBand = DanceRecordOffset(kChOut3) + 2 * kBandRecordSize + 2;
    const int threshold = VoiceRecordOffset(kChOut2) + kOutCompThreshold;
    damaged[record3 + 2 + subBand - 1] = 0x2C;
    damaged[record3 + 2 + subBand] = 0x01;
    damaged[record3 + 2 + threshold - 1] = 0xFF;
    damaged[record3 + 2 + threshold] = 0xFF;
    // The effect volume 73 above its limiter 55.
    for (const auto& [offset, value] :
         {std::pair{kWordEffectVolPercent, 73}, {kWordEffectLimit, 55}}) {
        damaged[record3 + 2 + offset - 1] = static_cast<uint8_t>(value);
        damaged[record3 + 2 + offset] = 0;
    }
    WriteFile(dir / "damaged.unt", damaged);
    const UnitFileContents u = ReadUnitFile(dir / "damaged.unt");
    ASSERT_EQ(u.Error, "");
    EXPECT_EQ(u.Clamped, 5);
    UnitFileRecord expected = m.SlotImages[3];
    expected[2 + limit->Offset - 1] = 100;
    expected[2 + status->Offset - 1] = 2;
    expected[2 + subBand - 1] = 118;
    expected[2 + subBand] = 0;
    expected[2 + threshold - 1] = 220;
    expected[2 + threshold] = 0;
    for (int offset : {kWordEffectVolPercent, kWordEffectLimit}) {
        expected[2 + offset - 1] = 55;
        expected[2 + offset] = 0;
    }
    EXPECT_EQ(u.Records[2], expected);
    for (int k = 0; k < 17; ++k)
        if (k != 2) EXPECT_EQ(u.Records[k], good.Records[k]) << k;
}
