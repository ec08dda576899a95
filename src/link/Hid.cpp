/*
 * Binds the HID library's entry points by name at run time into global function pointers. There is
 * one pointer for each RVHID_ENTRY in the shared entries file, plus five button-named aliases of
 * the usage exports. LoadHid opens the module and binds every name; if any lookup clears ok, it
 * unloads again, so the pointers end up all set or all null. UnloadHid closes the module and nulls
 * them, and IsHidLoaded only tests the module handle.
 */
#include "link/Hid.h"

namespace {
TModuleHandle hidModule = nullptr;
}  // namespace

std::string& HidModuleName() {
    // A function-local static, so a test can assign another name before LoadHid runs.
    static std::string name = kHidModuleName;
    return name;
}

// Each RVHID_ENTRY becomes a pointer of its T-prefixed type, starting null; setup entries expand
// to nothing here.
#define RVHID_ENTRY(ret, name, args) T##name name = nullptr;
#define RVHID_SETUP_ENTRY(ret, name, args)
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY

THidP_GetUsages HidP_GetButtons = nullptr;
THidP_GetUsagesEx HidP_GetButtonsEx = nullptr;
THidP_SetUsages HidP_SetButtons = nullptr;
THidP_UnsetUsages HidP_UnsetButtons = nullptr;
THidP_MaxUsageListLength HidP_MaxButtonListLength = nullptr;

namespace {

template <class T>
void Bind(T& var, const char* name, bool& ok) {
    // ok is passed through so a failed lookup clears it; var is assigned whatever the lookup
    // returns.
    var = reinterpret_cast<T>(GetModuleSymbolEx(hidModule, name, ok));
}

void ClearAll() {
#define RVHID_ENTRY(ret, name, args) name = nullptr;
#define RVHID_SETUP_ENTRY(ret, name, args)
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
    HidP_GetButtons = nullptr;
    HidP_GetButtonsEx = nullptr;
    HidP_SetButtons = nullptr;
    HidP_UnsetButtons = nullptr;
    HidP_MaxButtonListLength = nullptr;
}

}  // namespace

bool LoadHid() {
    if (!LoadModule(hidModule, HidModuleName())) return false;
    bool ok = true;
#define RVHID_ENTRY(ret, name, args) Bind(name, #name, ok);
#define RVHID_SETUP_ENTRY(ret, name, args)
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
    // The button aliases bind to the usage exports, so each alias and its usage pointer hold the
    // same function.
    Bind(HidP_GetButtons, "HidP_GetUsages", ok);
    Bind(HidP_GetButtonsEx, "HidP_GetUsagesEx", ok);
    Bind(HidP_SetButtons, "HidP_SetUsages", ok);
    Bind(HidP_UnsetButtons, "HidP_UnsetUsages", ok);
    Bind(HidP_MaxButtonListLength, "HidP_MaxUsageListLength", ok);
    // A single missing name undoes the whole load and leaves every pointer null.
    if (!ok) UnloadHid();
    return ok;
}

void UnloadHid() {
    UnloadModule(hidModule);
    ClearAll();
}

bool IsHidLoaded() { return hidModule != nullptr; }

NTSTATUS HidP_GetButtonCaps_(HIDP_REPORT_TYPE ReportType, HIDP_BUTTON_CAPS* ButtonCaps,
                             uint16_t* Count, PHIDP_PREPARSED_DATA PreparsedData) {
    // Zero usage page, link collection and usage ask for every capability; an unbound export
    // returns HIDP_STATUS_NOT_IMPLEMENTED instead of calling through null.
    if (!HidP_GetSpecificButtonCaps) return HIDP_STATUS_NOT_IMPLEMENTED;
    return HidP_GetSpecificButtonCaps(ReportType, 0, 0, 0, ButtonCaps, Count, PreparsedData);
}

NTSTATUS HidP_GetValueCaps_(HIDP_REPORT_TYPE ReportType, HIDP_VALUE_CAPS* ValueCaps,
                            uint16_t* Count, PHIDP_PREPARSED_DATA PreparsedData) {
    if (!HidP_GetSpecificValueCaps) return HIDP_STATUS_NOT_IMPLEMENTED;
    return HidP_GetSpecificValueCaps(ReportType, 0, 0, 0, ValueCaps, Count, PreparsedData);
}

bool HidP_IsSameUsageAndPage_(uint32_t a, uint32_t b) {
    // Example: 0x00010030 and 0x00010031 share page 1 but differ in usage, so the result is false.
    return (a & 0xFFFF) == (b & 0xFFFF) && (a >> 16) == (b >> 16);
}
