/*
 * Wraps TClientSocket as a window-description component. The constructor makes event handlers
 * receive the component as Sender. StaticClassInfo lists the properties and events the loader can
 * set, all forwarding to the socket. RegisterSocketComponents registers that class at most once.
 */
#include "platform/ui/ScktComponent.h"

#include "platform/ui/TypInfo.h"

TClientSocketComponent::TClientSocketComponent(TComponent* owner)
    : TComponent(owner), TClientSocket(owner) {
    // With two bases, the TComponent subobject's address may differ from the TClientSocket one, so
    // the cast picks the pointer that handlers treat as a component.
    Sender = static_cast<TComponent*>(this);
}

namespace {
// The socket always works without blocking the GUI thread; the description's choice is kept
// only so that it reads back as written.
const TEnumNames& ClientTypeNames() {
    // The names map both stored values, so either one reads back as written.
    static const TEnumNames n = {{"ctNonBlocking", 0}, {"ctBlocking", 1}};
    return n;
}
}  // namespace

const TClassInfo& TClientSocketComponent::StaticClassInfo() {
    using C = TClientSocketComponent;
    using Notify = TClientSocket::TSocketNotifyEvent;
    using Error = TClientSocket::TSocketErrorEvent;
    // Built once on first call. The Active setter calls SetActive, so setting it to true starts
    // connecting at once with whatever address and port are set by then.
    static const TClassInfo info =
        TClassBuilder<C>("TClientSocket")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Str("Address", &C::SocketAddress, &C::SetSocketAddress)
            .Int("Port", &C::SocketPort, &C::SetSocketPort, 0)
            .Bool(
                "Active", [](C& c) { return c.Active(); }, [](C& c, bool v) { c.SetActive(v); },
                false)
            .Enum(
                "ClientType", &C::clientType_, [](C& c, int v) { c.clientType_ = v; },
                ClientTypeNames(), 0)
            .EventFn<Notify>("OnConnecting", [](C& c, const Notify& h) { c.OnConnecting = h; })
            .EventFn<Notify>("OnConnect", [](C& c, const Notify& h) { c.OnConnect = h; })
            .EventFn<Notify>("OnDisconnect", [](C& c, const Notify& h) { c.OnDisconnect = h; })
            .EventFn<Notify>("OnRead", [](C& c, const Notify& h) { c.OnRead = h; })
            .EventFn<Error>("OnError", [](C& c, const Error& h) { c.OnError = h; })
            .Build();
    return info;
}
const TClassInfo& TClientSocketComponent::ClassInfo() const { return StaticClassInfo(); }

void RegisterSocketComponents() {
    // The static flag turns every call after the first into a no-op.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TClientSocketComponent::StaticClassInfo());
}
