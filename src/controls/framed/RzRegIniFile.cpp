/*
 * Resolves the component's path properties into a concrete store and forwards INI-style reads and
 * writes to it. Setters only mark the store stale. The next access goes through EnsureStorage,
 * which builds either a TIniFile or a TRegistryView, writes the resolved path back into path_, and
 * returns the TIniFile that both kinds expose. For a file, the path is completed from a special
 * folder, the executable's folder or the executable's own name. Floats, dates and binary data are
 * kept as strings in a text form fixed here, while booleans, integers and plain strings go
 * straight to the store.
 */
#include "controls/framed/RzRegIniFile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ui/Forms.h"

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to empty both come back as an empty string, so callers treat the
// two alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Falls back to /tmp when HOME is unset or empty, so the folders derived from it always get a
// base.
std::string HomeFolder() {
    std::string h = Env("HOME");
    return h.empty() ? std::string("/tmp") : h;
}

// XDG_CONFIG_HOME wins when set; otherwise HOME=/home/u gives /home/u/.config.
std::string ConfigHome() {
    std::string c = Env("XDG_CONFIG_HOME");
    return c.empty() ? HomeFolder() + "/.config" : c;
}

// Reads the running executable's path from the /proc/self/exe link; on failure a fixed relative
// name is used, whose parent_path is empty.
fs::path ProgramPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("rv350edit") : p;
}

// Swaps or adds the extension: /opt/x/app becomes /opt/x/app.ini and notes.txt becomes notes.ini.
std::string WithIniExtension(fs::path p) {
    p.replace_extension(".ini");
    return p.string();
}

}  // namespace

// ---- helpers ------------------------------------------------------------------------------

uint32_t RegAccessRights(TRzRegAccess access) {
    // Indexed by bit position in the set, so bit i selects rights[i].
    static const uint32_t rights[] = {0x1,  0x2,     0x4,     0x8,     0x10,
                                      0x20, 0x20019, 0x20006, 0x20019, 0xF003F};
    uint32_t r = 0;
    // Only the first ten bits are looked at, one per TRzRegAccessKey, and higher bits are ignored;
    // a set with bits 0 and 1 (0x3) gives 0x1 | 0x2 = 0x3.
    for (int i = 0; i < 10; ++i)
        if (access & (1u << i)) r |= rights[i];
    return r;
}

