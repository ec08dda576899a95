// Arbitrary received bytes, cut into arbitrary chunks, through the frame assembler every link
// uses and through the simulated unit (which assembles with the same rules and answers). Every
// frame that comes out must be one the length byte describes, and nothing may grow unbounded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "SimUnit.h"
#include "link/LFrameAssembler.h"
#include "link/Lcmd.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the chunk sizes the transport delivers.
    const size_t chunk = (data[0] % 64) + 1;
    std::span<const uint8_t> bytes(data + 1, size - 1);

    LFrameAssembler assembler;
    static TSimUnit* unit = new TSimUnit;  // kept: state carried across inputs is fine
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        auto piece = bytes.subspan(at, std::min(chunk, bytes.size() - at));
        for (uint8_t b : piece) {
            if (assembler.Push(b)) {
                const auto& f = assembler.Frame();
                Check(f.size() >= 9);
                Check(f[0] == 0x10 && f[1] == 0x02);
                Check(f[4] != 0 && f.size() == f[4] + 8u);
                LCmd parsed(f, true);  // what the reply decoder does next
                Check(parsed.GetPayload().size() == f[4] - 1u);
            }
            Check(assembler.Size() <= LFrameAssembler::kMaxFrameBytes);
        }
        for (const auto& w : unit->Receive(piece)) Check(!w.Bytes.empty());
    }
    unit->ClearFrames();
    return 0;
}
