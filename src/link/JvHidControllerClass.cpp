/*
 * Keeps a list of the HID interfaces present, one TJvHidDevice per interface, and rebuilds it on
 * each device-change message. The constructor posts a first change and starts a watch that posts
 * more. HandleMessage runs each pass on the GUI thread, and a pass reports removals, drops
 * duplicates and reports arrivals. A caller claims a device with a CheckOut variant, which starts
 * its read thread; that thread sends each report or read error through the message target, and
 * HandleMessage runs the device's handlers. CheckIn releases a claim; an unplugged device is
 * destroyed then, or only marked while a pass or walk runs and dropped afterwards.
 */
#include "link/JvHidControllerClass.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "link/Hid.h"
#include "link/SetupApi.h"
#include "platform/io/HidWatch.h"

namespace {
// Shared by every controller; it is read only when a controller creates its watch, so a change
// affects controllers made afterwards.
int watchPollMs = 1000;
}  // namespace

// ---- read thread ----

TJvHidDeviceReadThread::TJvHidDeviceReadThread() {
    throw EControllerError("Direct creation of a TJvDeviceReadThread object is not allowed");
}

TJvHidDeviceReadThread::TJvHidDeviceReadThread(TJvHidDevice* Dev, IMessageTarget* target)
    : Device(Dev), target_(target) {
    // The buffer is sized once, from the device's capabilities, when the thread is created.
    Report.assign(Dev->GetCaps().InputReportByteLength, 0);
}

TJvHidDeviceReadThread::~TJvHidDeviceReadThread() { TerminateAndWait(); }

