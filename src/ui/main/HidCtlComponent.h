#pragma once
// The HID device controller as a component of a window description (class name
// TJvHidDeviceController): the description creates it with the window and binds its events to
// the window's handlers by name. Its notifications go to the owning window's message target,
// which hands them to HandleMessage.

#include "link/JvHidControllerClass.h"
#include "platform/ui/Classes.h"

class TJvHidDeviceControllerComponent : public TComponent, public TJvHidDeviceController {
  public:
    explicit TJvHidDeviceControllerComponent(TComponent* owner = nullptr);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // Hands the bound events to the controller once the whole description is read, all at
    // once and without a change pass of their own: the first list still comes on the first
    // turn of the message loop.
    void Loaded() override;

  private:
    // The events as the description binds them; the controller takes them in Loaded.
    TJvHidPlugEvent boundArrival_;
    TJvHidPlugEvent boundRemoval_;
    TJvHidEnumerateEvent boundEnumerate_;
    TJvHidNotifyEvent boundDeviceChange_;
    TJvHidDataEvent boundDeviceData_;
    TJvHidDataErrorEvent boundDeviceDataError_;
    TJvHidPlugEvent boundDeviceUnplug_;
};

// Makes the class known to the description loader; later calls do nothing.
void RegisterHidComponents();
