// Schemes and themes of the instrument controls: named sets of property values, grouped in
// categories, read from a predefined and a user scheme file per control class.

#include <algorithm>
#include <string>

#include "controls/instrument/iPropText.h"
#include "controls/instrument/iVCLComponent.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"
#include "platform/core/Registry.h"

namespace {
// Registry key, section and value names that GetThemePaths reads the two scheme folders from.
constexpr const char* kThemeKey = "SOFTWARE\\rv350edit\\Instruments";
constexpr const char* kThemeSection = "Themes";
constexpr const char* kPredefinedValue = "Predefined Theme Path";
constexpr const char* kUserValue = "User Defined Theme Path";

// Appends '/' unless the path is empty or already ends in either slash. An empty path stays empty,
// so LoadThemes then looks for the bare file name.
std::string WithSeparator(std::string path) {
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path;
}

// Each closing tag must be the exact next piece. Any other piece refuses the file as malformed.
void Expect(const std::string& piece, const char* wanted) {
    if (piece != wanted) throw EiError("Error Loading Scheme. XML File Malformed");
}
}  // namespace

// Both paths are cleared first, then read from the machine key and then the user key. Each value
// is taken over separately when it is non-empty after trimming. For example, if the machine sets
// both paths and the user sets only the predefined one, the predefined path comes from the user
// and the user path from the machine.
void TiVCLComponent::GetThemePaths(std::string& predefined, std::string& user) {
    predefined.clear();
    user.clear();
    // The user's own values win over the machine's when they are set.
    for (uint32_t root :
         {uint32_t(TRegistryView::kLocalMachine), uint32_t(TRegistryView::kCurrentUser)}) {
        TRegistryView key(root, kThemeKey, false);
        const std::string p = TrimText(key.ReadString(kThemeSection, kPredefinedValue, ""));
        const std::string u = TrimText(key.ReadString(kThemeSection, kUserValue, ""));
        if (!p.empty()) predefined = p;
        if (!u.empty()) user = u;
    }
    predefined = WithSeparator(predefined);
    user = WithSeparator(user);
}

void TiVCLComponent::ClearThemes() { themeCategories_.Clear(); }

// Finds a category case-insensitively or appends a new one. The predefined and user files
// therefore merge their same-named categories into one list. A new list owns its schemes and frees
// them with itself.
TStringList* TiVCLComponent::GetThemeCategory(const std::string& name) {
    for (int i = 0; i < themeCategories_.Count(); ++i)
        if (SameText(themeCategories_[i], name))
            return static_cast<TStringList*>(themeCategories_.Objects(i));
    auto* category = new TStringList;
    category->OwnsObjects = true;
    themeCategories_.AddObject(name, category);
    return category;
}

// The check copy starts at the caller's position, so the caller's stream is not moved by the
// check. An EiError from malformed markup is swallowed here, because only a value fault refuses
// the file. The real pass then meets the same malformation and raises after adding what came
// before it.
void TiVCLComponent::LoadSchemesFromStream(TiXMLMemoryStream& s, bool user) {
    // Every value is checked on a copy of the stream before anything joins the lists: a file
    // with a value the control cannot take (a size no screen shows) is refused whole. A file
    // malformed further on is read as before, keeping what came before the fault.
    TiXMLMemoryStream check(s.Bytes());
    check.SetPosition(s.Position());
    std::string fault;
    try {
        ReadSchemes(check, user, &fault);
    } catch (const EiError&) {
    }
    if (!fault.empty()) throw EiError(fault);
    ReadSchemes(s, user, nullptr);
}