// Picks a base folder from XDG variables with home-relative fallbacks, appends sub, creates the
// whole chain and returns it with a trailing slash. An empty result means sfNone, or a folder that
// could not be made.
std::string SpecialFolderPath(TRzSpecialFolder kind, const std::string& sub) {
    std::string base;
    switch (kind) {
        case sfNone:
            return {};
        case sfUserAppDataRoaming:
            base = ConfigHome();
            break;
        case sfUserAppDataLocal: {
            std::string d = Env("XDG_DATA_HOME");
            base = d.empty() ? HomeFolder() + "/.local/share" : d;
            break;
        }
        case sfUserDocuments: {
            std::string d = Env("XDG_DOCUMENTS_DIR");
            base = d.empty() ? HomeFolder() + "/Documents" : d;
            break;
        }
        case sfProgramData: {
            std::string d = Env("XDG_CONFIG_DIRS");
            // Only the first entry of the colon-separated list is used: "/a:/b" gives "/a". A
            // value with no colon is taken whole, because find returns npos.
            base = d.empty() ? std::string("/etc/xdg") : d.substr(0, d.find(':'));
            break;
        }
    }
    fs::path p = fs::path(base) / sub;
    std::error_code ec;
    // Errors land in ec instead of being thrown; the is_directory check decides success, so an
    // already existing folder also passes.
    fs::create_directories(p, ec);
    if (!fs::is_directory(p, ec)) return {};
    std::string s = p.string();
    // Guarantees the trailing separator that EnsureStorage relies on when it concatenates a file
    // name directly.
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// ---- TRzRegIniFile ------------------------------------------------------------------------

static const TEnumNames& PathTypeNames() {
    static const TEnumNames n = {{"ptIniFile", ptIniFile}, {"ptRegistry", ptRegistry}};
    return n;
}
static const TEnumNames& RegKeyNames() {
    static const TEnumNames n = {{"hkeyClassesRoot", hkeyClassesRoot},
                                 {"hkeyCurrentUser", hkeyCurrentUser},
                                 {"hkeyLocalMachine", hkeyLocalMachine},
                                 {"hkeyUsers", hkeyUsers},
                                 {"hkeyPerformanceData", hkeyPerformanceData},
                                 {"hkeyCurrentConfig", hkeyCurrentConfig},
                                 {"hkeyDynData", hkeyDynData}};
    return n;
}
static const TEnumNames& RegAccessNames() {
    // Listed in TRzRegAccessKey order, so each value is the bit index used in the RegAccess set.
    static const TEnumNames n = {{"keyQueryValue", keyQueryValue},
                                 {"keySetValue", keySetValue},
                                 {"keyCreateSubKey", keyCreateSubKey},
                                 {"keyEnumerateSubKeys", keyEnumerateSubKeys},
                                 {"keyNotify", keyNotify},
                                 {"keyCreateLink", keyCreateLink},
                                 {"keyRead", keyRead},
                                 {"keyWrite", keyWrite},
                                 {"keyExecute", keyExecute},
                                 {"keyAllAccess", keyAllAccess}};
    return n;
}
static const TEnumNames& SpecialFolderNames() {
    static const TEnumNames n = {{"sfNone", sfNone},
                                 {"sfUserAppDataRoaming", sfUserAppDataRoaming},
                                 {"sfUserAppDataLocal", sfUserAppDataLocal},
                                 {"sfUserDocuments", sfUserDocuments},
                                 {"sfProgramData", sfProgramData}};
    return n;
}
static const TEnumNames& EncodingNames() {
    static const TEnumNames n = {
        {"feDefault", feDefault}, {"feUTF8", feUTF8}, {"feUnicode", feUnicode}};
    return n;
}

// Built once on first call, listing each published property with its getter, setter, name table
// and default. The RegAccess default 1 << keyAllAccess is the same single bit regAccess_ starts
// with.
const TClassInfo& TRzRegIniFile::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TRzRegIniFile>("TRzRegIniFile")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Str("Path", &TRzRegIniFile::Path, &TRzRegIniFile::SetPath)
            .Enum("PathType", &TRzRegIniFile::PathType, &TRzRegIniFile::SetPathType,
                  PathTypeNames(), ptIniFile)
            .Enum("RegKey", &TRzRegIniFile::RegKey, &TRzRegIniFile::SetRegKey, RegKeyNames(),
                  hkeyCurrentUser)
            .Set("RegAccess", &TRzRegIniFile::RegAccess, &TRzRegIniFile::SetRegAccess,
                 RegAccessNames(), 1 << keyAllAccess)
            .Enum("SpecialFolder", &TRzRegIniFile::SpecialFolder, &TRzRegIniFile::SetSpecialFolder,
                  SpecialFolderNames(), sfNone)
            .Enum("FileEncoding", &TRzRegIniFile::FileEncoding, &TRzRegIniFile::SetFileEncoding,
                  EncodingNames(), feDefault)
            .Build();
    return info;
}
const TClassInfo& TRzRegIniFile::ClassInfo() const { return StaticClassInfo(); }

TRzRegIniFile::TRzRegIniFile(TComponent* owner) : TComponent(owner) {}
TRzRegIniFile::~TRzRegIniFile() = default;

// Each setter ignores an unchanged value and otherwise only calls Changed, so several property
// changes in a row cause a single rebuild on the next access.
void TRzRegIniFile::SetPath(const std::string& v) {
    if (v == path_) return;
    path_ = v;
    Changed();
}
void TRzRegIniFile::SetPathType(TRzPathType v) {
    if (v == pathType_) return;
    pathType_ = v;
    Changed();
}
void TRzRegIniFile::SetRegKey(TRzRegKey v) {
    if (v == regKey_) return;
    regKey_ = v;
    Changed();
}
void TRzRegIniFile::SetRegAccess(TRzRegAccess v) {
    if (v == regAccess_) return;
    regAccess_ = v;
    Changed();
}
void TRzRegIniFile::SetSpecialFolder(TRzSpecialFolder v) {
    if (v == specialFolder_) return;
    specialFolder_ = v;
    Changed();
}
void TRzRegIniFile::SetFileEncoding(TRzIniFileEncoding v) {
    if (v == fileEncoding_) return;
    fileEncoding_ = v;
    Changed();
}

