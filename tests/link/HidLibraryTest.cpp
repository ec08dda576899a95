// librv350hid.so over a fake device tree, reached the way the program reaches it: through the
// bindings by name.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/FakeHidTree.h"
#include "link/Hid.h"
#include "link/HidDescriptors.h"
#include "link/SetupApi.h"

namespace {

// The tree member is built in the fixture's constructor, before SetUp, so its root variables are
// already set when the library is bound. It is destroyed after TearDown has unbound the library.
class HidLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        HidModuleName() = RV350_HID_LIBRARY;
        ASSERT_TRUE(LoadSetupApi());
        ASSERT_TRUE(LoadHid());
    }
    void TearDown() override {
        UnloadHid();
        UnloadSetupApi();
        HidModuleName() = kHidModuleName;
    }

    struct Listed {
        std::string Path;
        uint32_t DevInst;
    };
    // Walks the interfaces by index until enumeration fails. For each one, a size query with no
    // buffer must fail with RVHID_INSUFFICIENT_BUFFER and report the need. The buffer is made of
    // uint32_t for alignment, with need / 4 + 2 words: for example, a need of 30 gives 9 words, 36
    // bytes.
    std::vector<Listed> List() {
        std::vector<Listed> out;
        HDEVINFO set = SetupDiGetClassDevs(nullptr, nullptr, nullptr, DIGCF_PRESENT);
        EXPECT_NE(set, nullptr);
        for (uint32_t i = 0;; ++i) {
            SP_DEVICE_INTERFACE_DATA data{};
            if (!SetupDiEnumDeviceInterfaces(set, nullptr, nullptr, i, &data)) break;
            uint32_t need = 0;
            EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &need, nullptr));
            EXPECT_EQ(errno, RVHID_INSUFFICIENT_BUFFER);
            std::vector<uint32_t> buf(need / 4 + 2);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buf.data());
            SP_DEVINFO_DATA dev{};
            EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, need, nullptr, &dev));
            out.push_back({detail->DevicePath, dev.DevInst});
        }
        // Each set from SetupDiGetClassDevs is destroyed here, so repeated listings do not
        // accumulate sets.
        EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
        return out;
    }

    TFakeHidTree tree;
};

// The bcdDevice text "0134" surfaces as VersionNumber 0x0134 and the other files as the device
// strings.
TFakeHidSpec Rv350() {
    TFakeHidSpec s;
    s.Descriptor = kRv350Descriptor;
    s.UsbFiles = {{"manufacturer", "QEXO"},
                  {"product", "RV350 Karaoke"},
                  {"serial", "A1B2"},
                  {"bcdDevice", "0134"}};
    return s;
}

// It has no USB files, so only the uevent's HID_NAME can name the product.
TFakeHidSpec Keyboard() {
    TFakeHidSpec s;
    s.Vendor = 0x046D;
    s.Product = 0xC31C;
    s.Name = "Logitech USB Keyboard";
    s.Descriptor = kKeyboardDescriptor;
    return s;
}

}  // namespace

TEST_F(HidLibrary, ListsHidrawNodesInNumberOrderWithStableInstances) {
    // The nodes are added as 10 then 2. The list comes back in numeric order, where text order
    // would put "hidraw10" before "hidraw2".
    tree.Add(10, Keyboard());
    tree.Add(2, Rv350());
    auto first = List();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Path, tree.NodePath(2));
    EXPECT_EQ(first[1].Path, tree.NodePath(10));
    EXPECT_NE(first[0].DevInst, first[1].DevInst);
    auto again = List();
    EXPECT_EQ(again[0].DevInst, first[0].DevInst);
    EXPECT_EQ(again[1].DevInst, first[1].DevInst);

    // Plugged out and in again under the same node name: a new instance.
    tree.Remove(2);
    ASSERT_EQ(List().size(), 1u);
    tree.Add(2, Rv350());
    auto replugged = List();
    ASSERT_EQ(replugged.size(), 2u);
    // The same node number after a removal must not reuse the old instance number.
    EXPECT_NE(replugged[0].DevInst, first[0].DevInst);
}

