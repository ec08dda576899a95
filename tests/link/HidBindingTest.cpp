// Binding the HID access library by name: all or nothing, and the counted device-setup side.

#include <gtest/gtest.h>

#include <cstring>

#include "link/Hid.h"
#include "link/JvHidControllerClass.h"
#include "link/SetupApi.h"

namespace {

// Every HID variable, for checks that all or none are bound.
std::vector<void*> HidVariables() {
    // Expands the entry list with RVHID_ENTRY pushing each name and RVHID_SETUP_ENTRY expanding to
    // nothing, so only the HID variables are collected. The five button variables are then added
    // beside them.
    std::vector<void*> v;
#define RVHID_ENTRY(ret, name, args) v.push_back(reinterpret_cast<void*>(name));
#define RVHID_SETUP_ENTRY(ret, name, args)
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
    v.push_back(reinterpret_cast<void*>(HidP_GetButtons));
    v.push_back(reinterpret_cast<void*>(HidP_GetButtonsEx));
    v.push_back(reinterpret_cast<void*>(HidP_SetButtons));
    v.push_back(reinterpret_cast<void*>(HidP_UnsetButtons));
    v.push_back(reinterpret_cast<void*>(HidP_MaxButtonListLength));
    return v;
}

// This is the mirror of HidVariables: only RVHID_SETUP_ENTRY names are pushed from the list,
// followed by SetupDiGetDeviceRegistryProperty.
std::vector<void*> SetupVariables() {
    std::vector<void*> v;
#define RVHID_ENTRY(ret, name, args)
#define RVHID_SETUP_ENTRY(ret, name, args) v.push_back(reinterpret_cast<void*>(name));
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
    v.push_back(reinterpret_cast<void*>(SetupDiGetDeviceRegistryProperty));
    return v;
}

size_t CountSet(const std::vector<void*>& v) {
    size_t n = 0;
    // Each bound pointer adds 1 through the bool conversion. A fully bound list therefore gives
    // v.size() and an unbound one gives 0, which is what the all-or-nothing checks compare
    // against.
    for (void* p : v) n += p != nullptr;
    return n;
}

class HidBinding : public ::testing::Test {
  protected:
    // The setup binding is counted, so a test that loaded it twice needs two releases, and the
    // loop releases until it reports unloaded. Restoring the module name keeps one test's library
    // choice out of the next.
    void TearDown() override {
        while (IsSetupApiLoaded()) UnloadSetupApi();
        UnloadHid();
        HidModuleName() = kHidModuleName;
    }
};

}  // namespace

// A library that cannot be opened leaves both loaders failing and every variable of both groups
// null.
TEST_F(HidBinding, MissingLibraryBindsNothing) {
    HidModuleName() = "librv350hid-not-there.so";
    EXPECT_FALSE(LoadHid());
    EXPECT_FALSE(IsHidLoaded());
    EXPECT_EQ(CountSet(HidVariables()), 0u);
    EXPECT_FALSE(LoadSetupApi());
    EXPECT_FALSE(IsSetupApiLoaded());
    EXPECT_EQ(CountSet(SetupVariables()), 0u);
}

TEST_F(HidBinding, TheRealLibraryBindsEveryName) {
    HidModuleName() = RV350_HID_LIBRARY;
    ASSERT_TRUE(LoadHid());
    EXPECT_TRUE(IsHidLoaded());
    auto vars = HidVariables();
    EXPECT_EQ(CountSet(vars), vars.size());
    // The button names hold the usage exports.
    EXPECT_EQ(reinterpret_cast<void*>(HidP_GetButtons), reinterpret_cast<void*>(HidP_GetUsages));
    EXPECT_EQ(reinterpret_cast<void*>(HidP_MaxButtonListLength),
              reinterpret_cast<void*>(HidP_MaxUsageListLength));
    // Unloading the real library must null every HID variable again, not just mark the binding as
    // gone.
    UnloadHid();
    EXPECT_FALSE(IsHidLoaded());
    EXPECT_EQ(CountSet(HidVariables()), 0u);
}

// This stub lacks one HID name. LoadHid must fail and also clear the names it had already bound,
// which the zero count proves.
TEST_F(HidBinding, OneMissingNameReleasesTheLibraryAndClearsEverything) {
    HidModuleName() = RV350_HID_STUB_MISSING_HID;
    EXPECT_FALSE(LoadHid());
    EXPECT_FALSE(IsHidLoaded());
    EXPECT_EQ(CountSet(HidVariables()), 0u);
    // The same library lacks no device-setup name.
    EXPECT_TRUE(LoadSetupApi());
    EXPECT_EQ(CountSet(SetupVariables()), SetupVariables().size());
}