// Rebuilds only when refreshStorage_ is set, which it is initially and after any setter change;
// otherwise the existing store is returned.
TIniFile& TRzRegIniFile::EnsureStorage() {
    if (refreshStorage_) {
        // Both holders are cleared so exactly one is set afterwards, which the final return relies
        // on.
        ini_.reset();
        reg_.reset();
        std::string p = path_;
        if (pathType_ == ptIniFile) {
            // With a special folder, Path's folder part becomes the sub-folder and only its file
            // name is kept. Path "cfg/app" under sfUserAppDataRoaming gives <config
            // home>/cfg/app.ini. The result has a folder part, so the rules below leave it as is.
            if (specialFolder_ != sfNone) {
                std::string d =
                    SpecialFolderPath(specialFolder_, fs::path(p).parent_path().string());
                // If the folder cannot be made, p stays as Path and the rules below apply.
                if (!d.empty()) {
                    p = p.empty() ? d + WithIniExtension(ProgramPath().filename())
                                  : d + WithIniExtension(fs::path(p).filename());
                }
            }
            // A bare name is placed beside the executable: "settings" becomes <exe
            // folder>/settings.ini. A path with a folder part is used as given, with no extension
            // added.
            if (!p.empty() && !fs::path(p).has_parent_path()) {
                p = (ProgramPath().parent_path() / WithIniExtension(p)).string();
            } else if (p.empty()) {
                // No path at all: the executable's own path with .ini, e.g. /opt/x/app gives
                // /opt/x/app.ini.
                p = WithIniExtension(ProgramPath());
            }
            ini_ = std::make_unique<TIniFile>(p);
        } else {
            if (p.empty()) {
                // An empty registry path gets a key named after the application title, or after
                // the executable's stem when there is no Application or no title.
                std::string title = Application ? Application->Title() : std::string();
                if (title.empty()) title = ProgramPath().stem().string();
                p = "\\Software\\Temp\\" + title;
            }
            // The key enum's ordinal is added to a fixed base to form the root handle given to the
            // view.
            reg_ = std::make_unique<TRegistryView>(0x80000000u + regKey_, p, true);
        }
        // Written straight into path_, bypassing SetPath, so Path() now reports the resolved
        // location without marking the store stale again.
        path_ = p;
        refreshStorage_ = false;
    }
    // Either branch yields a TIniFile, so every accessor below works the same against a file or a
    // registry key.
    return reg_ ? reg_->Ini() : *ini_;
}

std::string TRzRegIniFile::StoreFile() { return EnsureStorage().FileName(); }

