#pragma once
// The USB device layer: the HID controller that lists every HID interface present, one device
// object per interface, and one read thread per claimed device that hands each input report to
// the GUI thread. The HID access library is reached only through its binding (Hid.h,
// SetupApi.h); without it the controller lists nothing and the program runs without USB.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Messages.h"
#include "platform/io/hid/RvHid.h"

class TJvHidDevice;
class TJvHidDeviceController;
class TJvHidDeviceReadThread;
class THidWatch;

class EControllerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EHidClientError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The device-change notification and its "device nodes changed" code.
constexpr uint32_t WM_DEVICECHANGE = 0x0219;
constexpr WPARAM DBT_DEVNODES_CHANGED = 7;
// A read thread's hand-over of a report or a read error to the GUI thread (lParam: the thread).
constexpr uint32_t WM_HID_READ_DATA = WM_USER + 0x0700;
constexpr uint32_t WM_HID_READ_ERROR = WM_USER + 0x0701;

// The published HID interface class.
constexpr GUID kHidInterfaceGuid = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

using TJvHidEnumerateEvent = std::function<bool(TJvHidDevice* HidDev, int Idx)>;
using TJvHidPlugEvent = std::function<void(TJvHidDevice* HidDev)>;
using TJvHidDataEvent =
    std::function<void(TJvHidDevice* HidDev, uint8_t ReportID, const uint8_t* Data, uint16_t Size)>;
using TJvHidDataErrorEvent = std::function<void(TJvHidDevice* HidDev, uint32_t Error)>;
using TJvHidCheckCallback = std::function<bool(TJvHidDevice* HidDev)>;
using TJvHidNotifyEvent = std::function<void(TJvHidDeviceController* Sender)>;

enum TJvHidOpenExMode { omhRead, omhWrite };

using TJvPhysicalDescriptor = std::vector<uint16_t>;

// Plug-and-Play properties of one HID interface, read once when it is listed.
class TJvHidPnPInfo {
  public:
    TJvHidPnPInfo(HDEVINFO PnPHandle, SP_DEVINFO_DATA DevData, const std::string& DevicePath);

    uint32_t DeviceID() const { return FDeviceID; }
    const std::string& DevicePath() const { return FDevicePath; }
    uint32_t Capabilities() const { return FCapabilities; }
    const std::string& ClassDescr() const { return FClassDescr; }
    const std::string& ClassGUID() const { return FClassGUID; }
    const std::vector<std::string>& CompatibleIDs() const { return FCompatibleIDs; }
    uint32_t ConfigFlags() const { return FConfigFlags; }
    const std::string& DeviceDescr() const { return FDeviceDescr; }
    const std::string& Driver() const { return FDriver; }
    const std::string& FriendlyName() const { return FFriendlyName; }
    const std::vector<std::string>& HardwareID() const { return FHardwareID; }
    const std::vector<std::string>& LowerFilters() const { return FLowerFilters; }
    const std::string& Mfg() const { return FMfg; }
    const std::vector<std::string>& UpperFilters() const { return FUpperFilters; }
    const std::string& Address() const { return FAddress; }
    uint32_t BusNumber() const { return FBusNumber; }
    const std::string& BusType() const { return FBusType; }
    const std::string& Characteristics() const { return FCharacteristics; }
    uint32_t DevType() const { return FDevType; }
    const std::string& EnumeratorName() const { return FEnumeratorName; }
    uint32_t Exclusive() const { return FExclusive; }
    uint32_t LegacyBusType() const { return FLegacyBusType; }
    const std::string& LocationInfo() const { return FLocationInfo; }
    const std::string& PhysDevObjName() const { return FPhysDevObjName; }
    const std::string& SecuritySDS() const { return FSecuritySDS; }
    const std::string& Service() const { return FService; }
    uint32_t UINumber() const { return FUINumber; }
    const std::string& UINumberFormat() const { return FUINumberFormat; }

