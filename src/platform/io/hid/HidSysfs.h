#pragma once
// What librv350hid.so reads from sysfs: the hidraw interfaces present, their uevent keys, their
// report descriptors and the USB strings of the device above them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct THidInterface {
    std::string Name;        // "hidraw0"
    std::string DeviceDir;   // <sysfs>/class/hidraw/hidraw0/device
    std::string DevicePath;  // <dev>/hidraw0
    uint32_t DevInst = 0;    // changes when the device is re-plugged
};

struct THidIdentity {
    uint32_t Bus = 0;
    uint16_t Vendor = 0, Product = 0, Version = 0;
    std::string Name, Phys, Uniq;
};

// Roots: RV350_HID_SYSFS_ROOT / RV350_HID_DEV_ROOT, else /sys and /dev.
std::string HidSysfsRoot();
std::string HidDevRoot();

// Present hidraw interfaces, sorted by their number (hidraw2 before hidraw10).
std::vector<THidInterface> ListHidInterfaces();
// The sysfs device folder of a device node path ("<dev>/hidraw3" -> ".../hidraw3/device").
std::string DeviceDirOfPath(const std::string& devicePath);
// From the device folder's uevent; nothing when it has no valid HID_ID.
std::optional<THidIdentity> ReadIdentity(const std::string& deviceDir);
// A file of the USB device above the interface (manufacturer, product, serial, bcdDevice),
// looked up from the HID device folder upwards; empty when absent.
std::string ReadUsbAttribute(const std::string& deviceDir, const std::string& name);
std::optional<std::vector<uint8_t>> ReadReportDescriptor(const std::string& deviceDir);

std::u16string Utf8ToUtf16(const std::string& s);
