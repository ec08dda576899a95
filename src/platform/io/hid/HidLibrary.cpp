// The exported entry points of librv350hid.so.

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/io/hid/HidDescriptor.h"
#include "platform/io/hid/HidSysfs.h"
#include "platform/io/hid/RvHid.h"

// Gives each exported entry point C linkage and default visibility, so it stays in the shared
// object's dynamic symbol table even when the build hides other symbols by default.
#define RVHID_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The HID device-interface class.
constexpr GUID kHidGuid = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
constexpr uint32_t kDefaultInputBuffers = 64;  // hidraw keeps a fixed ring of reports
constexpr uint16_t kLangEnglishUs = 0x0409;

// Per-handle state kept in the registry. HandleInfo hands out copies of it, so a caller works on a
// snapshot that a concurrent close cannot pull away mid-call.
struct THandleInfo {
    std::string DeviceDir;
    bool HasReportIds = false;
    // Set through HidD_SetNumInputBuffers within the range 2 to 512, and read back by
    // HidD_GetNumInputBuffers.
    uint32_t NumInputBuffers = kDefaultInputBuffers;
};

struct TDevInfoSet {
    std::vector<THidInterface> Interfaces;
};

// Every handle, set and preparsed data the library gave out; a pointer or descriptor it does not
// know is refused instead of being followed.
struct TRegistry {
    // One mutex guards all three maps. The lookup helpers hold it only for the find, so a pointer
    // they return is valid only until the matching free, close or destroy call erases the entry.
    std::mutex Lock;
    std::map<int, THandleInfo> Handles;
    std::map<void*, std::unique_ptr<TDevInfoSet>> Sets;
    std::map<void*, std::unique_ptr<THidDescriptor>> Parsed;
};

// A function-local static is built on first use, and that first construction is thread-safe. Entry
// points can therefore be called from any thread without an init call.
TRegistry& Reg() {
    static TRegistry r;
    return r;
}

// Returns a copy rather than a reference into the map, because the lock is released on return and
// HidD_CloseDevice may erase the entry at any moment.
std::optional<THandleInfo> HandleInfo(HidHandle h) {
    std::lock_guard<std::mutex> g(Reg().Lock);
    auto it = Reg().Handles.find(h);
    if (it == Reg().Handles.end()) return std::nullopt;
    return it->second;
}

// Returns the owned descriptor whose address is the key. A pointer that HidD_GetPreparsedData
// never returned, or that was already freed, maps to null.
const THidDescriptor* Parsed(PHIDP_PREPARSED_DATA p) {
    std::lock_guard<std::mutex> g(Reg().Lock);
    auto it = Reg().Parsed.find(p);
    return it == Reg().Parsed.end() ? nullptr : it->second.get();
}

TDevInfoSet* Set(HDEVINFO s) {
    std::lock_guard<std::mutex> g(Reg().Lock);
    auto it = Reg().Sets.find(s);
    return it == Reg().Sets.end() ? nullptr : it->second.get();
}

// Asks ReadReportDescriptor with the device directory first, then falls back to the hidraw size
// and descriptor ioctls. This lets handles opened on the sysfs directory, where those ioctls
// cannot work, still get a descriptor.
std::optional<std::vector<uint8_t>> DescriptorBytes(HidHandle h, const std::string& deviceDir) {
    if (auto b = ReadReportDescriptor(deviceDir)) return b;
    int size = 0;
    if (h < 0 || ioctl(h, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0) return std::nullopt;
    hidraw_report_descriptor d{};
    // The request is clamped to HID_MAX_DESCRIPTOR_SIZE because hidraw_report_descriptor holds its
    // bytes in a fixed array of that length.
    d.size = static_cast<uint32_t>(std::min<int>(size, HID_MAX_DESCRIPTOR_SIZE));
    if (ioctl(h, HIDIOCGRDESC, &d) < 0) return std::nullopt;
    return std::vector<uint8_t>(d.value, d.value + d.size);
}

// A UTF-16 text into a caller's buffer of size bytes, cut to fit with its terminator.
int PutString(const std::u16string& s, void* buffer, uint32_t size) {
    if (!buffer || size < 2) {
        errno = EINVAL;
        return 0;
    }
    // Sizes are in bytes, so one char16_t unit is kept back for the terminator. With size 10, a
    // 7-unit string is cut to 4 units plus the 0. An odd size such as 11 gives the same 4, since
    // 11/2-1 is 4.
    size_t chars = std::min<size_t>(s.size(), size / 2 - 1);
    auto* out = static_cast<char16_t*>(buffer);
    std::memcpy(out, s.data(), chars * 2);
    out[chars] = 0;
    return 1;
}

// Relies on the three report types being consecutive enum values, from HidP_Input to HidP_Feature.
bool Valid(int type) { return type >= HidP_Input && type <= HidP_Feature; }

// A null report becomes an empty span whatever length was passed. The descriptor methods then see
// zero bytes instead of a dangling pointer.
std::span<uint8_t> Report(char* report, uint32_t length) {
    return report ? std::span<uint8_t>(reinterpret_cast<uint8_t*>(report), length)
                  : std::span<uint8_t>();
}

}  // namespace

