/*
 * Loads the test OPC library in two ways and exposes its FakeOPC_ control entries as typed member
 * calls. It is loaded once through the program's own loader and once directly, so the test can
 * resolve those entries by name. Load must come before any other member, because every accessor
 * resolves its symbol through Lib. Load also resets the library's state, and Unload releases both
 * loads. The values, counts and handles that a test reads back all live inside the library, not in
 * this struct. Message and RunQueuedWork are small helpers for checking raised errors and for
 * letting queued GUI work run.
 */
#pragma once
// Tests of the OPC layer: the stand-in client library loaded as the program's OPC library, and
// its remote control.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <stdexcept>
#include <string>

#include "controls/instrument/iOPCLibrary.h"
#include "controls/instrument/iOPCLibraryApi.h"
#include "platform/core/DynLib.h"

struct FakeOPC {
    // Stays null until Load succeeds; Unload sets it back to null, so calling Unload twice frees
    // nothing twice.
    TLibHandle Lib = nullptr;

    template <class F>
    F Fn(const char* name) const {
        // The symbol is looked up on every call rather than cached, so accessors keep working
        // across an Unload followed by a new Load.
        void* p = GetDynSymbol(Lib, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }

    void Load(const char* path = FAKE_OPC_LIBRARY) {
        ASSERT_TRUE(OPCLibraryLoadFrom(path));
        Lib = LoadDynLibraryFile(path);
        ASSERT_NE(Lib, nullptr);
        // The library keeps one state for as long as it stays loaded, so resetting here clears the
        // handles, errors and call counts a previous test left behind.
        Fn<void (*)()>("FakeOPC_Reset")();
    }
    void Unload() {
        // The program's load is released before the test's own handle is freed.
        OPCLibraryUnload();
        if (Lib) FreeDynLibrary(Lib);
        Lib = nullptr;
    }

    void FailNextCall(const std::string& text) const {
        Fn<void (*)(const char*)>("FakeOPC_FailNextCall")(text.c_str());
    }
    void FailRemove(bool fail) const { Fn<void (*)(int)>("FakeOPC_FailRemove")(fail); }
    int CallCount(const char* name) const {
        return Fn<int (*)(const char*)>("FakeOPC_CallCount")(name);
    }
    int32_t FindSignal(const std::string& item) const {
        return Fn<int32_t (*)(const char*)>("FakeOPC_FindSignal")(item.c_str());
    }
    // The library returns an int, which is turned into a bool here; any nonzero value reads as
    // true.
    bool Removed(int32_t h) const { return Fn<int (*)(int32_t)>("FakeOPC_SignalRemoved")(h); }
    uint16_t RequestedType(int32_t h) const {
        return Fn<uint16_t (*)(int32_t)>("FakeOPC_RequestedType")(h);
    }
    bool Suspended(int32_t h) const { return Fn<int (*)(int32_t)>("FakeOPC_Suspended")(h); }
    std::string SignalGroup(int32_t h) const {
        return Fn<const char* (*)(int32_t)>("FakeOPC_SignalGroup")(h);
    }
    std::string SignalServer(int32_t h) const {
        return Fn<const char* (*)(int32_t)>("FakeOPC_SignalServer")(h);
    }
    int32_t SignalRate(int32_t h) const {
        return Fn<int32_t (*)(int32_t)>("FakeOPC_SignalRate")(h);
    }
    int32_t FindGroup(const std::string& name) const {
        return Fn<int32_t (*)(const char*)>("FakeOPC_FindGroup")(name.c_str());
    }
    int32_t GroupRate(int32_t h) const { return Fn<int32_t (*)(int32_t)>("FakeOPC_GroupRate")(h); }
    bool GroupSuspended(int32_t h) const {
        return Fn<int (*)(int32_t)>("FakeOPC_GroupSuspended")(h);
    }

    // Each builder fills only its own slot. Int sets the integer field, Real sets the double
    // field, and Text uses type 8 with the caller's pointer, which the library copies into its own
    // string.
    static iOPCVariant Int(uint16_t type, int64_t v) { return iOPCVariant{type, v, 0, nullptr}; }
    static iOPCVariant Real(uint16_t type, double v) { return iOPCVariant{type, 0, v, nullptr}; }
    static iOPCVariant Text(const char* s) { return iOPCVariant{8, 0, 0, s}; }

    // Stores the value without calling any callback. The defaults are timestamp 0 and quality
    // 0xC0.
    void SetValue(int32_t h, const iOPCVariant& v, double ts = 0, int32_t quality = 0xC0) const {
        Fn<void (*)(int32_t, const iOPCVariant*, double, int32_t)>("FakeOPC_SetValue")(h, &v, ts,
                                                                                       quality);
    }
    // Delivers a value; false when an exception crossed back into the library.
    bool Feed(int32_t h, const iOPCVariant& v, double ts = 0, int32_t quality = 0xC0) const {
        return Fn<int (*)(int32_t, const iOPCVariant*, double, int32_t)>("FakeOPC_Feed")(
                   h, &v, ts, quality) != 0;
    }
    // Like Feed, but the delivery runs on a thread that the library starts and joins before
    // returning, so the program's callback sees a thread that is not the test's own.
    bool FeedFromThread(int32_t h, const iOPCVariant& v, double ts = 0,
                        int32_t quality = 0xC0) const {
        return Fn<int (*)(int32_t, const iOPCVariant*, double, int32_t)>("FakeOPC_FeedFromThread")(
                   h, &v, ts, quality) != 0;
    }
    bool GroupUpdate(int32_t group) const {
        return Fn<int (*)(int32_t)>("FakeOPC_GroupUpdate")(group) != 0;
    }
    void AddConnection(const std::string& name) const {
        Fn<void (*)(const char*)>("FakeOPC_AddConnection")(name.c_str());
    }
    int SentCount() const { return Fn<int (*)()>("FakeOPC_SentCount")(); }
    uint16_t SentType(int i) const { return Fn<uint16_t (*)(int)>("FakeOPC_SentType")(i); }
    std::string SentText(int i) const { return Fn<const char* (*)(int)>("FakeOPC_SentText")(i); }
};

// The message of what f raises.
inline std::string Message(const std::function<void()>& f) {
    // Only std::exception and its subclasses are caught; any other exception type leaves this
    // helper uncaught.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// Lets work queued for the GUI thread run.
inline void RunQueuedWork() {
    // Three passes let work that was posted while an earlier pass ran still run, up to two rounds
    // deep.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
