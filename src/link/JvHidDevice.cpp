// The device object of the HID controller: handles, reads and writes, descriptive texts,
// settings, reports and the parse operations over the device's report descriptor.

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "link/Hid.h"
#include "link/JvHidControllerClass.h"
#include "link/SetupApi.h"
#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

namespace {

// Byte size handed to every string query; kStringWords is the same size in char16_t units, so a
// buffer declared with kStringWords elements holds exactly kStringBytes bytes.
constexpr uint32_t kStringBytes = 508;  // 254 wide characters
constexpr uint32_t kStringWords = kStringBytes / 2;

// Converts at most n words and stops early at the first zero word, so a zero-filled buffer can be
// passed with its full capacity as n.
std::string Utf16ToUtf8(const char16_t* s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && s[i]; ++i) {
        uint32_t cp = s[i];
        // A high surrogate (0xD800 to 0xDBFF) followed by a low one (0xDC00 to 0xDFFF) becomes one
        // code point; a surrogate without its partner is passed to AppendUtf8 unchanged.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            // Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the loop
            // skips the second word.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Counts words up to the first zero or max, whichever comes first, so the returned string never
// holds the terminator; callers pass one less than the buffer size, so at most 253 words are
// taken.
std::u16string WideText(const char16_t* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return std::u16string(s, n);
}

// Words before the end of a language list: the last word that is not 0xFFFF, counted when it
// is not 0.
size_t LanguageCount(const uint16_t* words, size_t max) {
    // Callers pre-fill the buffer with 0xFFFF, so the scan from the end finds where the device's
    // answer stopped. Example: a device writing 0x0409, 0x0000 leaves index 1 as the last non-fill
    // word; it is 0, so the count is 1. A buffer still all 0xFFFF gives 0.
    for (size_t i = max; i-- > 0;)
        if (words[i] != 0xFFFF) return words[i] != 0 ? i + 1 : i;
    return 0;
}

}  // namespace

// Linux keeps no names for USB language IDs; the common ones are named here.
std::string HidLanguageName(uint16_t id) {
    // Only the listed IDs get names; any other ID falls through to the formatted text below.
    static const struct {
        uint16_t Id;
        const char* Name;
    } kNames[] = {
        {0x0409, "English (United States)"}, {0x0809, "English (United Kingdom)"},
        {0x0407, "German (Germany)"},        {0x040C, "French (France)"},
        {0x0410, "Italian (Italy)"},         {0x0C0A, "Spanish (Spain)"},
        {0x0411, "Japanese (Japan)"},        {0x0412, "Korean (Korea)"},
        {0x0804, "Chinese (PRC)"},           {0x0404, "Chinese (Taiwan)"},
        {0x0C04, "Chinese (Hong Kong)"},     {0x0419, "Russian (Russia)"},
    };
    // Linear search; the first entry with a matching ID wins.
    for (const auto& n : kNames)
        if (n.Id == id) return n.Name;
    char buf[40];
    // The ID is printed as four hex digits after a dollar sign, so 0x0413 gives "unknown Locale ID
    // $0413"; the 40-byte buffer holds this with room to spare.
    snprintf(buf, sizeof buf, "unknown Locale ID $%.4x", id);
    return buf;
}

namespace {

// Registry properties of one interface, in the order the PnP info reads them.
enum class TPropForm { Number, Text, List };

// Returns an empty vector when SetupDiGetDeviceRegistryProperty is absent or the call fails;
// otherwise the vector always has exactly bytes elements, zero-filled past whatever the call
// wrote, since the reported type and needed size are ignored.
std::vector<uint8_t> ReadProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, uint32_t code,
                                  uint32_t bytes) {
    if (!SetupDiGetDeviceRegistryProperty) return {};
    std::vector<uint8_t> buf(bytes, 0);
    uint32_t type = 0, need = 0;
    if (!SetupDiGetDeviceRegistryProperty(set, dev, code, &type, buf.data(), bytes, &need))
        return {};
    return buf;
}

std::string PropText(HDEVINFO set, SP_DEVINFO_DATA* dev, uint32_t code) {
    // 2048 bytes are 1024 UTF-16 words; the text ends at the first zero word or at the buffer end.
    auto b = ReadProperty(set, dev, code, 2048);
    if (b.empty()) return "";
    return Utf16ToUtf8(reinterpret_cast<const char16_t*>(b.data()), 1024);
}

uint32_t PropNumber(HDEVINFO set, SP_DEVINFO_DATA* dev, uint32_t code) {
    // A failed read yields an empty vector, so the size check turns any failure into 0.
    auto b = ReadProperty(set, dev, code, 4);
    if (b.size() < 4) return 0;
    // The four bytes are taken little-endian: bytes 0x01 0x02 0x00 0x00 give 0x0201, that is 513.
    return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
}

// Parses a multi-string: zero-terminated strings laid end to end, with an empty string marking the
// end. Example: words "A\0BC\0\0" give {"A", "BC"}. A failed read gives an empty list.
std::vector<std::string> PropList(HDEVINFO set, SP_DEVINFO_DATA* dev, uint32_t code) {
    auto b = ReadProperty(set, dev, code, 32768);
    std::vector<std::string> out;
    const auto* w = reinterpret_cast<const char16_t*>(b.data());
    size_t words = b.size() / 2;
    // The loop ends on a zero word where a string would start, which is the empty terminating
    // string, or at the end of the buffer.
    for (size_t i = 0; i < words && w[i];) {
        size_t n = 0;
        while (i + n < words && w[i + n]) ++n;
        out.push_back(Utf16ToUtf8(w + i, n));
        // Skips the string and its terminating zero to reach the next string.
        i += n + 1;
    }
    return out;
}

}  // namespace