    const std::vector<std::string>& GetCompatibleIDs() const { return FCompatibleIDs; }
    const std::vector<std::string>& GetHardwareID() const { return FHardwareID; }
    const std::vector<std::string>& GetLowerFilters() const { return FLowerFilters; }
    const std::vector<std::string>& GetUpperFilters() const { return FUpperFilters; }

  private:
    uint32_t FDeviceID = 0;
    std::string FDevicePath;
    uint32_t FCapabilities = 0;
    std::string FClassDescr, FClassGUID;
    std::vector<std::string> FCompatibleIDs;
    uint32_t FConfigFlags = 0;
    std::string FDeviceDescr, FDriver, FFriendlyName;
    std::vector<std::string> FHardwareID, FLowerFilters;
    std::string FMfg;
    std::vector<std::string> FUpperFilters;
    std::string FAddress;
    uint32_t FBusNumber = 0;
    std::string FBusType, FCharacteristics;
    uint32_t FDevType = 0;
    std::string FEnumeratorName;
    uint32_t FExclusive = 0, FLegacyBusType = 0;
    std::string FLocationInfo, FPhysDevObjName, FSecuritySDS, FService;
    uint32_t FUINumber = 0;
    std::string FUINumberFormat;
};

// Reads whole input reports of one claimed device and hands each to the GUI thread, waiting
// until it has been handled so the report buffer is not refilled under the handler.
class TJvHidDeviceReadThread {
  public:
    // Only a device creates its read thread; this one refuses.
    TJvHidDeviceReadThread();
    // Created by its device, suspended until the device resumes it.
    TJvHidDeviceReadThread(TJvHidDevice* Dev, IMessageTarget* target);
    ~TJvHidDeviceReadThread();
    TJvHidDeviceReadThread(const TJvHidDeviceReadThread&) = delete;
    TJvHidDeviceReadThread& operator=(const TJvHidDeviceReadThread&) = delete;

    uint32_t FErr = 0;
    TJvHidDevice* Device = nullptr;
    uint32_t NumBytesRead = 0;
    std::vector<uint8_t> Report;

    // Run on the GUI thread by the hand-over.
    void DoData();
    void DoDataError();

  private:
    friend class TJvHidDevice;
    void Resume();
    // Asks the thread to end, releases a hand-over it waits in, and joins it.
    void TerminateAndWait();
    void Execute();

    IMessageTarget* target_ = nullptr;
    TSendChannel channel_;
    TEvent stop_{true, false};
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

class TJvHidDevice {
  public:
    // Devices are created by their controller only.
    TJvHidDevice();
    TJvHidDevice(std::unique_ptr<TJvHidPnPInfo> PnPInfo, TJvHidDeviceController* Controller);
    ~TJvHidDevice();
    TJvHidDevice(const TJvHidDevice&) = delete;
    TJvHidDevice& operator=(const TJvHidDevice&) = delete;

    // ---- claim, handles, reads and writes ----
    bool CheckOut();
    bool OpenFile();
    bool OpenFileEx(TJvHidOpenExMode Mode);
    void CloseFile();
    void CloseFileEx(TJvHidOpenExMode Mode);
    // Ends a read waiting on the overlapped read handle; false when that handle is closed.
    bool CancelIO(TJvHidOpenExMode Mode);
    bool ReadFile(uint8_t* Report, uint32_t ToRead, uint32_t& BytesRead);
    bool WriteFile(const uint8_t* Report, uint32_t ToWrite, uint32_t& BytesWritten);
    // One whole report on the overlapped read handle, waiting up to TimeoutMs: 1 with a report,
    // 0 when none came, -1 on a read error (errno).
    int ReadFileEx(uint8_t* Report, uint32_t ToRead, int32_t TimeoutMs);
    bool WriteFileEx(const uint8_t* Report, uint32_t ToWrite);
    uint32_t GetOverlappedReadResult() const { return FOvlRead; }
    uint32_t GetOverlappedWriteResult() const { return FOvlWrite; }
    void StartThread();
    void StopThread();

