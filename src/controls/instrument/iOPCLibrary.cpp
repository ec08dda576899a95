/*
 * Loads the OPC dynamic library lazily, binds its entry points by name into a table of addresses,
 * and wraps each one. Every wrapper first makes sure the library is started and loaded, raises if
 * its symbol is missing, makes the call, then raises the library's last-call error text if there
 * is any. Values cross as iOPCVariant, and text comes back through an append callback into a
 * std::string. The library's callbacks carry a registry number rather than an object pointer; they
 * are posted to the GUI thread and looked up there, so a number unregistered before its object is
 * destroyed makes later callbacks do nothing. It also holds the scaling applied to received
 * values.
 */
#include "controls/instrument/iOPCLibrary.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <variant>

#include "controls/instrument/iOPCLibraryApi.h"
#include "platform/core/DynLib.h"
#include "platform/core/Files.h"
#include "platform/ui/GuiThread.h"

namespace {

// Every entry point bound by name, the called ones first; the index is the slot of its address.
enum TEntry {
    // The enumerators must stay in the same order as kCalledNames, because each one indexes both
    // that array and Binding().Called.
    eSignalAdd,
    eSignalRemove,
    eSignalSuspend,
    eSignalResume,
    eSignalGetActive,
    eSignalGetUpdateSuspended,
    eSignalSendData,
    eSignalGetDataNow,
    eSignalGetData,
    eSignalGetTimeStamp,
    eSignalGetQuality,
    eGroupAdd,
    eGroupDelete,
    eGroupResume,
    eGroupSuspend,
    eGroupSetUpdateRate,
    eCloseAllServerConnections,
    eServerConnectionGetCount,
    eServerConnectionGetName,
    eManagerCreated,
    eManagerDestroyed,
    eGetLastCallErrorString,
    // eCalledCount sizes kCalledNames and the Called table, so a new entry is added before it.
    eCalledCount
};

// A name placed out of step with TEntry would bind its address to another wrapper.
constexpr const char* kCalledNames[eCalledCount] = {"SignalAdd",
                                                    "SignalRemove",
                                                    "SignalSuspend",
                                                    "SignalResume",
                                                    "SignalGetActive",
                                                    "SignalGetUpdateSuspended",
                                                    "SignalSendData",
                                                    "SignalGetDataNow",
                                                    "SignalGetData",
                                                    "SignalGetTimeStamp",
                                                    "SignalGetQuality",
                                                    "GroupAdd",
                                                    "GroupDelete",
                                                    "GroupResume",
                                                    "GroupSuspend",
                                                    "GroupSetUpdateRate",
                                                    "CloseAllServerConnections",
                                                    "ServerConnectionGetCount",
                                                    "ServerConnectionGetName",
                                                    "ManagerCreated",
                                                    "ManagerDestroyed",
                                                    "GetLastCallErrorString"};

// Bound but not called: kept so that a later user finds them where the others are.
constexpr const char* kUncalledNames[] = {"SignalGetGroupHandle",
                                          "EditorSessionStart",
                                          "EditorSessionStop",
                                          "EditorComputerBranchOpen",
                                          "EditorComputerBranchClose",
                                          "EditorComputerBranchGetItemCount",
                                          "EditorComputerBranchGetItemData",
                                          "EditorServerSetup",
                                          "EditorServerGetCount",
                                          "EditorServerGetData",
                                          "EditorItemSetup",
                                          "EditorItemGetBrowseType",
                                          "EditorItemSetPath",
                                          "EditorItemGetBranchItems",
                                          "EditorItemGetQualifiedName",
                                          "GroupGetCount",
                                          "GroupGetHandleByName",
                                          "GroupGetName",
                                          "GroupGetComputerName",
                                          "GroupGetOPCServerName",
                                          "GroupGetUpdateRate",
                                          "GroupGetHandle",
                                          "ServerConnectionGetGroupCount",
                                          "ServerConnectionGetGroupName",
                                          "ServerConnectionReconnect",
                                          "ServerConnectionDisconnect",
                                          "ManagerAddItem"};

struct TBinding {
    TLibHandle Handle = nullptr;
    // Started tells "not yet tried" from "tried and failed", so the library is looked for only
    // once.
    bool Started = false;
    void* Called[eCalledCount] = {};
    // Sized from the name list itself, so adding a name grows the table.
    void* Uncalled[std::size(kUncalledNames)] = {};
};

TBinding& Binding() {
    // A function-local static, built on first use.
    static TBinding b;
    return b;
}

void Bind(TBinding& b) {
    // A symbol that is not found leaves a null slot, which Entry raises on when that wrapper is
    // called.
    for (int i = 0; i < eCalledCount; ++i) b.Called[i] = GetDynSymbol(b.Handle, kCalledNames[i]);
    for (size_t i = 0; i < std::size(kUncalledNames); ++i)
        b.Uncalled[i] = GetDynSymbol(b.Handle, kUncalledNames[i]);
}

// The library's file: the configured absolute path, else the program's own folder. A relative
// configured path is refused rather than read against the current folder.
std::string LibraryPath() {
    // When RV350_OPC_LIBRARY is set, its value is returned unchanged.
    if (const char* p = std::getenv("RV350_OPC_LIBRARY")) return p;
    return ProgramFolder() + kOPCLibraryFile;
}

// The entry point's address, after the two checks every wrapper makes.
template <class F>
F Entry(TEntry e) {
    // The order is: start the library, raise "OPC DLL Not Found." if it is absent, then raise if
    // this symbol is missing.
    OPCLibraryStart();
    CheckOPCLibraryLoaded();
    void* p = Binding().Called[e];
    if (!p) RaiseFunctionNotFound(kCalledNames[e]);
    // F must match the library's signature for this entry, since the address is called through it
    // unchecked.
    return reinterpret_cast<F>(p);
}

// The library may call the sink more than once, and each piece is appended; a null context or text
// is ignored.
void AppendSink(void* context, const char* utf8) {
    if (context && utf8) static_cast<std::string*>(context)->append(utf8);
}

iOPCVariant ToApi(const TVariant& v) {
    iOPCVariant a{};
    a.type = v.VarType();
    a.integer = v.IntegerValue();
    a.real = v.FloatValue();
    a.text = v.VarType() == varOleStr ? v.TextValue().c_str() : nullptr;
    return a;
}

// text is used only for strings, and varDate is carried as a floating value. Any type not listed
// raises EConvertError with its number.
TVariant FromApi(const iOPCVariant& a, const std::string& text) {
    switch (a.type) {
        case varEmpty:
            return {};
        case varNull:
            return TVariant::Null();
        case varOleStr:
            return TVariant::Text(text);
        case varSingle:
        case varDouble:
        case varDate:
            return TVariant::Float(a.type, a.real);
        case varUInt64:
            // The integer field's bits are read as unsigned for 64-bit unsigned values.
            return TVariant::UInt64(static_cast<uint64_t>(a.integer));
        case varSmallint:
        case varInteger:
        case varBoolean:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            return TVariant::Integer(a.type, a.integer);
        default:
            throw EConvertError("Invalid variant type (" + std::to_string(a.type) + ")");
    }
}

// ---- callback registry ----

using TCallbackTarget = std::variant<IOPCItemCallback*, IOPCGroupCallback*>;

struct TRegistry {
    std::mutex Lock;
    // Numbering starts at 1, so 0 is never a registered number, and numbers are not reused.
    uintptr_t Next = 1;
    std::map<uintptr_t, TCallbackTarget> Targets;
};

TRegistry& Registry() {
    static TRegistry r;
    return r;
}

uintptr_t Register(TCallbackTarget t) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    uintptr_t id = r.Next++;
    r.Targets[id] = t;
    return id;
}

