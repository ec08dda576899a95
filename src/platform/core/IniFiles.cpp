/*
 * TIniFile keeps no parsed state. Every read loads and parses the whole file through ReadAllBytes,
 * and every write loads it, edits the section list and saves the whole list through WriteAllText.
 * Section names and keys match regardless of letter case. Load keeps trimmed "[name]" headers and
 * "key=value" lines. It drops blank lines, lines starting with ';', lines without '=' and keys
 * before the first header. Save writes CRLF line ends and a blank line after each section.
 */
#include "platform/core/IniFiles.h"

#include <strings.h>

#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/core/Files.h"

namespace {

bool SameText(const std::string& a, const std::string& b) {
    // Comparing sizes first means strncasecmp never reads past the end of b.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    // The end trim also drops '\r', so a CRLF line loses its carriage return.
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::vector<TIniFile::Section> TIniFile::Load() const {
    std::vector<Section> out;
    auto bytes = ReadAllBytes(fileName_);
    if (!bytes) return out;
    std::string text(bytes->begin(), bytes->end());
    size_t pos = 0;
    // Using <= lets a last line without '\n' be parsed. Setting pos to size+1 at that line ends
    // the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        // When no '\n' follows, a length of npos takes the rest of the text.
        std::string line = Trim(text.substr(pos, nl == std::string::npos ? nl : nl - pos));
        pos = (nl == std::string::npos) ? text.size() + 1 : nl + 1;
        if (line.empty() || line[0] == ';') continue;
        // A line "[]" makes a section with an empty name.
        if (line.front() == '[' && line.back() == ']') {
            out.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        // A key=value line before any header has no section to go to and is dropped.
        if (out.empty()) continue;
        // The key ends at the first '='; the value keeps any later '='.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // A repeated key is kept in file order; readers take the first match.
        out.back().Values.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return out;
}

bool TIniFile::Save(const std::vector<Section>& sections) const {
    std::string text;
    for (const auto& s : sections) {
        text += "[" + s.Name + "]\r\n";
        for (const auto& [k, v] : s.Values) text += k + "=" + v + "\r\n";
        text += "\r\n";
    }
    return WriteAllText(fileName_, text);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    // Sections of the same name are searched in file order, so a key missing from the first can
    // still be found in a later one.
    for (const auto& s : Load()) {
        if (!SameText(s.Name, section)) continue;
        for (const auto& [k, v] : s.Values)
            if (SameText(k, ident)) return v;
    }
    return def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
    const std::string v = ReadString(section, ident, "");
    // A "$" prefix means hexadecimal and needs at least one digit after it. A lone "$" is read as
    // decimal, fails to parse and gives the default.
    const bool hex = v.size() > 1 && v[0] == '$';
    const char* b = v.c_str() + (hex ? 1 : 0);
    const char* e = v.c_str() + v.size();
    bool negative = false;
    // A sign is handled here because from_chars into an unsigned type rejects '-'. "+5" reads as
    // 5.
    if (!hex && b < e && (*b == '-' || *b == '+')) negative = *b++ == '-';
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(b, e, n, hex ? 16 : 10);
    // An empty value, including a missing key, gives the default. So does any text left over, as
    // in "12abc", or a lone sign.
    if (b == e || ec != std::errc() || end != e) return def;
    // A hexadecimal value is the 32-bit pattern (a colour, a mask: "$FFFFFFFF" is -1), a decimal
    // one must fit as it stands; anything wider is no value of this program and reads as the
    // default, never cut down to 32 bits.
    if (hex) return n <= UINT32_MAX ? static_cast<int>(static_cast<uint32_t>(n)) : def;
    const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    if (n > limit) return def;
    // Negating in 64 bits lets "-2147483648" (n equal to the limit) reach INT32_MIN without
    // overflow.
    return negative ? static_cast<int>(-static_cast<int64_t>(n)) : static_cast<int>(n);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
    // Any nonzero integer reads as true. Text such as "true" is not a number and gives the
    // default.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
    // A file that does not exist loads as no sections, and Save then creates it.
    auto sections = Load();
    Section* target = nullptr;
    for (auto& s : sections)
        if (SameText(s.Name, section)) target = &s;
    if (!target) {
        sections.push_back({section, {}});
        // The pointer is taken after the push_back, and nothing is added to sections afterwards,
        // so it stays valid.
        target = &sections.back();
    }
    bool replaced = false;
    for (auto& [k, v] : target->Values) {
        if (SameText(k, ident)) {
            v = value;
            replaced = true;
            break;
        }
    }
    // A new key goes at the end of its section.
    if (!replaced) target->Values.emplace_back(ident, value);
    // The whole list is rewritten, so any comments and other lines Load dropped disappear from the
    // file after every write.
    return Save(sections);
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    // std::to_string writes plain decimal, which ReadInteger reads back, negative values included.
    return WriteString(section, ident, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    // "1" and "0" read back through ReadInteger, which ReadBool uses.
    return WriteString(section, ident, value ? "1" : "0");
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> out;
    // A section name that appears twice in the file is listed twice.
    for (const auto& s : Load()) out.push_back(s.Name);
    return out;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> out;
    for (const auto& s : Load())
        if (SameText(s.Name, section))
            for (const auto& kv : s.Values) out.push_back(kv.first);
    return out;
}

bool TIniFile::SectionExists(const std::string& section) const {
    for (const auto& s : Load())
        if (SameText(s.Name, section)) return true;
    return false;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
    for (const auto& s : Load())
        if (SameText(s.Name, section))
            for (const auto& kv : s.Values)
                if (SameText(kv.first, ident)) return true;
    return false;
}

bool TIniFile::EraseSection(const std::string& section) {
    auto sections = Load();
    // Every section of that name is removed.
    std::erase_if(sections, [&](const Section& s) { return SameText(s.Name, section); });
    return Save(sections);
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    auto sections = Load();
    for (auto& s : sections)
        if (SameText(s.Name, section))
            std::erase_if(s.Values, [&](const auto& kv) { return SameText(kv.first, ident); });
    return Save(sections);
}
