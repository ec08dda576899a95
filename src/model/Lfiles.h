#pragma once
// Preset files (".prs": magic, one preset image, CR LF) and unit files (".unt": magic, the
// unit's information header, 17 records each followed by CR LF).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Lunitcontrol.h"

constexpr size_t kPresetFileSize = kPackedPresetSize + 2;               // 1583
constexpr size_t kPresetFileBody = kPresetFileSize - kPresetMagicSize;  // image and CR LF, 1567
constexpr int kUnitFileRecordCount = 17;
constexpr size_t kUnitFileRecordStride = kUnitFileRecordSize + 2;        // record and CR LF
constexpr size_t kUnitFileHeaderEnd = kPresetMagicSize + kUnitInfoSize;  // 35
constexpr size_t kUnitFileSize = kUnitFileHeaderEnd + kUnitFileRecordCount * kUnitFileRecordStride;
// The shortest unit file taken: magic, header and 16 bare records (25187 bytes).
constexpr size_t kUnitFileMinSize = kUnitFileHeaderEnd + 16 * kUnitFileRecordSize;
// Filler of a record whose slot holds no preset; its marker byte is then not 0xFF.
constexpr uint8_t kEmptyRecordByte = 'd';
constexpr uint8_t kSlotMarker = 0xFF;

// Error text keys.
inline constexpr std::string_view kErrorFileKey = "SID_INFO_ERROR_FILE";
inline constexpr std::string_view kErrorDownloadKey = "SID_INFO_ERROR_DOWNLAOD";
// A file taken after some of its values were set back into their ranges; "%1" is their count.
inline constexpr std::string_view kDamagedFileKey = "SID_INFO_DAMAGED_FILE";
// The same said of a single value. A language whose words do not change with the count carries
// one text under both keys.
inline constexpr std::string_view kDamagedFileOneKey = "SID_INFO_DAMAGED_FILE_ONE";
constexpr std::string_view DamagedFileKey(int count) {
    return count == 1 ? kDamagedFileOneKey : kDamagedFileKey;
}

// The path with the extension of its last component replaced by ext, or ext added when it has
// none. Dots in folder names are left alone.
std::string FileNameWithExtension(const std::string& path, std::string_view ext);

struct PresetFileContents {
    std::string Error;          // empty when accepted, else the error text key
    std::vector<uint8_t> Body;  // the 1567 bytes after the magic: preset image and CR LF
    int Clamped = 0;            // values of the loaded part set back into their ranges
};

// Accepts exactly 1583 bytes headed by the magic. Every value that a load takes into the model
// is brought into its editor's range: nothing a control could not set reaches the unit.
PresetFileContents ParsePresetFile(std::span<const uint8_t> bytes);
PresetFileContents ReadPresetFile(const std::string& path);
// A packed preset (magic and image) and CR LF.
std::vector<uint8_t> BuildPresetFile(std::span<const uint8_t> packedPreset);
// Writes to the path with its extension made ".prs"; false (old file intact) on failure.
bool WritePresetFile(const std::string& path, std::span<const uint8_t> packedPreset);

struct UnitFileContents {
    std::string Error;  // empty when accepted, else the error text key
    std::array<uint8_t, kUnitInfoSize> Header{};
    // Records 1..17 at index 0..16; bytes the file does not supply are zero.
    std::array<UnitFileRecord, kUnitFileRecordCount> Records{};
    int Clamped = 0;  // values of the records a download sends, set back into their ranges
};

// Accepts 25187 bytes or more headed by the magic; bytes after record 17 are ignored. The
// preset image of every record marked as a stored preset is brought into the editor's ranges.
UnitFileContents ParseUnitFile(std::span<const uint8_t> bytes);
UnitFileContents ReadUnitFile(const std::string& path);
