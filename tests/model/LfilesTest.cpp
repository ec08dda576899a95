#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "ModelTestHost.h"
#include "model/Lfiles.h"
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
    const Bytes body = Pattern(1565, 8);
    r.fill(0);
    r[0] = 3;
    r[1] = 0xFF;
    std::copy(body.begin(), body.end(), r.begin() + 2);
    return m;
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

// Interrupts every save after 1000 bytes, the way a full disk does, whoever runs the test.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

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