// ---- HID class ----

RVHID_EXPORT uint32_t HidD_Hello(char* buffer, uint32_t length) {
    // Always returns sizeof kHello, the text plus its terminator, so a caller can spot truncation.
    // A length of 1 yields just an empty string.
    static const char kHello[] = "Hello\n";
    if (buffer && length) {
        std::strncpy(buffer, kHello, length - 1);
        buffer[length - 1] = 0;
    }
    return sizeof kHello;
}

RVHID_EXPORT void HidD_GetHidGuid(GUID* guid) {
    if (guid) *guid = kHidGuid;
}

// The new fd is both the returned handle and the registry key. It is also the value later checked
// by every HidD_ call.
RVHID_EXPORT HidHandle HidD_OpenDevice(const char* path, uint32_t access) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    int fd = -1;
    switch (access) {
        case RVHID_ACCESS_READWRITE:
            fd = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
            break;
        case RVHID_ACCESS_READ:
            fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
            break;
        case RVHID_ACCESS_WRITE:
            fd = open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
            break;
        // Any access value outside the three read/write cases and RVHID_ACCESS_NONE leaves fd at
        // -1, so the call returns -1.
        default: {
            // No access rights asked: a handle that answers attribute queries even when the node
            // itself may not be opened, as long as the node exists.
            if (access != RVHID_ACCESS_NONE || ::access(path, F_OK) != 0) break;
            // Tries the node itself first without blocking. If that open is refused, the device's
            // sysfs directory is opened instead, so the handle is still a real descriptor for the
            // registry and for DeviceDir-based lookups.
            fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd < 0)
                fd = open(DeviceDirOfPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
            break;
        }
    }
    if (fd < 0) return -1;
    THandleInfo info;
    info.DeviceDir = DeviceDirOfPath(path);
    // Report-ID use is fixed once at open time. If the descriptor cannot be read or parsed,
    // HasReportIds stays false and HidD_ReadReport prepends a zero byte.
    if (auto b = DescriptorBytes(fd, info.DeviceDir)) {
        if (auto d = THidDescriptor::Parse(*b)) info.HasReportIds = d->HasReportIds();
    }
    std::lock_guard<std::mutex> g(Reg().Lock);
    // Keyed by fd number. The kernel reuses numbers after close, which is why HidD_CloseDevice
    // erases the entry before closing.
    Reg().Handles[fd] = info;
    return fd;
}

RVHID_EXPORT void HidD_CloseDevice(HidHandle h) {
    {
        std::lock_guard<std::mutex> g(Reg().Lock);
        // Erasing first under the lock means the registry never holds an entry for a closed fd,
        // which a later open could otherwise reuse.
        if (Reg().Handles.erase(h) == 0) return;  // never ours: left alone
    }
    close(h);
}

