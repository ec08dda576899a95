#pragma once
// The main window: the hub that owns the model and the open link.

#include "platform/ui/Forms.h"

// ---- Unit link: send path (FmainLink.cpp) ----
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/Lcmd.h"
#include "link/Llink.h"
// ---- end unit link ----

// ---- USB device: the HID controller and its handlers (FmainHid.cpp) ----
#include <array>
#include <memory>

#include "link/JvHidControllerClass.h"
#include "platform/core/Timer.h"
// ---- end USB device ----

// The main window unit's own copy of the program name differs from the application title.
inline constexpr const char* kMainProgramName = "RV350 Zovozor Uzuvara Redaza";
inline constexpr const char* kProgramVersion = "V1.1";
inline constexpr int kMainWindowWidth = 1118;
inline constexpr int kMainWindowHeight = 712;

class TfmMain : public TForm {
  public:
    explicit TfmMain(TApplication* owner);
    ~TfmMain() override;

  protected:
    void FormCreate() override;

    // ---- Unit link: send path, link settings and physical writes (FmainLink.cpp) ----
  public:
    // The open link, at most one of them; every routine takes the first set in this order.
    // The open and close routines own the objects. Atomic: the link workers read them in the
    // write hooks while the GUI thread opens and closes links.
    std::atomic<LLink*> ComLink{nullptr};
    std::atomic<LLink*> UsbLink{nullptr};
    std::atomic<LLink*> NetLink{nullptr};

    // Packs the command (framed 1: the whole frame; 0: the payload alone) and queues it on the
    // open link; with no link it is dropped silently. Senders that must not be coalesced away
    // (requests, transfer steps, bulk sends) pass force 1.
    void SendCmd(const LCmd& cmd, int force, int framed = kPackFrame);
    // Apply to the open link; nothing without one.
    void SetLinkTimeout(uint32_t ms);
    void SetLinkResends(uint32_t count);
    void SetKeepAlivePaused(bool paused);

    // The USB link's physical write, on its worker: one output report of the claimed device's
    // report length. Writes nothing without a USB link or a claimed device.
    void HidWrite(const uint8_t* bytes, size_t n);
    // The claimed HID device (null: none). Clearing it waits for a write in progress, so the
    // unplug handler may release the device afterwards.
    void SetHidDevice(IHidOutput* device);
    IHidOutput* HidDevice() const;

    // The TCP link's physical write, on its worker: keeps the frame as the last TCP frame and
    // hands it to the client socket on the GUI thread.
    void NetWrite(const uint8_t* bytes, size_t n);
    std::vector<uint8_t> LastTcpFrame() const;

    // GUI-thread ends of the physical writes: the client socket's send, and the raw-traffic
    // window's line adder (which shows lines only while that window is visible).
    std::function<void(const std::vector<uint8_t>&)> ClientSocketWrite;
    std::function<void(const std::string&)> TrafficLog;

    // Text in the system code page, for the file and dialog code.
    static std::string WideToAnsi(const std::string& text);

    // Runs work on the GUI thread soon; callable from any thread.
    void RunOnGuiThread(std::function<void()> work);

  protected:
    void Dispatch(TMessage& message) override;

  private:
    LLink* FirstLink() const;
    void HandOverTrafficLine(std::atomic<LLink*>& kind, std::string line);

    mutable std::mutex hidLock_;  // held for the whole of a HID write
    IHidOutput* hidDevice_ = nullptr;
    mutable std::mutex netLock_;
    std::vector<uint8_t> lastTcpFrame_;
    std::mutex guiWorkLock_;
    std::vector<std::function<void()>> guiWork_;
    // ---- end unit link ----

    // ---- USB device: the HID controller, the claimed device and its handlers (FmainHid.cpp) ----
  public:
    // Product ID of the unit's USB interface, and the vendor whose device is preferred.
    static constexpr uint16_t kUnitProductId = 0x0821;
    static constexpr uint16_t kUnitVendorId = 0x0168;
    // Bytes of a received report that can reach the USB link at once.
    static constexpr size_t kHidStagingSize = 64;

    // Lists the HID devices present; created with the window, its first list comes on the
    // first turn of the message loop.
    std::unique_ptr<TJvHidDeviceController> HidCtl;
    // The claimed device (null: none): set by the claim, cleared when that device goes.
    TJvHidDevice* ClaimedHid = nullptr;
    // The hidden status label's text: "Detect HID" after a claim, "OffLine" after the loss.
    std::string lbStatus;
    // 2000 ms after a claim the connection starts; 300 ms after the loss the link closes. Their
    // handlers are the connection's.
    TTimer tmStartConnect;
    TTimer tmLinkBroken;
    // The program's information box (one OK button); the shell shows it, tests record it.
    std::function<void(const std::string&)> InfoBox;

    bool HidCtlEnumerate(TJvHidDevice* HidDev, int Idx);
    void HidCtlDeviceChange(TJvHidDeviceController* Sender);
    void HidCtlDeviceData(TJvHidDevice* HidDev, uint8_t ReportID, const uint8_t* Data,
                          uint16_t Size);
    void HidCtlDeviceDataError(TJvHidDevice* HidDev, uint32_t Error);
    void HidCtlDeviceUnplug(TJvHidDevice* HidDev);

  private:
    void CreateHid();
    void DestroyHid();
    // The controller's notifications and read hand-overs; true when the message was one.
    bool DispatchHid(TMessage& message);
    void ClaimHid(TJvHidDevice* device);

    std::unique_ptr<IHidOutput> hidOutput_;  // the claimed device as HidWrite uses it
    bool hidAnyVendor_ = false;              // the claim pass that takes any vendor's unit
    bool hidClosing_ = false;
    std::array<uint8_t, kHidStagingSize> hidStaging_{};
    // ---- end USB device ----
};

extern TfmMain* fmMain;