// Looked up when the work runs on the GUI thread, so an object freed meanwhile is never reached.
template <class T>
T* Target(uintptr_t id) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    auto it = r.Targets.find(id);
    if (it == r.Targets.end()) return nullptr;
    // A number registered for the other kind of callback yields nullptr, so a group number on the
    // item path does nothing.
    T* const* p = std::get_if<T*>(&it->second);
    return p ? *p : nullptr;
}

// The entries the library calls. Nothing may leave them: everything is caught here, and the
// work itself runs on the GUI thread, where an error is shown in the exception box.
void ItemDataChanged(void* context) noexcept {
    try {
        const auto id = reinterpret_cast<uintptr_t>(context);
        // The lookup runs inside the posted work, not here on the library's thread.
        RunOnGuiThread([id] {
            if (IOPCItemCallback* t = Target<IOPCItemCallback>(id)) t->DataChanged();
        });
    } catch (...) {
    }
}

void GroupUpdate(void* context, int32_t group, bool after) noexcept {
    try {
        const auto id = reinterpret_cast<uintptr_t>(context);
        RunOnGuiThread([id, group, after] {
            if (IOPCGroupCallback* t = Target<IOPCGroupCallback>(id))
                after ? t->AfterGroupUpdate(group) : t->BeforeGroupUpdate(group);
        });
    } catch (...) {
    }
}

