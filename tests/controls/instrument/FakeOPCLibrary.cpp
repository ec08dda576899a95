// A stand-in OPC client library for the tests: it keeps subscriptions and groups in memory and
// delivers the values a test feeds it through the program's callbacks. The FakeOPC_ entries
// are the test's remote control; the others are the library's interface.

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "controls/instrument/iOPCLibraryApi.h"

// C linkage and default visibility keep the names unmangled and exported, so both the program's
// loader and GetDynSymbol can find them by their plain names.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One subscription, keyed by its handle in State::Signals. Removing it only sets Removed and does
// not erase it, so Feed can still deliver to it.
struct Signal {
    std::string Computer, Server, Item, Group;
    int32_t Rate = 0;
    bool Suspended = false;
    uint16_t RequestedType = 0;
    iOPCItemCallback Callback{};
    iOPCVariant Value{};
    // This keeps its own copy of a type-8 value's text. The stored variant's pointer is never
    // handed back: SignalGetData clears it and passes the string through the sink.
    std::string Text;
    double TimeStamp = 0;
    int32_t Quality = 0;
    bool Removed = false;
};

struct Group {
    std::string Name, Computer, Server;
    int32_t Rate = 0;
    bool Suspended = false;
    iOPCGroupCallback Callback{};
};

// Signals and groups draw on the same NextHandle, so their handles never collide. Handles start at
// 1, which lets the Find functions use 0 for "none".
struct State {
    int32_t NextHandle = 1;
    std::map<int32_t, Signal> Signals;
    std::map<int32_t, Group> Groups;
    std::string LastError, NextError;
    std::vector<std::string> Calls;
    std::vector<std::string> Connections;
    std::vector<iOPCVariant> Sent;
    std::vector<std::string> SentText;
    int Managers = 0;
    bool FailRemove = false;
};

// The one State of this loaded library lives in a function-local static; FakeOPC_Reset replaces it
// as a whole.
State& S() {
    static State s;
    return s;
}

// Every interface call starts here: the error of this call is the one a test asked for.
void Begin(const char* name) {
    // Every interface call is counted by name for FakeOPC_CallCount. Moving NextError into
    // LastError makes a requested failure apply to exactly the next interface call of any kind.
    // For example, after FailNextCall("x"), a SignalAdd fails with "x", and the call after it
    // starts with an empty error.
    S().Calls.push_back(name);
    S().LastError = S().NextError;
    S().NextError.clear();
}

