#include "platform/ui/ScktComponent.h"

#include "platform/ui/TypInfo.h"

TClientSocketComponent::TClientSocketComponent(TComponent* owner)
    : TComponent(owner), TClientSocket(owner) {
    Sender = static_cast<TComponent*>(this);
}

const TClassInfo& TClientSocketComponent::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TClientSocketComponent>("TClientSocket")
                                       .Inherit<TComponent>(TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Str("Address", &TClientSocketComponent::SocketAddress,
                                            &TClientSocketComponent::SetSocketAddress)
                                       .Int("Port", &TClientSocketComponent::SocketPort,
                                            &TClientSocketComponent::SetSocketPort, 0)
                                       .Build();
    return info;
}
const TClassInfo& TClientSocketComponent::ClassInfo() const { return StaticClassInfo(); }

void RegisterSocketComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TClientSocketComponent::StaticClassInfo());
}
