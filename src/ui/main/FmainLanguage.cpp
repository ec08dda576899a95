// The language lookup: each table is a list of lines, a key line followed by its text, with "//"
// lines titling the sections. The lookup returns the line after the first line equal to the key
// (letter case ignored); a key the table lacks yields line 0, which is the key line
// "SID_DISCONNECT". The tables are UTF-8 resources, one per language setting, read once.

#include <strings.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/FormLoader.h"
#include "ui/main/Fmain.h"

namespace {

std::vector<std::string> ReadTable(const std::string& setting) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> lines;
    if (!ReadResourceBytes(":/lang/" + setting + ".txt", bytes)) return lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// "English", "ChineseGB" or "ChineseBIG5"; any other setting reads the Simplified table.
const std::vector<std::string>& Table(const std::string& language) {
    static const std::map<std::string, std::vector<std::string>> tables = {
        {"English", ReadTable("English")},
        {"ChineseGB", ReadTable("ChineseGB")},
        {"ChineseBIG5", ReadTable("ChineseBIG5")},
    };
    auto it = tables.find(language);
    return it != tables.end() ? it->second : tables.at("ChineseGB");
}

}  // namespace

std::string TfmMain::GetLanguageText(const std::string& key) const {
    return LanguageText(Language, key);
}

std::string LanguageText(const std::string& language, const std::string& key) {
    const std::vector<std::string>& table = Table(language);
    int found = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (strcasecmp(table[i].c_str(), key.c_str()) == 0) {
            found = static_cast<int>(i);
            break;
        }
    }
    const size_t next = static_cast<size_t>(found + 1);
    return next < table.size() ? table[next] : std::string();
}
