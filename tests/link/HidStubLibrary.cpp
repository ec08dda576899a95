// A stand-in for librv350hid.so that exports every entry point but one, named by
// RV350_STUB_MISSING, plus one data export for the module-data operations.

#include "platform/io/hid/RvHid.h"

#define RV350_EXPORT extern "C" __attribute__((visibility("default")))

#pragma GCC diagnostic ignored "-Wunused-parameter"

// The missing entry point is defined under another name, so its own name is not exported.
#define RV350_RENAME(x) x##_not_exported
#if defined(RV350_STUB_MISSING_HID)
#define HidP_GetUsageValueArray RV350_RENAME(HidP_GetUsageValueArray)
#endif
#if defined(RV350_STUB_MISSING_SETUP)
#define SetupDiDestroyDeviceInfoList RV350_RENAME(SetupDiDestroyDeviceInfoList)
#endif

#define RVHID_ENTRY(ret, name, args) \
    RV350_EXPORT ret name args { return ret(); }
#define RVHID_SETUP_ENTRY(ret, name, args) RVHID_ENTRY(ret, name, args)
#include "platform/io/hid/RvHidEntries.inc"

extern "C" {
__attribute__((visibility("default"))) int rv350_stub_data[4] = {11, 22, 33, 44};
}
