// The model's side of the transfers: parameter blocks collected into record 0 and decoded, the
// slot status and the unit information block.

#include <algorithm>

#include "model/Lunitcontrol.h"

namespace {

constexpr size_t kBlockDataSize = 50;
constexpr int kLastBlock = 31;
constexpr uint8_t kSlotUsedMark = 255;

}  // namespace

int LUnitControl::LoadParamBlock(std::span<const uint8_t> payload) {
    if (payload.empty()) return -1;
    const int block = payload[0];
    UnitFileRecord& buffer = SlotImages[0];
    // The unit sends at most 50 data bytes a block; anything that would land past the buffer
    // is dropped rather than written.
    for (size_t i = 1; i < payload.size(); ++i) {
        const size_t at = kBlockDataSize * static_cast<size_t>(block) + i - 1;
        if (at >= buffer.size()) break;
        buffer[at] = payload[i];
    }
    if (block < kLastBlock) return block;
    // Buffer byte 0 is the slot marker; bytes 1..1565 are the preset image.
    std::copy(buffer.begin() + 1, buffer.begin() + kSlotImageSize, ParameterImage.begin() + 1);
    return block;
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