void TJvHidDeviceReadThread::Resume() {
    // Starts the worker only when none is joinable, so a second Resume while it runs does nothing.
    if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void TJvHidDeviceReadThread::TerminateAndWait() {
    // terminated_ is set first so Execute sees the request as soon as its read or wait returns;
    // stop_ ends a back-off wait at once.
    terminated_ = true;
    stop_.Set();
    // The thread may be waiting for the GUI thread in a hand-over while the GUI thread waits
    // here for it: releasing the hand-over lets it see the request and end.
    if (target_) target_->CancelSends(channel_);
    // Joining here keeps the thread from outliving the Report buffer and the device it reads.
    if (thread_.joinable()) thread_.join();
}

void TJvHidDeviceReadThread::Execute() {
    while (!terminated_) {
        // Cleared before each read so a short report carries no bytes from the one before.
        std::fill(Report.begin(), Report.end(), 0);
        int r = Device->ReadFileEx(Report.data(), static_cast<uint32_t>(Report.size()),
                                   Device->ThreadSleepTime());
        // Tested again after the read, which can wait up to the sleep time, so a stop requested
        // meanwhile sends nothing.
        if (terminated_) break;
        if (r < 0) {
            // errno from the failed read is kept for DoDataError, which runs later on the GUI
            // thread.
            FErr = static_cast<uint32_t>(errno);
            if (target_)
                target_->Send(WM_HID_READ_ERROR, 0, reinterpret_cast<LPARAM>(this), &channel_);
            // A node that keeps failing (gone, or no access) is not polled at full speed.
            stop_.Wait(Device->ThreadSleepTime());
            continue;
        }
        if (r == 0) continue;  // the slice ended without a report
        // A report of zero bytes is read but never sent to the GUI thread.
        NumBytesRead = Device->GetOverlappedReadResult();
        if (NumBytesRead != 0 && target_)
            target_->Send(WM_HID_READ_DATA, 0, reinterpret_cast<LPARAM>(this), &channel_);
    }
}

void TJvHidDeviceReadThread::DoData() {
    TJvHidDevice* dev = Device;
    // The handler is copied, so one that replaces dev->FData during the call keeps running on its
    // copy.
    TJvHidDataEvent handler = dev->FData;
    // Clamped to the buffer so a byte count larger than Report never reads past it. The first byte
    // is passed as the report ID: n = 9 gives report[0] as the ID and 8 data bytes.
    uint32_t n = std::min<uint32_t>(NumBytesRead, static_cast<uint32_t>(Report.size()));
    if (!handler || n == 0) return;
    // The handler may check the device in, which ends this thread: it works on a copy.
    std::vector<uint8_t> report(Report.begin(), Report.begin() + n);
    handler(dev, report[0], report.data() + 1, static_cast<uint16_t>(n - 1));
}

void TJvHidDeviceReadThread::DoDataError() {
    TJvHidDevice* dev = Device;
    TJvHidDataErrorEvent handler = dev->FDataError;
    if (handler) handler(dev, FErr);
}

// ---- controller ----

TJvHidDeviceController::TJvHidDeviceController(IMessageTarget* target) : FTarget(target) {
    // SetupApi and the HID library are bound as a pair: if HID fails, SetupApi is released again
    // and FHidBound stays false, so the destructor unloads neither.
    if (LoadSetupApi()) {
        FHidBound = LoadHid();
        if (!FHidBound) UnloadSetupApi();
    }
    if (!FHidBound) return;  // no HID library: no list, no notifications
    // The interface class GUID comes from the library, replacing the built-in default.
    HidD_GetHidGuid(&FHidGuid);
    if (!FTarget) return;
    // The first list is built when the message loop first runs, after the owner has assigned
    // its handlers, and it always counts as a change.
    FTarget->Post(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, -1);
    // The watch callback captures only the target pointer, so it posts without touching the
    // controller.
    IMessageTarget* t = FTarget;
    FWatch = std::make_unique<THidWatch>([t] { t->Post(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0); },
                                         watchPollMs);
}

TJvHidDeviceController::~TJvHidDeviceController() {
    // Handlers are cleared and the watch is stopped first, so teardown calls no controller handler
    // and no new change is posted.
    FDestroying = true;
    FDeviceChangeEvent = nullptr;
    FDevUnplugEvent = nullptr;
    FEnumerateEvent = nullptr;
    FWatch.reset();
    FInDeviceChange = true;  // check-ins from the unplug handlers only mark their device
    // Each claimed device gets its unplug call, then every device loses its controller pointer
    // before the list frees it.
    for (auto& d : FList)
        if (d->IsCheckedOut()) d->DoUnplug();
    for (auto& d : FList) d->FMyController = nullptr;
    FList.clear();
    // Only libraries this controller bound are unloaded.
    if (FHidBound) {
        UnloadSetupApi();
        UnloadHid();
    }
}

// Clamped to at least 1 ms: 0 or -5 becomes 1.
void TJvHidDeviceController::SetWatchPollInterval(int ms) { watchPollMs = std::max(ms, 1); }

bool TJvHidDeviceController::WatchesUevents() const { return FWatch && FWatch->UsesNetlink(); }

bool TJvHidDeviceController::HandleMessage(TMessage& Message) {
    switch (Message.Msg) {
        case WM_DEVICECHANGE:
            // A notification that arrives while a change is being handled (through a modal
            // loop of a handler) is dropped; the next one lists everything anew anyway.
            if (Message.WParam == DBT_DEVNODES_CHANGED && !FInDeviceChange)
                RunDeviceChange(Message.LParam);
            Message.Result = 0;
            return true;
        case WM_HID_READ_DATA:
            // LParam is the read thread that sent the message, and that thread waits for the
            // hand-over, so the object is still alive here.
            reinterpret_cast<TJvHidDeviceReadThread*>(Message.LParam)->DoData();
            return true;
        case WM_HID_READ_ERROR:
            reinterpret_cast<TJvHidDeviceReadThread*>(Message.LParam)->DoDataError();
            return true;
        default:
            return false;
    }
}

TJvHidDevice* TJvHidDeviceController::Device(int Idx) const {
    // Out-of-range indices, negative or at Count(), give null instead of throwing.
    return Idx >= 0 && Idx < Count() ? FList[Idx].get() : nullptr;
}

void TJvHidDeviceController::RunDeviceChange(LPARAM lParam) {
    // Refuses re-entry from a handler and passes during destruction.
    if (FInDeviceChange || FDestroying) return;
    FLParam = lParam;
    // The flag is held for the whole pass so that check-ins from handlers only mark devices;
    // DropPending frees the marked ones once the flag is cleared.
    FInDeviceChange = true;
    DeviceChange();
    FInDeviceChange = false;
    DropPending();
}

void TJvHidDeviceController::DeviceChange() {
    // An LParam of -1 marks the constructor's first pass, which counts as a change even when no
    // device came or went.
    bool changed = FLParam == -1;
    std::vector<std::unique_ptr<TJvHidDevice>> fresh;

    // Without both libraries and the enumerator, fresh stays empty, and the pass only unplugs
    // every listed device.
    if (FHidBound && IsHidLoaded() && SetupDiGetClassDevs) {
        HDEVINFO set =
            SetupDiGetClassDevs(&FHidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (set) {
            // Indices run from 0 until enumeration fails, which ends the walk.
            for (uint32_t idx = 0;; ++idx) {
                SP_DEVICE_INTERFACE_DATA data{};
                data.cbSize = sizeof data;
                if (!SetupDiEnumDeviceInterfaces(set, nullptr, &FHidGuid, idx, &data)) break;
                // An interface whose detail cannot be read is skipped; the next index follows.
                uint32_t need = 0;
                // The first call, without a buffer, is expected to fail with insufficient buffer
                // and report the size needed. Success, another error, or a size with no room for a
                // path skips this interface.
                if (SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &need, nullptr) ||
                    errno != RVHID_INSUFFICIENT_BUFFER ||
                    need <= offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath))
                    continue;
                // Rounded up to 4-byte words plus one spare word: need = 10 gives (13 / 4) + 1 = 4
                // words, 16 bytes.
                std::vector<uint32_t> buf((need + 3) / 4 + 1, 0);
                auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buf.data());
                detail->cbSize = 5;
                SP_DEVINFO_DATA dev{};
                dev.cbSize = sizeof dev;
                if (!SetupDiGetDeviceInterfaceDetailA(set, &data, detail, need, nullptr, &dev))
                    continue;
                // room is the byte count after DevicePath, so strnlen stops inside the buffer even
                // without a terminator.
                size_t room = need - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
                std::string path(detail->DevicePath, strnlen(detail->DevicePath, room));
                try {
                    auto info = std::make_unique<TJvHidPnPInfo>(set, dev, path);
                    fresh.push_back(std::make_unique<TJvHidDevice>(std::move(info), this));
                } catch (const EControllerError&) {
                    // not openable or not identifiable: not listed
                }
            }
            SetupDiDestroyDeviceInfoList(set);
        }
    }

    // Matches by DeviceID, so a listed device stays only if this pass found an interface with the
    // same ID.
    auto present = [&fresh](uint32_t id) {
        return std::any_of(fresh.begin(), fresh.end(),
                           [id](const auto& d) { return d->PnPInfo()->DeviceID() == id; });
    };
    // Removal, last to first, so erasing keeps the indices still to come.
    for (int i = Count() - 1; i >= 0; --i) {
        TJvHidDevice* dev = FList[i].get();
        if (dev->IsPluggedIn() && present(dev->PnPInfo()->DeviceID())) continue;
        dev->DoUnplug();
        if (FRemovalEvent) {
            dev->FIsEnumerated = true;
            FRemovalEvent(dev);
            dev->FIsEnumerated = false;
        }
        // A claimed device stays listed, unplugged, until its holder checks it in; an unclaimed
        // one is erased now.
        if (!dev->IsCheckedOut()) {
            dev->FMyController = nullptr;
            FList.erase(FList.begin() + i);
        }
        changed = true;
    }
    // Duplicates of devices still listed are let go.
    for (auto& d : fresh) {
        uint32_t id = d->PnPInfo()->DeviceID();
        bool listed = std::any_of(FList.begin(), FList.end(), [id](const auto& l) {
            return l->IsPluggedIn() && l->PnPInfo()->DeviceID() == id;
        });
        // The fresh copy of a device already listed loses its controller pointer and is freed,
        // leaving a null slot that the arrivals loop skips.
        if (listed) {
            d->FMyController = nullptr;
            d.reset();
        }
    }
    // Arrivals.
    for (auto& d : fresh) {
        if (!d) continue;
        TJvHidDevice* dev = d.get();
        FList.push_back(std::move(d));
        changed = true;
        if (FArrivalEvent) {
            dev->FIsEnumerated = true;
            FArrivalEvent(dev);
            dev->FIsEnumerated = false;
        }
    }
    Recount();
    // Copied so a handler that replaces FDeviceChangeEvent does not destroy the one that is
    // running.
    if (changed && FDeviceChangeEvent) {
        TJvHidNotifyEvent handler = FDeviceChangeEvent;
        handler(this);
    }
}

