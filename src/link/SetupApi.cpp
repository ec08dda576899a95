/*
 * Binds the device-enumeration entries listed in the shared entry list to one shared module,
 * counting loads so that nested users share it. The first successful LoadSetupApi loads the module
 * and binds every listed name plus the wide registry-property call; if any name is missing,
 * everything is undone at once. UnloadSetupApi frees the module and nulls every pointer only when
 * the count reaches zero.
 */
#include "link/SetupApi.h"

#include "link/Hid.h"

namespace {
TModuleHandle setupModule = nullptr;
int32_t setupLoadCount = 0;

template <class T>
void Bind(T& var, const char* name, bool& ok) {
    // Passing the same ok to every Bind lets one missing name fail the whole set.
    var = reinterpret_cast<T>(GetModuleSymbolEx(setupModule, name, ok));
}
}  // namespace

#define RVHID_ENTRY(ret, name, args)
#define RVHID_SETUP_ENTRY(ret, name, args) T##name name = nullptr;
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
TSetupDiGetDeviceRegistryPropertyW SetupDiGetDeviceRegistryProperty = nullptr;

bool LoadSetupApi() {
    if (++setupLoadCount > 1) return true;
    if (!LoadModule(setupModule, HidModuleName())) {
        // The count is taken back, so a later call tries the load again.
        --setupLoadCount;
        return false;
    }
    bool ok = true;
#define RVHID_ENTRY(ret, name, args)
#define RVHID_SETUP_ENTRY(ret, name, args) Bind(name, #name, ok);
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
    Bind(SetupDiGetDeviceRegistryProperty, "SetupDiGetDeviceRegistryPropertyW", ok);
    // With the count at 1, this unload brings it to 0, frees the module and nulls every pointer,
    // so no partial set is left.
    if (!ok) UnloadSetupApi();
    return ok;
}

void UnloadSetupApi() {
    if (--setupLoadCount > 0) return;
    // An unload without a matching load would drive the count negative; resetting it keeps the
    // next load the first one.
    setupLoadCount = 0;
    UnloadModule(setupModule);
#define RVHID_ENTRY(ret, name, args)
#define RVHID_SETUP_ENTRY(ret, name, args) name = nullptr;
#include "platform/io/hid/RvHidEntries.inc"
#undef RVHID_ENTRY
#undef RVHID_SETUP_ENTRY
    SetupDiGetDeviceRegistryProperty = nullptr;
}

bool IsSetupApiLoaded() { return setupModule != nullptr; }

TModuleHandle GetSetupApiModuleHandle() { return setupModule; }
