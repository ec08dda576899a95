// The main window's USB device side: the HID controller's handlers that claim the unit's
// device, feed its reports to the USB link and react when it goes.

#include <algorithm>
#include <cstring>
#include <span>

#include "link/Ltraffic.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/main/Fmain.h"

namespace {

constexpr uint32_t kStartConnectMs = 2000;
constexpr uint32_t kLinkBrokenMs = 300;
// A frame is its length byte (frame byte 4) plus 8 bytes of header and trailer.
constexpr size_t kReportFrameLengthIndex = 4;

// The claimed device as the USB link's write hook sees it.
class THidDeviceOutput : public IHidOutput {
  public:
    explicit THidDeviceOutput(TJvHidDevice* device) : device_(device) {}
    size_t OutputReportLength() override { return device_->GetCaps().OutputReportByteLength; }
    bool WriteReport(std::span<const uint8_t> report) override {
        uint32_t written = 0;
        return device_->WriteFile(report.data(), static_cast<uint32_t>(report.size()), written);
    }

  private:
    TJvHidDevice* device_;
};

}  // namespace

void TfmMain::SetUpHidTimers() {
    tmStartConnect.SetEnabled(false);
    tmStartConnect.SetInterval(kStartConnectMs);
    tmLinkBroken.SetEnabled(false);
    tmLinkBroken.SetInterval(kLinkBrokenMs);
}

void TfmMain::DestroyHid() {
    hidClosing_ = true;
    SetHidDevice(nullptr);
    ClaimedHid = nullptr;
    // Freed here, not with the window's other components: its handlers use members that are
    // gone by then.
    if (HidCtl) HidCtl->Free();
    HidCtl = nullptr;
    hidOutput_.reset();
}

bool TfmMain::DispatchHid(TMessage& message) { return HidCtl && HidCtl->HandleMessage(message); }

void TfmMain::ClaimHid(TJvHidDevice* device) {
    ClaimedHid = device;
    hidReadErrors_ = 0;
    hidOutput_ = std::make_unique<THidDeviceOutput>(device);
    SetHidDevice(hidOutput_.get());
    if (lbStatus) lbStatus->SetCaption("Detect HID");
    // The unit turned up on USB: a discovery still showing has nothing left to find.
    if (fmNetwork && fmNetwork->Visible()) fmNetwork->Close();
    tmStartConnect.SetEnabled(true);
}

bool TfmMain::HidCtlEnumerate(TJvHidDevice* HidDev, int Idx) {
    // One unit at a time: every report feeds the one USB link, so a second device would only
    // mix its frames into the first one's conversation.
    if (ClaimedHid || HidDev->Attributes().ProductID != kUnitProductId) return true;
    if (!hidAnyVendor_ && HidDev->Attributes().VendorID != kUnitVendorId) return true;
    TJvHidDevice* dev = HidDev;
    if (HidCtl->CheckOutByIndex(dev, Idx)) ClaimHid(dev);
    return true;
}

void TfmMain::HidCtlDeviceChange(TJvHidDeviceController*) {
    // The unit's own vendor first; only when none is present, a device of another vendor with
    // the unit's product ID.
    hidAnyVendor_ = false;
    HidCtl->Enumerate();
    if (ClaimedHid) return;
    hidAnyVendor_ = true;
    HidCtl->Enumerate();
    hidAnyVendor_ = false;
}

void TfmMain::HidCtlDeviceData(TJvHidDevice*, uint8_t ReportID, const uint8_t* Data,
                               uint16_t Size) {
    // The report carries one frame, as long as its length byte says: only those bytes go on,
    // and never more than the report holds or the staging buffer takes.
    hidReadErrors_ = 0;  // the device reads again: a later error is news
    size_t count = 0;
    if (Data && Size > kReportFrameLengthIndex)
        count = std::min<size_t>(
            {size_t{Size}, Data[kReportFrameLengthIndex] + kFrameOverhead, hidStaging_.size()});
    if (count) std::memcpy(hidStaging_.data(), Data, count);
    auto* usb = dynamic_cast<LFeedLink*>(UsbLink.load());
    if (usb && count) usb->FeedBytes(hidStaging_.data(), count);
    if (TrafficLog && usb)
        TrafficLog(UsbReadLine(ReportID, std::span<const uint8_t>(hidStaging_.data(), count)));
}

void TfmMain::HidCtlDeviceDataError(TJvHidDevice*, uint32_t Error) {
    // A failing node fails again at every read, some ten times a second: one box tells of the
    // whole run, and none opens while one is up.
    if (hidReadErrors_++ > 0 || hidErrorBoxUp_) return;
    hidErrorBoxUp_ = true;
    const std::string text = "READ ERROR: " + std::string(strerror(static_cast<int>(Error)));
    // Shown once the read thread's hand-over has returned: the thread is not held in it while
    // the box waits for the user, so a check-in never waits for the box.
    RunOnGuiThread([this, text] {
        DialogProvider().MessageBox(text, "Information", MB_OK | MB_ICONINFORMATION);
        hidErrorBoxUp_ = false;
    });
}

void TfmMain::HidCtlDeviceUnplug(TJvHidDevice* HidDev) {
    // Whichever device was claimed, its going is the loss of the unit; others were never ours.
    if (!HidDev || HidDev != ClaimedHid) return;
    // Waits for a write in progress before the device is let go.
    SetHidDevice(nullptr);
    ClaimedHid = nullptr;
    if (HidCtl) {
        TJvHidDevice* dev = HidDev;
        HidCtl->CheckIn(dev);
    }
    hidOutput_.reset();
    if (hidClosing_) return;
    if (Visible() && lbStatus && lbStatus->Caption() == "Detect HID")
        lbStatus->SetCaption("OffLine");
    if (UsbLink.load()) tmLinkBroken.SetEnabled(true);
}
