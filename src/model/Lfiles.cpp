#include "model/Lfiles.h"

#include <algorithm>
#include <utility>

#include "model/Lranges.h"
#include "platform/core/Files.h"

namespace {

// At most maxBytes of the file; nothing when it cannot be opened or read, or is not a regular
// file.
bool ReadHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    auto bytes = ReadFileHead(path, maxBytes);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

bool HasMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= kPresetMagicSize &&
           std::equal(kPresetMagic.begin(), kPresetMagic.end(), bytes.begin());
}

}  // namespace

std::string FileNameWithExtension(const std::string& path, std::string_view ext) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A leading dot names a hidden file, not an extension.
    const bool hasExt = dot != std::string::npos && dot > nameStart;
    std::string out = hasExt ? path.substr(0, dot) : path;
    out += ext;
    return out;
}

PresetFileContents ParsePresetFile(std::span<const uint8_t> bytes) {
    PresetFileContents r;
    if (bytes.size() != kPresetFileSize || !HasMagic(bytes)) {
        r.Error = kErrorFileKey;
        return r;
    }
    r.Body.assign(bytes.begin() + kPresetMagicSize, bytes.end());
    // Only the part a load takes is mended: the words after it never leave the file.
    r.Clamped = ClampPresetImage(std::span(r.Body).first(kPresetLoadSize));
    return r;
}

PresetFileContents ReadPresetFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // One byte more than a preset file holds tells an over-long file from a good one.
    if (!ReadHead(path, kPresetFileSize + 1, bytes)) return {std::string(kErrorFileKey), {}};
    return ParsePresetFile(bytes);
}

std::vector<uint8_t> BuildPresetFile(std::span<const uint8_t> packedPreset) {
    std::vector<uint8_t> out(packedPreset.begin(), packedPreset.end());
    out.push_back(0x0D);
    out.push_back(0x0A);
    return out;
}

bool WritePresetFile(const std::string& path, std::span<const uint8_t> packedPreset) {
    if (packedPreset.size() != kPackedPresetSize) return false;
    return WriteAllBytes(FileNameWithExtension(path, ".prs"), BuildPresetFile(packedPreset));
}

UnitFileContents ParseUnitFile(std::span<const uint8_t> bytes) {
    UnitFileContents r;
    if (bytes.size() < kUnitFileMinSize || !HasMagic(bytes)) {
        r.Error = kErrorDownloadKey;
        return r;
    }
    std::copy_n(bytes.begin() + kPresetMagicSize, kUnitInfoSize, r.Header.begin());
    for (int k = 0; k < kUnitFileRecordCount; ++k) {
        const size_t start = kUnitFileHeaderEnd + k * kUnitFileRecordStride;
        if (start >= bytes.size()) break;
        const size_t n = std::min(kUnitFileRecordSize, bytes.size() - start);
        std::copy_n(bytes.begin() + start, n, r.Records[k].begin());
        // Records without the marker are skipped by a download, so they are left as they are.
        UnitFileRecord& record = r.Records[k];
        if (record[1] == kSlotMarker)
            r.Clamped += ClampPresetImage(std::span(record).subspan(2, kPresetImageSize));
    }
    return r;
}

UnitFileContents ReadUnitFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    UnitFileContents r;
    if (!ReadHead(path, kUnitFileSize, bytes)) {
        r.Error = kErrorDownloadKey;
        return r;
    }
    return ParseUnitFile(bytes);
}

std::vector<uint8_t> LUnitControl::BuildUnitFile() const {
    std::vector<uint8_t> out;
    out.reserve(kUnitFileSize);
    out.insert(out.end(), kPresetMagic.begin(), kPresetMagic.end());
    out.insert(out.end(), UnitInfo.begin(), UnitInfo.end());
    for (int k = 0; k < kUnitFileRecordCount; ++k) {
        // Preset 17 has no slot status entry, so its record is always written empty.
        if (IsSlotUsed(k)) {
            out.insert(out.end(), SlotImages[k + 1].begin(), SlotImages[k + 1].end());
        } else {
            out.insert(out.end(), kUnitFileRecordSize, kEmptyRecordByte);
        }
        out.push_back(0x0D);
        out.push_back(0x0A);
    }
    return out;
}

bool LUnitControl::SaveUnitFile(const std::string& path) const {
    return WriteAllBytes(FileNameWithExtension(path, ".unt"), BuildUnitFile());
}

bool LUnitControl::SavePresetFile(const std::string& path) const {
    return WritePresetFile(path, PackPreset());
}

std::string LUnitControl::LoadPresetFile(const std::string& path) {
    PresetFileContents file = ReadPresetFile(path);
    if (!file.Error.empty()) return file.Error;
    LoadPresetBody(file.Body);
    return {};
}

void LUnitControl::LoadPresetBody(std::span<const uint8_t> body) {
    SetMute(kMuteAll, true);
    UnpackPreset(body);
}