// ---- PnP info ----

TJvHidPnPInfo::TJvHidPnPInfo(HDEVINFO PnPHandle, SP_DEVINFO_DATA DevData,
                             const std::string& DevicePath)
    : FDeviceID(DevData.DevInst), FDevicePath(DevicePath) {
    // d points at the by-value copy of DevData, which lives until the constructor ends, long
    // enough for every read below.
    HDEVINFO s = PnPHandle;
    SP_DEVINFO_DATA* d = &DevData;
    // Each property is read on its own; one that is missing or unreadable leaves its field at 0,
    // an empty string or an empty list, so this constructor does not fail on a bad property.
    FCapabilities = PropNumber(s, d, 0x0F);
    FClassDescr = PropText(s, d, 0x07);
    FClassGUID = PropText(s, d, 0x08);
    FCompatibleIDs = PropList(s, d, 0x02);
    FConfigFlags = PropNumber(s, d, 0x0A);
    FDeviceDescr = PropText(s, d, 0x00);
    FDriver = PropText(s, d, 0x09);
    FFriendlyName = PropText(s, d, 0x0C);
    FHardwareID = PropList(s, d, 0x01);
    FLowerFilters = PropList(s, d, 0x12);
    FMfg = PropText(s, d, 0x0B);
    FUpperFilters = PropList(s, d, 0x11);
    FAddress = PropText(s, d, 0x1C);
    FBusNumber = PropNumber(s, d, 0x15);
    FBusType = PropText(s, d, 0x13);
    FCharacteristics = PropText(s, d, 0x1B);
    FDevType = PropNumber(s, d, 0x19);
    FEnumeratorName = PropText(s, d, 0x16);
    FExclusive = PropNumber(s, d, 0x1A);
    FLegacyBusType = PropNumber(s, d, 0x14);
    FLocationInfo = PropText(s, d, 0x0D);
    FPhysDevObjName = PropText(s, d, 0x0E);
    FSecuritySDS = PropText(s, d, 0x18);
    FService = PropText(s, d, 0x04);
    FUINumber = PropNumber(s, d, 0x10);
    FUINumberFormat = PropText(s, d, 0x1E);
}

// ---- device ----

TJvHidDevice::TJvHidDevice() {
    // Devices are built only through the constructor that takes PnP info and a controller.
    throw EControllerError("Direct creation of a TJvHidDevice object is not allowed");
}

TJvHidDevice::TJvHidDevice(std::unique_ptr<TJvHidPnPInfo> PnPInfo,
                           TJvHidDeviceController* Controller)
    : FMyController(Controller), FPnPInfo(std::move(PnPInfo)) {
    // Handlers taken from the controller are flagged as such, so later code can tell them apart
    // from handlers set on this device through the setters.
    if (Controller) {
        FData = Controller->FDevDataEvent;
        FDataFromController = true;
        FUnplug = Controller->FDevUnplugEvent;
        FUnplugFromController = true;
        // The owner binds its handlers before the first list exists: a read error of a device
        // listed later must reach it as its reports do.
        FDataError = Controller->FDevDataErrorEvent;
        FDataErrorFromController = true;
    }
    // Read-write access is tried first and FHasReadWriteAccess remembers whether it was granted; a
    // second open with no access still allows identification, and only when both fail is the
    // device rejected.
    HidHandle h = OpenPath(RVHID_ACCESS_READWRITE);
    FHasReadWriteAccess = h >= 0;
    if (h < 0) h = OpenPath(RVHID_ACCESS_NONE);
    if (h < 0) throw EControllerError("device cannot be opened");
    FHidFileHandle = h;
    // The Size field of HIDD_ATTRIBUTES is filled in before the call that fills the rest.
    FAttributes.Size = sizeof(HIDD_ATTRIBUTES);
    if (!HidD_GetAttributes || !HidD_GetAttributes(h, &FAttributes)) {
        CloseFile();
        throw EControllerError("device cannot be identified");
    }
    // A listed device holds no open handle until it is used.
    CloseFile();
}

