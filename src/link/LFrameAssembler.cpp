#include "link/LFrameAssembler.h"

namespace {
constexpr uint8_t kDle = 0x10;
constexpr uint8_t kStx = 0x02;
constexpr size_t kLengthPos = 4;
constexpr size_t kOverhead = 8;
}  // namespace

bool LFrameAssembler::Push(uint8_t byte) {
    if (complete_) {
        rx_.clear();
        complete_ = false;
    }
    if (rx_.empty() && byte != kDle) return false;
    // A lone 0x10 waits for its 0x02; whatever else comes in between is dropped.
    if (rx_.size() == 1 && byte != kStx) return false;
    rx_.push_back(byte);
    if (rx_.size() == kLengthPos + 1 && rx_[kLengthPos] == 0) {
        Resync();
        return false;
    }
    if (rx_.size() > kLengthPos && rx_.size() == rx_[kLengthPos] + kOverhead) {
        complete_ = true;
        return true;
    }
    return false;
}

void LFrameAssembler::Resync() {
    // Drop the malformed start; a start may hide in the bytes after it.
    std::vector<uint8_t> rest(rx_.begin() + 2, rx_.end());
    rx_.clear();
    for (uint8_t b : rest) Push(b);
}
