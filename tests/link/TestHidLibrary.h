#pragma once
// For one test: the HID binding loads the test build's access library (RV350_HID_LIBRARY, which
// the test program defines) and the device watch re-lists often, so a device added to a fake
// tree is seen soon; both go back to the program's own when the test ends.

#include "link/Hid.h"
#include "link/JvHidControllerClass.h"

class TTestHidLibrary {
  public:
    TTestHidLibrary() {
        HidModuleName() = RV350_HID_LIBRARY;
        TJvHidDeviceController::SetWatchPollInterval(20);
    }
    ~TTestHidLibrary() {
        TJvHidDeviceController::SetWatchPollInterval(1000);
        HidModuleName() = kHidModuleName;
    }
    TTestHidLibrary(const TTestHidLibrary&) = delete;
    TTestHidLibrary& operator=(const TTestHidLibrary&) = delete;
};
