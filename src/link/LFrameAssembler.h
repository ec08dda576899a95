#pragma once
// Finds reply frames in the byte stream a link receives. A frame starts with 0x10 0x02 and its
// length byte (offset 4) says where it ends: length + 8 bytes in all. Bytes before a start are
// dropped. A length byte of 0 cannot describe a frame (the code byte alone makes 1): those five
// bytes are dropped and the search for the next 0x10 0x02 goes on, so the receive vector never
// holds more than the longest frame a length byte can name.

#include <cstddef>
#include <cstdint>
#include <vector>

class LFrameAssembler {
  public:
    static constexpr size_t kMaxFrameBytes = 255 + 8;

    // Feeds one byte; true when it completed a frame, which Frame() then holds until the next
    // Push.
    bool Push(uint8_t byte);
    // The frame being assembled, or the one just completed.
    const std::vector<uint8_t>& Frame() const { return rx_; }
    size_t Size() const { return rx_.size(); }
    void Clear() { rx_.clear(); }

  private:
    void Resync();

    std::vector<uint8_t> rx_;
    bool complete_ = false;
};
