/*
 * Makes the HID controller a component that a window description can create and wire. The
 * constructor gives the controller the owning form's message target. The loader fills the bound
 * event fields by name through the class info, and Loaded passes them on to the controller.
 * RegisterHidComponents publishes that class info.
 */
#include "ui/main/HidCtlComponent.h"

#include "platform/ui/Forms.h"
#include "platform/ui/TypInfo.h"

namespace {

// The owning window's message target; without a window the controller lists but is not told
// of changes.
IMessageTarget* OwnerTarget(TComponent* owner) {
    // dynamic_cast yields null for an owner that is not a TForm, null owner included.
    auto* form = dynamic_cast<TForm*>(owner);
    return form ? &form->MessageTarget() : nullptr;
}

}  // namespace

TJvHidDeviceControllerComponent::TJvHidDeviceControllerComponent(TComponent* owner)
    : TComponent(owner), TJvHidDeviceController(OwnerTarget(owner)) {}

void TJvHidDeviceControllerComponent::Loaded() {
    // The base Loaded runs before any event reaches the controller.
    TComponent::Loaded();
    // The seven setters run between raising and clearing this flag, so the pair must stay around
    // all of them.
    SetLoading(true);
    SetOnArrival(boundArrival_);
    SetOnRemoval(boundRemoval_);
    SetOnEnumerate(boundEnumerate_);
    SetOnDeviceChange(boundDeviceChange_);
    SetOnDeviceData(boundDeviceData_);
    SetOnDeviceDataError(boundDeviceDataError_);
    SetOnDeviceUnplug(boundDeviceUnplug_);
    SetLoading(false);
}

const TClassInfo& TJvHidDeviceControllerComponent::StaticClassInfo() {
    using C = TJvHidDeviceControllerComponent;
    // Built once, on the first call. Each event name is what a description binds by, and it maps
    // to the field that Loaded hands on. Renaming one breaks descriptions that use the old name.
    static const TClassInfo info = TClassBuilder<C>("TJvHidDeviceController")
                                       .Inherit<TComponent>(TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Event("OnArrival", &C::boundArrival_)
                                       .Event("OnRemoval", &C::boundRemoval_)
                                       .Event("OnEnumerate", &C::boundEnumerate_)
                                       .Event("OnDeviceChange", &C::boundDeviceChange_)
                                       .Event("OnDeviceData", &C::boundDeviceData_)
                                       .Event("OnDeviceDataError", &C::boundDeviceDataError_)
                                       .Event("OnDeviceUnplug", &C::boundDeviceUnplug_)
                                       .Build();
    return info;
}
const TClassInfo& TJvHidDeviceControllerComponent::ClassInfo() const { return StaticClassInfo(); }

void RegisterHidComponents() {
    // A second call returns here, so RegisterClass runs at most once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TJvHidDeviceControllerComponent::StaticClassInfo());
}