TJvHidDevice::~TJvHidDevice() {
    // The read thread is stopped before handlers are cleared and handles closed, so it never runs
    // on a closed handle or a reset handler.
    StopThread();
    FData = nullptr;
    FUnplug = nullptr;
    CloseAll();
    // Preparsed data is freed only here; every other user keeps the cached pointer.
    if (FPreparsedData && HidD_FreePreparsedData) HidD_FreePreparsedData(FPreparsedData);
    FPreparsedData = nullptr;
}

IMessageTarget* TJvHidDevice::Target() const {
    // Null when the device has no controller.
    return FMyController ? FMyController->FTarget : nullptr;
}

// Opening and parsing need the device plugged in and either checked out or enumerated.
bool TJvHidDevice::IsAccessible() const { return FIsPluggedIn && (FIsCheckedOut || FIsEnumerated); }

// Handles are integers and a negative value means none; -1 is returned when the open function is
// absent or there is no PnP info.
HidHandle TJvHidDevice::OpenPath(uint32_t access) {
    if (!HidD_OpenDevice || !FPnPInfo) return -1;
    return HidD_OpenDevice(FPnPInfo->DevicePath().c_str(), access);
}

// Fails when there is no controller, the device is unplugged or already checked out, or the
// controller's list does not hold this object.
bool TJvHidDevice::CheckOut() {
    if (!FMyController || !FIsPluggedIn || FIsCheckedOut) return false;
    for (int i = 0; i < FMyController->Count(); ++i) {
        if (FMyController->Device(i) != this) continue;
        TJvHidDevice* self = nullptr;
        // The controller checks out by index; the device pointer it returns through self is not
        // used.
        return FMyController->CheckThisOut(self, i, true);
    }
    return false;
}

// All work on the shared handle goes through here, under a recursive lock so that locked callers
// such as ReadFile can call it again.
bool TJvHidDevice::OpenFile() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (!IsAccessible()) return false;
    // An open handle is reused; a new one tries read-write first and falls back to no access, as
    // in the constructor.
    if (FHidFileHandle < 0) {
        FHidFileHandle = OpenPath(RVHID_ACCESS_READWRITE);
        FHasReadWriteAccess = FHidFileHandle >= 0;
        if (FHidFileHandle < 0) FHidFileHandle = OpenPath(RVHID_ACCESS_NONE);
    }
    if (FHidFileHandle >= 0) {
        // A stored buffer count is applied, then the count the device reports is read back into
        // the field. CloseFile resets the field to 0, so a count carries over only while the
        // handle stays open.
        if (FNumInputBuffers != 0 && HidD_SetNumInputBuffers)
            HidD_SetNumInputBuffers(FHidFileHandle, static_cast<uint32_t>(FNumInputBuffers));
        uint32_t n = 0;
        if (HidD_GetNumInputBuffers && HidD_GetNumInputBuffers(FHidFileHandle, &n))
            FNumInputBuffers = static_cast<int32_t>(n);
    }
    return FHidFileHandle >= 0;
}

// Opens the separate read-only and write-only handles used by ReadFileEx, WriteFileEx and the read
// thread; unlike OpenFile it takes no lock.
bool TJvHidDevice::OpenFileEx(TJvHidOpenExMode Mode) {
    if (!IsAccessible()) return false;
    if (Mode == omhRead) {
        if (FHidOverlappedRead < 0) {
            FHidOverlappedRead = OpenPath(RVHID_ACCESS_READ);
            if (FHidOverlappedRead >= 0) {
                // The read handle gets FNumOverlappedBuffers, and the field is then set to what
                // the device reports.
                if (FNumOverlappedBuffers != 0 && HidD_SetNumInputBuffers)
                    HidD_SetNumInputBuffers(FHidOverlappedRead,
                                            static_cast<uint32_t>(FNumOverlappedBuffers));
                uint32_t n = 0;
                if (HidD_GetNumInputBuffers && HidD_GetNumInputBuffers(FHidOverlappedRead, &n))
                    FNumOverlappedBuffers = static_cast<int32_t>(n);
            }
        }
        return FHidOverlappedRead >= 0;
    }
    if (FHidOverlappedWrite < 0) FHidOverlappedWrite = OpenPath(RVHID_ACCESS_WRITE);
    return FHidOverlappedWrite >= 0;
}

void TJvHidDevice::CloseFile() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // After this the handle is -1, so calling it twice closes nothing twice.
    if (FHidFileHandle >= 0 && HidD_CloseDevice) HidD_CloseDevice(FHidFileHandle);
    FHidFileHandle = -1;
    FNumInputBuffers = 0;
}

void TJvHidDevice::CloseFileEx(TJvHidOpenExMode Mode) {
    if (Mode == omhRead) {
        if (FHidOverlappedRead >= 0 && HidD_CloseDevice) HidD_CloseDevice(FHidOverlappedRead);
        FHidOverlappedRead = -1;
        // The stored count is reset, so the next OpenFileEx(omhRead) does not apply it again.
        FNumOverlappedBuffers = 0;
    } else {
        if (FHidOverlappedWrite >= 0 && HidD_CloseDevice) HidD_CloseDevice(FHidOverlappedWrite);
        FHidOverlappedWrite = -1;
    }
}