void TJvHidDeviceController::Recount() {
    // Devices pending destruction are not counted. Example: three claimed devices, one of them
    // unplugged, give 2 checked out and 1 unplugged.
    int32_t claimed = 0, unplugged = 0;
    for (const auto& d : FList) {
        if (d->FDestroyPending) continue;
        if (d->IsCheckedOut()) ++claimed;
        if (!d->IsPluggedIn()) ++unplugged;
    }
    // Checked-in counts every device that is neither claimed nor pending destruction.
    FNumCheckedInDevices = 0;
    for (const auto& d : FList)
        if (!d->FDestroyPending && !d->IsCheckedOut()) ++FNumCheckedInDevices;
    FNumUnpluggedDevices = unplugged;
    FNumCheckedOutDevices = claimed - unplugged;
}

// A pointer not in the list is ignored; the controller pointer is cleared before erase destroys
// the device.
void TJvHidDeviceController::Destroy(TJvHidDevice* HidDev) {
    auto it = std::find_if(FList.begin(), FList.end(),
                           [HidDev](const auto& d) { return d.get() == HidDev; });
    if (it == FList.end()) return;
    HidDev->FMyController = nullptr;
    FList.erase(it);
    Recount();
}

void TJvHidDeviceController::DropPending() {
    // Nothing is freed while a pass or walk holds the flag; the outermost caller calls this again
    // after clearing it.
    if (FInDeviceChange) return;
    bool any = false;
    for (auto it = FList.begin(); it != FList.end();) {
        if ((*it)->FDestroyPending) {
            (*it)->FMyController = nullptr;
            it = FList.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any) Recount();
}

// With no handler the result is false, so Enumerate stops after counting the first plugged-in
// device.
bool TJvHidDeviceController::DoEnumerate(TJvHidDevice* HidDev, int Idx) {
    if (!FEnumerateEvent) return false;
    HidDev->FIsEnumerated = true;
    TJvHidEnumerateEvent handler = FEnumerateEvent;
    bool result = handler(HidDev, Idx);
    HidDev->FIsEnumerated = false;
    // An unclaimed device is closed again after the handler; claimed devices are left as they are.
    if (!HidDev->IsCheckedOut()) HidDev->CloseAll();
    return result;
}

int TJvHidDeviceController::Enumerate() {
    // A handler that checks an unplugged device in only marks it while the walk runs.
    bool outer = !FInDeviceChange;
    FInDeviceChange = true;
    int n = 0;
    // Count() is read on each step; check-ins during the walk only mark devices and never erase
    // them.
    for (int i = 0; i < Count(); ++i) {
        TJvHidDevice* dev = FList[i].get();
        if (!dev->IsPluggedIn() || dev->FDestroyPending) continue;
        ++n;
        // n includes the device whose false return ends the walk: three plugged-in devices and a
        // handler returning false on the second give 2.
        if (!DoEnumerate(dev, i)) break;
    }
    if (outer) {
        FInDeviceChange = false;
        DropPending();
    }
    return n;
}

// Check carries the caller's match. Counters are adjusted here directly rather than by Recount,
// and the read thread starts as soon as the claim is taken.
bool TJvHidDeviceController::CheckThisOut(TJvHidDevice*& HidDev, int Idx, bool Check) {
    TJvHidDevice* dev = Device(Idx);
    if (!Check || !dev || dev->IsCheckedOut() || !dev->IsPluggedIn() || dev->FDestroyPending)
        return false;
    HidDev = dev;
    dev->FIsCheckedOut = true;
    ++FNumCheckedOutDevices;
    --FNumCheckedInDevices;
    dev->StartThread();
    return true;
}

bool TJvHidDeviceController::CheckOut(TJvHidDevice*& HidDev) {
    HidDev = nullptr;
    for (int i = 0; i < Count(); ++i)
        if (CheckThisOut(HidDev, i, true)) return true;
    return false;
}

bool TJvHidDeviceController::CheckOutByIndex(TJvHidDevice*& HidDev, int Idx) {
    HidDev = nullptr;
    if (Idx < 0 || Idx >= Count()) return false;
    return CheckThisOut(HidDev, Idx, true);
}

bool TJvHidDeviceController::CheckOutByID(TJvHidDevice*& HidDev, int Vid, int Pid) {
    HidDev = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const auto& a = FList[i]->Attributes();
        // A Pid of -1 matches any product of the vendor.
        if (CheckThisOut(HidDev, i, a.VendorID == Vid && (Pid == -1 || a.ProductID == Pid)))
            return true;
    }
    return false;
}

