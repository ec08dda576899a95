#pragma once
// The UDP client component of a window description (class name TIdUDPClient): it keeps the
// port and receive time-out the description gives it. The program sends nothing over UDP.

#include "platform/ui/Classes.h"

class TIdUDPClient : public TComponent {
  public:
    explicit TIdUDPClient(TComponent* owner = nullptr) : TComponent(owner) {}

    int Port() const { return port_; }
    void SetPort(int port) { port_ = port; }
    int ReceiveTimeout() const { return receiveTimeout_; }
    void SetReceiveTimeout(int ms) { receiveTimeout_ = ms; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    int port_ = 0;
    int receiveTimeout_ = -2;
};

// Makes the class known to the description loader; later calls do nothing.
void RegisterUdpComponents();
