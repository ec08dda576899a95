/*
 * Opens the paced TCP link. Its keep-alive timer starts before the worker and is dropped if
 * opening fails.
 */
#include "link/Lnet.h"

LNetProc::LNetProc(IMessageTarget* owner, TWriteFrame netWrite, uint8_t keepAliveAddress)
    : LPaced<LNet>(keepAliveAddress, kNetKeepAliveTimeoutMs, owner, std::move(netWrite)) {}

bool LNetProc::Open() {
    if (IsOpen()) return false;
    StartPacing();
    if (!LNet::Open()) {
        StopPacing();
        return false;
    }
    return true;
}