    // ---- properties ----
    const HIDD_ATTRIBUTES& Attributes() const { return FAttributes; }
    HIDP_CAPS GetCaps();
    HIDP_CAPS Caps() { return GetCaps(); }
    PHIDP_PREPARSED_DATA GetPreparsedData();
    PHIDP_PREPARSED_DATA PreparsedData() { return GetPreparsedData(); }
    bool HasReadWriteAccess() const { return FHasReadWriteAccess; }
    bool IsCheckedOut() const { return FIsCheckedOut; }
    bool IsPluggedIn() const { return FIsPluggedIn; }
    HidHandle HidFileHandle() const { return FHidFileHandle; }
    HidHandle HidOverlappedRead() const { return FHidOverlappedRead; }
    HidHandle HidOverlappedWrite() const { return FHidOverlappedWrite; }
    uint32_t HidOverlappedReadResult() const { return GetOverlappedReadResult(); }
    TJvHidPnPInfo* PnPInfo() const { return FPnPInfo.get(); }
    TJvHidDeviceController* Controller() const { return FMyController; }
    int32_t ThreadSleepTime() const { return FThreadSleepTime; }
    void SetThreadSleepTime(int32_t SleepTime);
    int32_t NumInputBuffers() const { return FNumInputBuffers; }
    void SetNumInputBuffers(int32_t Num);
    int32_t NumOverlappedBuffers() const { return FNumOverlappedBuffers; }
    void SetNumOverlappedBuffers(int32_t Num);
    int32_t Tag = 0;

    const TJvHidDataEvent& OnData() const { return FData; }
    void SetOnData(TJvHidDataEvent Handler) { SetDataEvent(std::move(Handler), false); }
    const TJvHidDataErrorEvent& OnDataError() const { return FDataError; }
    void SetOnDataError(TJvHidDataErrorEvent Handler);
    const TJvHidPlugEvent& OnUnplug() const { return FUnplug; }
    void SetOnUnplug(TJvHidPlugEvent Handler);

    // ---- descriptive texts and settings ----
    std::u16string VendorName() { return GetVendorName(); }
    std::u16string ProductName() { return GetProductName(); }
    std::u16string SerialNumber() { return GetSerialNumber(); }
    std::u16string GetVendorName();
    std::u16string GetProductName();
    std::u16string GetSerialNumber();
    const std::vector<std::string>& GetLanguageStrings();
    const std::vector<std::string>& LanguageStrings() { return GetLanguageStrings(); }
    const TJvPhysicalDescriptor& GetPhysicalDescriptor();
    const TJvPhysicalDescriptor& PhysicalDescriptor() { return GetPhysicalDescriptor(); }
    std::u16string GetDeviceStringUnicode(uint8_t Idx);
    std::string GetDeviceStringAnsi(uint8_t Idx);
    HIDP_LINK_COLLECTION_NODE GetLinkCollectionNode(uint16_t Idx);
    HIDD_CONFIGURATION GetConfiguration();
    void SetConfiguration(HIDD_CONFIGURATION Config);
    uint32_t MaxDataListLength() const { return FMaxDataListLength; }
    uint32_t MaxUsageListLength() const { return FMaxUsageListLength; }
    uint32_t MaxButtonListLength() const { return FMaxButtonListLength; }
    uint32_t ReportTypeParam() const { return FReportTypeParam; }
    void SetReportTypeParam(uint32_t ReportType);
    uint16_t UsagePageParam() const { return FUsagePageParam; }
    void SetUsagePageParam(uint16_t UsagePage);
    uint16_t LinkCollectionParam() const { return FLinkCollectionParam; }
    void SetLinkCollectionParam(uint16_t LinkCollection) { FLinkCollectionParam = LinkCollection; }
    uint16_t UsageParam() const { return FUsageParam; }
    void SetUsageParam(uint16_t Usage) { FUsageParam = Usage; }