bool TJvHidDeviceController::CheckOutByProductName(TJvHidDevice*& HidDev,
                                                   const std::u16string& ProductName) {
    HidDev = nullptr;
    if (ProductName.empty()) return false;
    for (int i = 0; i < Count(); ++i) {
        TJvHidDevice* d = FList[i].get();
        // Claimed devices are skipped before their name is read; unplugged ones are read but then
        // refused by CheckThisOut.
        if (d->IsCheckedOut()) continue;
        d->FIsEnumerated = true;
        bool match = d->GetProductName() == ProductName;
        d->FIsEnumerated = false;
        if (CheckThisOut(HidDev, i, match)) return true;
    }
    return false;
}

bool TJvHidDeviceController::CheckOutByVendorName(TJvHidDevice*& HidDev,
                                                  const std::u16string& VendorName) {
    HidDev = nullptr;
    if (VendorName.empty()) return false;
    for (int i = 0; i < Count(); ++i) {
        TJvHidDevice* d = FList[i].get();
        if (d->IsCheckedOut()) continue;
        d->FIsEnumerated = true;
        bool match = d->GetVendorName() == VendorName;
        d->FIsEnumerated = false;
        if (CheckThisOut(HidDev, i, match)) return true;
    }
    return false;
}

bool TJvHidDeviceController::CheckOutByClass(TJvHidDevice*& HidDev, const std::string& ClassName) {
    HidDev = nullptr;
    if (ClassName.empty()) return false;
    for (int i = 0; i < Count(); ++i)
        if (CheckThisOut(HidDev, i, FList[i]->PnPInfo()->ClassDescr() == ClassName)) return true;
    return false;
}

