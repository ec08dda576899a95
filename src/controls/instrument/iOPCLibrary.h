#pragma once
// The binding of the OPC client library (its interface: iOPCLibraryApi.h). The library is
// loaded once, on first use, from the program's own folder or the absolute path in
// RV350_OPC_LIBRARY; without it every OPC item quietly does nothing. One routine per entry
// point checks that the library and the entry point are there, makes the call and raises the
// library's error text of that call.
//
// Callbacks reach the program through a registry of numbered callback objects: the library only
// ever holds a number, each callback is caught whole at its entry and run on the GUI thread,
// and a number whose object has gone is ignored. So a library that calls back after an
// unsubscription failed never reaches a freed item.

#include <cstdint>
#include <string>

#include "controls/instrument/iTypes.h"
#include "platform/ui/Variants.h"

// The library as its users know it, in messages; and the file this platform loads.
inline constexpr const char* kOPCLibraryName = "iOPC2.dll";
inline constexpr const char* kOPCLibraryFile = "libiOPC2.so";

class IOPCItemCallback {
  public:
    virtual void DataChanged() = 0;

  protected:
    ~IOPCItemCallback() = default;
};

class IOPCGroupCallback {
  public:
    virtual void BeforeGroupUpdate(int32_t groupHandle) = 0;
    virtual void AfterGroupUpdate(int32_t groupHandle) = 0;

  protected:
    ~IOPCGroupCallback() = default;
};

// Loads the library on the first call (later calls do nothing).
void OPCLibraryStart();
bool OPCLibraryLoaded();
bool OPCLibraryNotLoaded();
// Replaces the library in use by the file at an absolute path; false (and not loaded) when it
// does not load. For start-up configuration and tests.
bool OPCLibraryLoadFrom(const std::string& path);
void OPCLibraryUnload();

// Raises "OPC DLL Not Found." when the library is not loaded.
void CheckOPCLibraryLoaded();
[[noreturn]] void RaiseFunctionNotFound(const std::string& name);
// Raises the library's error text of the last call when there is one.
void CheckLastCallError();

// Callback objects by number. Register before handing the number to the library; unregister
// before the object goes.
uintptr_t RegisterOPCItemCallback(IOPCItemCallback* callback);
uintptr_t RegisterOPCGroupCallback(IOPCGroupCallback* callback);
void UnregisterOPCCallback(uintptr_t id);

namespace iOPCLibrary {
int32_t SignalAdd(const std::string& computerName, const std::string& serverName,
                  const std::string& itemName, const std::string& groupName, int32_t updateRate,
                  bool suspended, uint16_t requestedType, uintptr_t callbackId);
void SignalRemove(int32_t handle);
void SignalSuspend(int32_t handle);
void SignalResume(int32_t handle);
bool SignalGetActive(int32_t handle);
bool SignalGetUpdateSuspended(int32_t handle);
void SignalSendData(int32_t handle, const TVariant& value);
void SignalGetDataNow(int32_t handle);
TVariant SignalGetData(int32_t handle);
double SignalGetTimeStamp(int32_t handle);
uint16_t SignalGetQuality(int32_t handle);
int32_t GroupAdd(const std::string& name, const std::string& computerName,
                 const std::string& serverName, int32_t updateRate, uintptr_t callbackId);
void GroupDelete(int32_t handle);
void GroupResume(int32_t handle);
void GroupSuspend(int32_t handle);
void GroupSetUpdateRate(int32_t handle, int32_t updateRate);
void CloseAllServerConnections();
int32_t ServerConnectionGetCount();
std::string ServerConnectionGetName(int32_t index);
// These two raise nothing without the library or the entry point: 0 and nothing done.
int32_t ManagerCreated();
void ManagerDestroyed();
// Empty without the library or the entry point.
std::string GetLastCallErrorString();
}  // namespace iOPCLibrary

// An item's new value scaled: integer types (signed and unsigned up to 64 bits) multiplied by
// scalar (when not 0), rounded to the nearest integer with halves to even, then offset added
// (when not 0) the same way; single and double floats multiplied and added without rounding;
// every other type unchanged. A rounded result that fits 32 bits is a 32-bit integer, one that
// does not is kept as a double, so no value wraps.
TVariant OPCScaleValue(const TVariant& value, double scalar, double offset);