    // ---- reports ----
    bool FlushQueue();
    bool GetFeature(void* Report, uint32_t Size);
    bool SetFeature(void* Report, uint32_t Size);
    bool GetInputReport(void* Report, uint32_t Size);
    bool SetOutputReport(void* Report, uint32_t Size);
    // hidraw offers no device-control pass-through of its own beyond what is bound here.
    bool DeviceIoControl(uint32_t IoControlCode, void* InBuffer, uint32_t InSize, void* OutBuffer,
                         uint32_t OutSize, uint32_t& BytesReturned);

    // ---- parse operations: HIDP_STATUS_NULL when the device is not accessible ----
    NTSTATUS GetButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count);
    NTSTATUS GetSpecificButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count);
    NTSTATUS GetValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count);
    NTSTATUS GetSpecificValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count);
    NTSTATUS GetData(HIDP_DATA* DataList, uint32_t& DataLength, char* Report,
                     uint32_t ReportLength);
    NTSTATUS SetData(HIDP_DATA* DataList, uint32_t& DataLength, char* Report,
                     uint32_t ReportLength);
    NTSTATUS GetUsages(USAGE* UsageList, uint32_t& UsageLength, char* Report,
                       uint32_t ReportLength);
    NTSTATUS GetButtons(USAGE* UsageList, uint32_t& UsageLength, char* Report,
                        uint32_t ReportLength);
    NTSTATUS SetUsages(USAGE* UsageList, uint32_t& UsageLength, char* Report,
                       uint32_t ReportLength);
    NTSTATUS SetButtons(USAGE* UsageList, uint32_t& UsageLength, char* Report,
                        uint32_t ReportLength);
    NTSTATUS UnsetUsages(USAGE* UsageList, uint32_t& UsageLength, char* Report,
                         uint32_t ReportLength);
    NTSTATUS UnsetButtons(USAGE* UsageList, uint32_t& UsageLength, char* Report,
                          uint32_t ReportLength);
    NTSTATUS GetUsagesEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, char* Report,
                         uint32_t ReportLength);
    NTSTATUS GetButtonsEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, char* Report,
                          uint32_t ReportLength);
    NTSTATUS GetUsageValue(uint32_t& UsageValue, char* Report, uint32_t ReportLength);
    NTSTATUS GetScaledUsageValue(int32_t& UsageValue, char* Report, uint32_t ReportLength);
    NTSTATUS SetUsageValue(uint32_t UsageValue, char* Report, uint32_t ReportLength);
    NTSTATUS SetScaledUsageValue(int32_t UsageValue, char* Report, uint32_t ReportLength);
    NTSTATUS GetUsageValueArray(char* UsageValue, uint16_t UsageValueByteLength, char* Report,
                                uint32_t ReportLength);
    NTSTATUS SetUsageValueArray(char* UsageValue, uint16_t UsageValueByteLength, char* Report,
                                uint32_t ReportLength);
    NTSTATUS GetExtendedAttributes(HIDP_REPORT_TYPE ReportType, uint16_t DataIndex,
                                   HIDP_EXTENDED_ATTRIBUTES* Attributes,
                                   uint32_t& LengthAttributes);
    NTSTATUS InitializeReportForID(HIDP_REPORT_TYPE ReportType, uint8_t ReportID, char* Report,
                                   uint32_t ReportLength);

  private:
    friend class TJvHidDeviceController;
    friend class TJvHidDeviceReadThread;

    bool IsAccessible() const;
    HidHandle OpenPath(uint32_t access);
    void CloseAll();
    void DoUnplug();
    void SetDataEvent(TJvHidDataEvent Handler, bool fromController);
    void GetMax();
    IMessageTarget* Target() const;

    TJvHidDeviceController* FMyController = nullptr;
    // Read by the read thread when it opens its handle; changed on the GUI thread.
    std::atomic<bool> FIsPluggedIn{true};
    std::atomic<bool> FIsCheckedOut{false};
    std::atomic<bool> FIsEnumerated{false};
    HidHandle FHidFileHandle = -1;
    HidHandle FHidOverlappedRead = -1;
    HidHandle FHidOverlappedWrite = -1;
    uint32_t FOvlRead = 0;
    uint32_t FOvlWrite = 0;
    HIDD_ATTRIBUTES FAttributes{};
    std::unique_ptr<TJvHidPnPInfo> FPnPInfo;
    std::u16string FVendorName, FProductName;
    TJvPhysicalDescriptor FPhysicalDescriptor;
    PHIDP_PREPARSED_DATA FPreparsedData = nullptr;
    std::u16string FSerialNumber;
    std::vector<std::string> FLanguageStrings;
    int32_t FNumInputBuffers = 0;
    int32_t FNumOverlappedBuffers = 0;
    std::atomic<int32_t> FThreadSleepTime{100};
    std::vector<HIDP_LINK_COLLECTION_NODE> FLinkCollection;
    bool FLinkCollectionFetched = false;
    uint32_t FMaxDataListLength = 0, FMaxUsageListLength = 0, FMaxButtonListLength = 0;
    uint32_t FReportTypeParam = HidP_Input;
    uint16_t FUsagePageParam = 0, FLinkCollectionParam = 0, FUsageParam = 0;
    TJvHidDataEvent FData;
    TJvHidDataErrorEvent FDataError;
    TJvHidPlugEvent FUnplug;
    bool FHasReadWriteAccess = false;
    std::unique_ptr<TJvHidDeviceReadThread> FDataThread;
    // Whether the handlers still are the controller's, so a new controller handler reaches them.
    bool FDataFromController = false, FUnplugFromController = false;
    bool FDataErrorFromController = false;
    bool FDestroyPending = false;
    // The synchronous handle is shared by the writer (the USB link's worker) and the GUI thread.
    std::recursive_mutex FSyncLock;
};

