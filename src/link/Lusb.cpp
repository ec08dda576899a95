/*
 * Opens the USB link with keep-alive pacing started first, and stops the pacing again when the
 * underlying open fails.
 */
#include "link/Lusb.h"

LUsbProc::LUsbProc(IMessageTarget* owner, TWriteFrame hidWrite)
    : LPaced<LUsb>(kUsbKeepAliveAddress, kUsbKeepAliveTimeoutMs, owner, std::move(hidWrite)) {}

bool LUsbProc::Open() {
    if (IsOpen()) return false;
    StartPacing();
    if (!LUsb::Open()) {
        StopPacing();
        return false;
    }
    return true;
}
