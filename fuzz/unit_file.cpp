// Any bytes offered as a unit file: refused, or split into the header and 17 records.

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/Lfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const UnitFileContents u = ParseUnitFile(std::span<const uint8_t>(data, size));
    if (u.Error.empty()) {
        volatile uint8_t sink = u.Header[0] ^ u.Records[16][kUnitFileRecordSize - 1];
        (void)sink;
    }
    return 0;
}