bool TJvHidDeviceController::CheckOutByCallback(TJvHidDevice*& HidDev,
                                                const TJvHidCheckCallback& Check) {
    HidDev = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TJvHidDevice* d = FList[i].get();
        if (d->IsCheckedOut() || !d->IsPluggedIn()) continue;
        d->FIsEnumerated = true;
        // A null callback matches nothing.
        bool take = Check && Check(d);
        d->FIsEnumerated = false;
        if (CheckThisOut(HidDev, i, take)) return true;
        // A device the callback declined is closed again so it holds nothing afterwards.
        d->CloseAll();
    }
    return false;
}

void TJvHidDeviceController::CheckIn(TJvHidDevice*& HidDev) {
    if (!HidDev) return;
    TJvHidDevice* dev = HidDev;
    // The caller's pointer is cleared on every path, and the thread and handles are closed even
    // for a device that was not checked out.
    HidDev = nullptr;
    dev->StopThread();
    dev->CloseAll();
    if (!dev->IsCheckedOut()) return;
    dev->FIsCheckedOut = false;
    // A plugged-in device goes back to the pool and stays listed.
    if (dev->IsPluggedIn()) {
        --FNumCheckedOutDevices;
        ++FNumCheckedInDevices;
        return;
    }
    // An unplugged device is destroyed; inside a change pass or a walk of the list it is only
    // marked, so the pass never touches a device after its unplug handler has run.
    if (FInDeviceChange) {
        dev->FDestroyPending = true;
        Recount();
    } else {
        Destroy(dev);
    }
}

int TJvHidDeviceController::CountByID(int Vid, int Pid) {
    int n = 0;
    for (const auto& d : FList) {
        const auto& a = d->Attributes();
        // Only plugged-in devices count, and a Pid of -1 matches any product.
        if (d->IsPluggedIn() && a.VendorID == Vid && (Pid == -1 || a.ProductID == Pid)) ++n;
    }
    return n;
}

int TJvHidDeviceController::CountByProductName(const std::u16string& ProductName) {
    if (ProductName.empty()) return 0;
    return CountByCallback([&](TJvHidDevice* d) { return d->GetProductName() == ProductName; });
}

int TJvHidDeviceController::CountByVendorName(const std::u16string& VendorName) {
    if (VendorName.empty()) return 0;
    return CountByCallback([&](TJvHidDevice* d) { return d->GetVendorName() == VendorName; });
}

int TJvHidDeviceController::CountByClass(const std::string& ClassName) {
    if (ClassName.empty()) return 0;
    int n = 0;
    for (const auto& d : FList)
        if (d->IsPluggedIn() && d->PnPInfo()->ClassDescr() == ClassName) ++n;
    return n;
}