void TJvHidDevice::CloseAll() {
    CloseFile();
    CloseFileEx(omhRead);
    CloseFileEx(omhWrite);
}

// Cancels nothing; it only reports whether the handle for Mode is open.
bool TJvHidDevice::CancelIO(TJvHidOpenExMode Mode) {
    // Reads here wait at most one slice and writes do not wait: nothing stays pending.
    return (Mode == omhRead ? FHidOverlappedRead : FHidOverlappedWrite) >= 0;
}

bool TJvHidDevice::ReadFile(uint8_t* Report, uint32_t ToRead, uint32_t& BytesRead) {
    // The lock is held for the whole read, so other locked members of this device wait until it
    // returns. The handle stays open afterwards.
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    BytesRead = 0;
    if (!OpenFile() || !HidD_ReadReport) return false;
    // Only a result of exactly 1 counts as success.
    return HidD_ReadReport(FHidFileHandle, Report, ToRead, -1, &BytesRead) == 1;
}

bool TJvHidDevice::WriteFile(const uint8_t* Report, uint32_t ToWrite, uint32_t& BytesWritten) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    BytesWritten = 0;
    if (!OpenFile() || !HidD_WriteReport) return false;
    // Any nonzero result counts as success.
    return HidD_WriteReport(FHidFileHandle, Report, ToWrite, &BytesWritten) != 0;
}

// Returns HidD_ReadReport's raw result; FOvlRead holds the byte count only when that result is 1
// and is 0 otherwise.
int TJvHidDevice::ReadFileEx(uint8_t* Report, uint32_t ToRead, int32_t TimeoutMs) {
    FOvlRead = 0;
    // An already open read handle is used without checking IsAccessible again; with no handle and
    // no open, errno is set to ENODEV and -1 returned.
    if ((FHidOverlappedRead < 0 && !OpenFileEx(omhRead)) || !HidD_ReadReport) {
        errno = ENODEV;
        return -1;
    }
    uint32_t n = 0;
    int r = HidD_ReadReport(FHidOverlappedRead, Report, ToRead, TimeoutMs, &n);
    if (r == 1) FOvlRead = n;
    return r;
}

bool TJvHidDevice::WriteFileEx(const uint8_t* Report, uint32_t ToWrite) {
    FOvlWrite = 0;
    if (!OpenFileEx(omhWrite) || !HidD_WriteReport) return false;
    uint32_t n = 0;
    // FOvlWrite is set to the byte count whether or not the write succeeded.
    bool ok = HidD_WriteReport(FHidOverlappedWrite, Report, ToWrite, &n) != 0;
    FOvlWrite = n;
    return ok;
}

void TJvHidDevice::StartThread() {
    // A thread starts only with a data handler, a plugged-in and checked-out device, read-write
    // access and no thread already running.
    if (!FData || !FIsPluggedIn || !FIsCheckedOut || !FHasReadWriteAccess || FDataThread) return;
    // A device without input reports has nothing to read; a thread would only spin.
    if (GetCaps().InputReportByteLength == 0) return;
    // The read handle is opened before the thread is created, so its first read has a handle.
    OpenFileEx(omhRead);
    FDataThread = std::make_unique<TJvHidDeviceReadThread>(this, Target());
    FDataThread->Resume();
}

void TJvHidDevice::StopThread() {
    if (!FDataThread) return;
    // Waits for the thread to end before destroying it, so the thread never outlives the object.
    FDataThread->TerminateAndWait();
    FDataThread.reset();
}

void TJvHidDevice::SetDataEvent(TJvHidDataEvent Handler, bool fromController) {
    // A null handler stops the thread first; StartThread then returns at once because FData is
    // empty. With a non-null handler and a running thread, the thread keeps running and
    // StartThread does nothing.
    if (!Handler) StopThread();
    FData = std::move(Handler);
    FDataFromController = fromController;
    StartThread();
}

void TJvHidDevice::SetOnDataError(TJvHidDataErrorEvent Handler) {
    FDataError = std::move(Handler);
    // Setting a handler here marks it as the device's own rather than inherited from the
    // controller.
    FDataErrorFromController = false;
}

void TJvHidDevice::SetOnUnplug(TJvHidPlugEvent Handler) {
    FUnplug = std::move(Handler);
    FUnplugFromController = false;
}

void TJvHidDevice::DoUnplug() {
    // The read thread ends before its handle is closed under it.
    StopThread();
    CloseAll();
    FIsPluggedIn = false;
    if (FUnplug) {
        // The handler is copied before the call, so a handler that resets FUnplug through
        // SetOnUnplug does not destroy the function object while it runs.
        TJvHidPlugEvent handler = FUnplug;
        handler(this);
    }
    // A device reports its unplugging once.
    FUnplug = nullptr;
}

