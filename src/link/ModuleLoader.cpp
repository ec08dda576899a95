/*
 * Wraps the platform's dynamic-library calls so that loading, symbol look-up and raw data copies
 * through an exported symbol all accept an empty handle and report failure rather than touching
 * it. TModuleLoader owns one handle: the constructor loads it, the destructor and Unload release
 * it, and GetProcedure is the single look-up that both symbol copies go through. Failures reach
 * the virtual Error, which a derived loader can override.
 */
#include "link/ModuleLoader.h"

#include <cerrno>
#include <cstring>

bool LoadModule(TModuleHandle& module, const std::string& fileName) {
    // An already set handle is kept as it is, so calling this again never loads the library a
    // second time.
    if (!module) module = LoadDynLibrary(fileName);
    return module != nullptr;
}

bool LoadModuleEx(TModuleHandle& module, const std::string& fileName, uint32_t flags) {
    (void)flags;
    return LoadModule(module, fileName);
}

void UnloadModule(TModuleHandle& module) {
    if (module) FreeDynLibrary(module);
    module = nullptr;
}

void* GetModuleSymbol(TModuleHandle module, const std::string& name) {
    return module ? GetDynSymbol(module, name) : nullptr;
}

void* GetModuleSymbolEx(TModuleHandle module, const std::string& name, bool& ok) {
    void* p = GetModuleSymbol(module, name);
    // The flag can only go from true to false, so it must start true before a run of look-ups.
    ok = ok && p != nullptr;
    return p;
}

bool ReadModuleData(TModuleHandle module, const std::string& name, void* buffer, size_t size) {
    void* p = GetModuleSymbol(module, name);
    // A size of zero copies nothing but still reports whether the name was found.
    if (p && size) std::memcpy(buffer, p, size);
    return p != nullptr;
}

bool WriteModuleData(TModuleHandle module, const std::string& name, const void* buffer,
                     size_t size) {
    void* p = GetModuleSymbol(module, name);
    if (p && size) std::memcpy(p, buffer, size);
    return p != nullptr;
}

TModuleLoader::TModuleLoader(const std::string& ADLLName, TModuleLoadMethods LoadMethods)
    : FDLLName(ADLLName) {
    // A virtual call from the constructor reaches this class's Load, as the loader wants.
    TModuleLoader::Load(LoadMethods);
}

TModuleLoader::~TModuleLoader() { UnloadModule(FHandle); }

void TModuleLoader::Load(TModuleLoadMethods LoadMethods) {
    uint32_t flags = 0;
    // The bits add up independently: ltLoadAsDataFile together with ltAlteredSearchPath gives 2 +
    // 8 = 10.
    if (LoadMethods & LoadMethod(ltDontResolveDllReferences)) flags += 1;
    if (LoadMethods & LoadMethod(ltLoadAsDataFile)) flags += 2;
    if (LoadMethods & LoadMethod(ltAlteredSearchPath)) flags += 8;
    if (!FHandle) LoadModuleEx(FHandle, FDLLName, flags);
    // The errno left by the failed load is passed on as the error code.
    if (!FHandle) Error(static_cast<uint32_t>(errno));
}

void TModuleLoader::Unload() { UnloadModule(FHandle); }

void TModuleLoader::Error(uint32_t ErrorCode) { (void)ErrorCode; }

bool TModuleLoader::GetProcedure(const std::string& AName, void*& AProc) {
    // The look-up runs only when AProc arrives null; a non-null value counts as found as long as
    // the module is loaded.
    if (Loaded() && !AProc) AProc = GetModuleSymbol(FHandle, AName);
    bool ok = Loaded() && AProc != nullptr;
    if (!ok) {
        AProc = nullptr;
        Error(TYPE_E_ELEMENTNOTFOUND);
    }
    return ok;
}

bool TModuleLoader::GetExportedSymbol(const std::string& AName, void* Buffer, size_t Size) {
    void* p = nullptr;
    bool ok = GetProcedure(AName, p);
    if (ok && Size) std::memcpy(Buffer, p, Size);
    return ok;
}

bool TModuleLoader::SetExportedSymbol(const std::string& AName, const void* Buffer, size_t Size) {
    void* p = nullptr;
    bool ok = GetProcedure(AName, p);
    if (ok && Size) std::memcpy(p, Buffer, Size);
    return ok;
}

bool TModuleLoader::IsAvaliable(const std::string& ADLLName, const std::string& AProcName) {
    // A local handle is used, so the check loads and releases the library without touching any
    // loader instance.
    TModuleHandle h = nullptr;
    bool ok = LoadModule(h, ADLLName);
    if (ok && !AProcName.empty()) ok = GetModuleSymbol(h, AProcName) != nullptr;
    UnloadModule(h);
    return ok;
}
