#pragma once
// INI files of our own: sections and keys keep their order and exact text. The file is created
// only by the first write, and every write replaces the file atomically.

#include <string>
#include <utility>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
    // Each returns false when the file could not be written (the old one is kept).
    bool WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& ident, int value);
    bool WriteBool(const std::string& section, const std::string& ident, bool value);

    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(const std::string& section) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;
    bool EraseSection(const std::string& section);
    bool DeleteKey(const std::string& section, const std::string& ident);

private:
    struct Section {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Values;
    };
    std::vector<Section> Load() const;
    bool Save(const std::vector<Section>& sections) const;

    std::string fileName_;
};