// Returns 1 with data, 0 on timeout or interruption, and -1 on error. A negative timeoutMs makes
// poll wait without limit.
RVHID_EXPORT int HidD_ReadReport(HidHandle h, void* report, uint32_t size, int32_t timeoutMs,
                                 uint32_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    auto info = HandleInfo(h);
    if (!info || !report || size < 2) {
        errno = EINVAL;
        return -1;
    }
    pollfd p{h, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    // An interrupted poll is reported like a timeout, so callers simply try again.
    if (r < 0) return errno == EINTR ? 0 : -1;
    if (r == 0) return 0;
    // poll returned for POLLHUP or POLLERR alone, with no data to read.
    if (!(p.revents & POLLIN)) {
        errno = EIO;
        return -1;
    }
    auto* out = static_cast<uint8_t*>(report);
    // hidraw leaves the report ID out when the device has no numbered reports; the callers
    // always find the report ID in byte 0.
    size_t skip = info->HasReportIds ? 0 : 1;
    // With size 65 on a device without report IDs, byte 0 is set to 0 and up to 64 bytes go to
    // out+1. A 64-byte report then gives bytesRead 65. The size < 2 check keeps room for the zero
    // byte plus one more.
    if (skip) out[0] = 0;
    ssize_t n = read(h, out + skip, size - skip);
    // EAGAIN can arise on a handle opened with O_NONBLOCK by the RVHID_ACCESS_NONE path. Like
    // EINTR, it counts as no data rather than failure.
    if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    if (n == 0) {  // the node went away
        errno = EIO;
        return -1;
    }
    if (bytesRead) *bytesRead = static_cast<uint32_t>(n + skip);
    return 1;
}

RVHID_EXPORT int HidD_WriteReport(HidHandle h, const void* report, uint32_t size,
                                  uint32_t* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    if (!HandleInfo(h) || !report || size == 0) {
        errno = EINVAL;
        return 0;
    }
    ssize_t n;
    // Retries only on EINTR. Any other error returns 0 with bytesWritten left at 0.
    do {
        n = write(h, report, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return 0;
    if (bytesWritten) *bytesWritten = static_cast<uint32_t>(n);
    // A short write still reports its byte count through bytesWritten but returns 0, so success
    // means the whole report went out.
    return static_cast<uint32_t>(n) == size;
}

RVHID_EXPORT int HidD_GetAttributes(HidHandle h, HIDD_ATTRIBUTES* a) {
    auto info = HandleInfo(h);
    if (!info || !a) {
        errno = EINVAL;
        return 0;
    }
    // Sysfs identity is preferred. The HIDIOCGRAWINFO fallback supplies only vendor and product,
    // so VersionNumber takes whatever THidIdentity{} initializes Version to.
    auto id = ReadIdentity(info->DeviceDir);
    if (!id) {
        hidraw_devinfo di{};
        if (ioctl(h, HIDIOCGRAWINFO, &di) < 0) return 0;
        id = THidIdentity{};
        // hidraw_devinfo holds the IDs as signed 16-bit fields, and the cast keeps their bit
        // pattern as unsigned.
        id->Vendor = static_cast<uint16_t>(di.vendor);
        id->Product = static_cast<uint16_t>(di.product);
    }
    a->Size = sizeof(HIDD_ATTRIBUTES);
    a->VendorID = id->Vendor;
    a->ProductID = id->Product;
    a->VersionNumber = id->Version;
    return 1;
}

RVHID_EXPORT int HidD_GetPreparsedData(HidHandle h, PHIDP_PREPARSED_DATA* data) {
    auto info = HandleInfo(h);
    if (!info || !data) {
        errno = EINVAL;
        return 0;
    }
    // Rereads and reparses the descriptor on every call. Each success therefore creates a separate
    // object that needs its own HidD_FreePreparsedData.
    auto bytes = DescriptorBytes(h, info->DeviceDir);
    if (!bytes) return 0;
    auto d = THidDescriptor::Parse(*bytes);
    if (!d) {
        errno = EINVAL;
        return 0;
    }
    // The address is taken before the unique_ptr moves into the map. Moving a unique_ptr does not
    // move the object, so the key stays the returned pointer.
    auto owned = std::make_unique<THidDescriptor>(std::move(*d));
    *data = owned.get();
    std::lock_guard<std::mutex> g(Reg().Lock);
    Reg().Parsed[*data] = std::move(owned);
    return 1;
}

RVHID_EXPORT int HidD_FreePreparsedData(PHIDP_PREPARSED_DATA data) {
    std::lock_guard<std::mutex> g(Reg().Lock);
    // Returns 0 for a pointer that is unknown or already freed, so a second free is refused
    // instead of deleting twice.
    return Reg().Parsed.erase(data) ? 1 : 0;
}

// hidraw has no configuration record to read or change.
RVHID_EXPORT int HidD_GetConfiguration(HidHandle, HIDD_CONFIGURATION*, uint32_t) {
    errno = ENOSYS;
    return 0;
}
RVHID_EXPORT int HidD_SetConfiguration(HidHandle, HIDD_CONFIGURATION*, uint32_t) {
    errno = ENOSYS;
    return 0;
}

RVHID_EXPORT int HidD_FlushQueue(HidHandle h) {
    auto info = HandleInfo(h);
    if (!info) {
        errno = EINVAL;
        return 0;
    }
    // Drains pending reports with zero-timeout polls. Each hidraw read removes one report, and the
    // guard caps the loop at 1024 reads so a device that keeps sending cannot hold the call
    // forever. The result is 1 even if reads stop on an error.
    uint8_t scratch[4096];
    for (int guard = 0; guard < 1024; ++guard) {
        pollfd p{h, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        if (read(h, scratch, sizeof scratch) <= 0) break;
    }
    return 1;
}

RVHID_EXPORT int HidD_GetFeature(HidHandle h, void* report, uint32_t size) {
    // The comma expression sets errno and yields 0. The hidraw ioctl request encodes size as the
    // buffer length, and the kernel takes the report number from the first byte of report.
    if (!HandleInfo(h) || !report || size == 0) return errno = EINVAL, 0;
    return ioctl(h, HIDIOCGFEATURE(size), report) >= 0;
}
RVHID_EXPORT int HidD_SetFeature(HidHandle h, void* report, uint32_t size) {
    if (!HandleInfo(h) || !report || size == 0) return errno = EINVAL, 0;
    return ioctl(h, HIDIOCSFEATURE(size), report) >= 0;
}
RVHID_EXPORT int HidD_GetInputReport(HidHandle h, void* report, uint32_t size) {
    if (!HandleInfo(h) || !report || size == 0) return errno = EINVAL, 0;
    return ioctl(h, HIDIOCGINPUT(size), report) >= 0;
}
RVHID_EXPORT int HidD_SetOutputReport(HidHandle h, void* report, uint32_t size) {
    if (!HandleInfo(h) || !report || size == 0) return errno = EINVAL, 0;
    return ioctl(h, HIDIOCSOUTPUT(size), report) >= 0;
}

RVHID_EXPORT int HidD_GetNumInputBuffers(HidHandle h, uint32_t* count) {
    auto info = HandleInfo(h);
    if (!info || !count) return errno = EINVAL, 0;
    *count = info->NumInputBuffers;
    return 1;
}

RVHID_EXPORT int HidD_SetNumInputBuffers(HidHandle h, uint32_t count) {
    std::lock_guard<std::mutex> g(Reg().Lock);
    auto it = Reg().Handles.find(h);
    // Lookup, range check and update happen under one lock, so the change cannot land on an entry
    // that a concurrent close is erasing.
    if (it == Reg().Handles.end() || count < 2 || count > 512) return errno = EINVAL, 0;
    it->second.NumInputBuffers = count;
    return 1;
}

namespace {

// The USB attribute file is read first. Only "product" and "serial" fall back to the identity's
// Name and Uniq, so "manufacturer" fails with ENOENT when its attribute is empty or absent.
int UsbString(HidHandle h, const char* file, void* buffer, uint32_t size) {
    auto info = HandleInfo(h);
    if (!info) return errno = EINVAL, 0;
    std::string s = ReadUsbAttribute(info->DeviceDir, file);
    if (s.empty()) {
        auto id = ReadIdentity(info->DeviceDir);
        if (id && std::strcmp(file, "product") == 0) s = id->Name;
        if (id && std::strcmp(file, "serial") == 0) s = id->Uniq;
    }
    if (s.empty()) return errno = ENOENT, 0;
    return PutString(Utf8ToUtf16(s), buffer, size);
}

}  // namespace

RVHID_EXPORT int HidD_GetManufacturerString(HidHandle h, void* buffer, uint32_t size) {
    return UsbString(h, "manufacturer", buffer, size);
}
RVHID_EXPORT int HidD_GetProductString(HidHandle h, void* buffer, uint32_t size) {
    return UsbString(h, "product", buffer, size);
}
RVHID_EXPORT int HidD_GetSerialNumberString(HidHandle h, void* buffer, uint32_t size) {
    return UsbString(h, "serial", buffer, size);
}

// The string descriptors by index are not reachable through hidraw; string 0, the language
// list, is answered with US English when the device has any string at all.
RVHID_EXPORT int HidD_GetIndexedString(HidHandle h, uint32_t index, void* buffer, uint32_t size) {
    auto info = HandleInfo(h);
    if (!info || !buffer) return errno = EINVAL, 0;
    if (index != 0) return errno = ENOENT, 0;
    // The probe buffer only tests whether a string exists, and its truncated text is thrown away.
    // The manufacturer result short-circuits the product check.
    uint8_t probe[8];
    if (!UsbString(h, "manufacturer", probe, sizeof probe) &&
        !UsbString(h, "product", probe, sizeof probe))
        return errno = ENOENT, 0;
    // size is checked only after the existence test, so a device with no strings gets ENOENT even
    // when size is too small.
    if (size < 2) return errno = RVHID_INSUFFICIENT_BUFFER, 0;
    // The 16-bit language ID is copied in host byte order.
    std::memcpy(buffer, &kLangEnglishUs, 2);
    return 1;
}

RVHID_EXPORT int HidD_GetPhysicalDescriptor(HidHandle h, void*, uint32_t) {
    // The handle is checked first, so an unknown handle reports EINVAL rather than ENOSYS.
    if (!HandleInfo(h)) return errno = EINVAL, 0;
    return errno = ENOSYS, 0;
}

// ---- Report parsing ----

RVHID_EXPORT NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA data, HIDP_CAPS* caps) {
    const THidDescriptor* d = Parsed(data);
    // Unknown preparsed data is checked before a null caps pointer, and each gets its own status.
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (!caps) return HIDP_STATUS_INTERNAL_ERROR;
    *caps = d->GetCaps();
    return HIDP_STATUS_SUCCESS;
}

RVHID_EXPORT NTSTATUS HidP_GetLinkCollectionNodes(HIDP_LINK_COLLECTION_NODE* nodes,
                                                  uint32_t* length, PHIDP_PREPARSED_DATA data) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->GetLinkCollectionNodes(nodes, length);
}

RVHID_EXPORT NTSTATUS HidP_GetSpecificButtonCaps(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                                 USAGE usage, HIDP_BUTTON_CAPS* caps,
                                                 uint16_t* length, PHIDP_PREPARSED_DATA data) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->GetButtonCaps(type, page, link, usage, caps, length);
}

RVHID_EXPORT NTSTATUS HidP_GetSpecificValueCaps(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                                USAGE usage, HIDP_VALUE_CAPS* caps,
                                                uint16_t* length, PHIDP_PREPARSED_DATA data) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->GetValueCaps(type, page, link, usage, caps, length);
}