TEST_F(HidBinding, SetupBindingMissingANameTakesItsCountBack) {
    HidModuleName() = RV350_HID_STUB_MISSING_SETUP;
    // The stub lacks a setup name, so the failed load must bind nothing and must not keep the
    // count it would otherwise have taken.
    EXPECT_FALSE(LoadSetupApi());
    EXPECT_FALSE(IsSetupApiLoaded());
    EXPECT_EQ(CountSet(SetupVariables()), 0u);
    // The failed call left no count behind: the next good load binds afresh, one release ends it.
    HidModuleName() = RV350_HID_LIBRARY;
    // If the failed call had left a count behind, this single release would leave the binding
    // loaded.
    ASSERT_TRUE(LoadSetupApi());
    UnloadSetupApi();
    EXPECT_FALSE(IsSetupApiLoaded());
}

// A second load reuses the same module handle and only raises the count. After the first release
// the names stay bound, and the second release nulls them and the handle.
TEST_F(HidBinding, SetupBindingIsCounted) {
    HidModuleName() = RV350_HID_LIBRARY;
    ASSERT_TRUE(LoadSetupApi());
    TModuleHandle first = GetSetupApiModuleHandle();
    ASSERT_TRUE(LoadSetupApi());
    EXPECT_EQ(GetSetupApiModuleHandle(), first);
    UnloadSetupApi();
    EXPECT_TRUE(IsSetupApiLoaded());
    EXPECT_NE(SetupDiGetClassDevs, nullptr);
    UnloadSetupApi();
    EXPECT_FALSE(IsSetupApiLoaded());
    EXPECT_EQ(SetupDiGetClassDevs, nullptr);
    EXPECT_EQ(GetSetupApiModuleHandle(), nullptr);
}

TEST_F(HidBinding, HelpersOverTheBoundCaps) {
    // Two values compare equal only when both 16-bit halves match; the two false cases differ in
    // the high half and in the low half respectively.
    EXPECT_TRUE(HidP_IsSameUsageAndPage_(0x00FF0001, 0x00FF0001));
    EXPECT_FALSE(HidP_IsSameUsageAndPage_(0x00FF0001, 0x00FE0001));
    EXPECT_FALSE(HidP_IsSameUsageAndPage_(0x00FF0001, 0x00FF0002));
    uint16_t n = 0;
    // Without a loaded library the helper answers NOT_IMPLEMENTED instead of calling through a
    // null variable.
    EXPECT_EQ(HidP_GetButtonCaps_(HidP_Input, nullptr, &n, nullptr), HIDP_STATUS_NOT_IMPLEMENTED);
    HidModuleName() = RV350_HID_LIBRARY;
    ASSERT_TRUE(LoadHid());
    // Once the library is bound, the same kind of call reaches it and null preparsed data is
    // refused as invalid.
    EXPECT_EQ(HidP_GetValueCaps_(HidP_Input, nullptr, &n, nullptr),
              HIDP_STATUS_INVALID_PREPARSED_DATA);
}

TEST_F(HidBinding, ControllerWithoutTheLibraryListsNothing) {
    HidModuleName() = "librv350hid-not-there.so";
    int posted = 0;
    // The first callback counts every message dispatched to the GUI queue, so posted shows whether
    // the controller ever sent a notification.
    TMessageQueue gui([&](TMessage&) { ++posted; }, [] {});
    {
        TJvHidDeviceController ctl(&gui);
        gui.Dispatch();
        EXPECT_EQ(posted, 0);  // no notification: no list is ever built
        EXPECT_EQ(std::memcmp(&ctl.HidGuid(), &kHidInterfaceGuid, sizeof(GUID)), 0);
        EXPECT_EQ(ctl.Count(), 0);
        EXPECT_EQ(ctl.Enumerate(), 0);
        TJvHidDevice* dev = nullptr;
        EXPECT_FALSE(ctl.CheckOut(dev));
        // The controller's failed attempt to bind must not leave either binding loaded.
        EXPECT_FALSE(IsSetupApiLoaded());
        EXPECT_FALSE(IsHidLoaded());
    }
}

TEST_F(HidBinding, ControllerReleasesBothBindingsWhenItGoes) {
    HidModuleName() = RV350_HID_LIBRARY;
    TMessageQueue gui([](TMessage&) {}, [] {});
    {
        // The controller holds both bindings only for its lifetime; leaving the scope destroys it
        // and must release both.
        TJvHidDeviceController ctl(&gui);
        EXPECT_TRUE(IsSetupApiLoaded());
        EXPECT_TRUE(IsHidLoaded());
    }
    EXPECT_FALSE(IsSetupApiLoaded());
    EXPECT_FALSE(IsHidLoaded());
}
