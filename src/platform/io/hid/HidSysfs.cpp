/*
 * Lists the hidraw nodes under a sysfs tree and a device tree whose roots environment variables
 * can move, and reads what sysfs tells about each node. ListHidInterfaces yields each node's sysfs
 * device folder, its device node path and a number that identifies one plugging of the device.
 * ReadIdentity, ReadUsbAttribute and ReadReportDescriptor all take that device folder, which
 * DeviceDirOfPath can also rebuild from a node path. ReadIdentity calls ReadUsbAttribute for the
 * version. Utf8ToUtf16 turns sysfs texts into the UTF-16 the library hands out.
 */
#include "platform/io/hid/HidSysfs.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// An unset variable and an empty one both give the fallback.
std::string EnvOr(const char* name, const char* fallback) {
    const char* v = getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}

// Reads at most `limit` bytes and keeps only what was read, so a sysfs file shorter than the limit
// comes back at its true length; nullopt only when the file cannot be opened.
std::optional<std::string> ReadText(const std::string& path, size_t limit = 65536) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string s(limit, '\0');
    in.read(s.data(), static_cast<std::streamsize>(limit));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

// Strips trailing newlines, carriage returns and spaces only; leading whitespace stays.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// FNV-1a step: xor each byte in, then multiply; passing the previous result as `h` hashes several
// pieces as one stream.
uint32_t Fnv(uint32_t h, const void* data, size_t n) {
    auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// The node's number for sorting: "hidraw10" after "hidraw2".
long NodeNumber(const std::string& name) {
    size_t i = name.find_first_of("0123456789");
    // A name without digits gives -1 and so sorts first; "hidraw10" gives 10.
    return i == std::string::npos ? -1 : strtol(name.c_str() + i, nullptr, 10);
}

}  // namespace

std::string HidSysfsRoot() { return EnvOr("RV350_HID_SYSFS_ROOT", "/sys"); }
std::string HidDevRoot() { return EnvOr("RV350_HID_DEV_ROOT", "/dev"); }

std::vector<THidInterface> ListHidInterfaces() {
    std::vector<THidInterface> out;
    std::string cls = HidSysfsRoot() + "/class/hidraw";
    DIR* d = opendir(cls.c_str());
    // No hidraw class folder means no interfaces, not an error.
    if (!d) return out;
    std::string dev = HidDevRoot();
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // A prefix test: skips "." and ".." and anything not named hidraw*.
        if (name.rfind("hidraw", 0) != 0) continue;
        THidInterface i;
        i.Name = name;
        i.DeviceDir = cls + "/" + name + "/device";
        i.DevicePath = dev + "/" + name;
        // The device-instance number stands for one plugging of one device: the resolved
        // device folder (the kernel numbers each HID device anew) and the inodes of the nodes,
        // which are new when the folder is created again.
        struct stat st {};
        // stat follows the device link; a node whose device folder cannot be reached is left out.
        if (stat(i.DeviceDir.c_str(), &st) != 0) continue;
        char real[PATH_MAX];
        // If the link cannot be resolved, the unresolved path is hashed instead.
        std::string resolved = realpath(i.DeviceDir.c_str(), real) ? real : i.DeviceDir;
        uint32_t h = Fnv(2166136261u, resolved.data(), resolved.size());
        h = Fnv(h, &st.st_ino, sizeof st.st_ino);
        struct stat cs {};
        // lstat looks at the class entry itself rather than its target, so its own inode and
        // change time go into the hash.
        if (lstat((cls + "/" + name).c_str(), &cs) == 0) {
            h = Fnv(h, &cs.st_ino, sizeof cs.st_ino);
            h = Fnv(h, &cs.st_ctim, sizeof cs.st_ctim);
        }
        // A zero hash becomes 1, so a listed interface never carries the field's default of 0.
        i.DevInst = h ? h : 1;
        out.push_back(std::move(i));
    }
    closedir(d);
    // readdir gives no order, so nodes are sorted by their number.
    std::sort(out.begin(), out.end(), [](const THidInterface& a, const THidInterface& b) {
        return NodeNumber(a.Name) < NodeNumber(b.Name);
    });
    return out;
}

std::string DeviceDirOfPath(const std::string& devicePath) {
    size_t slash = devicePath.find_last_of('/');
    // A path without a slash is taken as the bare node name.
    std::string base = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
    return HidSysfsRoot() + "/class/hidraw/" + base + "/device";
}

std::optional<THidIdentity> ReadIdentity(const std::string& deviceDir) {
    // No readable uevent means no identity.
    auto text = ReadText(deviceDir + "/uevent");
    if (!text) return std::nullopt;
    THidIdentity id;
    bool haveId = false;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // Trim also drops a carriage return left at the end of each line.
        line = Trim(line);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "HID_ID") {
            unsigned bus = 0, vendor = 0, product = 0;
            char tail = 0;
            // The trailing %c makes any text after the product count a fourth item, so such a
            // value is rejected; "0003:00001234:00005678" gives bus 3, vendor 0x1234, product
            // 0x5678. A later valid HID_ID line overwrites an earlier one.
            if (sscanf(value.c_str(), "%x:%x:%x%c", &bus, &vendor, &product, &tail) == 3 &&
                vendor <= 0xFFFF && product <= 0xFFFF) {
                id.Bus = bus;
                id.Vendor = static_cast<uint16_t>(vendor);
                id.Product = static_cast<uint16_t>(product);
                haveId = true;
            }
        } else if (key == "HID_NAME") {
            id.Name = value;
        } else if (key == "HID_PHYS") {
            id.Phys = value;
        } else if (key == "HID_UNIQ") {
            id.Uniq = value;
        }
    }
    // Name, Phys and Uniq alone are not enough: without a valid HID_ID nothing is returned.
    if (!haveId) return std::nullopt;
    std::string bcd = ReadUsbAttribute(deviceDir, "bcdDevice");
    // bcdDevice is read as hex ("0110" gives 0x110); when absent, Version stays 0.
    if (!bcd.empty()) id.Version = static_cast<uint16_t>(strtoul(bcd.c_str(), nullptr, 16));
    return id;
}

std::string ReadUsbAttribute(const std::string& deviceDir, const std::string& name) {
    // The HID device sits below the USB interface, which sits below the USB device.
    std::string dir = deviceDir;
    // Tries the folder itself, then one and two levels up; each ".." is resolved against the
    // folder the link leads to, so the climb follows real parents. The first readable file wins.
    for (int up = 0; up < 3; ++up) {
        if (auto t = ReadText(dir + "/" + name, 4096)) return Trim(*t);
        dir += "/..";
    }
    return "";
}

std::optional<std::vector<uint8_t>> ReadReportDescriptor(const std::string& deviceDir) {
    auto t = ReadText(deviceDir + "/report_descriptor", 4096);
    // An unreadable or empty descriptor gives nullopt; only the first 4096 bytes are kept.
    if (!t || t->empty()) return std::nullopt;
    return std::vector<uint8_t>(t->begin(), t->end());
}

// A bad lead byte becomes '?' and one byte is skipped. A sequence cut off by the end of the text
// becomes one '?' and ends the text. A bad continuation byte gives '?' and an advance of one byte
// only, so the bytes that follow are read again as leads.
std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = static_cast<uint8_t>(s[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            out.push_back(u'?');
            ++i;
            continue;
        }
        if (i + n > s.size()) {
            out.push_back(u'?');
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            uint8_t cc = static_cast<uint8_t>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += ok ? n : 1;
        if (!ok || cp > 0x10FFFF) {
            out.push_back(u'?');
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}