TEST_F(HidLibrary, AttributesStringsAndPropertiesComeFromSysfs) {
    tree.Add(0, Rv350());
    HidHandle h = HidD_OpenDevice(tree.NodePath(0).c_str(), RVHID_ACCESS_READWRITE);
    ASSERT_GE(h, 0);
    HIDD_ATTRIBUTES a{};
    ASSERT_TRUE(HidD_GetAttributes(h, &a));
    EXPECT_EQ(a.Size, 12u);
    EXPECT_EQ(a.VendorID, 0x0168);
    EXPECT_EQ(a.ProductID, 0x0821);
    EXPECT_EQ(a.VersionNumber, 0x0134);

    char16_t buf[254] = {};
    // The size is passed in bytes, as sizeof gives.
    ASSERT_TRUE(HidD_GetManufacturerString(h, buf, sizeof buf));
    EXPECT_EQ(std::u16string(buf), u"QEXO");
    ASSERT_TRUE(HidD_GetProductString(h, buf, sizeof buf));
    EXPECT_EQ(std::u16string(buf), u"RV350 Karaoke");
    ASSERT_TRUE(HidD_GetSerialNumberString(h, buf, sizeof buf));
    EXPECT_EQ(std::u16string(buf), u"A1B2");
    char16_t tiny[3] = {};  // room for two characters and the terminator
    // Six bytes hold two characters and the terminator, so "RV350 Karaoke" is cut to "RV" and the
    // call still succeeds.
    ASSERT_TRUE(HidD_GetProductString(h, tiny, sizeof tiny));
    EXPECT_EQ(std::u16string(tiny), u"RV");
    uint16_t langs[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Index 0 yields the language list: one entry, 0x0409, with the next slot left untouched.
    ASSERT_TRUE(HidD_GetIndexedString(h, 0, langs, sizeof langs));
    EXPECT_EQ(langs[0], 0x0409);
    EXPECT_EQ(langs[1], 0xFFFF);
    HidD_CloseDevice(h);

    HDEVINFO set = SetupDiGetClassDevs(nullptr, nullptr, nullptr, DIGCF_PRESENT);
    SP_DEVICE_INTERFACE_DATA data{};
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, nullptr, 0, &data));
    std::vector<uint32_t> detailBuf(64);
    SP_DEVINFO_DATA dev{};
    // 64 words make the 256 bytes passed as the size, so no size query is needed.
    ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailA(
        set, &data, reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(detailBuf.data()), 256,
        nullptr, &dev));
    uint8_t prop[256] = {};
    uint32_t type = 0, need = 0;
    ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &dev, SPDRP_HARDWAREID, &type, prop,
                                                  sizeof prop, &need));
    EXPECT_EQ(type, static_cast<uint32_t>(REG_MULTI_SZ));
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(prop)), u"HID\\VID_0168&PID_0821");
    // "HID\VID_0168&PID_0821" is 21 characters, so the need is 2 x (21 + 1) + 2 = 46 bytes, far
    // beyond the 4 given.
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(set, &dev, SPDRP_HARDWAREID, &type, prop, 4, &need));
    EXPECT_EQ(errno, RVHID_INSUFFICIENT_BUFFER);
    EXPECT_EQ(need, 2u * (21 + 1) + 2);  // one text and the list's closing NUL
    SetupDiDestroyDeviceInfoList(set);
}

TEST_F(HidLibrary, ProductNameFallsBackToTheHidName) {
    TFakeHidSpec s = Keyboard();
    // The spec has no USB files, so manufacturer and serial have no source and fail, while the
    // product falls back to the HID name.
    tree.Add(0, s);
    HidHandle h = HidD_OpenDevice(tree.NodePath(0).c_str(), RVHID_ACCESS_READWRITE);
    ASSERT_GE(h, 0);
    char16_t buf[64] = {};
    ASSERT_TRUE(HidD_GetProductString(h, buf, sizeof buf));
    EXPECT_EQ(std::u16string(buf), u"Logitech USB Keyboard");
    EXPECT_FALSE(HidD_GetManufacturerString(h, buf, sizeof buf));
    EXPECT_FALSE(HidD_GetSerialNumberString(h, buf, sizeof buf));
    HidD_CloseDevice(h);
}

