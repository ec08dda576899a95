/*
 * Tests TRegistryView, which keeps each key as one ini file under a folder per root. The fixture
 * points RV350_REGISTRY_ROOT at a per-process temporary folder. The tests check how keys map to
 * files, that written values read back through a new view, and that opening a missing key without
 * create makes nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Registry.h"

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("regview_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set before each test so views and KeyFile resolve under dir/reg; TearDown unsets it and
        // XDG_CONFIG_HOME, which one test sets.
        setenv("RV350_REGISTRY_ROOT", (dir / "reg").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("RV350_REGISTRY_ROOT");
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(RegistryTest, KeysMapToOneFilePerKeyUnderTheirRoot) {
    struct Case {
        uint32_t root;
        const char* key;
        const char* file;
    };
    // Leading and trailing backslashes are dropped, and an empty key maps to _root.ini. "." and
    // ".." parts are discarded, not followed, so "\..\..\x" becomes HKEY_CURRENT_USER/x.ini and
    // "\.\.." becomes the root file.
    const Case cases[] = {
        {TRegistryView::kCurrentUser, "\\Software\\Temp\\App",
         "HKEY_CURRENT_USER/Software/Temp/App.ini"},
        {TRegistryView::kLocalMachine, "Software\\X\\", "HKEY_LOCAL_MACHINE/Software/X.ini"},
        {TRegistryView::kClassesRoot, "", "HKEY_CLASSES_ROOT/_root.ini"},
        // A key cannot climb out of the view's folder.
        {TRegistryView::kCurrentUser, "\\..\\..\\x", "HKEY_CURRENT_USER/x.ini"},
        {TRegistryView::kUsers, "\\.\\..", "HKEY_USERS/_root.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRegistryView::KeyFile(c.root, c.key), (dir / "reg" / c.file).string()) << c.key;
}

TEST_F(RegistryTest, WrittenValuesReadBackThroughANewView) {
    {
        TRegistryView reg(TRegistryView::kCurrentUser, "\\Software\\Test", true);
        // With create true, the key's parent folder exists as soon as the view is built, before
        // any value is written.
        EXPECT_TRUE(fs::is_directory(dir / "reg" / "HKEY_CURRENT_USER" / "Software"));
        EXPECT_TRUE(reg.Ini().WriteString("Sub", "Name", "value"));
    }
    TRegistryView again(TRegistryView::kCurrentUser, "\\Software\\Test", false);
    EXPECT_EQ(again.ReadString("Sub", "Name", "def"), "value");
    EXPECT_TRUE(fs::exists(dir / "reg" / "HKEY_CURRENT_USER" / "Software" / "Test.ini"));
}

TEST_F(RegistryTest, AMissingKeyReadsAsAbsentAndIsNotMade) {
    // With create false, a missing key is neither made nor an error, and reads return the default.
    TRegistryView reg(TRegistryView::kCurrentUser, "\\Software\\Nobody\\Here", false);
    EXPECT_EQ(reg.ReadString("ThemeManager", "ColorName", ""), "");
    EXPECT_FALSE(fs::exists(dir / "reg" / "HKEY_CURRENT_USER" / "Software" / "Nobody"));
}

TEST_F(RegistryTest, WithoutTheRootVariableTheViewLiesInTheConfigFolder) {
    unsetenv("RV350_REGISTRY_ROOT");
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    // Without the root variable, the base folder is rv350edit/registry under XDG_CONFIG_HOME.
    EXPECT_EQ(TRegistryView::BaseFolder(), (dir / "cfg" / "rv350edit" / "registry").string());
}

}  // namespace
