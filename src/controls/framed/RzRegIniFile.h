#pragma once
// One INI-style interface (sections, named values) over either an INI file or a registry key.
// The registry side goes through the platform's registry view (INI files per key). The store is
// built on first use and again on the first use after any property change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/IniFiles.h"
#include "platform/core/Registry.h"
#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"

enum TRzPathType : uint8_t { ptIniFile, ptRegistry };
enum TRzRegKey : uint8_t {
    hkeyClassesRoot,
    hkeyCurrentUser,
    hkeyLocalMachine,
    hkeyUsers,
    hkeyPerformanceData,
    hkeyCurrentConfig,
    hkeyDynData
};
enum TRzRegAccessKey : uint8_t {
    keyQueryValue,
    keySetValue,
    keyCreateSubKey,
    keyEnumerateSubKeys,
    keyNotify,
    keyCreateLink,
    keyRead,
    keyWrite,
    keyExecute,
    keyAllAccess
};
using TRzRegAccess = uint16_t;  // bit n: TRzRegAccessKey n
enum TRzSpecialFolder : uint8_t {
    sfNone,
    sfUserAppDataRoaming,
    sfUserAppDataLocal,
    sfUserDocuments,
    sfProgramData
};
enum TRzIniFileEncoding : uint8_t { feDefault, feUTF8, feUnicode };

// The access rights a set stands for, OR-ed.
uint32_t RegAccessRights(TRzRegAccess access);
// The folder of a special-folder kind (with a trailing "/"), Sub appended and created; empty for
// sfNone or when the folder cannot be made.
std::string SpecialFolderPath(TRzSpecialFolder kind, const std::string& sub);

class TRzRegIniFile : public TComponent {
  public:
    explicit TRzRegIniFile(TComponent* owner = nullptr);
    ~TRzRegIniFile() override;

    const std::string& Path() const { return path_; }
    virtual void SetPath(const std::string& v);
    TRzPathType PathType() const { return pathType_; }
    virtual void SetPathType(TRzPathType v);
    TRzRegKey RegKey() const { return regKey_; }
    virtual void SetRegKey(TRzRegKey v);
    TRzRegAccess RegAccess() const { return regAccess_; }
    virtual void SetRegAccess(TRzRegAccess v);
    TRzSpecialFolder SpecialFolder() const { return specialFolder_; }
    virtual void SetSpecialFolder(TRzSpecialFolder v);
    TRzIniFileEncoding FileEncoding() const { return fileEncoding_; }
    virtual void SetFileEncoding(TRzIniFileEncoding v);

    bool SectionExists(const std::string& section);
    bool ValueExists(const std::string& section, const std::string& name);
    bool ReadBool(const std::string& section, const std::string& name, bool def);
    void WriteBool(const std::string& section, const std::string& name, bool value);
    double ReadFloat(const std::string& section, const std::string& name, double def);
    void WriteFloat(const std::string& section, const std::string& name, double value);
    // Dates and times are day counts with the time of day as the fraction.
    double ReadDate(const std::string& section, const std::string& name, double def);
    void WriteDate(const std::string& section, const std::string& name, double value);
    double ReadDateTime(const std::string& section, const std::string& name, double def);
    void WriteDateTime(const std::string& section, const std::string& name, double value);
    double ReadTime(const std::string& section, const std::string& name, double def);
    void WriteTime(const std::string& section, const std::string& name, double value);
    int ReadInteger(const std::string& section, const std::string& name, int def);
    void WriteInteger(const std::string& section, const std::string& name, int value);
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& def);
    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    std::vector<uint8_t> ReadBinaryStream(const std::string& section, const std::string& name);
    void WriteBinaryStream(const std::string& section, const std::string& name,
                           const std::vector<uint8_t>& bytes);
    void ReadSection(const std::string& section, TStrings& strings);
    void ReadSections(TStrings& strings);
    void ReadSectionValues(const std::string& section, TStrings& strings);
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& name);

    // The file the store reads and writes (after EnsureStorage).
    std::string StoreFile();

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TIniFile& EnsureStorage();
    void Changed() { refreshStorage_ = true; }

    std::string path_;
    TRzPathType pathType_ = ptIniFile;
    TRzRegKey regKey_ = hkeyCurrentUser;
    TRzRegAccess regAccess_ = TRzRegAccess(1u << keyAllAccess);
    TRzSpecialFolder specialFolder_ = sfNone;
    TRzIniFileEncoding fileEncoding_ = feDefault;
    bool refreshStorage_ = true;
    std::unique_ptr<TIniFile> ini_;
    std::unique_ptr<TRegistryView> reg_;
};
