// Received bytes of any shape must parse without reading outside them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/Lcmd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    LCmd framed(bytes, true);
    LCmd unframed(bytes, false);
    // Whatever was parsed packs again.
    const auto frame = framed.Pack(kPackFrame);
    if (frame.size() != framed.GetPayload().size() + kFrameOverhead + 1) __builtin_trap();
    if (framed.GetPayload().size() > size) __builtin_trap();
    if (unframed.GetPayload().size() != size) __builtin_trap();
    return 0;
}
