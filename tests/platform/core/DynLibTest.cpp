/*
 * Tests the dynamic library wrapper against the system zlib: load, look up a name, and release. It
 * also checks that a missing library, an empty name or a null handle gives null rather than a
 * failure.
 */
#include <gtest/gtest.h>

#include "platform/core/DynLib.h"

TEST(DynLib, LoadsALibraryAndLooksUpANameAndReleasesIt) {
    TLibHandle lib = LoadDynLibrary("libz.so.1");
    ASSERT_NE(lib, nullptr) << DynLibError();
    using VersionFn = const char* (*)();
    auto fn = reinterpret_cast<VersionFn>(GetDynSymbol(lib, "zlibVersion"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn()[0], '1');
    EXPECT_EQ(GetDynSymbol(lib, "NoSuchEntryPoint"), nullptr);
    FreeDynLibrary(lib);
}

TEST(DynLib, MissingLibraryIsAbsentNotFatal) {
    EXPECT_EQ(LoadDynLibrary("librv350-does-not-exist.so"), nullptr);
    EXPECT_EQ(LoadDynLibrary(""), nullptr);
    EXPECT_EQ(GetDynSymbol(nullptr, "x"), nullptr);
    FreeDynLibrary(nullptr);
}