void TJvHidDevice::SetThreadSleepTime(int32_t SleepTime) {
    // Values outside 10 to 10000 are ignored and the previous time stays; 5 or 20000 change
    // nothing.
    if (SleepTime >= 10 && SleepTime <= 10000) FThreadSleepTime = SleepTime;
}

HIDP_CAPS TJvHidDevice::GetCaps() {
    // Zero-initialised, so without preparsed data every count is 0 and StartThread sees no input
    // reports.
    HIDP_CAPS caps{};
    PHIDP_PREPARSED_DATA p = GetPreparsedData();
    if (p && HidP_GetCaps) HidP_GetCaps(p, &caps);
    return caps;
}

PHIDP_PREPARSED_DATA TJvHidDevice::GetPreparsedData() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // Fetched once and cached; a failed fetch leaves null and the next call tries again. CloseFile
    // closes the shared handle even when it was open before this call, so a later ReadFile reopens
    // it.
    if (!FPreparsedData && OpenFile()) {
        if (HidD_GetPreparsedData) HidD_GetPreparsedData(FHidFileHandle, &FPreparsedData);
        CloseFile();
    }
    return FPreparsedData;
}

void TJvHidDevice::SetNumInputBuffers(int32_t Num) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // Nothing happens when the count is unchanged or the device cannot be opened; if reading back
    // fails the field keeps its old value.
    if (Num == FNumInputBuffers || !OpenFile()) return;
    if (HidD_SetNumInputBuffers)
        HidD_SetNumInputBuffers(FHidFileHandle, static_cast<uint32_t>(Num));
    uint32_t n = 0;
    if (HidD_GetNumInputBuffers && HidD_GetNumInputBuffers(FHidFileHandle, &n))
        FNumInputBuffers = static_cast<int32_t>(n);
}

void TJvHidDevice::SetNumOverlappedBuffers(int32_t Num) {
    // Works on the read handle opened by OpenFileEx rather than the shared handle.
    if (Num == FNumOverlappedBuffers || !OpenFileEx(omhRead)) return;
    if (HidD_SetNumInputBuffers)
        HidD_SetNumInputBuffers(FHidOverlappedRead, static_cast<uint32_t>(Num));
    uint32_t n = 0;
    if (HidD_GetNumInputBuffers && HidD_GetNumInputBuffers(FHidOverlappedRead, &n))
        FNumOverlappedBuffers = static_cast<int32_t>(n);
}

// ---- texts ----

std::u16string TJvHidDevice::GetVendorName() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // The name is cached once non-empty; an empty answer leads to a new query on the next call.
    if (FVendorName.empty() && OpenFile()) {
        // Zero-filled so the text ends at a zero word even if the device writes fewer bytes than
        // the buffer holds.
        char16_t buf[kStringWords] = {};
        if (HidD_GetManufacturerString &&
            HidD_GetManufacturerString(FHidFileHandle, buf, kStringBytes))
            FVendorName = WideText(buf, kStringWords - 1);
        CloseFile();
    }
    return FVendorName;
}

std::u16string TJvHidDevice::GetProductName() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (FProductName.empty() && OpenFile()) {
        char16_t buf[kStringWords] = {};
        if (HidD_GetProductString && HidD_GetProductString(FHidFileHandle, buf, kStringBytes))
            FProductName = WideText(buf, kStringWords - 1);
        CloseFile();
    }
    return FProductName;
}

std::u16string TJvHidDevice::GetSerialNumber() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (FSerialNumber.empty() && OpenFile()) {
        char16_t serial[kStringWords] = {};
        if (HidD_GetSerialNumberString &&
            HidD_GetSerialNumberString(FHidFileHandle, serial, kStringBytes)) {
            uint16_t langs[kStringWords];
            // The 0xFFFF fill lets LanguageCount find where the device's language list ended.
            std::fill(std::begin(langs), std::end(langs), 0xFFFF);
            if (HidD_GetIndexedString)
                HidD_GetIndexedString(FHidFileHandle, 0, langs, kStringBytes);
            size_t n = LanguageCount(langs, kStringWords);
            // A device that answers with its language list has no serial number.
            bool differs = false;
            // Example: langs 0x0409, 0x0000 give n = 1; a serial whose first word is 0x0409
            // matches and is discarded. When n is 0 no word differs, so no serial number is
            // stored.
            for (size_t i = 0; i < n; ++i)
                if (static_cast<uint16_t>(serial[i]) != langs[i]) differs = true;
            if (differs) FSerialNumber = WideText(serial, kStringWords - 1);
        }
        CloseFile();
    }
    return FSerialNumber;
}

