// Any bytes offered as a unit file: refused, or split into the header and 17 records.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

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
    // The fuzzer keeps the array for the whole run. Held by an object that lives as long, not
    // by a bare pointer the compiler may drop, so leak checking sees it as still in use.
    static std::vector<char*> extended;
    extended.assign(*argv, *argv + *argc);
    extended.push_back(flag.data());
    extended.push_back(nullptr);
    ++*argc;
    *argv = extended.data();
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
