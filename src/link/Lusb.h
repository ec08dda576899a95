#pragma once
// The USB link: frames go out through the main window's HID write, one output report each; the
// HID read thread's reports are fed back through the main window.

#include "link/Lfeed.h"
#include "link/Lpaced.h"

inline constexpr uint8_t kUsbKeepAliveAddress = 1;
inline constexpr uint32_t kUsbKeepAliveTimeoutMs = 5000;

class LUsb : public LFeedWorker {
  public:
    using LFeedWorker::LFeedWorker;
};

class LUsbProc : public LPaced<LUsb> {
  public:
    LUsbProc(IMessageTarget* owner, TWriteFrame hidWrite);
    bool Open() override;
};
