#pragma once
// The client socket as a component of a window description (class name TClientSocket): its
// address, port and events come from the description.

#include "platform/ui/Classes.h"
#include "platform/ui/ScktComp.h"

class TClientSocketComponent : public TComponent, public TClientSocket {
  public:
    explicit TClientSocketComponent(TComponent* owner = nullptr);

    const std::string& SocketAddress() const { return TClientSocket::Address(); }
    void SetSocketAddress(const std::string& a) { TClientSocket::SetAddress(a); }
    int SocketPort() const { return TClientSocket::Port(); }
    void SetSocketPort(int p) { TClientSocket::SetPort(p); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    int clientType_ = 0;
};

// Makes the class known to the description loader; later calls do nothing.
void RegisterSocketComponents();
