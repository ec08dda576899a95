// The model's side of the transfers: parameter blocks collected into record 0 and decoded, the
// slot status and the unit information block.

#include <algorithm>

#include "model/Lunitcontrol.h"

namespace {

constexpr size_t kBlockDataSize = 50;
constexpr int kLastBlock = 31;
constexpr uint8_t kSlotUsedMark = 255;

}  // namespace

bool LUnitControl::StoreBlock(std::span<const uint8_t> payload) {
    if (payload.empty() || payload[0] > kLastBlock) return false;
    const size_t block = payload[0];
    UnitFileRecord& buffer = SlotImages[0];
    // A block carries at most 50 data bytes and the last one 16; bytes that would land past the
    // slot image are dropped, so a long block never reaches the filler behind it.
    for (size_t i = 1; i < payload.size(); ++i) {
        const size_t at = kBlockDataSize * block + i - 1;
        if (at >= kSlotImageSize) break;
        buffer[at] = payload[i];
    }
    return true;
}

int LUnitControl::LoadParamBlock(std::span<const uint8_t> payload) {
    if (!StoreBlock(payload)) return -1;
    const int block = payload[0];
    if (block < kLastBlock) return block;
    // Buffer byte 0 is the slot marker; bytes 1..1565 are the preset image.
    const UnitFileRecord& buffer = SlotImages[0];
    std::copy(buffer.begin() + 1, buffer.begin() + kSlotImageSize, ParameterImage.begin() + 1);
    return block;
}

int LUnitControl::LoadSlotBlock(int preset, std::span<const uint8_t> payload) {
    if (!StoreBlock(payload)) return -1;
    const int block = payload[0];
    if (block < kLastBlock || preset < 1 || preset >= static_cast<int>(kSlotImageCount))
        return block;
    UnitFileRecord& record = SlotImages[static_cast<size_t>(preset)];
    const UnitFileRecord& buffer = SlotImages[0];
    record.fill(0);
    record[0] = static_cast<uint8_t>(preset);
    std::copy(buffer.begin(), buffer.begin() + kSlotImageSize, record.begin() + 1);
    return block;
}

std::string LUnitControl::PresetRowName(std::span<const uint8_t> payload) {
    std::string name;
    for (size_t i = 1; i <= kPresetNameSize; ++i) {
        const uint8_t c = i < payload.size() ? payload[i] : 0;
        name.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    return name;
}

void LUnitControl::SetSlotStatus(std::span<const uint8_t> payload) {
    for (size_t k = 0; k < SlotStatus.size(); ++k)
        SlotStatus[k] = (k < payload.size() && payload[k] == kSlotUsedMark) ? 1 : 0;
}

void LUnitControl::SetUnitInfo(std::span<const uint8_t> payload) {
    UnitInfo.fill(0);
    std::copy_n(payload.begin(), std::min(payload.size(), UnitInfo.size()), UnitInfo.begin());
}

void LUnitControl::ResetToDefaults() {
    IUnitHost* host = FHost;
    *this = LUnitControl(host);
}