const std::vector<std::string>& TJvHidDevice::GetLanguageStrings() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // The list is cached once non-empty; a device with no language list is asked again on each
    // call.
    if (FLanguageStrings.empty() && OpenFile()) {
        uint16_t langs[kStringWords];
        std::fill(std::begin(langs), std::end(langs), 0xFFFF);
        size_t n = 0;
        if (HidD_GetIndexedString && HidD_GetIndexedString(FHidFileHandle, 0, langs, kStringBytes))
            n = LanguageCount(langs, kStringWords);
        // Each ID is named through HidLanguageName, so unknown IDs appear as formatted hex text.
        for (size_t i = 0; i < n; ++i) FLanguageStrings.push_back(HidLanguageName(langs[i]));
        CloseFile();
    }
    return FLanguageStrings;
}

std::u16string TJvHidDevice::GetDeviceStringUnicode(uint8_t Idx) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // Index 0 is refused, as it is the language list read above. Results are not cached and the
    // shared handle stays open.
    if (Idx == 0 || !OpenFile() || !HidD_GetIndexedString) return u"";
    char16_t buf[kStringWords] = {};
    if (!HidD_GetIndexedString(FHidFileHandle, Idx, buf, kStringBytes)) return u"";
    return WideText(buf, kStringWords - 1);
}

std::string TJvHidDevice::GetDeviceStringAnsi(uint8_t Idx) {
    std::u16string w = GetDeviceStringUnicode(Idx);
    // Goes through UTF-8 to Utf8ToAnsi, so characters are converted by that routine.
    return Utf8ToAnsi(Utf16ToUtf8(w.data(), w.size()));
}

const TJvPhysicalDescriptor& TJvHidDevice::GetPhysicalDescriptor() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (FPhysicalDescriptor.empty() && OpenFile()) {
        // The buffer grows one word per try, starting at zero bytes, and i words are passed as i *
        // 2 bytes. Example: a 6-byte descriptor fails at 0, 2 and 4 bytes with
        // RVHID_INSUFFICIENT_BUFFER and succeeds at i = 3, keeping 3 words.
        for (uint32_t i = 0; HidD_GetPhysicalDescriptor; ++i) {
            std::vector<uint16_t> buf(i + 1, 0);
            if (HidD_GetPhysicalDescriptor(FHidFileHandle, buf.data(), i * 2)) {
                buf.resize(i);
                FPhysicalDescriptor = std::move(buf);
                break;
            }
            // Any other error, or reaching 2048 words, ends the search and leaves the descriptor
            // empty, so it is asked for again next call.
            if (errno != RVHID_INSUFFICIENT_BUFFER || i >= 2048) break;
        }
        CloseFile();
    }
    return FPhysicalDescriptor;
}

HIDP_LINK_COLLECTION_NODE TJvHidDevice::GetLinkCollectionNode(uint16_t Idx) {
    // Nodes are fetched once on success; a failure clears the list and the next call tries again.
    // GetCaps fetches the preparsed data first if needed.
    if (!FLinkCollectionFetched) {
        HIDP_CAPS caps = GetCaps();
        PHIDP_PREPARSED_DATA p = GetPreparsedData();
        if (p && HidP_GetLinkCollectionNodes && caps.NumberLinkCollectionNodes) {
            uint32_t n = caps.NumberLinkCollectionNodes;
            FLinkCollection.assign(n, HIDP_LINK_COLLECTION_NODE{});
            if (HidP_GetLinkCollectionNodes(FLinkCollection.data(), &n, p) == HIDP_STATUS_SUCCESS) {
                // n comes back as the count actually written, and the list is cut to it, never
                // grown past the caps count.
                FLinkCollection.resize(std::min<size_t>(n, FLinkCollection.size()));
                FLinkCollectionFetched = true;
            } else {
                FLinkCollection.clear();
            }
        }
    }
    // An index past the list, or no list at all, gives a zero-initialised node.
    return Idx < FLinkCollection.size() ? FLinkCollection[Idx] : HIDP_LINK_COLLECTION_NODE{};
}

HIDD_CONFIGURATION TJvHidDevice::GetConfiguration() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    HIDD_CONFIGURATION c{};
    // A failed open or call returns the zero-initialised configuration.
    if (OpenFile() && HidD_GetConfiguration) HidD_GetConfiguration(FHidFileHandle, &c, sizeof c);
    return c;
}

void TJvHidDevice::SetConfiguration(HIDD_CONFIGURATION Config) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (OpenFile() && HidD_SetConfiguration)
        HidD_SetConfiguration(FHidFileHandle, &Config, sizeof Config);
}

// Computes the list maxima for the current report type and usage page; when the device is not
// accessible the previous maxima stay.
void TJvHidDevice::GetMax() {
    if (!IsAccessible()) return;
    PHIDP_PREPARSED_DATA p = GetPreparsedData();
    auto type = static_cast<HIDP_REPORT_TYPE>(FReportTypeParam);
    if (HidP_MaxDataListLength) FMaxDataListLength = HidP_MaxDataListLength(type, p);
    if (HidP_MaxUsageListLength)
        FMaxUsageListLength = HidP_MaxUsageListLength(type, FUsagePageParam, p);
    if (HidP_MaxButtonListLength)
        FMaxButtonListLength = HidP_MaxButtonListLength(type, FUsagePageParam, p);
}

