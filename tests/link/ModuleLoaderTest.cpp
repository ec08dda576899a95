/*
 * Checks the shared-library helpers: loading into a handle, looking up symbols, reading and
 * writing exported data, and unloading. Also checks TModuleLoader, which reports failures through
 * an Error hook that can be overridden. Most tests load the library named by
 * RV350_HID_STUB_MISSING_HID, which exports HidD_GetAttributes, HidP_GetCaps and an int array
 * rv350_stub_data holding 11 first, 33 third and 44 fourth, but not HidP_GetUsageValueArray.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/ModuleLoader.h"

namespace {

// A loader that records what its Error hook hears.
class TRecordingLoader : public TModuleLoader {
  public:
    using TModuleLoader::TModuleLoader;
    // Holds every code passed to Error, in call order.
    std::vector<uint32_t> Errors;

  protected:
    void Error(uint32_t ErrorCode) override { Errors.push_back(ErrorCode); }
};

}  // namespace

TEST(ModuleLoader, LoadLooksUpAndUnloads) {
    TModuleHandle h = nullptr;
    ASSERT_TRUE(LoadModule(h, RV350_HID_STUB_MISSING_HID));
    TModuleHandle same = h;
    // A handle that is already set is taken as loaded: the call returns true without opening the
    // new name.
    EXPECT_TRUE(LoadModule(h, "librv350-not-there.so"));  // already loaded: left as it is
    EXPECT_EQ(h, same);
    EXPECT_NE(GetModuleSymbol(h, "HidD_GetAttributes"), nullptr);
    EXPECT_EQ(GetModuleSymbol(h, "HidP_GetUsageValueArray"), nullptr);
    // UnloadModule resets the handle to nullptr, so later lookups fail and a second unload is
    // harmless.
    UnloadModule(h);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(GetModuleSymbol(h, "HidD_GetAttributes"), nullptr);
    UnloadModule(h);  // a second release does nothing
    EXPECT_FALSE(LoadModule(h, "librv350-not-there.so"));
    EXPECT_FALSE(LoadModuleEx(h, "librv350-not-there.so", 1 | 8));
}

// ok starts true; a failed lookup clears it and a later hit does not set it back, so one check
// after the run tells whether any lookup failed.
TEST(ModuleLoader, OneOkFlagOverARunOfLookups) {
    TModuleHandle h = nullptr;
    ASSERT_TRUE(LoadModule(h, RV350_HID_STUB_MISSING_HID));
    bool ok = true;
    void* a = GetModuleSymbolEx(h, "HidD_GetAttributes", ok);
    void* b = GetModuleSymbolEx(h, "HidP_GetUsageValueArray", ok);
    void* c = GetModuleSymbolEx(h, "HidP_GetCaps", ok);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    EXPECT_FALSE(ok);
    UnloadModule(h);
}

TEST(ModuleLoader, ModuleDataIsReadAndWritten) {
    TModuleHandle h = nullptr;
    ASSERT_TRUE(LoadModule(h, RV350_HID_STUB_MISSING_HID));
    int data[4] = {};
    ASSERT_TRUE(ReadModuleData(h, "rv350_stub_data", data, sizeof data));
    EXPECT_EQ(data[0], 11);
    EXPECT_EQ(data[3], 44);
    const int fresh[2] = {7, 8};
    // Only sizeof fresh bytes are copied into the export, so the third int keeps 33.
    ASSERT_TRUE(WriteModuleData(h, "rv350_stub_data", fresh, sizeof fresh));
    ASSERT_TRUE(ReadModuleData(h, "rv350_stub_data", data, sizeof data));
    EXPECT_EQ(data[0], 7);
    EXPECT_EQ(data[1], 8);
    EXPECT_EQ(data[2], 33);
    // An absent data symbol fails both ways without touching the buffer's use.
    EXPECT_FALSE(ReadModuleData(h, "rv350_no_data", data, sizeof data));
    EXPECT_FALSE(WriteModuleData(h, "rv350_no_data", fresh, sizeof fresh));
    UnloadModule(h);
}

TEST(ModuleLoader, LoaderClassReportsThroughItsErrorHook) {
    TRecordingLoader missing("librv350-not-there.so");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.Handle(), nullptr);
    EXPECT_EQ(missing.DLLName(), "librv350-not-there.so");

    TRecordingLoader loader(RV350_HID_STUB_MISSING_HID, LoadMethod(ltDontResolveDllReferences) |
                                                            LoadMethod(ltAlteredSearchPath));
    ASSERT_TRUE(loader.Loaded());
    void* proc = nullptr;
    EXPECT_TRUE(loader.GetProcedure("HidP_GetCaps", proc));
    EXPECT_NE(proc, nullptr);
    // A procedure the caller already holds is left as it is.
    int marker = 0;
    void* held = &marker;
    EXPECT_TRUE(loader.GetProcedure("HidP_GetCaps", held));
    EXPECT_EQ(held, &marker);
    EXPECT_TRUE(loader.Errors.empty());

    void* none = nullptr;
    // The failed lookup leaves the pointer null and calls Error exactly once with
    // TYPE_E_ELEMENTNOTFOUND.
    EXPECT_FALSE(loader.GetProcedure("HidP_GetUsageValueArray", none));
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(loader.Errors.size(), 1u);
    EXPECT_EQ(loader.Errors[0], TYPE_E_ELEMENTNOTFOUND);

    int data[1] = {};
    EXPECT_TRUE(loader.GetExportedSymbol("rv350_stub_data", data, sizeof data));
    EXPECT_EQ(data[0], 11);
    loader.Unload();
    EXPECT_FALSE(loader.Loaded());
    void* after = nullptr;
    EXPECT_FALSE(loader.GetProcedure("HidP_GetCaps", after));
}

TEST(ModuleLoader, IsAvaliableLoadsAndReleases) {
    // An empty procedure name only checks that the library loads.
    EXPECT_TRUE(TModuleLoader::IsAvaliable("libc.so.6", ""));
    EXPECT_TRUE(TModuleLoader::IsAvaliable("libc.so.6", "malloc"));
    EXPECT_FALSE(TModuleLoader::IsAvaliable("libc.so.6", "rv350_no_such_function"));
    EXPECT_FALSE(TModuleLoader::IsAvaliable("librv350-not-there.so", ""));
    EXPECT_TRUE(TModuleLoader::IsAvaliable(RV350_HID_LIBRARY, "HidD_GetAttributes"));
}
