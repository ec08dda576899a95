#pragma once
// Loading a shared library by name and looking its entry points up by name, so the program
// starts on a system that lacks the library and simply goes without what it offers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/DynLib.h"

using TModuleHandle = TLibHandle;  // nullptr while not loaded

// Loads when the handle is still empty; true when the handle is now set.
bool LoadModule(TModuleHandle& module, const std::string& fileName);
// The same with the loader flags of TModuleLoader; the Linux loader has no counterpart for them,
// so they change nothing.
bool LoadModuleEx(TModuleHandle& module, const std::string& fileName, uint32_t flags);
// Releases a loaded module and empties the handle.
void UnloadModule(TModuleHandle& module);
void* GetModuleSymbol(TModuleHandle module, const std::string& name);
// As GetModuleSymbol; ok becomes false when the name is missing, so one flag over a run of
// look-ups tells whether every name was found.
void* GetModuleSymbolEx(TModuleHandle module, const std::string& name, bool& ok);
bool ReadModuleData(TModuleHandle module, const std::string& name, void* buffer, size_t size);
bool WriteModuleData(TModuleHandle module, const std::string& name, const void* buffer,
                     size_t size);

enum TModuleLoadMethod { ltDontResolveDllReferences, ltLoadAsDataFile, ltAlteredSearchPath };
using TModuleLoadMethods = uint32_t;  // a set: bit (1 << TModuleLoadMethod)
constexpr TModuleLoadMethods LoadMethod(TModuleLoadMethod m) { return 1u << m; }

constexpr uint32_t TYPE_E_ELEMENTNOTFOUND = 0x8002802B;

class TModuleLoader {
  public:
    explicit TModuleLoader(const std::string& ADLLName, TModuleLoadMethods LoadMethods = 0);
    virtual ~TModuleLoader();
    TModuleLoader(const TModuleLoader&) = delete;
    TModuleLoader& operator=(const TModuleLoader&) = delete;

    virtual void Load(TModuleLoadMethods LoadMethods = 0);
    virtual void Unload();

    // Leaves a non-null AProc as it is; false (AProc null, Error called) when not found.
    bool GetProcedure(const std::string& AName, void*& AProc);
    bool GetExportedSymbol(const std::string& AName, void* Buffer, size_t Size);
    bool SetExportedSymbol(const std::string& AName, const void* Buffer, size_t Size);
    // Whether the library loads and, for a non-empty name, exports that name.
    static bool IsAvaliable(const std::string& ADLLName, const std::string& AProcName = "");

    bool Loaded() const { return FHandle != nullptr; }
    const std::string& DLLName() const { return FDLLName; }
    TModuleHandle Handle() const { return FHandle; }

  protected:
    // How a derived loader hears of load and look-up failures; the base does nothing.
    virtual void Error(uint32_t ErrorCode);

  private:
    TModuleHandle FHandle = nullptr;
    std::string FDLLName;
};