void BeforeGroupUpdate(void* context, int32_t group) noexcept {
    GroupUpdate(context, group, false);
}
void AfterGroupUpdate(void* context, int32_t group) noexcept { GroupUpdate(context, group, true); }

}  // namespace

void OPCLibraryStart() {
    TBinding& b = Binding();
    // Runs once only: after a failed load, later calls do not try again.
    if (b.Started) return;
    b.Started = true;
    b.Handle = LoadDynLibraryFile(LibraryPath());
    if (b.Handle) Bind(b);
}

bool OPCLibraryLoaded() {
    OPCLibraryStart();
    // Asking whether the library is loaded also triggers the first load.
    return Binding().Handle != nullptr;
}

bool OPCLibraryNotLoaded() { return !OPCLibraryLoaded(); }

bool OPCLibraryLoadFrom(const std::string& path) {
    // Unloads first, then marks the binding started so the default path is not tried afterwards.
    OPCLibraryUnload();
    TBinding& b = Binding();
    b.Started = true;
    b.Handle = LoadDynLibraryFile(path);
    if (b.Handle) Bind(b);
    return b.Handle != nullptr;
}

void OPCLibraryUnload() {
    TBinding& b = Binding();
    if (b.Handle) FreeDynLibrary(b.Handle);
    // Resetting the whole binding clears every address, and Started stays true, so
    // OPCLibraryLoaded is false until the next OPCLibraryLoadFrom.
    b = TBinding{};
    b.Started = true;
}

void CheckOPCLibraryLoaded() {
    if (OPCLibraryNotLoaded()) throw EiError("OPC DLL Not Found.");
}

void RaiseFunctionNotFound(const std::string& name) {
    // The message names kOPCLibraryName, not the path that was loaded.
    throw EiError("Function \"" + name + "\" not found in \"" + kOPCLibraryName + "\".");
}

void CheckLastCallError() {
    const std::string text = iOPCLibrary::GetLastCallErrorString();
    // An empty text means no error; it is also empty when the library or this entry is absent.
    if (!text.empty()) throw EiError(text);
}

uintptr_t RegisterOPCItemCallback(IOPCItemCallback* callback) { return Register(callback); }
uintptr_t RegisterOPCGroupCallback(IOPCGroupCallback* callback) { return Register(callback); }

void UnregisterOPCCallback(uintptr_t id) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    // Erasing an unknown number does nothing.
    r.Targets.erase(id);
}

