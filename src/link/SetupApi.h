#pragma once
// The device-enumeration operations of the HID access library, bound by name at run time with
// a load count: each LoadSetupApi that returned true is matched by one UnloadSetupApi.

#include <cstdint>

#include "link/ModuleLoader.h"
#include "platform/io/hid/RvHid.h"

bool LoadSetupApi();
void UnloadSetupApi();
bool IsSetupApiLoaded();
TModuleHandle GetSetupApiModuleHandle();

#define RVHID_ENTRY(ret, name, args)
#define RVHID_SETUP_ENTRY(ret, name, args) extern T##name name;
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY

// The plain name holds the wide form.
extern TSetupDiGetDeviceRegistryPropertyW SetupDiGetDeviceRegistryProperty;
