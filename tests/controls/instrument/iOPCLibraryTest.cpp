// The OPC client library binding: loading only from a known folder, the missing-library and
// missing-function texts, the library's own error texts, and value scaling.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "FakeOPC.h"
#include "controls/instrument/iOPCLibrary.h"

namespace fs = std::filesystem;

namespace {

// Each test's fake library is unloaded afterwards, whether or not it was loaded.
class OPCLibrary : public ::testing::Test {
  protected:
    void TearDown() override { fake.Unload(); }
    FakeOPC fake;
};

TEST_F(OPCLibrary, WithoutTheLibraryEveryWrapperSaysSoAndTheManagerCallsAreQuiet) {
    // The load fails. After that, each wrapper throws "OPC DLL Not Found.", while the manager
    // calls return 0, stay quiet and report an empty error text.
    EXPECT_FALSE(OPCLibraryLoadFrom("/nonexistent/folder/libiOPC2.so"));
    EXPECT_TRUE(OPCLibraryNotLoaded());
    EXPECT_EQ(Message([] { iOPCLibrary::SignalGetQuality(1); }), "OPC DLL Not Found.");
    EXPECT_EQ(Message([] { iOPCLibrary::GroupSuspend(1); }), "OPC DLL Not Found.");
    EXPECT_EQ(Message([] { CheckOPCLibraryLoaded(); }), "OPC DLL Not Found.");
    EXPECT_EQ(iOPCLibrary::ManagerCreated(), 0);
    EXPECT_NO_THROW(iOPCLibrary::ManagerDestroyed());
    EXPECT_EQ(iOPCLibrary::GetLastCallErrorString(), "");
    EXPECT_NO_THROW(CheckLastCallError());
}

// A library planted in the current folder is never loaded: only an absolute path is.
TEST_F(OPCLibrary, ARelativeNameIsNotLookedUpInTheCurrentFolder) {
    // The folder name carries the process id, so runs in parallel do not share it.
    const fs::path dir = fs::temp_directory_path() / ("opc_cwd_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(FAKE_OPC_LIBRARY, dir / "libiOPC2.so", fs::copy_options::overwrite_existing);
    const fs::path old = fs::current_path();
    // The current folder now holds a copy of the fake library, yet neither the bare name nor the
    // "./" form loads it.
    fs::current_path(dir);
    EXPECT_FALSE(OPCLibraryLoadFrom("libiOPC2.so"));
    EXPECT_FALSE(OPCLibraryLoadFrom("./libiOPC2.so"));
    EXPECT_TRUE(OPCLibraryNotLoaded());
    // The working folder is restored before the absolute path is loaded, so that load cannot
    // depend on it; the folder is removed afterwards.
    fs::current_path(old);
    EXPECT_TRUE(OPCLibraryLoadFrom((dir / "libiOPC2.so").string()));
    OPCLibraryUnload();
    fs::remove_all(dir);
}

TEST_F(OPCLibrary, AMissingEntryPointFailsOnlyItsOwnWrapperWithItsName) {
    // This library lacks GroupSetUpdateRate. Loading still succeeds, and only that wrapper throws,
    // with the function's name in its message.
    fake.Load(FAKE_OPC_LIBRARY_NORATE);
    EXPECT_TRUE(OPCLibraryLoaded());
    EXPECT_EQ(Message([] { iOPCLibrary::GroupSetUpdateRate(1, 250); }),
              "Function \"GroupSetUpdateRate\" not found in \"iOPC2.dll\".");
    EXPECT_EQ(Message([] { RaiseFunctionNotFound("SignalAdd"); }),
              "Function \"SignalAdd\" not found in \"iOPC2.dll\".");
    // The library's other wrappers still work.
    EXPECT_NO_THROW(iOPCLibrary::GroupSuspend(1));
    EXPECT_EQ(iOPCLibrary::ServerConnectionGetCount(), 0);
}

TEST_F(OPCLibrary, TheLibrarysErrorTextOfACallIsRaisedAsItStands) {
    fake.Load();
    // FailNextCall makes one call fail with this text. The wrapper raises the text unchanged, and
    // the next GroupAdd returns a positive handle.
    fake.FailNextCall("Server \"Demo.1\" refused the group");
    EXPECT_EQ(Message([] { iOPCLibrary::GroupAdd("g", "Local", "Demo.1", 500, 0); }),
              "Server \"Demo.1\" refused the group");
    // The next call succeeds again.
    EXPECT_GT(iOPCLibrary::GroupAdd("g", "Local", "Demo.1", 500, 0), 0);
}

TEST_F(OPCLibrary, ServerConnectionNamesComeBackAsText) {
    fake.Load();
    fake.AddConnection("Matrikon.OPC.Simulation.1");
    // Non-ASCII names must come back as the same text.
    fake.AddConnection("Büro.Server");
    ASSERT_EQ(iOPCLibrary::ServerConnectionGetCount(), 2);
    EXPECT_EQ(iOPCLibrary::ServerConnectionGetName(0), "Matrikon.OPC.Simulation.1");
    EXPECT_EQ(iOPCLibrary::ServerConnectionGetName(1), "Büro.Server");
    // Closing all connections leaves a count of 0.
    iOPCLibrary::CloseAllServerConnections();
    EXPECT_EQ(iOPCLibrary::ServerConnectionGetCount(), 0);
}

TEST_F(OPCLibrary, OnlyTheFirstManagerOfTheProcessIsTold) {
    fake.Load();
    // The first call in the process returns 1 and later calls return 0.
    EXPECT_EQ(iOPCLibrary::ManagerCreated(), 1);
    EXPECT_EQ(iOPCLibrary::ManagerCreated(), 0);
}

// ---- scaling ----

struct ScaleCase {
    // Each case gives the input, the factor and offset, then the expected type and value.
    TVariant In;
    double Scalar, Offset;
    uint16_t OutType;
    double Out;
};

TEST(OPCScaleValue, ScalesIntegersWithHalvesToEvenAndFloatsExactly) {
    const ScaleCase cases[] = {
        {TVariant::Integer(varInteger, 3), 0.5, 0, varInteger, 2},
        {TVariant::Integer(varInteger, 5), 0.5, 0, varInteger, 2},
        {TVariant::Integer(varInteger, 7), 0.5, 0, varInteger, 4},
        {TVariant::Float(varDouble, 3.0), 0.5, 0, varDouble, 1.5},
        {TVariant::Float(varSingle, 3.0), 0.5, 0, varDouble, 1.5},
        {TVariant::Integer(varSmallint, 7), 0, 10, varInteger, 17},
        {TVariant::Integer(varByte, 200), 2, 1, varInteger, 401},
        {TVariant::Integer(varShortInt, -3), 0.5, 0, varInteger, -2},
        {TVariant::Integer(varInteger, 9), 0, 0, varInteger, 9},
        // Wide values are no longer cut to 32 bits: beyond that range the result is a double.
        {TVariant::Integer(varLongWord, 4000000000), 1, 0, varDouble, 4000000000.0},
        {TVariant::Integer(varInt64, 1000000000000), 0.5, 0, varDouble, 500000000000.0},
        {TVariant::UInt64(18000000000000000000ull), 0.5, 0, varDouble, 9e18},
        {TVariant::Integer(varInteger, 2147483647), 2, 0, varDouble, 4294967294.0},
        {TVariant::Integer(varInteger, -1073741824), 2, 0, varInteger, -2147483648.0},
    };
    // Results beyond the signed 32-bit range become doubles: 2147483647 x 2 = 4294967294 does,
    // while -1073741824 x 2 = -2147483648 is exactly the minimum and stays varInteger.
    for (const auto& c : cases) {
        const TVariant out = OPCScaleValue(c.In, c.Scalar, c.Offset);
        // SCOPED_TRACE names the input and factor of any failing case.
        SCOPED_TRACE(c.In.AsString() + " x " + std::to_string(c.Scalar));
        EXPECT_EQ(out.VarType(), c.OutType);
        EXPECT_EQ(out.AsDouble(), c.Out);
    }
}

TEST(OPCScaleValue, LeavesTextBooleanAndEmptyValuesAlone) {
    const TVariant values[] = {TVariant::Text("12"), TVariant::Boolean(true), TVariant(),
                               TVariant::Null(), TVariant::Float(varDate, 45000.5)};
    // Text, booleans, empty, null and date values come back equal to the input, whatever the
    // factor and offset.
    for (const auto& v : values) EXPECT_EQ(OPCScaleValue(v, 0.5, 3), v) << v.VarType();
}

TEST(OPCScaleValue, ANonFiniteFactorGivesADoubleNotAWrappedInteger) {
    // 3 x infinity is infinite and has no integer form, so a double holding infinity is expected.
    const TVariant out =
        OPCScaleValue(TVariant::Integer(varInteger, 3), std::numeric_limits<double>::infinity(), 0);
    EXPECT_EQ(out.VarType(), varDouble);
    EXPECT_TRUE(std::isinf(out.AsDouble()));
}

}  // namespace
