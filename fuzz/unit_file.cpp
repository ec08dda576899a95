// Any bytes offered as a unit file: refused, or split into the header and 17 records.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "model/Lfiles.h"

namespace {

// A whole unit file is far longer than libFuzzer's default input cap, so without this the
// accepted path would never be reached. An explicit -max_len on the command line still wins.
std::string MaxLenFlag() { return "-max_len=" + std::to_string(kUnitFileSize + 64); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::string flag = MaxLenFlag();
    static char** extended = nullptr;
    extended = new char*[*argc + 2];
    for (int i = 0; i < *argc; ++i) extended[i] = (*argv)[i];
    extended[*argc] = flag.data();
    extended[*argc + 1] = nullptr;
    ++*argc;
    *argv = extended;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const UnitFileContents u = ParseUnitFile(std::span<const uint8_t>(data, size));
    if (u.Error.empty()) {
        volatile uint8_t sink = u.Header[0] ^ u.Records[16][kUnitFileRecordSize - 1];
        (void)sink;
    }
    return 0;
}
