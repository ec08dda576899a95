#pragma once
// The registry as a view kept in INI files: each key is one file under the view's folder, its
// sub-keys are the file's sections. A key that was never written reads as empty, so every value
// in it is absent and the caller's default holds.

#include <cstdint>
#include <string>

#include "platform/core/IniFiles.h"

// A registry key under one of the predefined roots, read and written as INI sections.
class TRegistryView {
  public:
    enum TRoot : uint32_t {
        kClassesRoot = 0x80000000,
        kCurrentUser = 0x80000001,
        kLocalMachine = 0x80000002,
        kUsers = 0x80000003,
        kPerformanceData = 0x80000004,
        kCurrentConfig = 0x80000005,
        kDynData = 0x80000006,
    };
    // Opens key under root; with create false a missing key reads as empty and no folder is
    // made for it.
    TRegistryView(uint32_t root, const std::string& key, bool create = true);

    // The folder the view's files live in: $RV350_REGISTRY_ROOT, else the XDG configuration
    // folder plus "rv350edit/registry".
    static std::string BaseFolder();
    // The INI file that holds a key. Dot and dot-dot parts of the key are dropped, so no key
    // names a file outside the view's folder.
    static std::string KeyFile(uint32_t root, const std::string& key);

    TIniFile& Ini() { return ini_; }
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& def) const {
        return ini_.ReadString(section, name, def);
    }

  private:
    TIniFile ini_;
};
