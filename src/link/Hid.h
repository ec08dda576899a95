#pragma once
// The HID class operations of the HID access library, bound by name at run time. Every entry
// point sits in a variable of its own, null while the library is not bound.

#include <cstdint>
#include <string>

#include "link/ModuleLoader.h"
#include "platform/io/hid/RvHid.h"

// The file the binding loads: found next to the program first, then on the loader's path.
inline constexpr const char* kHidModuleName = "librv350hid.so";
// The name LoadHid and LoadSetupApi use; kHidModuleName unless a test points it elsewhere.
std::string& HidModuleName();

// Binds every name or none: a missing library or name leaves everything unbound.
bool LoadHid();
void UnloadHid();
bool IsHidLoaded();

#define RVHID_ENTRY(ret, name, args) extern T##name name;
#define RVHID_SETUP_ENTRY(ret, name, args)
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY

// The usage operations under their button names: the same exports.
extern THidP_GetUsages HidP_GetButtons;
extern THidP_GetUsagesEx HidP_GetButtonsEx;
extern THidP_SetUsages HidP_SetButtons;
extern THidP_UnsetUsages HidP_UnsetButtons;
extern THidP_MaxUsageListLength HidP_MaxButtonListLength;

// Every button or value capability of a report type, unfiltered.
NTSTATUS HidP_GetButtonCaps_(HIDP_REPORT_TYPE ReportType, HIDP_BUTTON_CAPS* ButtonCaps,
                             uint16_t* Count, PHIDP_PREPARSED_DATA PreparsedData);
NTSTATUS HidP_GetValueCaps_(HIDP_REPORT_TYPE ReportType, HIDP_VALUE_CAPS* ValueCaps,
                            uint16_t* Count, PHIDP_PREPARSED_DATA PreparsedData);
// Usage and page both equal; a value holds the usage in its low half and the page above it.
bool HidP_IsSameUsageAndPage_(uint32_t a, uint32_t b);