void TJvHidDevice::SetReportTypeParam(uint32_t ReportType) {
    // Each setter recomputes the maxima at once, so they always follow the latest report type and
    // usage page.
    FReportTypeParam = ReportType;
    GetMax();
}

void TJvHidDevice::SetUsagePageParam(uint16_t UsagePage) {
    FUsagePageParam = UsagePage;
    GetMax();
}

// ---- reports ----

bool TJvHidDevice::FlushQueue() {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    // The shared handle is left open after the call.
    return OpenFile() && HidD_FlushQueue && HidD_FlushQueue(FHidFileHandle);
}

bool TJvHidDevice::GetFeature(void* Report, uint32_t Size) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    return OpenFile() && HidD_GetFeature && HidD_GetFeature(FHidFileHandle, Report, Size);
}

bool TJvHidDevice::SetFeature(void* Report, uint32_t Size) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    return OpenFile() && HidD_SetFeature && HidD_SetFeature(FHidFileHandle, Report, Size);
}

bool TJvHidDevice::GetInputReport(void* Report, uint32_t Size) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (!HidD_GetInputReport || !OpenFile()) return false;
    return HidD_GetInputReport(FHidFileHandle, Report, Size);
}

bool TJvHidDevice::SetOutputReport(void* Report, uint32_t Size) {
    std::lock_guard<std::recursive_mutex> g(FSyncLock);
    if (!HidD_SetOutputReport || !OpenFile()) return false;
    return HidD_SetOutputReport(FHidFileHandle, Report, Size);
}

// Whatever the arguments, this opens the shared handle, sets errno to ENOSYS and returns false.
bool TJvHidDevice::DeviceIoControl(uint32_t, void*, uint32_t, void*, uint32_t,
                                   uint32_t& BytesReturned) {
    BytesReturned = 0;
    OpenFile();
    errno = ENOSYS;
    return false;
}

// ---- parse operations ----

#define RV350_PARSE_GUARD(fn)                                    \
    if (!IsAccessible()) return HIDP_STATUS_NULL;                \
    PHIDP_PREPARSED_DATA ppd = GetPreparsedData();               \
    if (!fn) return HIDP_STATUS_NOT_IMPLEMENTED;                 \
    auto type = static_cast<HIDP_REPORT_TYPE>(FReportTypeParam); \
    (void)type

// Every parse operation first requires an accessible device, returning HIDP_STATUS_NULL otherwise,
// fetches the preparsed data, returns HIDP_STATUS_NOT_IMPLEMENTED when the checked function is
// absent, and takes the report type from FReportTypeParam. Count is in and out: the array capacity
// going in, the number filled coming out.
NTSTATUS TJvHidDevice::GetButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count) {
    RV350_PARSE_GUARD(HidP_GetSpecificButtonCaps);
    return HidP_GetButtonCaps_(type, ButtonCaps, &Count, ppd);
}

NTSTATUS TJvHidDevice::GetSpecificButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count) {
    RV350_PARSE_GUARD(HidP_GetSpecificButtonCaps);
    // Only caps matching FUsagePageParam, FLinkCollectionParam and FUsageParam are returned; those
    // fields must be set before the call.
    return HidP_GetSpecificButtonCaps(type, FUsagePageParam, FLinkCollectionParam, FUsageParam,
                                      ButtonCaps, &Count, ppd);
}

NTSTATUS TJvHidDevice::GetValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count) {
    RV350_PARSE_GUARD(HidP_GetSpecificValueCaps);
    return HidP_GetValueCaps_(type, ValueCaps, &Count, ppd);
}

NTSTATUS TJvHidDevice::GetSpecificValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count) {
    RV350_PARSE_GUARD(HidP_GetSpecificValueCaps);
    return HidP_GetSpecificValueCaps(type, FUsagePageParam, FLinkCollectionParam, FUsageParam,
                                     ValueCaps, &Count, ppd);
}

NTSTATUS TJvHidDevice::GetData(HIDP_DATA* DataList, uint32_t& DataLength, char* Report,
                               uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_GetData);
    // DataLength is in and out: the capacity of DataList going in, the entries filled coming out.
    return HidP_GetData(type, DataList, &DataLength, ppd, Report, ReportLength);
}

NTSTATUS TJvHidDevice::SetData(HIDP_DATA* DataList, uint32_t& DataLength, char* Report,
                               uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_SetData);
    return HidP_SetData(type, DataList, &DataLength, ppd, Report, ReportLength);
}

#define RV350_USAGE_OP(Name, Fn)                                                             \
    NTSTATUS TJvHidDevice::Name(USAGE* UsageList, uint32_t& UsageLength, char* Report,       \
                                uint32_t ReportLength) {                                     \
        RV350_PARSE_GUARD(Fn);                                                               \
        return Fn(type, FUsagePageParam, FLinkCollectionParam, UsageList, &UsageLength, ppd, \
                  Report, ReportLength);                                                     \
    }
