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
};

extern TfmMain* fmMain;