namespace iOPCLibrary {

int32_t SignalAdd(const std::string& computerName, const std::string& serverName,
                  const std::string& itemName, const std::string& groupName, int32_t updateRate,
                  bool suspended, uint16_t requestedType, uintptr_t callbackId) {
    auto f = Entry<iOPC_SignalAdd>(eSignalAdd);
    // The context holds the registry number cast to a pointer, which ItemDataChanged turns back
    // into the number.
    const iOPCItemCallback cb{reinterpret_cast<void*>(callbackId), &ItemDataChanged};
    int32_t handle = 0;
    // suspended is passed as 1 or 0.
    f(&handle, computerName.c_str(), serverName.c_str(), itemName.c_str(), groupName.c_str(),
      updateRate, suspended ? 1 : 0, requestedType, &cb);
    CheckLastCallError();
    return handle;
}

namespace {
void HandleCall(TEntry e, int32_t handle) {
    auto f = Entry<iOPC_GroupHandleCall>(e);
    f(handle);
    CheckLastCallError();
}
// Both flag entries are called through the SignalGetActive signature, and only the flag's low byte
// is tested.
bool FlagCall(TEntry e, int32_t handle) {
    auto f = Entry<iOPC_SignalGetActive>(e);
    int32_t flag = 0;
    f(handle, &flag);
    CheckLastCallError();
    return (flag & 0xFF) != 0;
}
}  // namespace

void SignalRemove(int32_t handle) { HandleCall(eSignalRemove, handle); }
void SignalSuspend(int32_t handle) { HandleCall(eSignalSuspend, handle); }
void SignalResume(int32_t handle) { HandleCall(eSignalResume, handle); }
bool SignalGetActive(int32_t handle) { return FlagCall(eSignalGetActive, handle); }
bool SignalGetUpdateSuspended(int32_t handle) {
    return FlagCall(eSignalGetUpdateSuspended, handle);
}

void SignalSendData(int32_t handle, const TVariant& value) {
    auto f = Entry<iOPC_SignalSendData>(eSignalSendData);
    const iOPCVariant v = ToApi(value);
    f(handle, &v);
    CheckLastCallError();
}

void SignalGetDataNow(int32_t handle) { HandleCall(eSignalGetDataNow, handle); }

TVariant SignalGetData(int32_t handle) {
    auto f = Entry<iOPC_SignalGetData>(eSignalGetData);
    iOPCVariant v{};
    std::string text;
    // The string value arrives through AppendSink, and FromApi uses it only for string types.
    f(handle, &v, &AppendSink, &text);
    CheckLastCallError();
    return FromApi(v, text);
}

double SignalGetTimeStamp(int32_t handle) {
    auto f = Entry<iOPC_SignalGetTimeStamp>(eSignalGetTimeStamp);
    double t = 0;
    f(handle, &t);
    CheckLastCallError();
    return t;
}

uint16_t SignalGetQuality(int32_t handle) {
    auto f = Entry<iOPC_SignalGetQuality>(eSignalGetQuality);
    int32_t q = 0;
    f(handle, &q);
    CheckLastCallError();
    // Only the low 16 bits of the returned quality are kept.
    return static_cast<uint16_t>(q & 0xFFFF);
}

int32_t GroupAdd(const std::string& name, const std::string& computerName,
                 const std::string& serverName, int32_t updateRate, uintptr_t callbackId) {
    auto f = Entry<iOPC_GroupAdd>(eGroupAdd);
    // Both group events share the one registry number.
    const iOPCGroupCallback cb{reinterpret_cast<void*>(callbackId), &BeforeGroupUpdate,
                               &AfterGroupUpdate};
    int32_t handle = 0;
    f(&handle, name.c_str(), computerName.c_str(), serverName.c_str(), updateRate, &cb);
    CheckLastCallError();
    return handle;
}

void GroupDelete(int32_t handle) { HandleCall(eGroupDelete, handle); }
void GroupResume(int32_t handle) { HandleCall(eGroupResume, handle); }
void GroupSuspend(int32_t handle) { HandleCall(eGroupSuspend, handle); }

void GroupSetUpdateRate(int32_t handle, int32_t updateRate) {
    auto f = Entry<iOPC_GroupSetUpdateRate>(eGroupSetUpdateRate);
    f(handle, updateRate);
    CheckLastCallError();
}

void CloseAllServerConnections() {
    auto f = Entry<iOPC_CloseAllServerConnections>(eCloseAllServerConnections);
    f();
    CheckLastCallError();
}

int32_t ServerConnectionGetCount() {
    auto f = Entry<iOPC_ServerConnectionGetCount>(eServerConnectionGetCount);
    const int32_t n = f();
    CheckLastCallError();
    return n;
}

std::string ServerConnectionGetName(int32_t index) {
    auto f = Entry<iOPC_ServerConnectionGetName>(eServerConnectionGetName);
    std::string name;
    f(&AppendSink, &name, index);
    CheckLastCallError();
    return name;
}

int32_t ManagerCreated() {
    // These three read the table directly instead of through Entry, so a missing library or symbol
    // gives 0 or nothing rather than raising.
    if (OPCLibraryNotLoaded() || !Binding().Called[eManagerCreated]) return 0;
    const int32_t first =
        reinterpret_cast<iOPC_ManagerCreated>(Binding().Called[eManagerCreated])();
    CheckLastCallError();
    return first;
}

void ManagerDestroyed() {
    if (OPCLibraryNotLoaded() || !Binding().Called[eManagerDestroyed]) return;
    reinterpret_cast<iOPC_ManagerDestroyed>(Binding().Called[eManagerDestroyed])();
    CheckLastCallError();
}

std::string GetLastCallErrorString() {
    // This is the error reader every wrapper calls, so it must not raise itself when the library
    // or its entry is absent.
    if (OPCLibraryNotLoaded() || !Binding().Called[eGetLastCallErrorString]) return {};
    std::string text;
    reinterpret_cast<iOPC_GetLastCallErrorString>(Binding().Called[eGetLastCallErrorString])(
        &AppendSink, &text);
    return text;
}

}  // namespace iOPCLibrary