// Each of these six takes the usage page and link collection from the fields; UsageLength is in
// and out like Count above.
RV350_USAGE_OP(GetUsages, HidP_GetUsages)
RV350_USAGE_OP(GetButtons, HidP_GetButtons)
RV350_USAGE_OP(SetUsages, HidP_SetUsages)
RV350_USAGE_OP(SetButtons, HidP_SetButtons)
RV350_USAGE_OP(UnsetUsages, HidP_UnsetUsages)
RV350_USAGE_OP(UnsetButtons, HidP_UnsetButtons)
#undef RV350_USAGE_OP

NTSTATUS TJvHidDevice::GetUsagesEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, char* Report,
                                   uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_GetUsagesEx);
    // No usage page filter is passed; each entry in UsageList carries its own page.
    return HidP_GetUsagesEx(type, FLinkCollectionParam, UsageList, &UsageLength, ppd, Report,
                            ReportLength);
}

NTSTATUS TJvHidDevice::GetButtonsEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, char* Report,
                                    uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_GetButtonsEx);
    return HidP_GetButtonsEx(type, FLinkCollectionParam, UsageList, &UsageLength, ppd, Report,
                             ReportLength);
}

NTSTATUS TJvHidDevice::GetUsageValue(uint32_t& UsageValue, char* Report, uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_GetUsageValue);
    // This and the value calls below act on the single usage chosen by FUsagePageParam,
    // FLinkCollectionParam and FUsageParam.
    return HidP_GetUsageValue(type, FUsagePageParam, FLinkCollectionParam, FUsageParam, &UsageValue,
                              ppd, Report, ReportLength);
}

NTSTATUS TJvHidDevice::GetScaledUsageValue(int32_t& UsageValue, char* Report,
                                           uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_GetScaledUsageValue);
    return HidP_GetScaledUsageValue(type, FUsagePageParam, FLinkCollectionParam, FUsageParam,
                                    &UsageValue, ppd, Report, ReportLength);
}

NTSTATUS TJvHidDevice::SetUsageValue(uint32_t UsageValue, char* Report, uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_SetUsageValue);
    return HidP_SetUsageValue(type, FUsagePageParam, FLinkCollectionParam, FUsageParam, UsageValue,
                              ppd, Report, ReportLength);
}

NTSTATUS TJvHidDevice::SetScaledUsageValue(int32_t UsageValue, char* Report,
                                           uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_SetScaledUsageValue);
    return HidP_SetScaledUsageValue(type, FUsagePageParam, FLinkCollectionParam, FUsageParam,
                                    UsageValue, ppd, Report, ReportLength);
}

NTSTATUS TJvHidDevice::GetUsageValueArray(char* UsageValue, uint16_t UsageValueByteLength,
                                          char* Report, uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_GetUsageValueArray);
    // UsageValueByteLength gives the size of the UsageValue buffer that the array value is copied
    // into or from.
    return HidP_GetUsageValueArray(type, FUsagePageParam, FLinkCollectionParam, FUsageParam,
                                   UsageValue, UsageValueByteLength, ppd, Report, ReportLength);
}

NTSTATUS TJvHidDevice::SetUsageValueArray(char* UsageValue, uint16_t UsageValueByteLength,
                                          char* Report, uint32_t ReportLength) {
    RV350_PARSE_GUARD(HidP_SetUsageValueArray);
    return HidP_SetUsageValueArray(type, FUsagePageParam, FLinkCollectionParam, FUsageParam,
                                   UsageValue, UsageValueByteLength, ppd, Report, ReportLength);
}

#undef RV350_PARSE_GUARD

// These two work on the preparsed data as already fetched and ask nothing of the device.
NTSTATUS TJvHidDevice::GetExtendedAttributes(HIDP_REPORT_TYPE ReportType, uint16_t DataIndex,
                                             HIDP_EXTENDED_ATTRIBUTES* Attributes,
                                             uint32_t& LengthAttributes) {
    // Uses FPreparsedData as it stands, without an IsAccessible check, so GetPreparsedData or
    // GetCaps must have run first for it to be set.
    if (!HidP_GetExtendedAttributes) return HIDP_STATUS_NOT_IMPLEMENTED;
    return HidP_GetExtendedAttributes(ReportType, DataIndex, FPreparsedData, Attributes,
                                      &LengthAttributes);
}

NTSTATUS TJvHidDevice::InitializeReportForID(HIDP_REPORT_TYPE ReportType, uint8_t ReportID,
                                             char* Report, uint32_t ReportLength) {
    if (!HidP_InitializeReportForID) return HIDP_STATUS_NOT_IMPLEMENTED;
    // The report type and ID come from the arguments, not from FReportTypeParam.
    return HidP_InitializeReportForID(ReportType, ReportID, FPreparsedData, Report, ReportLength);
}