bool TRzRegIniFile::SectionExists(const std::string& s) { return EnsureStorage().SectionExists(s); }
bool TRzRegIniFile::ValueExists(const std::string& s, const std::string& n) {
    return EnsureStorage().ValueExists(s, n);
}
bool TRzRegIniFile::ReadBool(const std::string& s, const std::string& n, bool def) {
    return EnsureStorage().ReadBool(s, n, def);
}
void TRzRegIniFile::WriteBool(const std::string& s, const std::string& n, bool v) {
    EnsureStorage().WriteBool(s, n, v);
}
double TRzRegIniFile::ReadFloat(const std::string& s, const std::string& n, double def) {
    // Reads raw text so parsing happens here rather than in the store; a missing or empty value
    // gives def.
    std::string t = EnsureStorage().ReadString(s, n, "");
    if (t.empty()) return def;
    // "." whatever the machine's locale, so a file reads the same wherever it was written.
    const char* b = t.data() + (t[0] == '+' ? 1 : 0);
    double v = 0;
    const auto [end, ec] = std::from_chars(b, t.data() + t.size(), v);
    // Succeeds only if the whole text parsed: "1.5" gives 1.5, but "1.5x" or an out-of-range value
    // gives def.
    return ec == std::errc() && end == t.data() + t.size() ? v : def;
}
void TRzRegIniFile::WriteFloat(const std::string& s, const std::string& n, double v) {
    char buf[64];
    // General format with 15 significant digits always fits in 64 bytes; 0.1 is written as "0.1",
    // and values needing more digits are rounded to 15.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    EnsureStorage().WriteString(s, n, std::string(buf, r.ptr));
}
double TRzRegIniFile::ReadDate(const std::string& s, const std::string& n, double def) {
    // Dates and times share the float text form, so any of these reads back a value written by any
    // other.
    return ReadFloat(s, n, def);
}
void TRzRegIniFile::WriteDate(const std::string& s, const std::string& n, double v) {
    WriteFloat(s, n, v);
}
double TRzRegIniFile::ReadDateTime(const std::string& s, const std::string& n, double def) {
    return ReadFloat(s, n, def);
}
void TRzRegIniFile::WriteDateTime(const std::string& s, const std::string& n, double v) {
    WriteFloat(s, n, v);
}
double TRzRegIniFile::ReadTime(const std::string& s, const std::string& n, double def) {
    return ReadFloat(s, n, def);
}
void TRzRegIniFile::WriteTime(const std::string& s, const std::string& n, double v) {
    WriteFloat(s, n, v);
}
int TRzRegIniFile::ReadInteger(const std::string& s, const std::string& n, int def) {
    return EnsureStorage().ReadInteger(s, n, def);
}
void TRzRegIniFile::WriteInteger(const std::string& s, const std::string& n, int v) {
    EnsureStorage().WriteInteger(s, n, v);
}
std::string TRzRegIniFile::ReadString(const std::string& s, const std::string& n,
                                      const std::string& def) {
    return EnsureStorage().ReadString(s, n, def);
}
void TRzRegIniFile::WriteString(const std::string& s, const std::string& n, const std::string& v) {
    EnsureStorage().WriteString(s, n, v);
}
std::vector<uint8_t> TRzRegIniFile::ReadBinaryStream(const std::string& s, const std::string& n) {
    // Expects two hex digits per byte, in either case; a missing value yields an empty vector.
    std::string t = EnsureStorage().ReadString(s, n, "");
    std::vector<uint8_t> out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Steps over pairs, so with an odd length the last character is never read: "0AF" gives
    // {0x0A}.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        int hi = hex(t[i]), lo = hex(t[i + 1]);
        // One bad pair discards what was already decoded and returns an empty vector.
        if (hi < 0 || lo < 0) return {};
        out.push_back(uint8_t(hi * 16 + lo));
    }
    return out;
}
void TRzRegIniFile::WriteBinaryStream(const std::string& s, const std::string& n,
                                      const std::vector<uint8_t>& bytes) {
    // Writes upper-case pairs, high nibble first: {0x0A, 0xFF} becomes "0AFF", which
    // ReadBinaryStream turns back into the same bytes.
    static const char* digits = "0123456789ABCDEF";
    std::string t;
    for (uint8_t b : bytes) {
        t += digits[b >> 4];
        t += digits[b & 15];
    }
    EnsureStorage().WriteString(s, n, t);
}
void TRzRegIniFile::ReadSection(const std::string& s, TStrings& strings) {
    // Cleared first, so the list afterwards holds only this section's key names, or nothing for a
    // missing section.
    strings.Clear();
    for (const auto& k : EnsureStorage().ReadSection(s)) strings.Add(k);
}
void TRzRegIniFile::ReadSections(TStrings& strings) {
    strings.Clear();
    for (const auto& k : EnsureStorage().ReadSections()) strings.Add(k);
}
void TRzRegIniFile::ReadSectionValues(const std::string& s, TStrings& strings) {
    // The update bracket holds back the list's change handling until every key=value line is in.
    // Each value is read as a string.
    strings.BeginUpdate();
    strings.Clear();
    TIniFile& ini = EnsureStorage();
    for (const auto& k : ini.ReadSection(s)) strings.Add(k + "=" + ini.ReadString(s, k, ""));
    strings.EndUpdate();
}
void TRzRegIniFile::EraseSection(const std::string& s) { EnsureStorage().EraseSection(s); }
void TRzRegIniFile::DeleteKey(const std::string& s, const std::string& n) {
    EnsureStorage().DeleteKey(s, n);
}
