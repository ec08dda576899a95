/*
 * Describes TIdUDPClient to the description loader, with its Port and ReceiveTimeout properties,
 * their getters and setters, and their defaults. It also registers the class with the loader once.
 */
#include "platform/ui/IdUDPClient.h"

#include "platform/ui/TypInfo.h"

const TClassInfo& TIdUDPClient::StaticClassInfo() {
    // Built on the first call and kept after that. The last argument of each Int is the default,
    // and it matches the fields' initial values of 0 and -2.
    static const TClassInfo info = TClassBuilder<TIdUDPClient>("TIdUDPClient")
                                       .Inherit<TComponent>(TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Int("Port", &TIdUDPClient::Port, &TIdUDPClient::SetPort, 0)
                                       .Int("ReceiveTimeout", &TIdUDPClient::ReceiveTimeout,
                                            &TIdUDPClient::SetReceiveTimeout, -2)
                                       .Build();
    return info;
}
const TClassInfo& TIdUDPClient::ClassInfo() const { return StaticClassInfo(); }

void RegisterUdpComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TIdUDPClient::StaticClassInfo());
}
