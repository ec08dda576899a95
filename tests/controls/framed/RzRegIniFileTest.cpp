/*
 * Tests TRzRegIniFile: where its backing file lives in each mode, switching between ini and
 * registry mode, and the typed values it reads and writes. The fixture makes a temporary folder
 * per process and points XDG_DATA_HOME and RV350_REGISTRY_ROOT inside it, so special folders and
 * registry keys resolve to files there. TearDown unsets both variables and removes the folder.
 * Expected program paths come from /proc/self/exe, so these tests need Linux procfs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommaLocale.h"
#include "controls/framed/RzRegIniFile.h"

namespace fs = std::filesystem;

namespace {

class RzRegIniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid keeps runs apart; remove_all first clears any folder left by an earlier run with
        // the same pid.
        dir = fs::temp_directory_path() / ("rzini_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The last argument 1 overwrites any existing value of the variable.
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("RV350_REGISTRY_ROOT", (dir / "reg").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("RV350_REGISTRY_ROOT");
        fs::remove_all(dir);
    }
    static fs::path Exe() { return fs::read_symlink("/proc/self/exe"); }
    fs::path dir;
};

TEST_F(RzRegIniFileTest, EmptyPathIsTheProgramPathWithIni) {
    TRzRegIniFile ini;
    fs::path want = Exe();
    // With no path set, the store is the program path with its extension replaced by .ini, and no
    // file exists until a write.
    want.replace_extension(".ini");
    EXPECT_EQ(ini.StoreFile(), want.string());
    EXPECT_EQ(ini.Path(), want.string());
    EXPECT_FALSE(fs::exists(want));  // nothing written, no file
}

TEST_F(RzRegIniFileTest, BareNameLiesInTheProgramFolder) {
    TRzRegIniFile ini;
    // A bare name lies in the program's folder, and its extension is also replaced: settings.cfg
    // becomes settings.ini.
    ini.SetPath("settings.cfg");
    EXPECT_EQ(ini.StoreFile(), (Exe().parent_path() / "settings.ini").string());
}

TEST_F(RzRegIniFileTest, SpecialFolderGetsTheSubFolderMade) {
    TRzRegIniFile ini;
    ini.SetSpecialFolder(sfUserAppDataLocal);
    // The local app data folder resolves under XDG_DATA_HOME. The subfolder already exists after
    // SetPath, before any write, and .dat becomes .ini.
    ini.SetPath("Vendor/app.dat");
    fs::path want = dir / "data" / "Vendor" / "app.ini";
    EXPECT_EQ(ini.StoreFile(), want.string());
    EXPECT_TRUE(fs::is_directory(want.parent_path()));
    ini.WriteInteger("S", "A", 5);
    EXPECT_TRUE(fs::exists(want));  // on disk when the call returns
}

TEST_F(RzRegIniFileTest, RegistryModeMapsTheKeyToAFile) {
    TRzRegIniFile ini;
    ini.SetPathType(ptRegistry);
    ini.WriteString("Sec", "Name", "v");
    std::string key = ini.Path();
    // rfind from position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(key.rfind("\\Software\\Temp\\", 0), 0u) << key;
    EXPECT_EQ(ini.ReadString("Sec", "Name", ""), "v");
    EXPECT_EQ(ini.StoreFile(), TRegistryView::KeyFile(TRegistryView::kCurrentUser, key));
    EXPECT_TRUE(fs::exists(ini.StoreFile()));
}

TEST_F(RzRegIniFileTest, PropertyChangesSwitchTheStoreOnlyWhenTheyChange) {
    TRzRegIniFile ini;
    ini.SetPath((dir / "a.ini").string());
    ini.WriteInteger("S", "K", 1);
    // Switching to registry mode and a new key hides a.ini, so the read returns the default 7.
    ini.SetPathType(ptRegistry);
    ini.SetPath("\\Software\\Test");
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7);  // now the registry view
    // Setting the same path type again must not rebuild the store, so the write of 2 lands in the
    // registry view, not in a.ini.
    ini.SetPathType(ptRegistry);                 // same value: nothing rebuilt
    ini.WriteInteger("S", "K", 2);
    ini.SetPathType(ptIniFile);
    ini.SetPath((dir / "a.ini").string());
    // Back on a.ini, the value is still 1, so the registry write never touched the ini file.
    EXPECT_EQ(ini.ReadInteger("S", "K", 0), 1);
}

TEST_F(RzRegIniFileTest, FloatsAreWrittenAndReadWithADotUnderAnyLocale) {
    TRzRegIniFile ini;
    ini.SetPath((dir / "c.ini").string());
    {
        const ScopedCommaLocale comma;
        // The test stops here if the machine has no comma locale to switch to.
        ASSERT_TRUE(comma.Active());
        ini.WriteFloat("S", "F", -2.5);
        // WriteFloat stores "-2.5" with a dot even while the comma locale is active, and ReadFloat
        // reads dotted text back in that locale.
        EXPECT_EQ(ini.ReadString("S", "F", ""), "-2.5");
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), -2.5);
        ini.WriteString("S", "G", "0.125");
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "G", 0), 0.125);
    }
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), -2.5);
    ini.WriteString("S", "Bad", "2,5");
    // Comma text does not parse as a float, so the caller's default 7 comes back.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Bad", 7), 7);
}

TEST_F(RzRegIniFileTest, ValuesAndSections) {
    TRzRegIniFile ini;
    ini.SetPath((dir / "b.ini").string());
    ini.WriteBool("One", "B", true);
    ini.WriteFloat("One", "F", 2.5);
    ini.WriteBinaryStream("One", "Bin", {0x00, 0xAB, 0x10});
    ini.WriteString("Two", "S", "text");
    EXPECT_TRUE(ini.ReadBool("One", "B", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("One", "F", 0), 2.5);
    // The binary stream round-trips all three bytes, including the leading zero.
    EXPECT_EQ(ini.ReadBinaryStream("One", "Bin"), (std::vector<uint8_t>{0x00, 0xAB, 0x10}));
    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list.Count(), 2);
    // ReadSectionValues replaces the list's contents with name=value lines ending in CRLF.
    ini.ReadSectionValues("Two", list);
    EXPECT_EQ(list.Text(), "S=text\r\n");
    EXPECT_TRUE(ini.ValueExists("Two", "S"));
    ini.DeleteKey("Two", "S");
    EXPECT_FALSE(ini.ValueExists("Two", "S"));
    ini.EraseSection("One");
    EXPECT_FALSE(ini.SectionExists("One"));
    // Each flag is passed as 1 shifted by its enum value; the expected mask is the OR of the two
    // constants shown.
    EXPECT_EQ(RegAccessRights(1u << keyRead | 1u << keyNotify), 0x20019u | 0x10u);
}

}  // namespace
