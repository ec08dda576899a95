#pragma once
// Shared libraries loaded by name at run time (the HID access library, the plot's item access).

#include <string>

using TLibHandle = void*;

// Loads from the program folder first, then the loader's search path. nullptr when absent.
TLibHandle LoadDynLibrary(const std::string& name);
// Loads exactly the file at an absolute path and nothing else (no search of any folder, the
// current one included); nullptr for a relative path or when the file does not load.
TLibHandle LoadDynLibraryFile(const std::string& path);
// nullptr when the library lacks the name.
void* GetDynSymbol(TLibHandle lib, const std::string& name);
void FreeDynLibrary(TLibHandle lib);
// The loader's last error text, for messages.
std::string DynLibError();