RVHID_EXPORT NTSTATUS HidP_GetData(HIDP_REPORT_TYPE type, HIDP_DATA* list, uint32_t* length,
                                   PHIDP_PREPARSED_DATA data, char* report, uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->GetData(type, list, length, Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_SetData(HIDP_REPORT_TYPE type, HIDP_DATA* list, uint32_t* length,
                                   PHIDP_PREPARSED_DATA data, char* report, uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->SetData(type, list, length, Report(report, reportLength));
}

RVHID_EXPORT uint32_t HidP_MaxDataListLength(HIDP_REPORT_TYPE type, PHIDP_PREPARSED_DATA data) {
    const THidDescriptor* d = Parsed(data);
    return d ? d->MaxDataListLength(type) : 0;
}

RVHID_EXPORT NTSTATUS HidP_GetUsages(HIDP_REPORT_TYPE type, USAGE page, uint16_t link, USAGE* list,
                                     uint32_t* length, PHIDP_PREPARSED_DATA data, char* report,
                                     uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (!length) return HIDP_STATUS_INTERNAL_ERROR;
    // Fetches usage-and-page pairs into a scratch list sized by the caller's count, then copies
    // out only the Usage half. The copy is bounded by both the returned count and the scratch
    // size. With a null list the scratch is empty, so only *length carries a result.
    std::vector<USAGE_AND_PAGE> all(list ? *length : 0);
    NTSTATUS st = d->GetUsages(type, page, link, all.data(), length, Report(report, reportLength));
    if (list)
        for (uint32_t i = 0; i < std::min<size_t>(*length, all.size()); ++i) list[i] = all[i].Usage;
    return st;
}

RVHID_EXPORT NTSTATUS HidP_GetUsagesEx(HIDP_REPORT_TYPE type, uint16_t link, USAGE_AND_PAGE* list,
                                       uint32_t* length, PHIDP_PREPARSED_DATA data, char* report,
                                       uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    // Passes page 0 where HidP_GetUsages passes the caller's page, and fills the caller's
    // USAGE_AND_PAGE list directly without a scratch copy.
    return d->GetUsages(type, 0, link, list, length, Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_SetUsages(HIDP_REPORT_TYPE type, USAGE page, uint16_t link, USAGE* list,
                                     uint32_t* length, PHIDP_PREPARSED_DATA data, char* report,
                                     uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    // The final flag selects setting here and clearing in HidP_UnsetUsages, with both going
    // through one SetUsages routine.
    return d->SetUsages(type, page, link, list, length, Report(report, reportLength), true);
}

RVHID_EXPORT NTSTATUS HidP_UnsetUsages(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                       USAGE* list, uint32_t* length, PHIDP_PREPARSED_DATA data,
                                       char* report, uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->SetUsages(type, page, link, list, length, Report(report, reportLength), false);
}

RVHID_EXPORT uint32_t HidP_MaxUsageListLength(HIDP_REPORT_TYPE type, USAGE page,
                                              PHIDP_PREPARSED_DATA data) {
    const THidDescriptor* d = Parsed(data);
    return d ? d->MaxUsageListLength(type, page) : 0;
}

RVHID_EXPORT NTSTATUS HidP_GetUsageValue(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                         USAGE usage, uint32_t* value, PHIDP_PREPARSED_DATA data,
                                         char* report, uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->GetUsageValue(type, page, link, usage, value, Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_GetScaledUsageValue(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                               USAGE usage, int32_t* value,
                                               PHIDP_PREPARSED_DATA data, char* report,
                                               uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->GetScaledUsageValue(type, page, link, usage, value, Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_GetUsageValueArray(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                              USAGE usage, char* buffer, uint16_t bufferLength,
                                              PHIDP_PREPARSED_DATA data, char* report,
                                              uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    // The caller's value buffer is wrapped like the report, so a null buffer reaches the
    // descriptor as an empty span.
    return d->GetUsageValueArray(type, page, link, usage, Report(buffer, bufferLength),
                                 Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_SetUsageValue(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                         USAGE usage, uint32_t value, PHIDP_PREPARSED_DATA data,
                                         char* report, uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->SetUsageValue(type, page, link, usage, value, Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_SetScaledUsageValue(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                               USAGE usage, int32_t value,
                                               PHIDP_PREPARSED_DATA data, char* report,
                                               uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->SetScaledUsageValue(type, page, link, usage, value, Report(report, reportLength));
}

RVHID_EXPORT NTSTATUS HidP_SetUsageValueArray(HIDP_REPORT_TYPE type, USAGE page, uint16_t link,
                                              USAGE usage, char* buffer, uint16_t bufferLength,
                                              PHIDP_PREPARSED_DATA data, char* report,
                                              uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    return d->SetUsageValueArray(type, page, link, usage, Report(buffer, bufferLength),
                                 Report(report, reportLength));
}

// Both input lists end at the first zero or at length entries. Each output is zero-padded to
// length.
RVHID_EXPORT NTSTATUS HidP_UsageListDifference(USAGE* previous, USAGE* current, USAGE* breaks,
                                               USAGE* makes, uint32_t length) {
    // A zero length allows null pointers, because no loop below runs and the copies are empty.
    if (length && (!previous || !current || !breaks || !makes)) return HIDP_STATUS_INTERNAL_ERROR;
    auto contains = [length](const USAGE* list, USAGE u) {
        for (uint32_t i = 0; i < length && list[i]; ++i)
            if (list[i] == u) return true;
        return false;
    };
    uint32_t nb = 0, nm = 0;
    // Results are built in temporaries and copied out last. Breaks and makes may therefore share
    // storage with previous or current without corrupting the comparisons.
    std::vector<USAGE> b(length, 0), m(length, 0);
    // With previous {4,5,0}, current {5,6,0} and length 3, the 4 is missing from current and goes
    // to breaks, and the 6 is missing from previous and goes to makes. The outputs become {4,0,0}
    // and {6,0,0}.
    for (uint32_t i = 0; i < length && previous[i]; ++i)
        if (!contains(current, previous[i])) b[nb++] = previous[i];
    for (uint32_t i = 0; i < length && current[i]; ++i)
        if (!contains(previous, current[i])) m[nm++] = current[i];
    std::copy(b.begin(), b.end(), breaks);
    std::copy(m.begin(), m.end(), makes);
    return HIDP_STATUS_SUCCESS;
}

RVHID_EXPORT NTSTATUS HidP_TranslateUsagesToI8042ScanCodes(USAGE*, uint32_t, int, void*, void*,
                                                           void*) {
    // Leaves every argument untouched.
    return HIDP_STATUS_NOT_IMPLEMENTED;
}

RVHID_EXPORT NTSTATUS HidP_GetExtendedAttributes(HIDP_REPORT_TYPE type, uint16_t dataIndex,
                                                 PHIDP_PREPARSED_DATA data,
                                                 HIDP_EXTENDED_ATTRIBUTES* attributes,
                                                 uint32_t* length) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    if (!Valid(type)) return HIDP_STATUS_INVALID_REPORT_TYPE;
    if (!d->HasDataIndex(type, dataIndex)) return HIDP_STATUS_DATA_INDEX_NOT_FOUND;
    // length is in/out. When it is too small or a pointer is null, it is set to the fixed header
    // size so the caller can retry with that much room.
    if (!length || !attributes || *length < offsetof(HIDP_EXTENDED_ATTRIBUTES, Data)) {
        if (length) *length = offsetof(HIDP_EXTENDED_ATTRIBUTES, Data);
        return HIDP_STATUS_BUFFER_TOO_SMALL;
    }
    // The parser keeps no items it does not know, so there are none to report.
    std::memset(attributes, 0, offsetof(HIDP_EXTENDED_ATTRIBUTES, Data));
    *length = offsetof(HIDP_EXTENDED_ATTRIBUTES, Data);
    return HIDP_STATUS_SUCCESS;
}

RVHID_EXPORT NTSTATUS HidP_InitializeReportForID(HIDP_REPORT_TYPE type, uint8_t reportId,
                                                 PHIDP_PREPARSED_DATA data, char* report,
                                                 uint32_t reportLength) {
    const THidDescriptor* d = Parsed(data);
    if (!d) return HIDP_STATUS_INVALID_PREPARSED_DATA;
    // A null report is refused here as a length error, whereas the other HidP calls forward it as
    // an empty span.
    if (!report) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    return d->InitializeReport(type, reportId, Report(report, reportLength));
}

// ---- Device enumeration ----

RVHID_EXPORT HDEVINFO SetupDiGetClassDevs(const GUID* guid, const char*, void*, uint32_t) {
    // The interface list is taken once, when the set is created, so devices that appear later are
    // not seen in it. A null GUID or the HID GUID fills the list, while any other GUID still
    // returns a valid empty set that must be destroyed.
    auto set = std::make_unique<TDevInfoSet>();
    // Only the HID interface class lives here; any other class lists nothing.
    if (!guid || std::memcmp(guid, &kHidGuid, sizeof(GUID)) == 0)
        set->Interfaces = ListHidInterfaces();
    void* key = set.get();
    std::lock_guard<std::mutex> g(Reg().Lock);
    Reg().Sets[key] = std::move(set);
    return key;
}

RVHID_EXPORT int SetupDiDestroyDeviceInfoList(HDEVINFO s) {
    std::lock_guard<std::mutex> g(Reg().Lock);
    // An unknown or already destroyed set fails with EINVAL rather than being deleted twice.
    return Reg().Sets.erase(s) ? 1 : (errno = EINVAL, 0);
}

RVHID_EXPORT int SetupDiEnumDeviceInterfaces(HDEVINFO s, SP_DEVINFO_DATA*, const GUID* guid,
                                             uint32_t index, SP_DEVICE_INTERFACE_DATA* data) {
    TDevInfoSet* set = Set(s);
    if (!set || !data) return errno = EINVAL, 0;
    // Enumeration ends with ENOENT once index reaches the interface count.
    if (index >= set->Interfaces.size()) return errno = ENOENT, 0;
    data->InterfaceClassGuid = guid ? *guid : kHidGuid;
    data->Flags = 1;
    // Reserved carries the interface index, which SetupDiGetDeviceInterfaceDetailA uses to pick
    // the entry. It is checked only against the size of the set passed in.
    data->Reserved = index;
    return 1;
}

RVHID_EXPORT int SetupDiGetDeviceInterfaceDetailA(HDEVINFO s, SP_DEVICE_INTERFACE_DATA* data,
                                                  SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail,
                                                  uint32_t detailSize, uint32_t* requiredSize,
                                                  SP_DEVINFO_DATA* devInfo) {
    TDevInfoSet* set = Set(s);
    if (!set || !data || data->Reserved >= set->Interfaces.size()) return errno = EINVAL, 0;
    const THidInterface& i = set->Interfaces[data->Reserved];
    // The header up to DevicePath, plus the path and its NUL. For "/dev/hidraw0" that is the
    // offset plus 13 bytes.
    uint32_t need = static_cast<uint32_t>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) +
                                          i.DevicePath.size() + 1);
    // requiredSize is written before the buffer check. A first call with no buffer can therefore
    // learn the size, and a second call can fill it.
    if (requiredSize) *requiredSize = need;
    if (!detail || detailSize < need) return errno = RVHID_INSUFFICIENT_BUFFER, 0;
    std::memcpy(detail->DevicePath, i.DevicePath.c_str(), i.DevicePath.size() + 1);
    if (devInfo) {
        devInfo->ClassGuid = kHidGuid;
        devInfo->DevInst = i.DevInst;
        // Carries the index on to SetupDiGetDeviceRegistryPropertyW.
        devInfo->Reserved = data->Reserved;
    }
    return 1;
}

RVHID_EXPORT int SetupDiGetDeviceRegistryPropertyW(HDEVINFO s, SP_DEVINFO_DATA* devInfo,
                                                   uint32_t property, uint32_t* regType,
                                                   uint8_t* buffer, uint32_t size,
                                                   uint32_t* requiredSize) {
    TDevInfoSet* set = Set(s);
    if (!set || !devInfo || devInfo->Reserved >= set->Interfaces.size()) return errno = EINVAL, 0;
    const THidInterface& i = set->Interfaces[devInfo->Reserved];
    // Every property, even the fixed texts, needs the identity. A device whose identity cannot be
    // read fails with ENOENT.
    auto id = ReadIdentity(i.DeviceDir);
    if (!id) return errno = ENOENT, 0;
    std::vector<std::string> texts;
    uint32_t type = REG_SZ, number = 0;
    char hw[64];
    // With vendor 0x1234 and product 0xABCD this gives "HID\VID_1234&PID_ABCD", 21 characters,
    // well under the 64-byte buffer.
    snprintf(hw, sizeof hw, "HID\\VID_%04X&PID_%04X", id->Vendor, id->Product);
    switch (property) {
        case SPDRP_DEVICEDESC:
        case SPDRP_FRIENDLYNAME:
            texts = {id->Name};
            break;
        case SPDRP_HARDWAREID:
            texts = {hw};
            type = REG_MULTI_SZ;
            break;
        case SPDRP_COMPATIBLEIDS:
            texts = {"HID_DEVICE"};
            type = REG_MULTI_SZ;
            break;
        case SPDRP_SERVICE:
            texts = {"hidraw"};
            break;
        case SPDRP_CLASS:
            texts = {"HIDClass"};
            break;
        case SPDRP_CLASSGUID:
            texts = {"{745a17a0-74d3-11d0-b6fe-00a0c90f57da}"};
            break;
        case SPDRP_MFG:
            texts = {ReadUsbAttribute(i.DeviceDir, "manufacturer")};
            break;
        case SPDRP_LOCATION_INFORMATION:
            texts = {id->Phys};
            break;
        case SPDRP_ENUMERATOR_NAME:
            texts = {"HID"};
            break;
        case SPDRP_BUSNUMBER:
            type = REG_DWORD;
            number = id->Bus;
            break;
        default:
            return errno = ENOENT, 0;
    }
    std::vector<uint8_t> out;
    if (type == REG_DWORD) {
        out.resize(4);
        std::memcpy(out.data(), &number, 4);
    } else {
        // An empty single text, such as a missing manufacturer attribute, fails with ENOENT. The
        // multi-text cases use fixed non-empty strings.
        if (type == REG_SZ && texts[0].empty()) return errno = ENOENT, 0;
        for (const auto& t : texts) {
            std::u16string w = Utf8ToUtf16(t);
            w.push_back(0);
            const auto* p = reinterpret_cast<const uint8_t*>(w.data());
            // Each text is stored as UTF-16 with its own terminator.
            out.insert(out.end(), p, p + w.size() * 2);
        }
        // The extra zero unit closes the list. The hardware ID above becomes (21+1)*2+2 = 46
        // bytes.
        if (type == REG_MULTI_SZ) out.insert(out.end(), {0, 0});
    }
    if (regType) *regType = type;
    if (requiredSize) *requiredSize = static_cast<uint32_t>(out.size());
    // regType and requiredSize are filled even when the buffer is too small, so the caller can
    // size a retry.
    if (!buffer || size < out.size()) return errno = RVHID_INSUFFICIENT_BUFFER, 0;
    std::memcpy(buffer, out.data(), out.size());
    return 1;
}