void TiVCLComponent::ReadSchemes(TiXMLMemoryStream& s, bool user, std::string* fault) {
    // Without a fault pointer the pass fills the lists and checks nothing. With one, it creates no
    // category or scheme and only checks.
    const bool apply = fault == nullptr;
    s.GotoElementStart("SchemeTypes");
    while (s.PeekNextPiece() == "SchemeType") {
        s.GotoElementStart("SchemeType");
        const std::string categoryName = AnsiToUtf8(s.GetElement("Name"));
        TStringList* category = apply ? GetThemeCategory(categoryName) : nullptr;
        while (s.PeekNextPiece() == "Scheme") {
            s.GotoElementStart("Scheme");
            const std::string schemeName = AnsiToUtf8(s.GetElement("Name"));
            TiSchemeList* scheme = nullptr;
            if (apply) {
                // The list's type records whether the scheme came from the user file;
                // GetThemeCategorySchemeIsUser reads it back by dynamic type.
                scheme = user ? static_cast<TiSchemeList*>(new TiUserSchemeList)
                              : static_cast<TiSchemeList*>(new TiPredefinedSchemeList);
                // The scheme joins its category before its properties are read, so a fault later
                // on leaves it there partly filled.
                category->AddObject(schemeName, scheme);
            }
            s.GotoElementStart("Properties");
            // The line where an element ends, the stream now standing just past it.
            const auto lineHere = [&s] {
                const auto& bytes = s.Bytes();
                const auto end = bytes.begin() + std::min<int64_t>(s.Position(), s.Size());
                return std::to_string(1 + std::count(bytes.begin(), end, '\n'));
            };
            // Collects every value that passed its own check, so that Check can then judge the
            // scheme's values together.
            TLoadedArea area(PropObjectOf(this));
            for (std::string name = s.PeekNextPiece(); name != "/Properties";
                 name = s.PeekNextPiece()) {
                // The element is read even when its name is empty, so the stream still moves past
                // it.
                const std::string value = s.GetElement(name);
                if (name.empty()) continue;
                if (apply) {
                    // Stored as "name = value". SplitSchemeLine depends on exactly one character
                    // following the '='.
                    scheme->Add(AnsiToUtf8(name) + " = " + AnsiToUtf8(value));
                    continue;
                }
                try {
                    // The first value the control refuses ends the whole check with its line.
                    // Later values and schemes are not looked at.
                    CheckSchemeValue(PropObjectOf(this), "", AnsiToUtf8(value), AnsiToUtf8(name));
                } catch (const std::exception& e) {
                    *fault = "Error Loading Scheme. Line " + lineHere() + ": " + e.what();
                    return;
                }
                area.Note(AnsiToUtf8(name), AnsiToUtf8(value));
            }
            if (!apply) {
                try {
                    area.Check();
                } catch (const std::exception& e) {
                    *fault = "Error Loading Scheme. Line " + lineHere() + ": " + e.what();
                    return;
                }
            }
            // Reached only when the next piece is "/Properties", so this first Expect consumes it.
            Expect(s.GetNextPiece(), "/Properties");
            Expect(s.GetNextPiece(), "/Scheme");
        }
        Expect(s.GetNextPiece(), "/SchemeType");
    }
    Expect(s.GetNextPiece(), "/SchemeTypes");
}

void TiVCLComponent::LoadThemes() {
    // Themes loaded earlier are dropped before reading, so a failed load leaves only what the
    // files gave before the fault.
    ClearThemes();
    std::string predefined, user;
    GetThemePaths(predefined, user);
    const struct {
        std::string Path;
        bool User;
    } files[] = {{predefined + ClassName() + ".xml", false},
                 {user + ClassName() + "User.xml", true}};
    for (const auto& f : files) {
        // A missing file is skipped without error. A fault in the predefined file raises with its
        // path and stops before the user file is read.
        if (!FileExists(f.Path)) continue;
        TiXMLMemoryStream stream;
        stream.LoadFromFile(f.Path);
        try {
            LoadSchemesFromStream(stream, f.User);
        } catch (const EiError& e) {
            throw EiError(f.Path + ": " + e.what());
        }
    }
}

int TiVCLComponent::GetThemeCategoryCount() const { return themeCategories_.Count(); }

std::string TiVCLComponent::GetThemeCategoryName(int categoryIndex) const {
    return themeCategories_.Get(categoryIndex);
}

int TiVCLComponent::GetThemeCategorySchemeCount(int categoryIndex) const {
    // The result is discarded; the call is made only for its range check on the index.
    themeCategories_.Get(categoryIndex);  // the list's index check
    return static_cast<TStringList*>(themeCategories_.Objects(categoryIndex))->Count();
}

std::string TiVCLComponent::GetThemeCategorySchemeName(int categoryIndex, int schemeIndex) const {
    themeCategories_.Get(categoryIndex);
    return static_cast<TStringList*>(themeCategories_.Objects(categoryIndex))->Get(schemeIndex);
}

TiSchemeList* TiVCLComponent::Scheme(int categoryIndex, int schemeIndex) const {
    themeCategories_.Get(categoryIndex);
    auto* category = static_cast<TStringList*>(themeCategories_.Objects(categoryIndex));
    // Range check on the scheme index before its object is read.
    category->Get(schemeIndex);
    return static_cast<TiSchemeList*>(category->Objects(schemeIndex));
}

bool TiVCLComponent::GetThemeCategorySchemeIsUser(int categoryIndex, int schemeIndex) const {
    return dynamic_cast<TiUserSchemeList*>(Scheme(categoryIndex, schemeIndex)) != nullptr;
}

void TiVCLComponent::SplitSchemeLine(const std::string& line, std::string& name,
                                     std::string& value) {
    // Splits at the first '=': the trimmed text before it is the name, and the value starts two
    // characters after it. For example, "Color = clRed" gives "Color" and "clRed". "A=" gives an
    // empty value, and a line without '=' gives an empty name and value.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        name.clear();
        value.clear();
        return;
    }
    name = TrimText(line.substr(0, eq));
    value = eq + 2 <= line.size() ? line.substr(eq + 2) : std::string();
}

void TiVCLComponent::ApplyScheme(int categoryIndex, int schemeIndex) {
    // Lines are applied in the order the file listed them, and lines with an empty name are
    // skipped. Values are not checked again here, because loading already checked them.
    TiSchemeList* scheme = Scheme(categoryIndex, schemeIndex);
    for (int i = 0; i < scheme->Count(); ++i) {
        std::string name, value;
        SplitSchemeLine(scheme->Get(i), name, value);
        if (!name.empty()) OPCSetPropertyValue(PropObjectOf(this), "", value, name);
    }
}
