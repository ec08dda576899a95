/*
 * Wraps dlopen, dlsym and dlclose; each load resolves every symbol at once and keeps them local,
 * and a bare name tries the program folder first.
 */
#include "platform/core/DynLib.h"

#include <dlfcn.h>

#include "platform/core/Files.h"

TLibHandle LoadDynLibrary(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name.find('/') == std::string::npos) {
        std::string local = ProgramFolder() + name;
        if (FileExists(local)) {
            if (void* h = ::dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
        }
    }
    // A name with a slash, or a local file that fails to load, goes straight to dlopen's own
    // lookup.
    return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

TLibHandle LoadDynLibraryFile(const std::string& path) {
    if (path.empty() || path.front() != '/' || !FileExists(path)) return nullptr;
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetDynSymbol(TLibHandle lib, const std::string& name) {
    if (!lib) return nullptr;
    return ::dlsym(lib, name.c_str());
}

void FreeDynLibrary(TLibHandle lib) {
    if (lib) ::dlclose(lib);
}

std::string DynLibError() {
    const char* e = ::dlerror();
    return e ? e : "";
}
