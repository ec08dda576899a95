// The main window's send path: every command for the unit goes through SendCmd to the open
// link; the USB and TCP links write through the hooks here.

#include <utility>

#include "link/Ltraffic.h"
#include "platform/core/CodePage.h"
#include "platform/core/ErrorLog.h"
#include "ui/main/Fmain.h"

namespace {

// Work a link worker handed to the GUI thread (log lines, socket writes).
constexpr uint32_t WM_LINK_GUI_WORK = WM_USER + 340;

}  // namespace

LLink* TfmMain::FirstLink() const {
    if (LLink* link = ComLink.load()) return link;
    if (LLink* link = UsbLink.load()) return link;
    return NetLink.load();
}

void TfmMain::SendCmd(const LCmd& cmd, int force, int framed) {
    LLink* link = FirstLink();
    if (!link) return;
    std::vector<uint8_t> bytes = cmd.Pack(framed);
    // An unknown packing mode gives nothing to send; an empty frame would leave the link busy
    // waiting for a reply that never comes.
    if (bytes.empty()) return;
    link->Enqueue(std::move(bytes), force != 0);
}

uint64_t TfmMain::NewestTicket() const {
    const LLink* link = FirstLink();
    return link ? link->NewestTicket() : 0;
}

bool TfmMain::ReplyAnswersFrom(uint64_t ticket) const {
    const LLink* link = FirstLink();
    if (ticket == 0 || !link || link->NewestTicket() == 0) return true;
    // The link tells which of its frames the reply handed over now answers.
    return link->ReplyTicket() >= ticket;
}

void TfmMain::SetLinkTimeout(uint32_t ms) {
    if (LLink* link = FirstLink()) link->SetTimeout(ms);
}

void TfmMain::SetLinkResends(uint32_t count) {
    if (LLink* link = FirstLink()) link->SetMaxResends(count);
}

void TfmMain::SetKeepAlivePaused(bool paused) {
    if (LLink* link = FirstLink()) link->SetKeepAlivePaused(paused);
}

void TfmMain::SetHidDevice(IHidOutput* device) {
    std::lock_guard<std::mutex> g(hidLock_);
    hidDevice_ = device;
}

IHidOutput* TfmMain::HidDevice() const {
    std::lock_guard<std::mutex> g(hidLock_);
    return hidDevice_;
}

bool TfmMain::HidWrite(const uint8_t* bytes, size_t n) {
    if (!UsbLink.load() || !bytes) return false;
    const std::span<const uint8_t> frame(bytes, n);
    bool written;
    {
        // The unplug handler clears the device (and so waits) before it releases it.
        std::lock_guard<std::mutex> g(hidLock_);
        if (!hidDevice_) return false;
        const std::vector<uint8_t> report =
            BuildHidOutputReport(frame, hidDevice_->OutputReportLength());
        if (report.empty()) return false;
        written = hidDevice_->WriteReport(report);
    }
    HandOverTrafficLine(UsbLink, UsbWriteLine(0, frame));
    return written;
}

bool TfmMain::NetWrite(const uint8_t* bytes, size_t n) {
    if (!bytes) return false;
    {
        std::lock_guard<std::mutex> g(netLock_);
        lastTcpFrame_.assign(bytes, bytes + n);
        netOut_.push_back(lastTcpFrame_);
    }
    // The socket lives on the GUI thread. The frames wait in their own queue rather than among
    // the other GUI work: a modal box opened by earlier work must not hold them back, and a
    // closing link sends them ahead of its socket's close.
    MessageTarget().Post(WM_LINK_GUI_WORK, 0, 0);
    return true;
}

void TfmMain::FlushNetWrites() {
    for (;;) {
        std::vector<uint8_t> frame;
        {
            std::lock_guard<std::mutex> g(netLock_);
            if (netOut_.empty()) return;
            frame = std::move(netOut_.front());
            netOut_.pop_front();
        }
        if (!ClientSocketWrite || !ClientSocketWrite(frame)) {
            LogError("NetWrite", "frame " + HexBytes(frame) + "not written: no connection");
            continue;
        }
        if (TrafficLog && NetLink.load()) TrafficLog(NetWriteLine(frame));
    }
}

std::vector<uint8_t> TfmMain::LastTcpFrame() const {
    std::lock_guard<std::mutex> g(netLock_);
    return lastTcpFrame_;
}

void TfmMain::HandOverTrafficLine(std::atomic<LLink*>& kind, std::string line) {
    RunOnGuiThread([this, &kind, line = std::move(line)] {
        if (TrafficLog && kind.load()) TrafficLog(line);
    });
}

std::string TfmMain::WideToAnsi(const std::string& text) { return Utf8ToAnsi(text); }

void TfmMain::RunOnGuiThread(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> g(guiWorkLock_);
        guiWork_.push_back(std::move(work));
    }
    MessageTarget().Post(WM_LINK_GUI_WORK, 0, 0);
}

void TfmMain::Dispatch(TMessage& message) {
    if (!constructed_) {
        TForm::Dispatch(message);
        return;
    }
    if (DispatchHid(message)) return;
    if (message.Msg == WM_LINK_GUI_WORK) {
        FlushNetWrites();
        // One piece at a time: a piece that opens a modal box returns only when the box
        // closes, and what was handed over after it runs meanwhile, from the box's own loop.
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard<std::mutex> g(guiWorkLock_);
                if (guiWork_.empty()) break;
                work = std::move(guiWork_.front());
                guiWork_.pop_front();
            }
            work();
        }
        message.Result = 0;
        return;
    }
    // WM_LINK_REPLY_ALT (a serial link at another rate) and WM_LINK_RXBYTE go on to the
    // inherited dispatch like every other message: the links are opened only at 115200 baud
    // and assemble frames themselves.
    switch (message.Msg) {
        case WM_LINK_REPLY:
            OnUnitReply(message);
            return;
        case WM_LINK_EVENT:
            OnLinkState(message);
            break;
        default:
            break;
    }
    TForm::Dispatch(message);
}

// The deferred-send timer of the window description; the link's deferred command comes with
// the link's remaining routines.
void TfmMain::tmLinkOutDataTimer(TObject*) {}
