/*
 * Maps a registry root and key path onto one INI file under a base folder and opens a TIniFile on
 * it. The base folder comes from an environment override, else from the XDG configuration home.
 * KeyFile turns backslashes into slashes, trims slashes at both ends and drops dot parts, then
 * adds the root's folder name and ".ini".
 */
#include "platform/core/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ConfigHome() {
    std::string c = Env("XDG_CONFIG_HOME");
    if (!c.empty()) return c;
    std::string h = Env("HOME");
    // With neither variable set, the configuration home is /tmp/.config.
    return (h.empty() ? std::string("/tmp") : h) + "/.config";
}

std::string RootName(uint32_t root) {
    switch (root) {
        case TRegistryView::kClassesRoot:
            return "HKEY_CLASSES_ROOT";
        case TRegistryView::kLocalMachine:
            return "HKEY_LOCAL_MACHINE";
        case TRegistryView::kUsers:
            return "HKEY_USERS";
        case TRegistryView::kPerformanceData:
            return "HKEY_PERFORMANCE_DATA";
        case TRegistryView::kCurrentConfig:
            return "HKEY_CURRENT_CONFIG";
        case TRegistryView::kDynData:
            return "HKEY_DYN_DATA";
        default:
            // kCurrentUser and any value outside the enumeration both land in the
            // HKEY_CURRENT_USER folder.
            return "HKEY_CURRENT_USER";
    }
}

}  // namespace

std::string TRegistryView::BaseFolder() {
    std::string r = Env("RV350_REGISTRY_ROOT");
    if (!r.empty()) return r;
    return ConfigHome() + "/rv350edit/registry";
}

std::string TRegistryView::KeyFile(uint32_t root, const std::string& key) {
    std::string rel;
    // Example: kCurrentUser with "\Software\..\App\" becomes "Software/../App", the dot-dot part
    // is dropped, and the file is BaseFolder()/HKEY_CURRENT_USER/Software/App.ini. An empty key or
    // "\" gives "_root.ini".
    for (char c : key) rel += c == '\\' ? '/' : c;
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    while (!rel.empty() && rel.back() == '/') rel.pop_back();
    if (rel.empty()) rel = "_root";
    // Dots and dot-dots name no folder of the view.
    std::string safe;
    for (const auto& part : fs::path(rel)) {
        std::string s = part.string();
        if (s == "." || s == ".." || s.empty()) continue;
        if (!safe.empty()) safe += '/';
        safe += s;
    }
    if (safe.empty()) safe = "_root";
    return BaseFolder() + "/" + RootName(root) + "/" + safe + ".ini";
}

TRegistryView::TRegistryView(uint32_t root, const std::string& key, bool create)
    : ini_(KeyFile(root, key)) {
    if (create) {
        std::error_code ec;
        // A folder that cannot be made is not reported here; it shows up later as a write that
        // returns false.
        fs::create_directories(fs::path(ini_.FileName()).parent_path(), ec);
    }
}