TEST_F(HidLibrary, CapsComeFromTheReportDescriptor) {
    struct Case {
        const char* Name;
        const std::vector<uint8_t>* Descriptor;
        uint16_t In, Out, Feature;
    } const kCases[] = {
        {"rv350", &kRv350Descriptor, 65, 65, 0},
        {"numbered", &kNumberedDescriptor, 64, 64, 3},
        {"keyboard", &kKeyboardDescriptor, 9, 2, 0},
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        TFakeHidSpec s;
        s.Descriptor = *c.Descriptor;
        // Each case gets its own node number n, so earlier nodes stay in the tree untouched.
        tree.Add(n, s);
        HidHandle h = HidD_OpenDevice(tree.NodePath(n).c_str(), RVHID_ACCESS_READWRITE);
        ASSERT_GE(h, 0);
        PHIDP_PREPARSED_DATA p = nullptr;
        ASSERT_TRUE(HidD_GetPreparsedData(h, &p));
        HIDP_CAPS caps{};
        ASSERT_EQ(HidP_GetCaps(p, &caps), HIDP_STATUS_SUCCESS);
        EXPECT_EQ(caps.InputReportByteLength, c.In);
        EXPECT_EQ(caps.OutputReportByteLength, c.Out);
        EXPECT_EQ(caps.FeatureReportByteLength, c.Feature);
        EXPECT_TRUE(HidD_FreePreparsedData(p));
        // Freed (or never given out) preparsed data is refused, not followed.
        EXPECT_EQ(HidP_GetCaps(p, &caps), HIDP_STATUS_INVALID_PREPARSED_DATA);
        EXPECT_FALSE(HidD_FreePreparsedData(p));
        HidD_CloseDevice(h);
        ++n;
    }
}

TEST_F(HidLibrary, ReadPrefixesReportIdZeroWhenReportsAreNotNumbered) {
    tree.Add(0, Rv350());
    TFakeHidSpec numbered = Rv350();
    numbered.Descriptor = kNumberedDescriptor;
    tree.Add(1, numbered);

    HidHandle h = HidD_OpenDevice(tree.NodePath(0).c_str(), RVHID_ACCESS_READ);
    ASSERT_GE(h, 0);
    uint8_t report[65] = {};
    uint32_t n = 0;
    // With nothing sent, a 20 ms wait returns 0. The calls below show 1 for a report and -1 for a
    // refused handle.
    EXPECT_EQ(HidD_ReadReport(h, report, sizeof report, 20, &n), 0);  // nothing yet
    std::vector<uint8_t> in(64);
    for (int i = 0; i < 64; ++i) in[i] = static_cast<uint8_t>(0xA0 + i);
    tree.SendReport(0, in);
    // The device sends 64 bytes and the read delivers 65, with report ID 0 put in front.
    ASSERT_EQ(HidD_ReadReport(h, report, sizeof report, 5000, &n), 1);
    ASSERT_EQ(n, 65u);
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(report + 1, report + 65), in);
    HidD_CloseDevice(h);

    HidHandle h1 = HidD_OpenDevice(tree.NodePath(1).c_str(), RVHID_ACCESS_READ);
    ASSERT_GE(h1, 0);
    tree.SendReport(1, {0x02, 1, 2, 3, 4, 5, 6, 7});
    // With numbered reports, the device's first byte is already the ID, so the 8 bytes come
    // through as sent.
    ASSERT_EQ(HidD_ReadReport(h1, report, 64, 5000, &n), 1);
    ASSERT_EQ(n, 8u);
    EXPECT_EQ(report[0], 0x02);
    EXPECT_EQ(report[7], 7);
    HidD_CloseDevice(h1);
}

TEST_F(HidLibrary, WriteSendsTheWholeOutputReport) {
    tree.Add(0, Rv350());
    HidHandle h = HidD_OpenDevice(tree.NodePath(0).c_str(), RVHID_ACCESS_READWRITE);
    ASSERT_GE(h, 0);
    std::vector<uint8_t> out(65, 0);
    for (int i = 1; i < 10; ++i) out[i] = static_cast<uint8_t>(i);
    uint32_t written = 0;
    // The leading 0 byte is part of what reaches the device, since ReadWritten returns all 65
    // bytes equal to out.
    ASSERT_TRUE(HidD_WriteReport(h, out.data(), 65, &written));
    EXPECT_EQ(written, 65u);
    EXPECT_EQ(tree.ReadWritten(0, 65), out);
    HidD_CloseDevice(h);
    // A closed handle, or one the library never gave out, is refused.
    EXPECT_FALSE(HidD_WriteReport(h, out.data(), 65, &written));
    EXPECT_EQ(HidD_ReadReport(h, out.data(), 65, 0, &written), -1);
}

TEST_F(HidLibrary, MissingNodeCannotBeOpened) {
    TFakeHidSpec s = Rv350();
    s.WithNode = false;
    // The sysfs entry exists but no /dev node does.
    tree.Add(0, s);
    EXPECT_EQ(List().size(), 1u);
    // The entry is still listed but cannot be opened, even with RVHID_ACCESS_NONE.
    EXPECT_LT(HidD_OpenDevice(tree.NodePath(0).c_str(), RVHID_ACCESS_READWRITE), 0);
    EXPECT_LT(HidD_OpenDevice(tree.NodePath(0).c_str(), RVHID_ACCESS_NONE), 0);
}
