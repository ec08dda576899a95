#pragma once
// The TCP link: frames go out through the main window's socket write; the socket's reads are
// fed back through the main window.

#include "link/Lfeed.h"
#include "link/Lpaced.h"

inline constexpr uint32_t kNetKeepAliveTimeoutMs = 5000;

class LNet : public LFeedWorker {
  public:
    using LFeedWorker::LFeedWorker;
};

class LNetProc : public LPaced<LNet> {
  public:
    // keepAliveAddress: the main window's device address when the link is made; later
    // changes of the address do not move the keep-alive.
    LNetProc(IMessageTarget* owner, TWriteFrame netWrite, uint8_t keepAliveAddress);
    bool Open() override;
};