class TJvHidDeviceController {
  public:
    // target: the owner's message target; the controller's notifications and the read threads'
    // hand-overs arrive there and the owner passes them to HandleMessage on the GUI thread.
    explicit TJvHidDeviceController(IMessageTarget* target);
    ~TJvHidDeviceController();
    TJvHidDeviceController(const TJvHidDeviceController&) = delete;
    TJvHidDeviceController& operator=(const TJvHidDeviceController&) = delete;

    // The hidden window's procedure: true when the message was the controller's.
    bool HandleMessage(TMessage& Message);

    int Enumerate();
    bool CheckOut(TJvHidDevice*& HidDev);
    bool CheckOutByIndex(TJvHidDevice*& HidDev, int Idx);
    bool CheckOutByID(TJvHidDevice*& HidDev, int Vid, int Pid);
    bool CheckOutByProductName(TJvHidDevice*& HidDev, const std::u16string& ProductName);
    bool CheckOutByVendorName(TJvHidDevice*& HidDev, const std::u16string& VendorName);
    bool CheckOutByClass(TJvHidDevice*& HidDev, const std::string& ClassName);
    bool CheckOutByCallback(TJvHidDevice*& HidDev, const TJvHidCheckCallback& Check);
    void CheckIn(TJvHidDevice*& HidDev);
    int CountByID(int Vid, int Pid);
    int CountByProductName(const std::u16string& ProductName);
    int CountByVendorName(const std::u16string& VendorName);
    int CountByClass(const std::string& ClassName);
    int CountByCallback(const TJvHidCheckCallback& Check);
    static std::string HidVersion();

    // The listed devices in list order (for tests and the discovery dialog).
    int Count() const { return static_cast<int>(FList.size()); }
    TJvHidDevice* Device(int Idx) const;