// ---- scaling ----

namespace {
// The exact value as a double; 64-bit values beyond 2^53 lose only their lowest bits.
double IntegerAsDouble(const TVariant& v) {
    // For example, 2^53 + 1 becomes 2^53.
    return v.VarType() == varUInt64 ? static_cast<double>(v.AsUInt64())
                                    : static_cast<double>(v.IntegerValue());
}

// For example, 2.5 becomes 2 and 3.5 becomes 4. Results outside the 32-bit range stay double, and
// a non-finite value keeps x.
TVariant RoundedResult(double x) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double r = std::nearbyint(x);
    if (std::isfinite(r) && r >= -2147483648.0 && r <= 2147483647.0)
        return TVariant::Integer(varInteger, static_cast<int64_t>(r));
    return TVariant::Float(varDouble, std::isfinite(r) ? r : x);
}

TVariant Apply(const TVariant& v, double k, bool multiply) {
    // Integers stay integers unless the result leaves the 32-bit range; single and double values
    // become double; any other type (text, empty, null) passes through unchanged.
    if (v.IsInteger()) {
        const double x = IntegerAsDouble(v);
        return RoundedResult(multiply ? x * k : x + k);
    }
    if (v.VarType() == varSingle || v.VarType() == varDouble)
        return TVariant::Float(varDouble, multiply ? v.FloatValue() * k : v.FloatValue() + k);
    return v;
}
}  // namespace

// A factor of 0 means "not applied", so the default Scalar of 0 leaves the value as it is.
// Multiplying comes before adding. For example, integer 10 with scalar 1.5 and offset 0.4: 10 ×
// 1.5 = 15, then 15 + 0.4 = 15.4, which rounds to the integer 15.
TVariant OPCScaleValue(const TVariant& value, double scalar, double offset) {
    TVariant v = value;
    if (scalar != 0) v = Apply(v, scalar, true);
    if (offset != 0) v = Apply(v, offset, false);
    return v;
}