int TJvHidDeviceController::CountByCallback(const TJvHidCheckCallback& Check) {
    int n = 0;
    for (const auto& d : FList) {
        // Unplugged devices are not tested; unclaimed ones are closed after the test, and a null
        // callback counts 0.
        if (!d->IsPluggedIn()) continue;
        d->FIsEnumerated = true;
        if (Check && Check(d.get())) ++n;
        d->FIsEnumerated = false;
        if (!d->IsCheckedOut()) d->CloseAll();
    }
    return n;
}

std::string TJvHidDeviceController::HidVersion() {
    // The HID access library carries no version resource.
    return "";
}

void TJvHidDeviceController::SetDevThreadSleepTime(int32_t DevTime) {
    // Only devices still at the old default follow the new value. Example: default 100, devices at
    // 100 and 250, new value 50 gives 50 and 250.
    if (DevTime == FDevThreadSleepTime) return;
    for (auto& d : FList)
        if (d->ThreadSleepTime() == FDevThreadSleepTime) d->SetThreadSleepTime(DevTime);
    FDevThreadSleepTime = DevTime;
}

void TJvHidDeviceController::SetOnDeviceChange(TJvHidNotifyEvent Handler) {
    FDeviceChangeEvent = std::move(Handler);
    // Runs a pass at once with the last pass's LParam unless loading; after the constructor's
    // first pass (-1) the new handler is called even when nothing changed.
    if (!FLoading) RunDeviceChange(FLParam);
}

void TJvHidDeviceController::SetOnDeviceData(TJvHidDataEvent Handler) {
    // Only devices whose handler still comes from the controller take the new one; a device given
    // its own handler keeps it.
    for (auto& d : FList)
        if (d->FDataFromController) d->SetDataEvent(Handler, true);
    FDevDataEvent = std::move(Handler);
}

void TJvHidDeviceController::SetOnDeviceDataError(TJvHidDataErrorEvent Handler) {
    for (auto& d : FList)
        if (d->FDataErrorFromController) d->FDataError = Handler;
    FDevDataErrorEvent = std::move(Handler);
}

void TJvHidDeviceController::SetOnDeviceUnplug(TJvHidPlugEvent Handler) {
    for (auto& d : FList)
        if (d->FUnplugFromController) d->FUnplug = Handler;
    FDevUnplugEvent = std::move(Handler);
}

// ---- status texts ----

std::string HidErrorString(NTSTATUS Status) {
    uint32_t s = static_cast<uint32_t>(Status);
    // Only codes with 0x11 in bits 16 to 23 and one of the top two bits set get a text. Example:
    // 0xC0110004 gives "HID Error: usage not found", and 0x00110004 gives "".
    if (((s >> 16) & 0xFF) != 0x11 || !(s & 0xC0000000u)) return "";
    static const struct {
        uint32_t Status;
        const char* Text;
    } kTexts[] = {
        {0x80110001, "device not plugged in"},
        {0xC0110001, "invalid preparsed data"},
        {0xC0110002, "invalid report type"},
        {0xC0110003, "invalid report length"},
        {0xC0110004, "usage not found"},
        {0xC0110005, "value out of range"},
        {0xC0110006, "bad logical or physical values"},
        {0xC0110007, "buffer too small"},
        {0xC0110008, "internal error"},
        {0xC0110009, "8042 key translation impossible"},
        {0xC011000A, "incompatible report ID"},
        {0xC011000B, "not a value array"},
        {0xC011000C, "is a value array"},
        {0xC011000D, "data index not found"},
        {0xC011000E, "data index out of range"},
        {0xC011000F, "button not pressed"},
        {0xC0110010, "report does not exist"},
        {0xC0110020, "not implemented"},
    };
    for (const auto& t : kTexts)
        if (t.Status == s) return std::string("HID Error: ") + t.Text;
    // An unlisted code of that facility is shown in hex: 0xC0110011 gives "HID Error: unknown HID
    // error c0110011".
    char buf[48];
    snprintf(buf, sizeof buf, "unknown HID error %x", s);
    return std::string("HID Error: ") + buf;
}

NTSTATUS HidError(NTSTATUS Status) {
    std::string text = HidErrorString(Status);
    // Any status that HidErrorString names, warning or error, throws; any other status comes back
    // unchanged.
    if (!text.empty()) throw EHidClientError(text);
    return Status;
}

NTSTATUS HidCheck(NTSTATUS Status) {
    // Success returns at once; any other status returns only if HidError does not throw for it.
    if (Status != HIDP_STATUS_SUCCESS) HidError(Status);
    return Status;
}