    const GUID& HidGuid() const { return FHidGuid; }
    int32_t NumCheckedInDevices() const { return FNumCheckedInDevices; }
    int32_t NumCheckedOutDevices() const { return FNumCheckedOutDevices; }
    int32_t NumUnpluggedDevices() const { return FNumUnpluggedDevices; }
    int32_t DevThreadSleepTime() const { return FDevThreadSleepTime; }
    void SetDevThreadSleepTime(int32_t DevTime);
    std::string Version() const { return FVersion; }
    void SetVersion(const std::string& Value) { FDummy = Value; }

    // While loading (the owner assigning its handlers as its window description would), a new
    // OnDeviceChange does not run a change pass.
    void SetLoading(bool Loading) { FLoading = Loading; }

    void SetOnArrival(TJvHidPlugEvent Handler) { FArrivalEvent = std::move(Handler); }
    void SetOnRemoval(TJvHidPlugEvent Handler) { FRemovalEvent = std::move(Handler); }
    void SetOnEnumerate(TJvHidEnumerateEvent Handler) { FEnumerateEvent = std::move(Handler); }
    void SetOnDeviceChange(TJvHidNotifyEvent Handler);
    void SetOnDeviceData(TJvHidDataEvent Handler);
    void SetOnDeviceDataError(TJvHidDataErrorEvent Handler);
    void SetOnDeviceUnplug(TJvHidPlugEvent Handler);
    const TJvHidDataEvent& OnDeviceData() const { return FDevDataEvent; }
    const TJvHidDataErrorEvent& OnDeviceDataError() const { return FDevDataErrorEvent; }
    const TJvHidPlugEvent& OnDeviceUnplug() const { return FDevUnplugEvent; }

    // Whether hot-plug arrives from the kernel's uevents (else by re-listing); for tests.
    bool WatchesUevents() const;
    // How often the fallback watch re-lists the nodes; for tests.
    static void SetWatchPollInterval(int ms);

  private:
    friend class TJvHidDevice;
    friend class TJvHidDeviceReadThread;

    void DeviceChange();
    void RunDeviceChange(LPARAM lParam);
    bool DoEnumerate(TJvHidDevice* HidDev, int Idx);
    bool CheckThisOut(TJvHidDevice*& HidDev, int Idx, bool Check);
    void CloseUnclaimed(TJvHidDevice* HidDev);
    void Recount();
    void Destroy(TJvHidDevice* HidDev);
    void DropPending();

    IMessageTarget* FTarget;
    GUID FHidGuid = kHidInterfaceGuid;
    TJvHidPlugEvent FArrivalEvent;
    TJvHidNotifyEvent FDeviceChangeEvent;
    TJvHidEnumerateEvent FEnumerateEvent;
    TJvHidDataEvent FDevDataEvent;
    TJvHidDataErrorEvent FDevDataErrorEvent;
    TJvHidPlugEvent FDevUnplugEvent;
    TJvHidPlugEvent FRemovalEvent;
    int32_t FDevThreadSleepTime = 100;
    std::string FVersion = "1.0.34";
    std::string FDummy;
    std::vector<std::unique_ptr<TJvHidDevice>> FList;
    int32_t FNumCheckedInDevices = 0, FNumCheckedOutDevices = 0, FNumUnpluggedDevices = 0;
    bool FInDeviceChange = false;
    LPARAM FLParam = 0;
    bool FHidBound = false;
    bool FLoading = false;
    bool FDestroying = false;
    std::unique_ptr<THidWatch> FWatch;
};

// The name of a USB language ID, or "unknown Locale ID $xxxx" for one without a name.
std::string HidLanguageName(uint16_t LangId);

// Texts of the HID status codes.
std::string HidErrorString(NTSTATUS Status);
// Raises EHidClientError for an error or warning status of the HID facility; returns Status.
NTSTATUS HidError(NTSTATUS Status);
NTSTATUS HidCheck(NTSTATUS Status);