// Calls one subscription's callback; false when an exception came out of the program.
bool Deliver(int32_t handle) {
    auto it = S().Signals.find(handle);
    // An unknown handle, or a subscription without a DataChanged callback, counts as delivered.
    if (it == S().Signals.end() || !it->second.Callback.DataChanged) return true;
    try {
        it->second.Callback.DataChanged(it->second.Callback.context);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// ---- the interface ----

EXPORT void SignalAdd(int32_t* handle, const char* computerName, const char* serverName,
                      const char* itemName, const char* groupName, int32_t updateRate,
                      uint8_t suspended, uint16_t requestedType, const iOPCItemCallback* callback) {
    Begin("SignalAdd");
    // On a requested failure, the handle is not written and no handle number is used up.
    if (!S().LastError.empty()) return;
    Signal s;
    s.Computer = computerName;
    s.Server = serverName;
    s.Item = itemName;
    s.Group = groupName;
    s.Rate = updateRate;
    s.Suspended = suspended != 0;
    s.RequestedType = requestedType;
    // The callback struct is copied, so the caller's struct need not outlive this call.
    s.Callback = *callback;
    *handle = S().NextHandle++;
    S().Signals[*handle] = s;
}

EXPORT void SignalRemove(int32_t handle) {
    Begin("SignalRemove");
    // This error replaces the one Begin set, and the subscription is left unmarked.
    if (S().FailRemove) {
        S().LastError = "Signal could not be removed";
        return;
    }
    auto it = S().Signals.find(handle);
    if (it != S().Signals.end()) it->second.Removed = true;
}

EXPORT void SignalSuspend(int32_t handle) {
    Begin("SignalSuspend");
    if (S().Signals.count(handle)) S().Signals[handle].Suspended = true;
}

EXPORT void SignalResume(int32_t handle) {
    Begin("SignalResume");
    if (S().Signals.count(handle)) S().Signals[handle].Suspended = false;
}

EXPORT void SignalGetActive(int32_t handle, int32_t* active) {
    Begin("SignalGetActive");
    // The low bit reports an existing subscription that has not been removed.
    auto it = S().Signals.find(handle);
    // Garbage above the lowest byte, which the caller must ignore.
    *active = 0x7F00 | ((it != S().Signals.end() && !it->second.Removed) ? 1 : 0);
}

EXPORT void SignalGetUpdateSuspended(int32_t handle, int32_t* suspended) {
    Begin("SignalGetUpdateSuspended");
    auto it = S().Signals.find(handle);
    *suspended = (it != S().Signals.end() && it->second.Suspended) ? 1 : 0;
}

// The handle is ignored; every value sent is recorded in order. Text is copied for type 8, and a
// null text is recorded as "".
EXPORT void SignalSendData(int32_t, const iOPCVariant* value) {
    Begin("SignalSendData");
    S().Sent.push_back(*value);
    S().SentText.push_back(value->type == 8 && value->text ? value->text : "");
}

EXPORT void SignalGetDataNow(int32_t) { Begin("SignalGetDataNow"); }

EXPORT void SignalGetData(int32_t handle, iOPCVariant* value, iOPCStringSink sink, void* context) {
    Begin("SignalGetData");
    auto it = S().Signals.find(handle);
    // An unknown handle leaves *value untouched and never calls the sink.
    if (it == S().Signals.end()) return;
    *value = it->second.Value;
    value->text = nullptr;
    if (value->type == 8) sink(context, it->second.Text.c_str());
}

EXPORT void SignalGetTimeStamp(int32_t handle, double* timeStamp) {
    Begin("SignalGetTimeStamp");
    auto it = S().Signals.find(handle);
    *timeStamp = it == S().Signals.end() ? 0 : it->second.TimeStamp;
}

EXPORT void SignalGetQuality(int32_t handle, int32_t* quality) {
    Begin("SignalGetQuality");
    // Bits are set above the stored quality; for example, a stored 0xC0 is returned as 0x5A00C0,
    // and an unknown handle as 0x5A0000.
    auto it = S().Signals.find(handle);
    *quality = 0x5A0000 | (it == S().Signals.end() ? 0 : it->second.Quality);
}

EXPORT void GroupAdd(int32_t* handle, const char* name, const char* computerName,
                     const char* serverName, int32_t updateRate,
                     const iOPCGroupCallback* callback) {
    Begin("GroupAdd");
    if (!S().LastError.empty()) return;
    *handle = S().NextHandle++;
    // A new group always starts unsuspended, whatever the program expects.
    S().Groups[*handle] = Group{name, computerName, serverName, updateRate, false, *callback};
}

EXPORT void GroupDelete(int32_t handle) {
    Begin("GroupDelete");
    // Only the group is erased; subscriptions that name it keep their Group string.
    S().Groups.erase(handle);
}

EXPORT void GroupResume(int32_t handle) {
    Begin("GroupResume");
    if (S().Groups.count(handle)) S().Groups[handle].Suspended = false;
}

EXPORT void GroupSuspend(int32_t handle) {
    Begin("GroupSuspend");
    if (S().Groups.count(handle)) S().Groups[handle].Suspended = true;
}

#ifndef FAKE_OPC_WITHOUT_GROUP_RATE
// Leaving this out under the macro builds a library that does not export the symbol at all.
EXPORT void GroupSetUpdateRate(int32_t handle, int32_t rate) {
    Begin("GroupSetUpdateRate");
    if (S().Groups.count(handle)) S().Groups[handle].Rate = rate;
}
#endif

EXPORT void CloseAllServerConnections() {
    Begin("CloseAllServerConnections");
    S().Connections.clear();
}

EXPORT int32_t ServerConnectionGetCount() {
    Begin("ServerConnectionGetCount");
    return static_cast<int32_t>(S().Connections.size());
}

EXPORT void ServerConnectionGetName(iOPCStringSink sink, void* context, int32_t index) {
    Begin("ServerConnectionGetName");
    // An index outside the list calls no sink, so the caller's string is left as it was.
    if (index >= 0 && index < static_cast<int32_t>(S().Connections.size()))
        sink(context, S().Connections[index].c_str());
}

EXPORT int32_t ManagerCreated() {
    Begin("ManagerCreated");
    // This returns 1 only when no manager was counted, that is, after a reset or a
    // ManagerDestroyed; any later call returns 0.
    return S().Managers++ == 0 ? 1 : 0;
}

EXPORT void ManagerDestroyed() {
    Begin("ManagerDestroyed");
    // The count is set to zero rather than decremented, so after two creates and one destroy, the
    // next create returns 1 again.
    S().Managers = 0;
}

EXPORT void GetLastCallErrorString(iOPCStringSink sink, void* context) {
    // Begin is not called here, so reading the error neither clears it nor counts as a call.
    if (!S().LastError.empty()) sink(context, S().LastError.c_str());
}

// ---- the test's remote control ----

EXPORT void FakeOPC_Reset() { S() = State{}; }
EXPORT void FakeOPC_FailNextCall(const char* text) { S().NextError = text; }
EXPORT void FakeOPC_FailRemove(int fail) { S().FailRemove = fail != 0; }

EXPORT int FakeOPC_CallCount(const char* name) {
    int n = 0;
    // Each comparison adds 0 or 1.
    for (const auto& c : S().Calls) n += c == name;
    return n;
}

// The newest subscription to an item, 0 when none.
EXPORT int32_t FakeOPC_FindSignal(const char* itemName) {
    int32_t found = 0;
    // The map iterates in ascending handle order, and later matches overwrite earlier ones, so the
    // result is the highest, that is the newest, handle.
    for (const auto& [h, s] : S().Signals)
        if (s.Item == itemName) found = h;
    return found;
}

EXPORT int FakeOPC_SignalRemoved(int32_t handle) {
    auto it = S().Signals.find(handle);
    // An unknown handle reads as removed.
    return it == S().Signals.end() || it->second.Removed;
}

// For these readers, operator[] adds a default entry under an unknown handle and returns its
// default fields.
EXPORT uint16_t FakeOPC_RequestedType(int32_t handle) { return S().Signals[handle].RequestedType; }
EXPORT int FakeOPC_Suspended(int32_t handle) { return S().Signals[handle].Suspended; }
EXPORT const char* FakeOPC_SignalGroup(int32_t handle) { return S().Signals[handle].Group.c_str(); }
EXPORT const char* FakeOPC_SignalServer(int32_t handle) {
    return S().Signals[handle].Server.c_str();
}
EXPORT int32_t FakeOPC_SignalRate(int32_t handle) { return S().Signals[handle].Rate; }

EXPORT int32_t FakeOPC_FindGroup(const char* name) {
    // When several groups share a name, the one with the lowest handle is returned.
    for (const auto& [h, g] : S().Groups)
        if (g.Name == name) return h;
    return 0;
}
EXPORT int32_t FakeOPC_GroupRate(int32_t handle) { return S().Groups[handle].Rate; }
EXPORT int FakeOPC_GroupSuspended(int32_t handle) { return S().Groups[handle].Suspended; }

// Stores a value without telling anyone.
EXPORT void FakeOPC_SetValue(int32_t handle, const iOPCVariant* value, double timeStamp,
                             int32_t quality) {
    // Storing to an unknown handle creates a subscription there with no callback.
    Signal& s = S().Signals[handle];
    s.Value = *value;
    s.Text = value->type == 8 && value->text ? value->text : "";
    s.TimeStamp = timeStamp;
    s.Quality = quality;
}

// Stores a value and delivers it as the library would (also to a removed subscription, as a
// library that failed to remove it might). Returns 0 when an exception came back out.
EXPORT int FakeOPC_Feed(int32_t handle, const iOPCVariant* value, double timeStamp,
                        int32_t quality) {
    FakeOPC_SetValue(handle, value, timeStamp, quality);
    // A suspended subscription keeps the new value, gets no callback, and the call still reports
    // success.
    if (S().Signals[handle].Suspended) return 1;
    return Deliver(handle) ? 1 : 0;
}

// The same from a thread of the library's own.
EXPORT int FakeOPC_FeedFromThread(int32_t handle, const iOPCVariant* value, double timeStamp,
                                  int32_t quality) {
    int ok = 0;
    // The lambda captures by reference, which holds because join returns before any of those
    // variables go out of scope.
    std::thread t([&] { ok = FakeOPC_Feed(handle, value, timeStamp, quality); });
    t.join();
    return ok;
}

// One batch of a group: before, every live subscription of the group, after. Returns 0 when an
// exception came back out of any of them.
EXPORT int FakeOPC_GroupUpdate(int32_t groupHandle) {
    auto g = S().Groups.find(groupHandle);
    if (g == S().Groups.end()) return 1;
    // The group is copied, so the callbacks below still work on their own copy even if one of them
    // deletes the group.
    const Group group = g->second;
    bool ok = true;
    try {
        group.Callback.BeforeGroupUpdate(group.Callback.context, groupHandle);
    } catch (...) {
        ok = false;
    }
    for (const auto& [h, s] : S().Signals)
        if (!s.Removed && s.Group == group.Name) ok = Deliver(h) && ok;
    try {
        group.Callback.AfterGroupUpdate(group.Callback.context, groupHandle);
    } catch (...) {
        ok = false;
    }
    return ok ? 1 : 0;
}

EXPORT void FakeOPC_AddConnection(const char* name) { S().Connections.push_back(name); }
EXPORT int FakeOPC_SentCount() { return static_cast<int>(S().Sent.size()); }
EXPORT uint16_t FakeOPC_SentType(int i) { return S().Sent[i].type; }
EXPORT const char* FakeOPC_SentText(int i) { return S().SentText[i].c_str(); }
